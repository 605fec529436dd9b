#include "minutespdf.h"

#include "i18n/programtexts.h"
#include "platform/strings/writefailure.h"

#include <QDir>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <QTextLayout>

#include <algorithm>
#include <numeric>

namespace quorv::exporting {

namespace {

using docx::Block;
using docx::Paragraph;
using docx::Table;

// Points: the writer works at 72 dots per inch.
constexpr int resolution = 72;
constexpr qreal margin = 72 * 2 / 2.54; // 2 cm
constexpr qreal paragraphSpacing = 4;
constexpr qreal cellPadding = 4;
const QColor borderColour(0x80, 0x80, 0x80);
const QColor headerColour(0xe8, 0xee, 0xf7);

QFont bodyFont()
{
    // DejaVu Sans holds Cyrillic as well as Latin; Qt falls back to another font for the rest.
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSizeF(10);
    return font;
}

QFont paragraphFont(const Paragraph &paragraph)
{
    QFont font = bodyFont();
    static constexpr qreal headingSizes[] = {10, 18, 13, 11.5, 10.5};
    if (paragraph.headingLevel > 0) {
        font.setPointSizeF(headingSizes[std::clamp(paragraph.headingLevel, 1, 4)]);
        font.setBold(true);
    } else if (paragraph.emphasised) {
        font.setPointSizeF(14);
        font.setBold(true);
    }
    return font;
}

// One paragraph laid out to a width; its lines are drawn at an offset.
class LaidOutParagraph
{
public:
    LaidOutParagraph(const Paragraph &paragraph, qreal width, QPaintDevice *device, bool bold = false)
    {
        const QString text = paragraph.text();
        QFont font = paragraphFont(paragraph);
        font.setBold(font.bold() || bold);
        m_layout = std::make_unique<QTextLayout>(text, font, device);
        QList<QTextLayout::FormatRange> formats;
        int at = 0;
        for (const docx::TextRun &run : paragraph.runs) {
            if (run.bold || run.italic) {
                QTextCharFormat format;
                if (run.bold)
                    format.setFontWeight(QFont::Bold);
                format.setFontItalic(run.italic);
                formats.append({at, int(run.text.size()), format});
            }
            at += int(run.text.size());
        }
        m_layout->setFormats(formats);
        QTextOption option(paragraph.alignment);
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        m_layout->setTextOption(option);
        m_layout->beginLayout();
        qreal height = 0;
        for (QTextLine line = m_layout->createLine(); line.isValid(); line = m_layout->createLine()) {
            line.setLineWidth(width);
            line.setPosition(QPointF(0, height));
            height += line.height();
        }
        m_layout->endLayout();
        // An empty paragraph still takes a line, as in the document.
        m_height = std::max(height, QFontMetricsF(font, device).height());
        m_spaceBefore = paragraph.headingLevel > 0 ? 10 : 0;
    }

    qreal height() const { return m_height; }
    qreal spaceBefore() const { return m_spaceBefore; }
    int lineCount() const { return m_layout->lineCount(); }
    QTextLine line(int index) const { return m_layout->lineAt(index); }
    void draw(QPainter *painter, const QPointF &at) const { m_layout->draw(painter, at); }

private:
    std::unique_ptr<QTextLayout> m_layout;
    qreal m_height = 0;
    qreal m_spaceBefore = 0;
};

class PdfPages
{
public:
    explicit PdfPages(QPdfWriter *writer)
        : m_writer(writer), m_painter(writer),
          m_page(writer->pageLayout().fullRectPixels(resolution).adjusted(margin, margin, -margin, -margin))
    {
        m_y = m_page.top();
        m_painter.setPen(borderColour);
    }

    bool isActive() const { return m_painter.isActive(); }

    void paragraph(const Paragraph &paragraph)
    {
        const LaidOutParagraph laidOut(paragraph, m_page.width(), m_writer);
        m_y += m_y > m_page.top() ? laidOut.spaceBefore() : 0;
        // A heading is not left alone at the foot of a page.
        const qreal keep = paragraph.headingLevel > 0 ? laidOut.height() * 3 : 0;
        if (m_y + std::min(laidOut.height() + keep, m_page.height()) > m_page.bottom())
            newPage();
        // Line by line, so that a long paragraph continues on the next page.
        for (int i = 0; i < laidOut.lineCount(); ++i) {
            const QTextLine line = laidOut.line(i);
            if (m_y + line.height() > m_page.bottom())
                newPage();
            m_painter.setPen(Qt::black);
            line.draw(&m_painter, QPointF(m_page.left(), m_y - line.y()));
            m_y += line.height();
        }
        if (laidOut.lineCount() == 0)
            m_y += laidOut.height();
        m_y += paragraphSpacing;
    }

    void table(const Table &table)
    {
        const QList<qreal> widths = columnWidths(table);
        if (widths.isEmpty())
            return;
        LaidOutRow header;
        qreal headerHeight = 0;
        for (qsizetype row = 0; row < table.rows.size(); ++row) {
            qreal height = 0;
            const LaidOutRow cells = layOutRow(table.rows.at(row), widths, row == 0, &height);
            if (row == 0) {
                header = cells;
                headerHeight = height;
            }
            if (m_y + height > m_page.bottom() && m_y > m_page.top()) {
                newPage();
                if (row > 0) // the header again above the rows it names
                    drawRow(header, widths, headerHeight, true);
            }
            if (m_y + height > m_page.bottom())
                drawTallRow(cells, widths, height);
            else
                drawRow(cells, widths, height, row == 0);
        }
        m_y += paragraphSpacing;
    }

private:
    void newPage()
    {
        m_writer->newPage();
        m_y = m_page.top();
    }

    // A column whose texts fit on one line in an even share of the page gets their width; the
    // others share the rest by the width their texts would take on one line, each at least its
    // longest word. A table of short texts is widened to the page.
    QList<qreal> columnWidths(const Table &table) const
    {
        qsizetype columns = 0;
        for (const auto &row : table.rows)
            columns = std::max(columns, row.size());
        if (columns == 0)
            return {};
        QList<qreal> natural(columns, 0), smallest(columns, 0);
        QFont bold = bodyFont();
        bold.setBold(true);
        const QFontMetricsF plainMetrics(bodyFont(), m_writer);
        const QFontMetricsF boldMetrics(bold, m_writer);
        for (qsizetype index = 0; index < table.rows.size(); ++index) {
            const auto &row = table.rows.at(index);
            const QFontMetricsF &metrics = index == 0 ? boldMetrics : plainMetrics;
            for (qsizetype column = 0; column < row.size(); ++column) {
                for (const Paragraph &paragraph : row.at(column)) {
                    const QString text = paragraph.text();
                    natural[column] = std::max(natural[column], metrics.horizontalAdvance(text) * 1.1 + 2 * cellPadding);
                    for (const QString &word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts))
                        smallest[column] =
                            std::max(smallest[column], metrics.horizontalAdvance(word) * 1.1 + 2 * cellPadding);
                }
            }
        }
        const qreal page = m_page.width();
        QList<qreal> widths(columns, 0);
        qreal spare = page;
        qreal flexible = 0;
        for (qsizetype column = 0; column < columns; ++column) {
            if (natural[column] <= page / columns) {
                widths[column] = natural[column];
                spare -= natural[column];
            } else {
                flexible += natural[column];
            }
        }
        qreal total = 0;
        for (qsizetype column = 0; column < columns; ++column) {
            if (widths[column] == 0)
                widths[column] = std::max(smallest[column], spare * natural[column] / flexible);
            total += widths[column];
        }
        if (total < page) { // short texts: widened to the page
            for (qreal &width : widths)
                width *= page / total;
            return widths;
        }
        // Too wide with every longest word kept: the room above the longest words is shared out.
        qreal room = 0;
        for (qsizetype column = 0; column < columns; ++column)
            room += std::max<qreal>(widths[column] - smallest[column], 0);
        const qreal excess = total - page;
        for (qsizetype column = 0; column < columns; ++column) {
            const qreal above = std::max<qreal>(widths[column] - smallest[column], 0);
            widths[column] -= room > excess ? excess * above / room : above;
        }
        if (room < excess) { // not even the longest words fit: every column in proportion
            total = std::accumulate(widths.begin(), widths.end(), qreal(0));
            for (qreal &width : widths)
                width *= page / total;
        }
        return widths;
    }

    // The cells of a row laid out to their columns' widths: per cell its paragraphs.
    using LaidOutRow = QList<QList<std::shared_ptr<LaidOutParagraph>>>;

    LaidOutRow layOutRow(const QList<QList<Paragraph>> &cells, const QList<qreal> &widths, bool header, qreal *height)
    {
        LaidOutRow result(widths.size());
        *height = 0;
        for (qsizetype column = 0; column < widths.size() && column < cells.size(); ++column) {
            qreal cellHeight = 0;
            for (const Paragraph &paragraph : cells.at(column)) {
                result[column] << std::make_shared<LaidOutParagraph>(paragraph, widths.at(column) - 2 * cellPadding,
                                                                     m_writer, header);
                cellHeight += result[column].last()->height();
            }
            *height = std::max(*height, cellHeight + 2 * cellPadding);
        }
        return result;
    }

    // A row taller than what is left of the page (a very long assignment) continues on the next
    // pages, each showing the next page-high slice of it, so that none of its text is lost.
    void drawTallRow(const LaidOutRow &cells, const QList<qreal> &widths, qreal height)
    {
        const qreal top = m_y;
        qreal shown = 0; // of the row's height, on earlier pages
        for (;;) {
            const qreal room = m_page.bottom() - (shown > 0 ? m_page.top() : top);
            m_painter.save();
            m_painter.setClipRect(QRectF(m_page.left(), shown > 0 ? m_page.top() : top, m_page.width(), room));
            m_y = (shown > 0 ? m_page.top() : top) - shown;
            drawRow(cells, widths, height, false);
            m_painter.restore();
            shown += room;
            if (shown >= height)
                break;
            newPage();
        }
        m_y = m_page.bottom() - (shown - height);
    }

    void drawRow(const LaidOutRow &cells, const QList<qreal> &widths, qreal height, bool header)
    {
        qreal x = m_page.left();
        for (qsizetype column = 0; column < widths.size(); ++column) {
            const QRectF cell(x, m_y, widths.at(column), height);
            if (header)
                m_painter.fillRect(cell, headerColour);
            m_painter.setPen(borderColour);
            m_painter.drawRect(cell);
            m_painter.setPen(Qt::black);
            qreal y = m_y + cellPadding;
            for (const auto &paragraph : cells.at(column)) {
                paragraph->draw(&m_painter, QPointF(x + cellPadding, y));
                y += paragraph->height();
            }
            x += widths.at(column);
        }
        m_y += height;
    }

    QPdfWriter *m_writer;
    QPainter m_painter;
    QRectF m_page;
    qreal m_y = 0;
};

} // namespace

bool isPdfTarget(const QString &path)
{
    return QFileInfo(path).suffix().compare(QLatin1String("pdf"), Qt::CaseInsensitive) == 0;
}

bool writeMinutesPdf(const QList<docx::Block> &blocks, const QString &title, const QString &path, QString *error)
{
    QSaveFile file(path);
    const auto failed = [&] {
        *error = i18n::text(QStringLiteral("minutesPdfNotWritten")).arg(QDir::toNativeSeparators(path), strings::writeFailure(file, errno));
        return false;
    };
    if (!file.open(QIODevice::WriteOnly))
        return failed();
    {
        QPdfWriter writer(&file);
        writer.setTitle(title);
        writer.setCreator(QStringLiteral("Quorv"));
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0),
                                         QPageLayout::Millimeter));
        writer.setResolution(resolution);
        PdfPages pages(&writer);
        if (!pages.isActive())
            return failed();
        for (const Block &block : blocks) {
            if (block.table)
                pages.table(*block.table);
            else
                pages.paragraph(block.paragraph);
        }
    }
    // Flushed before commit(), which closes the file first and so forgets why a write failed.
    errno = 0;
    if (!file.flush() || !file.commit())
        return failed();
    return true;
}

} // namespace quorv::exporting
