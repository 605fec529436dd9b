/*
 * Turns rows into worksheets and saves them as one Workbook stream in a compound file. Text goes
 * into a shared string table. Each sheet encodes its cells and sends finished blocks to the shared
 * temporary bodies file. A row is written by add* calls and then endRow. Its sheet is looked up
 * once, at the first cell, and kept in m_rowSheet until the row ends. A full sheet is continued on
 * a new one that repeats the header and widths. Only the first error is kept in m_error, and save
 * reports it. save computes each sheet's stream offset, patches it into the globals, then streams
 * globals, heads, bodies and tails in order.
 */
#include "workbookwriter.h"

#include "biffrecords.h"
#include "biffstream.h"
#include "cellvalues.h"
#include "compoundfile.h"
#include "sharedstrings.h"
#include "sheetbodies.h"
#include "workbookglobals.h"
#include "worksheet.h"

#include "platform/strings/stringsstore.h"

#include <QDate>
#include <QDateTime>

namespace quorv::xls {

namespace {

// The longest sheet name kept, both for cleaned names and for a name with a " (n)" suffix.
constexpr int maxSheetNameLength = 31;
// A reader finds a small stream in the compound file's mini stream; some readers only look for a
// workbook in regular sectors, so the stream is padded to the size that puts it there.
constexpr qsizetype minimumStreamSize = 4096;

QString cleanSheetName(const QString &wanted)
{
    QString name = wanted;
    for (QChar &c : name)
        if (QStringView(u"[]:*?/\\").contains(c) || c.unicode() < 0x20)
            c = u'_';
    name = name.trimmed();
    while (name.startsWith(u'\''))
        name.remove(0, 1);
    while (name.endsWith(u'\''))
        name.chop(1);
    if (name.isEmpty())
        name = QStringLiteral("Sheet");
    return cellText(name, maxSheetNameLength);
}

} // namespace

WorkbookWriter::WorkbookWriter() : m_strings(std::make_unique<SharedStrings>()), m_bodies(std::make_unique<SheetBodies>()) {}

WorkbookWriter::~WorkbookWriter() = default;

int WorkbookWriter::sheetCount() const
{
    return int(m_sheets.size());
}

QStringList WorkbookWriter::sheetNames() const
{
    QStringList names;
    for (const auto &sheet : m_sheets)
        names << sheet->name();
    return names;
}

QString WorkbookWriter::uniqueSheetName(const QString &wanted) const
{
    // Names are compared case-insensitively, so "report" counts as taken when "Report" exists.
    const QString base = cleanSheetName(wanted);
    const QStringList taken = sheetNames();
    auto isTaken = [&](const QString &name) { return taken.contains(name, Qt::CaseInsensitive); };
    if (!isTaken(base))
        return base;
    // Each n gives a different name, so the loop ends within sheetCount() + 1 tries. The base is
    // cut so that the name plus its suffix stays within 31: for a 31-character base, " (2)" takes
    // 4 characters and the base keeps 27.
    for (int n = 2;; ++n) {
        const QString suffix = QStringLiteral(" (%1)").arg(n);
        const QString name = cellText(base, maxSheetNameLength - int(suffix.size())) + suffix;
        if (!isTaken(name))
            return name;
    }
}

void WorkbookWriter::finishSheet()
{
    // Flushes the last sheet's partly filled block. A write failure takes the bodies' message
    // unless an earlier error is already kept.
    if (!m_sheets.empty() && !m_sheets.back()->finish() && m_error.isEmpty())
        m_error = m_bodies->error();
}

void WorkbookWriter::startSheet(const QString &name)
{
    // A sheet's rows lie together in the bodies: the one before hands over its last rows first.
    finishSheet();
    // The next cell must look up the new sheet, not the one before.
    m_rowSheet = nullptr;
    m_sheets.push_back(std::make_unique<Worksheet>(uniqueSheetName(name), *m_bodies));
    // A width of -1 marks a column without a set width. After addSheet the list is empty; on a
    // continuation sheet the widths carry over.
    for (int column = 0; column < m_setup.widths.size(); ++column)
        if (m_setup.widths.at(column) >= 0)
            m_sheets.back()->setColumnWidth(column, m_setup.widths.at(column));
}

void WorkbookWriter::addSheet(const QString &name)
{
    // continuation starts at 1, so the first continuation sheet is "(2)".
    m_setup = SheetSetup{name, {}, {}, 1};
    startSheet(name);
}

Worksheet &WorkbookWriter::currentSheet()
{
    if (m_sheets.empty())
        addSheet(QStringLiteral("Sheet1"));
    Worksheet &sheet = *m_sheets.back();
    // The header row counts toward maxRows, because it is a row of the sheet like any other.
    if (sheet.rowCount() < Worksheet::maxRows)
        return sheet;
    // The sheet is full: the rows go on on a new sheet under the same header.
    startSheet(QStringLiteral("%1 (%2)").arg(m_setup.baseName).arg(++m_setup.continuation));
    writeHeader();
    return *m_sheets.back();
}

void WorkbookWriter::setColumnWidth(int column, double characters)
{
    // A column outside 0..255 is ignored without recording an error.
    if (column < 0 || column >= maxColumns)
        return;
    if (m_sheets.empty())
        addSheet(QStringLiteral("Sheet1"));
    while (m_setup.widths.size() <= column)
        m_setup.widths << -1.0;
    m_setup.widths[column] = characters;
    m_sheets.back()->setColumnWidth(column, characters);
}

void WorkbookWriter::setHeader(const QStringList &captions)
{
    if (m_sheets.empty())
        addSheet(QStringLiteral("Sheet1"));
    m_setup.header = captions;
    // The header is written at once as the next row, which is why it must come before the sheet's
    // other rows.
    writeHeader();
}

void WorkbookWriter::writeHeader()
{
    if (m_setup.header.isEmpty())
        return;
    Worksheet &sheet = *m_sheets.back();
    int column = 0;
    for (const QString &caption : std::as_const(m_setup.header)) {
        // Captions past the 256th are dropped. An empty caption leaves its cell empty but still
        // takes a column, and captions are cut to maxTextLength without counting in cutTexts.
        if (column == maxColumns)
            break;
        if (!caption.isEmpty())
            sheet.text(column, m_strings->add(cellText(caption, maxTextLength)), style::boldCell);
        ++column;
    }
    sheet.endRow();
}

QStringView WorkbookWriter::fittedText(QStringView text)
{
    // Lengths are in UTF-16 units.
    if (text.size() <= maxTextLength)
        return text;
    ++m_cutTexts;
    qsizetype length = maxTextLength;
    // A pair is never split: if unit 32,766 is a high surrogate, the text is cut to 32,766 units.
    if (text.at(length - 1).isHighSurrogate())
        --length;
    return text.first(length);
}

Worksheet *WorkbookWriter::rowSheet(int column)
{
    // An out-of-range column records the error with a 1-based column number and drops the value.
    // The row itself goes on.
    if (column < 0 || column >= maxColumns) {
        if (m_error.isEmpty())
            m_error = strings::text(QStringLiteral("xlsTooManyColumns")).arg(column + 1).arg(maxColumns);
        return nullptr;
    }
    // A full sheet is found here, at the row's first cell, so a row never spreads over two sheets.
    if (!m_rowSheet)
        m_rowSheet = &currentSheet();
    return m_rowSheet;
}

void WorkbookWriter::addText(int column, QStringView text)
{
    // An empty text writes nothing, so the cell stays empty.
    if (text.isEmpty())
        return;
    if (Worksheet *sheet = rowSheet(column))
        sheet->text(column, m_strings->add(fittedText(text)), style::plainCell);
}

void WorkbookWriter::addUtf8Text(int column, QByteArrayView utf8)
{
    if (utf8.isEmpty())
        return;
    // A text has at most as many characters as bytes: only a long one may need cutting.
    if (utf8.size() > maxTextLength) {
        // Converting first lets addText cut the text by characters and count it in cutTexts.
        addText(column, QString::fromUtf8(utf8));
        return;
    }
    Worksheet *sheet = rowSheet(column);
    if (!sheet)
        return;
    RecentText &recent = m_recentTexts[std::size_t(column)];
    // A default view has no data, so a column that has not held a text yet never matches. A match
    // only counts one more reference and skips hashing.
    if (recent.text.data() && recent.text == utf8) {
        sheet->text(column, m_strings->addAgain(recent.index), style::plainCell);
        return;
    }
    const quint32 index = m_strings->addUtf8(utf8);
    // The view kept is the table's copy, which lives as long as the table; the caller's utf8 may
    // not outlive this call.
    recent = {m_strings->text(index), index};
    sheet->text(column, index, style::plainCell);
}

void WorkbookWriter::addNumber(int column, double value)
{
    if (Worksheet *sheet = rowSheet(column))
        sheet->number(column, value, style::plainCell);
}

void WorkbookWriter::addDate(int column, QDate date)
{
    // An invalid date leaves the cell empty.
    if (!date.isValid())
        return;
    if (const auto serial = dateSerial(date)) {
        if (Worksheet *sheet = rowSheet(column))
            sheet->number(column, *serial, style::dateCell);
    } else { // before 1900 a spreadsheet has no date: the text keeps the day
        addText(column, date.toString(QStringLiteral("dd.MM.yyyy")));
    }
}

void WorkbookWriter::addDateTime(int column, const QDateTime &moment)
{
    if (!moment.isValid())
        return;
    if (const auto serial = dateTimeSerial(moment)) {
        if (Worksheet *sheet = rowSheet(column))
            sheet->number(column, *serial, style::dateTimeCell);
    } else {
        // The text keeps the seconds, which the cell's date-time format does not show.
        addText(column, moment.toString(QStringLiteral("dd.MM.yyyy HH:mm:ss")));
    }
}

void WorkbookWriter::addBoolean(int column, bool value)
{
    if (Worksheet *sheet = rowSheet(column))
        sheet->boolean(column, value, style::plainCell);
}

void WorkbookWriter::addValue(int column, const QVariant &value)
{
    // A null value leaves the cell empty.
    if (value.isNull())
        return;
    switch (value.typeId()) {
    case QMetaType::Bool:
        addBoolean(column, value.toBool());
        break;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Double:
    case QMetaType::Float:
        // Every integer type is written as a double, so 64-bit values above 2^53 are rounded to
        // the nearest double.
        addNumber(column, value.toDouble());
        break;
    case QMetaType::QDate:
        addDate(column, value.toDate());
        break;
    case QMetaType::QDateTime:
        addDateTime(column, value.toDateTime());
        break;
    case QMetaType::QString:
        // Read in place: text is most of a report, and a conversion would copy it.
        addText(column, *static_cast<const QString *>(value.constData()));
        break;
    default:
        // A type that toString cannot convert gives an empty string and so an empty cell.
        addText(column, value.toString());
        break;
    }
}

void WorkbookWriter::endRow()
{
    (m_rowSheet ? *m_rowSheet : currentSheet()).endRow();
    m_rowSheet = nullptr;
}

void WorkbookWriter::appendRow(const QVariantList &values)
{
    // The first 256 values are still written; the kept error makes save fail.
    if (values.size() > maxColumns && m_error.isEmpty())
        m_error = strings::text(QStringLiteral("xlsTooManyColumns")).arg(values.size()).arg(maxColumns);
    const int columns = int(std::min<qsizetype>(values.size(), maxColumns));
    for (int column = 0; column < columns; ++column)
        addValue(column, values.at(column));
    endRow();
}

bool WorkbookWriter::save(const QString &path, QString *error)
{
    // A workbook with nothing added is saved with one empty "Sheet1".
    if (m_sheets.empty())
        addSheet(QStringLiteral("Sheet1"));
    // The last block must reach the bodies before their sizes and heads are read.
    finishSheet();
    if (!m_error.isEmpty()) {
        *error = m_error;
        return false;
    }

    BiffStream globals;
    const QList<qsizetype> offsetPositions = writeGlobals(globals, sheetNames(), *m_strings);
    QList<QByteArray> heads;
    QList<QByteArray> tails;
    // Each sheet starts at the size of the globals plus every earlier sheet's head, body and tail.
    // With globals of 1,200 bytes and a first sheet of 40 + 5,000 + 30, the second sheet starts at
    // 6,270.
    qsizetype offset = globals.size();
    for (std::size_t i = 0; i < m_sheets.size(); ++i) {
        const Worksheet &sheet = *m_sheets[i];
        globals.patchU32(offsetPositions.at(qsizetype(i)), quint32(offset));
        heads << sheet.head();
        // Only the first sheet is written as selected.
        tails << sheet.tail(i == 0);
        offset += heads.last().size() + sheet.bodySize() + tails.last().size();
    }

    CompoundFileWriter file(path);
    auto write = [&file](QByteArrayView piece) { return file.write(piece); };
    bool written = file.open(QStringLiteral("Workbook")) && file.write(globals.view());
    // The globals' memory is released once they are in the file.
    globals = {};
    for (std::size_t i = 0; written && i < m_sheets.size(); ++i) {
        const Worksheet &sheet = *m_sheets[i];
        // The order is head, body bytes, tail, matching the offsets computed above; && stops at
        // the first failure.
        written = file.write(heads.at(qsizetype(i))) && m_bodies->copy(sheet.bodyStart(), sheet.bodySize(), write)
            && file.write(tails.at(qsizetype(i)));
    }
    // Zeros fill a stream shorter than 4,096 bytes up to that size.
    if (written && offset < minimumStreamSize)
        written = file.write(QByteArray(minimumStreamSize - offset, '\0'));
    if (written)
        written = file.commit();
    if (!written)
        *error = file.error().isEmpty() ? m_bodies->error() : file.error();
    return written;
}

} // namespace quorv::xls
