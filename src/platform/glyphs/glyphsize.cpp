/*
 * Chooses a glyph size and glyph list name from a screen's logical DPI. Both lookups use one table
 * of steps, sorted from the largest threshold down.
 */
#include "glyphsize.h"

#include <QScreen>

namespace quorv::glyphs {

namespace {

struct ScaleStep
{
    qreal fromDotsPerInch;
    int size;
    const char *listName;
};

// Largest first: the first step the screen reaches wins.
constexpr ScaleStep Steps[] = {
    {240, 48, "smImages250"}, {216, 40, "smImages225"}, {192, 32, "smImages200"},
    {144, 24, "smImages150"}, {120, 20, "smImages125"}, {0, 16, "smImages"},
};

} // namespace

int mostSuitableGlyphSize(qreal dotsPerInch)
{
    // At 150 dpi, the 240, 216 and 192 steps are not reached and 144 is, giving 24. The last step
    // starts at 0, so any non-negative value finds a step.
    for (const ScaleStep &step : Steps)
        if (dotsPerInch >= step.fromDotsPerInch)
            return step.size;
    // Reached only for values that meet no threshold, such as negative ones.
    return 16;
}

int mostSuitableGlyphSize(const QScreen *screen)
{
    // A null screen gets the base size of 16.
    return screen ? mostSuitableGlyphSize(screen->logicalDotsPerInch()) : 16;
}

QString glyphListName(int size)
{
    // Only sizes that appear in the table have a name; 18, for example, gives an empty string.
    for (const ScaleStep &step : Steps)
        if (step.size == size)
            return QString::fromLatin1(step.listName);
    return {};
}

} // namespace quorv::glyphs
