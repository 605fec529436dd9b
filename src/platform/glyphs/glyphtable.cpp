/*
 * Holds the fixed table of glyph numbers the program's commands carry. Each entry has up to three
 * icon theme names, a style pixmap and a fallback symbol. The table is sorted by number, and a
 * static_assert keeps it that way so findGlyph can binary-search it. glyphIndicesInUse lists the
 * numbers in table order, which is ascending. Unused theme name slots are nullptr, and the symbols
 * are UTF-16 literals that the glyph list turns into QStrings for drawn glyphs.
 */
#include "glyphtable.h"

#include <algorithm>

namespace quorv::glyphs {

namespace {

// SP_CustomBase is the value the glyph list checks to skip the style, so entries marked with it go
// straight from the theme to a drawn glyph.
constexpr QStyle::StandardPixmap NoStylePixmap = QStyle::SP_CustomBase;

// Sorted by index. The numbers are those the commands carry; they never change meaning.
constexpr GlyphEntry Glyphs[] = {
    {1, {"document-open", "folder-open", nullptr}, QStyle::SP_DirOpenIcon, u"O"},
    {2, {"document-save", nullptr, nullptr}, QStyle::SP_DialogSaveButton, u"S"},
    {3, {"media-playlist-repeat", "view-refresh", nullptr}, QStyle::SP_BrowserReload, u"\u21bb"},
    {8, {"document-save-as", "document-save", nullptr}, QStyle::SP_DialogSaveButton, u"V"},
    {9, {"view-restore", "edit-clear", nullptr}, QStyle::SP_DialogResetButton, u"R"},
    {11, {"x-office-spreadsheet", nullptr, nullptr}, QStyle::SP_FileIcon, u"X"},
    {18, {"mail-attachment", nullptr, nullptr}, QStyle::SP_FileLinkIcon, u"@"},
    {19, {"view-reveal", "document-properties", nullptr}, QStyle::SP_FileDialogContentsView, u"V"},
    // The pictures a meeting room (resource) can carry, in the resource editor's order 161, 162, 118,
    // 119, 160, 26, 74, 62.
    {26, {"network-workgroup", "system-users", nullptr}, QStyle::SP_DirHomeIcon, u"G"},
    {30, {"help-about", nullptr, nullptr}, QStyle::SP_MessageBoxInformation, u"i"},
    {32, {"x-office-document", "document-print-preview", nullptr}, QStyle::SP_FileDialogDetailedView, u"R"},
    {33, {"edit-select-all", nullptr, nullptr}, QStyle::SP_FileDialogListView, u"A"},
    {43, {"x-office-calendar", "appointment-new", nullptr}, NoStylePixmap, u"31"},
    {45, {"view-calendar-day", "view-paged", "x-office-calendar"}, NoStylePixmap, u"D"},
    {58, {"edit-cut", nullptr, nullptr}, NoStylePixmap, u"\u2702"},
    {59, {"edit-copy", nullptr, nullptr}, NoStylePixmap, u"C"},
    {60, {"edit-paste", nullptr, nullptr}, NoStylePixmap, u"P"},
    {62, {"x-office-presentation", "video-display", nullptr}, QStyle::SP_DesktopIcon, u"\u25ad"},
    {69, {"system-users", "avatar-default", nullptr}, NoStylePixmap, u"\u263a"},
    {74, {"camera-web", "camera-photo", nullptr}, NoStylePixmap, u"\u25c9"},
    {77, {"edit-undo", nullptr, nullptr}, QStyle::SP_ArrowBack, u"\u21b6"},
    {78, {"view-refresh", nullptr, nullptr}, QStyle::SP_BrowserReload, u"\u21bb"},
    {79, {"edit-delete", nullptr, nullptr}, QStyle::SP_TrashIcon, u"\u00d7"},
    {82, {"document-print-preview", "x-office-document", nullptr}, QStyle::SP_FileDialogDetailedView, u"R"},
    {87, {"view-list", nullptr, nullptr}, QStyle::SP_FileDialogListView, u"\u2261"},
    {96, {"document-import", "go-down", nullptr}, QStyle::SP_ArrowDown, u"\u2193"},
    {99, {"document-export", "document-send", "go-up"}, QStyle::SP_ArrowUp, u"\u2191"},
    {100, {"list-add", nullptr, nullptr}, NoStylePixmap, u"+"},
    {101, {"list-remove", nullptr, nullptr}, NoStylePixmap, u"\u2212"},
    {102, {"view-continuous", "view-list", nullptr}, QStyle::SP_FileDialogListView, u"A"},
    {103, {"view-paged", "x-office-document", nullptr}, QStyle::SP_FileIcon, u"A"},
    {114, {"task-due", "object-select", nullptr}, QStyle::SP_DialogApplyButton, u"T"},
    {118, {"call-start", "phone", nullptr}, NoStylePixmap, u"\u260e"},
    {119, {"computer", "video-display", nullptr}, QStyle::SP_ComputerIcon, u"\u2328"},
    {127, {"text-x-generic", "accessories-text-editor", nullptr}, QStyle::SP_FileIcon, u"M"},
    {130, {"go-jump", nullptr, nullptr}, QStyle::SP_ArrowForward, u"\u2192"},
    {132, {"format-justify-center", nullptr, nullptr}, NoStylePixmap, u"\u2261"},
    {134, {"format-justify-left", nullptr, nullptr}, NoStylePixmap, u"\u2261"},
    {135, {"format-justify-right", nullptr, nullptr}, NoStylePixmap, u"\u2261"},
    {136, {"format-text-bold", nullptr, nullptr}, NoStylePixmap, u"B"},
    {142, {"format-text-italic", nullptr, nullptr}, NoStylePixmap, u"I"},
    {143, {"format-list-unordered", "view-list-bullet", nullptr}, NoStylePixmap, u"\u2022"},
    {149, {"format-text-strikethrough", nullptr, nullptr}, NoStylePixmap, u"S"},
    {153, {"format-text-underline", nullptr, nullptr}, NoStylePixmap, u"U"},
    {155, {"edit-redo", nullptr, nullptr}, QStyle::SP_ArrowForward, u"\u21b7"},
    {156, {"x-office-document", nullptr, nullptr}, QStyle::SP_FileIcon, u"W"},
    {158, {"video-x-generic", "media-playback-start", nullptr}, QStyle::SP_MediaPlay, u"\u25b6"},
    {159, {"camera-video", "video-display", nullptr}, QStyle::SP_MediaPlay, u"\u25b6"},
    {160, {"go-home", "user-home", nullptr}, QStyle::SP_DirHomeIcon, u"\u2302"},
    {161, {"applications-office", "x-office-calendar", nullptr}, NoStylePixmap, u"R"},
    {162, {"preferences-desktop-display", "video-display", nullptr}, QStyle::SP_DesktopIcon, u"\u25a3"},
    {163, {"zoom-in", nullptr, nullptr}, NoStylePixmap, u"+"},
    {164, {"zoom-out", nullptr, nullptr}, NoStylePixmap, u"\u2212"},
};

// The order is checked when the code is compiled. An entry added out of order fails to build
// instead of silently becoming unreachable by findGlyph. Equal neighbours still pass this test;
// lower_bound would then find the first of them.
static_assert(std::is_sorted(std::begin(Glyphs), std::end(Glyphs),
                             [](const GlyphEntry &a, const GlyphEntry &b) { return a.index < b.index; }),
              "the glyph table is looked up by binary search");

} // namespace

const GlyphEntry *findGlyph(int index)
{
    // lower_bound finds the first entry whose index is not below the wanted one. For 4 it lands on
    // entry 8, whose index differs, so the result is nullptr. A number above 164 lands on the end
    // and also gives nullptr.
    const auto found = std::lower_bound(std::begin(Glyphs), std::end(Glyphs), index,
                                        [](const GlyphEntry &entry, int wanted) { return entry.index < wanted; });
    return found != std::end(Glyphs) && found->index == index ? found : nullptr;
}

QList<int> glyphIndicesInUse()
{
    // Copies every index in table order, which the static_assert guarantees is ascending.
    QList<int> indices;
    for (const GlyphEntry &entry : Glyphs)
        indices << entry.index;
    return indices;
}

} // namespace quorv::glyphs
