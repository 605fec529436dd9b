#include "workbookwriter.h"

#include "biffrecords.h"
#include "biffstream.h"
#include "cellvalues.h"
#include "compoundfile.h"
#include "sharedstrings.h"
#include "workbookglobals.h"
#include "worksheet.h"

#include "platform/strings/stringsstore.h"

#include <QDate>
#include <QDateTime>

namespace quorv::xls {

namespace {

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

WorkbookWriter::WorkbookWriter() : m_strings(std::make_unique<SharedStrings>()) {}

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
    const QString base = cleanSheetName(wanted);
    const QStringList taken = sheetNames();
    auto isTaken = [&](const QString &name) { return taken.contains(name, Qt::CaseInsensitive); };
    if (!isTaken(base))
        return base;
    for (int n = 2;; ++n) {
        const QString suffix = QStringLiteral(" (%1)").arg(n);
        const QString name = cellText(base, maxSheetNameLength - int(suffix.size())) + suffix;
        if (!isTaken(name))
            return name;
    }
}

void WorkbookWriter::startSheet(const QString &name)
{
    m_sheets.push_back(std::make_unique<Worksheet>(uniqueSheetName(name)));
    for (int column = 0; column < m_setup.widths.size(); ++column)
        if (m_setup.widths.at(column) >= 0)
            m_sheets.back()->setColumnWidth(column, m_setup.widths.at(column));
}

void WorkbookWriter::addSheet(const QString &name)
{
    m_setup = SheetSetup{name, {}, {}, 1};
    startSheet(name);
}

Worksheet &WorkbookWriter::currentSheet()
{
    if (m_sheets.empty())
        addSheet(QStringLiteral("Sheet1"));
    Worksheet &sheet = *m_sheets.back();
    if (sheet.rowCount() < Worksheet::maxRows)
        return sheet;
    // The sheet is full: the rows go on on a new sheet under the same header.
    startSheet(QStringLiteral("%1 (%2)").arg(m_setup.baseName).arg(++m_setup.continuation));
    writeHeader();
    return *m_sheets.back();
}

void WorkbookWriter::setColumnWidth(int column, double characters)
{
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
    writeHeader();
}

void WorkbookWriter::writeHeader()
{
    if (m_setup.header.isEmpty())
        return;
    Worksheet &sheet = *m_sheets.back();
    int column = 0;
    for (const QString &caption : std::as_const(m_setup.header)) {
        if (column == maxColumns)
            break;
        if (!caption.isEmpty())
            sheet.text(column, m_strings->add(cellText(caption, maxTextLength)), style::boldCell);
        ++column;
    }
    sheet.endRow();
}

QString WorkbookWriter::fittedText(const QString &text)
{
    if (text.size() <= maxTextLength)
        return text;
    ++m_cutTexts;
    return cellText(text, maxTextLength);
}

void WorkbookWriter::appendRow(const QVariantList &values)
{
    Worksheet &sheet = currentSheet();
    int column = 0;
    for (const QVariant &value : values) {
        if (column == maxColumns) {
            m_error = strings::text(QStringLiteral("xlsTooManyColumns")).arg(values.size()).arg(maxColumns);
            break;
        }
        if (value.isNull()) {
            ++column;
            continue;
        }
        switch (value.typeId()) {
        case QMetaType::Bool:
            sheet.boolean(column, value.toBool(), style::plainCell);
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
            sheet.number(column, value.toDouble(), style::plainCell);
            break;
        case QMetaType::QDate:
            if (const auto serial = dateSerial(value.toDate()))
                sheet.number(column, *serial, style::dateCell);
            else // before 1900 a spreadsheet has no date: the text keeps the day
                sheet.text(column, m_strings->add(value.toDate().toString(QStringLiteral("dd.MM.yyyy"))), style::plainCell);
            break;
        case QMetaType::QDateTime:
            if (const auto serial = dateTimeSerial(value.toDateTime()))
                sheet.number(column, *serial, style::dateTimeCell);
            else
                sheet.text(column, m_strings->add(value.toDateTime().toString(QStringLiteral("dd.MM.yyyy HH:mm:ss"))),
                           style::plainCell);
            break;
        case QMetaType::QString: {
            // Read in place: text is most of a report, and a conversion would copy it.
            const QString &text = *static_cast<const QString *>(value.constData());
            if (!text.isEmpty())
                sheet.text(column, m_strings->add(fittedText(text)), style::plainCell);
            break;
        }
        default: {
            const QString text = value.toString();
            if (!text.isEmpty())
                sheet.text(column, m_strings->add(fittedText(text)), style::plainCell);
            break;
        }
        }
        ++column;
    }
    sheet.endRow();
}

bool WorkbookWriter::save(const QString &path, QString *error)
{
    if (!m_error.isEmpty()) {
        *error = m_error;
        return false;
    }
    if (m_sheets.empty())
        addSheet(QStringLiteral("Sheet1"));

    BiffStream globals;
    const QList<qsizetype> offsetPositions = writeGlobals(globals, sheetNames(), *m_strings);

    QList<QByteArray> pieces;
    pieces << QByteArray(); // the globals, once their offsets are known
    qsizetype offset = globals.size();
    for (std::size_t i = 0; i < m_sheets.size(); ++i) {
        Worksheet &sheet = *m_sheets[i];
        globals.patchU32(offsetPositions.at(qsizetype(i)), quint32(offset));
        pieces << sheet.head() << sheet.body() << sheet.tail(i == 0);
        offset += pieces.at(pieces.size() - 3).size() + pieces.at(pieces.size() - 2).size() + pieces.last().size();
    }
    pieces[0] = globals.take();
    if (offset < minimumStreamSize)
        pieces << QByteArray(minimumStreamSize - offset, '\0');
    return writeCompoundFile(path, QStringLiteral("Workbook"), pieces, error);
}

} // namespace quorv::xls
