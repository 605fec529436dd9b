#include "workbookglobals.h"

#include "biffrecords.h"
#include "biffstream.h"
#include "sharedstrings.h"

namespace quorv::xls {

namespace {

void font(BiffStream &out, bool bold)
{
    out.beginRecord(record::Font);
    out.u16(200);    // 10 points, in twentieths
    out.u16(0);      // not italic, struck out, outlined or shadowed
    out.u16(0x7FFF); // the window text colour
    out.u16(bold ? 700 : 400);
    out.u16(0);
    out.u8(0);
    out.u8(0);
    out.u8(0);
    out.u8(0);
    appendShortString(out, u"Arial");
    out.endRecord();
}

void format(BiffStream &out, quint16 index, QStringView code)
{
    out.beginRecord(record::Format);
    out.u16(index);
    appendString(out, code);
    out.endRecord();
}

// A style XF (the parent of the cell XFs) or a cell XF that takes its font and number format.
void xf(BiffStream &out, quint16 fontIndex, quint16 formatIndex, bool isStyle)
{
    out.beginRecord(record::Xf);
    out.u16(fontIndex);
    out.u16(formatIndex);
    out.u16(isStyle ? 0xFFF5 : 0x0001); // locked; a style has no parent, a cell's parent is style 0
    out.u8(0x20);                       // bottom-aligned
    out.u8(0);
    out.u8(0);
    // Which attributes this XF sets itself: a style sets all; a cell sets its number format and font.
    out.u8(isStyle ? 0x00 : 0x0C);
    out.u32(0);      // no borders
    out.u32(0);
    out.u16(0x20C0); // pattern colours: window text on window background
    out.endRecord();
}

} // namespace

QList<qsizetype> writeGlobals(BiffStream &out, const QStringList &sheetNames, const SharedStrings &strings)
{
    out.beginRecord(record::Bof);
    out.u16(0x0600); // BIFF8
    out.u16(0x0005); // the workbook globals
    out.u16(0x0DBB);
    out.u16(0x07CC);
    out.u32(0);
    out.u32(0x06);
    out.endRecord();

    out.beginRecord(record::CodePage);
    out.u16(0x04B0); // UTF-16
    out.endRecord();

    out.beginRecord(record::Window1);
    out.u16(0);
    out.u16(0);
    out.u16(0x3A5C);
    out.u16(0x2328);
    out.u16(0x0038); // horizontal and vertical scroll bars, sheet tabs
    out.u16(0);      // the first sheet is active
    out.u16(0);
    out.u16(1);
    out.u16(0x0258);
    out.endRecord();

    out.beginRecord(record::DateMode);
    out.u16(0); // dates count from 1900
    out.endRecord();

    // Fonts 0 to 3 are the default; a reader skips index 4, so the fifth record is font 5, bold.
    for (int i = 0; i < 4; ++i)
        font(out, false);
    font(out, true);

    format(out, style::dateFormat, u"dd.mm.yyyy");
    format(out, style::dateTimeFormat, u"dd.mm.yyyy hh:mm");

    for (int i = 0; i < style::plainCell; ++i)
        xf(out, 0, 0, true);
    xf(out, 0, 0, false);
    xf(out, 5, 0, false);
    xf(out, 0, style::dateFormat, false);
    xf(out, 0, style::dateTimeFormat, false);

    out.beginRecord(record::Style);
    out.u16(0x8000); // built-in style "Normal" on style XF 0
    out.u8(0);
    out.u8(0xFF);
    out.endRecord();

    QList<qsizetype> offsetPositions;
    for (const QString &name : sheetNames) {
        out.beginRecord(record::BoundSheet);
        offsetPositions << out.size();
        out.u32(0);
        out.u8(0); // visible
        out.u8(0); // a worksheet
        appendShortString(out, name);
        out.endRecord();
    }

    strings.write(out);

    out.beginRecord(record::Eof);
    out.endRecord();
    return offsetPositions;
}

} // namespace quorv::xls
