/*
 * Turns clipboard or drop data into a fragment. Plain text goes through cleanText. HTML first
 * loses its <img> tags. If it then stays within richTextLimit and tableCellLimit, it is imported
 * into an InertDocument, and its picture characters, control characters and background-picture
 * properties are removed there. Otherwise it goes in as plain text. inertResource also answers the
 * editor's own resource requests.
 */
#include "pastedfragment.h"

#include "htmlscan.h"

#include <QImage>
#include <QMimeData>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>

#include <algorithm>

namespace quorv::richedit {

namespace {

// A document that answers every resource its HTML names with nothing: importing pasted HTML
// reads no file and follows no address, whatever Qt's own loading or an application-wide
// resource provider would do.
class InertDocument : public QTextDocument
{
protected:
    QVariant loadResource(int type, const QUrl &) override { return inertResource(type); }
};

bool isUnwanted(QChar c)
{
    // Callers step over valid surrogate pairs first, so only lone surrogate units reach this
    // check. Every C0 control but tab and '\n' counts, '\r' among them.
    return c.isSurrogate() || (c.unicode() < 0x20 && c != u'\t' && c != u'\n');
}

QString cleanText(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // A valid pair is copied whole before isUnwanted is consulted, which would otherwise drop
        // both halves.
        const bool pair = c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate();
        if (pair) {
            out += c;
            out += text.at(++i);
        } else if (c == u'\r') {
            // Windows line ends and old Mac ones alike become one line break.
            out += u'\n';
            if (i + 1 < text.size() && text.at(i + 1) == u'\n')
                ++i;
        } else if (!isUnwanted(c)) {
            out += c;
        }
    }
    return out;
}

QTextDocumentFragment plainFragment(const QString &text)
{
    const QString clean = cleanText(text);
    // Text that cleans to nothing gives an empty fragment, which insertFromMimeData inserts
    // nothing for.
    return clean.isEmpty() ? QTextDocumentFragment() : QTextDocumentFragment::fromPlainText(clean);
}

// Takes out pictures and unwanted characters, last first so that earlier positions hold.
void removeUnwanted(QTextDocument &document)
{
    // Ranges are gathered in document order. Deleting them back to front keeps the stored
    // positions valid: removing position 3 first would shift position 7 to 6.
    QList<std::pair<int, int>> ranges;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            // A picture is one object character whose fragment carries an image format; the whole
            // fragment goes.
            if (fragment.charFormat().isImageFormat()) {
                ranges.append({fragment.position(), fragment.length()});
                continue;
            }
            const QString text = fragment.text();
            for (qsizetype i = 0; i < text.size(); ++i) {
                if (text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
                    ++i;
                else if (isUnwanted(text.at(i)))
                    ranges.append({fragment.position() + int(i), 1});
            }
        }
    }
    QTextCursor cursor(&document);
    for (auto range = ranges.crbegin(); range != ranges.crend(); ++range) {
        cursor.setPosition(range->first);
        cursor.setPosition(range->first + range->second, QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
    }
}

void clearCellBackgrounds(QTextFrame *frame)
{
    if (auto *table = qobject_cast<QTextTable *>(frame)) {
        for (int row = 0; row < table->rows(); ++row) {
            for (int column = 0; column < table->columns(); ++column) {
                QTextTableCell cell = table->cellAt(row, column);
                QTextCharFormat format = cell.format();
                // A spanned cell met at several grid positions changes only the first time, since
                // the property is gone afterwards.
                if (format.hasProperty(QTextFormat::BackgroundImageUrl)) {
                    format.clearProperty(QTextFormat::BackgroundImageUrl);
                    cell.setFormat(format);
                }
            }
        }
    }
    // Nested tables sit in child frames, so the walk recurses.
    const QList<QTextFrame *> children = frame->childFrames();
    for (QTextFrame *child : children)
        clearCellBackgrounds(child);
}

// Background pictures of text and table cells are pictures too.
void clearBackgroundPictures(QTextDocument &document)
{
    const QList<QTextFormat> formats = document.allFormats();
    // The block walk is skipped when no format in the document names a background picture.
    if (std::none_of(formats.cbegin(), formats.cend(),
                     [](const QTextFormat &format) { return format.hasProperty(QTextFormat::BackgroundImageUrl); }))
        return;
    QTextCursor cursor(&document);
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            QTextCharFormat format = it.fragment().charFormat();
            if (!format.hasProperty(QTextFormat::BackgroundImageUrl))
                continue;
            format.clearProperty(QTextFormat::BackgroundImageUrl);
            cursor.setPosition(it.fragment().position());
            cursor.setPosition(it.fragment().position() + it.fragment().length(), QTextCursor::KeepAnchor);
            // The fragment's own format, less the picture, is set back over its exact range.
            cursor.setCharFormat(format);
        }
    }
    clearCellBackgrounds(document.rootFrame());
}

QTextDocumentFragment richFragment(const QString &html)
{
    InertDocument document;
    // Pictures are removed before backgrounds are cleared, so only text fragments remain to
    // restyle.
    document.setHtml(html);
    removeUnwanted(document);
    clearBackgroundPictures(document);
    // The fragment is made while the local document still exists; an empty document yields an
    // empty fragment.
    return document.isEmpty() ? QTextDocumentFragment() : QTextDocumentFragment(&document);
}

} // namespace

QVariant inertResource(int type)
{
    // A non-picture resource, such as a style sheet, gets an empty byte array; a picture gets a
    // 1×1 transparent image.
    if (type != QTextDocument::ImageResource)
        return QByteArray();
    QImage blank(1, 1, QImage::Format_ARGB32_Premultiplied);
    blank.fill(Qt::transparent);
    return blank;
}

bool isPastable(const QMimeData *source, bool richText)
{
    // HTML counts only with richText; otherwise only non-empty plain text does. A null source is
    // never pastable.
    return source && ((richText && source->hasHtml()) || !source->text().isEmpty());
}

QTextDocumentFragment pastedFragment(const QMimeData *source, bool richText)
{
    if (!source)
        return {};
    if (!richText || !source->hasHtml())
        return plainFragment(source->text());
    const QString html = htmlscan::withoutImageTags(source->html());
    // tableCellCount stops at limit + 1, so 1001 cells is enough to send the paste to plain text.
    if (html.size() <= richTextLimit && htmlscan::tableCellCount(html, tableCellLimit) <= tableCellLimit)
        return richFragment(html);
    const QString text = source->text();
    // The data's own plain text is preferred; the HTML's text is extracted only when that is
    // empty.
    return plainFragment(text.isEmpty() ? htmlscan::plainText(html) : text);
}

} // namespace quorv::richedit
