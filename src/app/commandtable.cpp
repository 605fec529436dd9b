/*
 * Builds the program's command set from a fixed table. Each CommandSpec row becomes one QAction
 * owned by the CommandTable, filed both by name for lookup and in table order for listing.
 * Captions and hints are read from the table as UTF-8, categories as Latin-1, and shortcuts from
 * portable key text. Only self-checking commands start enabled. bindHandler goes through
 * prepareBinding, which accepts each command once and enables its action, and then the header's
 * template connects the action's triggered signal to the handler.
 */
#include "commandtable.h"

#include <QKeySequence>

namespace quorv::app {

namespace {

using K = CommandKind;

// Captions and hints as stored in the design; the language procedures overwrite most of them.
const QList<CommandSpec> commandSpecs = {
    {"acAddMeeting", "Meetings", "Создать встречу", "Создать встречу", "Ctrl+N", 100, K::NoHandler},
    {"acDeleteMeeting", "Meetings", "Удалить встречу", "Удалить встречу", "", 101, K::Handler},
    {"acAddParticipant", "Participants", "Добавить участника", "Добавить участника (Insert)", "", 100, K::Handler},
    {"acDeleteParticipant", "Participants", "Убрать участника", "Убрать участника", "", 101, K::Handler},
    {"acSaveParticipant", "Participants", "acSaveParticipant", "", "", 2, K::Handler},
    {"acAddAssignment", "Assignment", "Добавить поручение", "Добавить поручение (Insert)", "", 100, K::Handler},
    {"acDeleteAssignment", "Assignment", "Убрать поручение", "Убрать поручение", "", 101, K::Handler},
    {"acSaveMeeting", "Meetings", "Save all", "SaveAll", "Ctrl+S", 2, K::Handler},
    {"acExportToWord", "Export", "Export to Word", "Export to Word", "Ctrl+W", 156, K::Handler},
    {"acRepAssignments", "Reporting", "Report on assignments", "", "", 32, K::Handler},
    {"acWordTemplate", "Export", "Minutes template", "Minutes template", "Ctrl+T", 156, K::Handler},
    {"acRepAssignmentRefresh", "Reporting", "Refresh", "Refresh report", "", 78, K::Handler},
    {"acShowRepAssignments", "Reporting", "Report on assignments", "Report on Order", "Ctrl+G", 82, K::Handler},
    {"acExcelSaveRep", "Reporting", "Save to Excel", "Save to Excel", "", 11, K::Handler},
    {"acYouTube", "Tools", "YouTube", "YouTube-обучение", "Ctrl+Y", 158, K::Handler},
    {"acRuTube", "Tools", "Rutube", "", "Ctrl+Shift+R", 159, K::Handler},
    {"acMeetsSaveSets", "Meetings", "Сохранить вид списка", "Сохранить вид списка", "", 8, K::NoHandler},
    {"acMeetsResetSets", "Meetings", "Сбросить вид списка", "Сбросить вид списка", "", 9, K::Handler},
    {"acAssignmentsSaveSet", "Reporting", "Save report view sets", "Save report view sets", "", 8, K::Handler},
    {"acAssignmentsResetSets", "Reporting", "Reset report view sets", "Reset report view sets", "", 9, K::Handler},
    {"acShowAllMeetings", "Meetings", "Показать за всё время", "Показать все встречи", "Ctrl+Shift+A", 87, K::SelfChecking, true},
    {"acReccurency", "Meetings", "Создать повторы", "Создать повторы", "", 3, K::NoHandler},
    {"acSaveFilterSet", "Reporting", "acSaveFilterSet", "", "", -1, K::Handler},
    {"acLoadFilterSet", "Reporting", "acLoadFilterSet", "", "", -1, K::Handler},
    {"acDateNavigator", "", "Date Navigator", "Date Navigator", "Ctrl+D", 43, K::Handler, true},
    {"acCalendarImport", "DataExchange", "Import calendar", "Import calendar", "Ctrl+I", 96, K::Handler},
    {"acCalendarExport", "DataExchange", "Export calendar", "Export calendar", "Ctrl+E", 99, K::Handler},
    {"acAbout", "", "", "", "Alt+F1", 30, K::Handler},
    {"acResourceEditor", "", "Resource Editor", "", "Ctrl+E", 33, K::Handler},
    {"acAgenda", "Meetings", "Agenda", "", "", 102, K::Handler, true},
    {"acScheduler", "Meetings", "Scheduler", "", "", 45, K::Handler, true},
    {"acOpenAtt", "Attachments", "Open attachment", "", "", 19, K::Handler},
    {"acDeleteAtt", "Attachments", "Delete attachment", "Delete", "", 101, K::Handler},
    {"acAttachmentFolder", "Attachments", "Go to folder", "", "", 1, K::Handler},
    {"Action1", "", "Zere", "", "Ctrl+Shift+D", -1, K::Handler},
    {"acUserGuide", "Tools", "User guide", "User guide", "F1", 30, K::Handler},

    {"EditCut1", "Edit", "Вырезать", "", "Ctrl+X", 58, K::StandardEdit},
    {"EditCopy1", "Edit", "Копировать", "", "Ctrl+C", 59, K::StandardEdit},
    {"EditPaste1", "Edit", "&Paste", "", "Ctrl+V", 60, K::StandardEdit},
    {"EditSelectAll1", "Edit", "Select &All", "", "Ctrl+A", 33, K::StandardEdit},
    {"EditUndo1", "Edit", "&Undo", "", "Ctrl+Z", 77, K::StandardEdit},
    {"EditDelete1", "Edit", "&Delete", "", "Del", 79, K::StandardEdit},
    {"FormatRichEditBold1", "Format", "Жирный", "", "Ctrl+B", 136, K::StandardEdit, true},
    {"FormatRichEditItalic1", "Format", "Наклонный", "", "Ctrl+I", 142, K::StandardEdit, true},
    {"FormatRichEditUnderline1", "Format", "Подчеркнутый", "", "Ctrl+U", 153, K::StandardEdit, true},
    {"FormatRichEditStrikeOut1", "Format", "Зачеркнутый", "", "", 149, K::StandardEdit, true},
    {"FormatRichEditBullets1", "Format", "&Bullets", "", "", 143, K::StandardEdit, true},
    {"FormatRichEditAlignLeft1", "Format", "Align &Left", "", "", 134, K::StandardEdit, true},
    {"FormatRichEditAlignRight1", "Format", "Align &Right", "", "", 135, K::StandardEdit, true},
    {"FormatRichEditAlignCenter1", "Format", "&Center", "", "", 132, K::StandardEdit, true},
    {"dxRichEditControlRedo1", "Rich edit", "", "", "", 155, K::StandardEdit},
    {"dxRichEditControlZoomIn1", "Rich edit", "", "", "", 163, K::Handler},
    {"dxRichEditControlZoomOut1", "Rich edit", "", "", "", 164, K::Handler},
    // Nothing places these and they have no key, so the user cannot reach them.
    {"dxRichEditControlSearchFind1", "Rich edit", "Найти", "", "", -1, K::NoHandler},
    {"dxRichEditControlSearchReplace1", "Rich edit", "Заменить", "", "", -1, K::NoHandler},
    {"dxRichEditControlUndo1", "Rich edit", "", "", "", -1, K::StandardEdit},
    {"dxRichEditControlIncreaseFontSize1", "Rich edit", "", "", "", -1, K::StandardEdit},
    {"dxRichEditControlDecreaseFontSize1", "Rich edit", "", "", "", -1, K::StandardEdit},
    {"dxRichEditControlToggleBulletedList1", "Rich edit", "", "", "", -1, K::StandardEdit},
    {"dxRichEditControlToggleSimpleNumberingList1", "Rich edit", "", "", "", -1, K::StandardEdit},
    {"dxRichEditControlDecrementIndent1", "Rich edit", "", "", "", -1, K::StandardEdit},
    {"dxRichEditControlIncrementIndent1", "Rich edit", "", "", "", -1, K::StandardEdit},
    {"CustomizeActionBars1", "Tools", "&Customize...", "", "", -1, K::NoHandler},
};

} // namespace

// The reference points at the one table defined above, which lives for the whole program, so
// callers may keep it and pointers into it.
const QList<CommandSpec> &CommandTable::specs()
{
    return commandSpecs;
}

// Each row makes a new action parented to this object, so the actions are deleted together with
// the table.
CommandTable::CommandTable(QObject *parent) : QObject(parent)
{
    setObjectName(QStringLiteral("ActionList1"));
    for (const CommandSpec &spec : commandSpecs) {
        // Captions are decoded as UTF-8 because many hold Cyrillic text; names, categories and
        // shortcuts are plain ASCII and read as Latin-1.
        auto *action = new QAction(QString::fromUtf8(spec.caption), this);
        const QString name = QString::fromLatin1(spec.name);
        action->setObjectName(name);
        const QString hint = QString::fromUtf8(spec.hint);
        // The hint is what a tool tip and a screen tip's header show; without one, the caption.
        action->setToolTip(hint.isEmpty() ? action->text() : hint);
        // Unlike the tool tip, the status tip stays empty when a row has no hint.
        action->setStatusTip(hint);
        // Portable text reads "Ctrl+Shift+R" the same under any locale; an empty shortcut string
        // yields an empty key sequence, so the action gets no key.
        action->setShortcut(QKeySequence(QString::fromLatin1(spec.shortcut), QKeySequence::PortableText));
        action->setProperty("category", QString::fromLatin1(spec.category));
        // The glyph number is stored as it stands, including -1 for none.
        action->setProperty("glyph", spec.glyph);
        action->setCheckable(spec.checkable);
        // Standard editing commands follow the focused control; the rest wait for their handler.
        action->setEnabled(spec.kind == CommandKind::SelfChecking);
        // Both containers hold the same pointers: the hash answers action(name), and the list
        // keeps the table's order for actions().
        m_actions.insert(name, action);
        m_ordered.append(action);
    }
}

// Returns the first row whose name matches exactly, with case counting, or null for an unknown
// name; the pointer stays valid because the table is static.
const CommandSpec *CommandTable::spec(const QString &name) const
{
    for (const CommandSpec &entry : commandSpecs) {
        if (name == QLatin1String(entry.name))
            return &entry;
    }
    return nullptr;
}

// Decides whether bindHandler may connect anything. Example: "acAbout" (Handler) is accepted the
// first time, added to m_bound and enabled; a second call for it returns false, so a command never
// gets two handlers through here. "acAddMeeting" (NoHandler), "acShowAllMeetings" (SelfChecking)
// and unknown names are refused without touching any action.
bool CommandTable::prepareBinding(const QString &name)
{
    const CommandSpec *entry = spec(name);
    if (!entry || entry->kind == CommandKind::NoHandler || entry->kind == CommandKind::SelfChecking || m_bound.contains(name))
        return false;
    m_bound.insert(name);
    // This lookup cannot miss: a name found by spec() is a row the constructor made an action for
    // under that same name.
    m_actions.value(name)->setEnabled(true);
    return true;
}

} // namespace quorv::app
