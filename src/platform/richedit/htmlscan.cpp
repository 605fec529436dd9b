/*
 * Scans HTML text by position alone. startsTag and tagEnd find tags for withoutImageTags and
 * tableCellCount. plainText walks the text one character at a time: it decodes references, skips
 * comments and the content of head, style and script, and hands every other tag's lowercased name
 * to a TextWriter. The TextWriter keeps the pending space and the table-row state between calls,
 * so it must see the pieces in document order.
 */
#include "htmlscan.h"

#include <QStringView>

namespace quorv::richedit::htmlscan {

namespace {

// The end of the text counts as the name's end; otherwise the name must stop at space, '>' or '/',
// so <thead> is no <th>.
bool endsTagName(QStringView html, qsizetype at)
{
    if (at >= html.size())
        return true;
    const QChar c = html.at(at);
    return c.isSpace() || c == u'>' || c == u'/';
}

// Whether a tag named name (any case) starts at html[at], which is '<'.
bool startsTag(QStringView html, qsizetype at, QStringView name)
{
    // Near the end mid() returns fewer characters than name, so the compare fails: "<im" at the
    // end is no <img>.
    return html.mid(at + 1, name.size()).compare(name, Qt::CaseInsensitive) == 0 &&
           endsTagName(html, at + 1 + name.size());
}

// The position of the '>' that ends the tag starting at html[at], past quoted attribute values;
// html.size() when the tag never ends.
qsizetype tagEnd(QStringView html, qsizetype at)
{
    // A quote opens only right after '=' (white space between allowed), so in a="x>y" the '>' is
    // skipped.
    QChar quote;
    QChar previous;
    for (qsizetype i = at + 1; i < html.size(); ++i) {
        const QChar c = html.at(i);
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            continue;
        }
        if (c == u'>')
            return i;
        if ((c == u'"' || c == u'\'') && previous == u'=')
            quote = c;
        if (!c.isSpace())
            previous = c;
    }
    return html.size();
}

// Decimal (#65) or hex (#x41) numbers become their character; an unparsable number or one past
// 0x10FFFF yields an empty string. Names other than these six come back as written, e.g. "copy"
// gives "&copy;".
QString decodedReference(QStringView reference)
{
    if (reference.startsWith(u'#')) {
        bool ok = false;
        const bool hex = reference.size() > 1 && (reference.at(1) == u'x' || reference.at(1) == u'X');
        const uint code = hex ? reference.mid(2).toUInt(&ok, 16) : reference.mid(1).toUInt(&ok, 10);
        if (!ok || code > 0x10FFFF)
            return {};
        const char32_t character = code;
        // One code point may take two UTF-16 units, e.g. 0x1F600 becomes a surrogate pair.
        return QString::fromUcs4(&character, 1);
    }
    static const struct
    {
        const char16_t *name;
        char16_t character;
    } named[] = {{u"amp", u'&'}, {u"lt", u'<'}, {u"gt", u'>'}, {u"quot", u'"'}, {u"apos", u'\''}, {u"nbsp", 0xA0}};
    for (const auto &entry : named) {
        if (reference == QStringView(entry.name))
            return QString(QChar(entry.character));
    }
    return QLatin1Char('&') + reference + QLatin1Char(';');
}

// Builds the plain text, one piece of HTML at a time.
class TextWriter
{
public:
    // White space is only noted. One space goes in before the next visible character, never at the
    // start or after a line break or tab, so "a \n  b" gives "a b".
    void text(QChar c)
    {
        if (c.isSpace()) {
            m_pendingSpace = true;
            return;
        }
        if (m_pendingSpace && !m_out.isEmpty() && !m_out.endsWith(u'\n') && !m_out.endsWith(u'\t'))
            m_out += u' ';
        m_pendingSpace = false;
        m_out += c;
    }
    void text(const QString &decoded)
    {
        for (QChar c : decoded)
            text(c);
    }
    void lineBreak()
    {
        m_pendingSpace = false;
        m_out += u'\n';
    }
    // The end of a block starts a new line once, however many blocks end there.
    void blockEnd()
    {
        if (!m_out.isEmpty() && !m_out.endsWith(u'\n'))
            lineBreak();
        m_pendingSpace = false;
    }
    // Every cell of a row but the first starts with a tab, and <tr><td>a<td>b</tr> gives "a\tb\n".
    // Space before a cell's first character is dropped.
    void tag(QStringView name, bool closing)
    {
        const bool cell = name == u"td" || name == u"th";
        if (cell && !closing) {
            if (m_rowHasCell)
                m_out += u'\t';
            m_rowHasCell = true;
            m_inCell = true;
            m_pendingSpace = false;
        } else if (cell) {
            m_inCell = false;
        } else if (name == u"tr") {
            if (closing)
                blockEnd();
            m_rowHasCell = false;
            m_inCell = false;
        } else if (m_inCell && (name == u"br" || (closing && isBlock(name)))) {
            m_pendingSpace = true; // a row of a table stays one line
        } else if (name == u"br") {
            lineBreak();
        } else if (closing && isBlock(name)) {
            blockEnd();
        }
    }
    QString result() const { return m_out; }

private:
    static bool isBlock(QStringView name)
    {
        static const QStringView blocks[] = {u"p",  u"div", u"li", u"h1",  u"h2",    u"h3",
                                             u"h4", u"h5",  u"h6", u"pre", u"table", u"blockquote"};
        for (QStringView block : blocks) {
            if (name == block)
                return true;
        }
        return false;
    }

    QString m_out;
    bool m_pendingSpace = false;
    // Whether the current row has begun a cell yet, so its first cell gets no tab.
    bool m_rowHasCell = false;
    bool m_inCell = false;
};

} // namespace

// Returns html itself when no <img> is found (copied stays 0). For "a<img src=x>b" the tag spans 1
// to 11, copied becomes 12, and the result is "ab".
QString withoutImageTags(const QString &html)
{
    const QStringView view(html);
    QString out;
    qsizetype copied = 0;
    for (qsizetype at = html.indexOf(u'<'); at >= 0; at = html.indexOf(u'<', at + 1)) {
        if (!startsTag(view, at, u"img"))
            continue;
        if (out.isEmpty())
            out.reserve(html.size());
        out += view.mid(copied, at - copied);
        // An unterminated tag makes tagEnd return size(); the clamp keeps copied in range.
        copied = qMin(tagEnd(view, at) + 1, html.size());
        // The next search starts at copied, past the removed tag.
        at = copied - 1;
    }
    if (copied == 0)
        return html;
    out += view.mid(copied);
    return out;
}

int tableCellCount(const QString &html, int limit)
{
    const QStringView view(html);
    int cells = 0;
    // Stops once cells passes limit, so the result is at most limit + 1: with limit 1000 the count
    // ends at 1001.
    for (qsizetype at = html.indexOf(u'<'); at >= 0 && cells <= limit; at = html.indexOf(u'<', at + 1)) {
        if (startsTag(view, at, u"td") || startsTag(view, at, u"th"))
            ++cells;
    }
    return cells;
}

QString plainText(const QString &html)
{
    const QStringView view(html);
    TextWriter writer;
    qsizetype at = 0;
    while (at < view.size()) {
        const QChar c = view.at(at);
        if (c == u'&') {
            const qsizetype end = view.indexOf(u';', at + 1);
            // A reference needs a non-empty name and a ';' within 10 characters of the '&'. "&;"
            // or a lone '&' falls through and is written as text.
            if (end > at + 1 && end - at <= 10) {
                writer.text(decodedReference(view.mid(at + 1, end - at - 1)));
                at = end + 1;
                continue;
            }
        }
        if (c != u'<') {
            writer.text(c);
            ++at;
            continue;
        }
        if (view.mid(at, 4) == u"<!--") {
            const qsizetype end = view.indexOf(u"-->", at + 4);
            // An unterminated comment takes the rest of the text.
            at = end < 0 ? view.size() : end + 3;
            continue;
        }
        const bool closing = at + 1 < view.size() && view.at(at + 1) == u'/';
        qsizetype nameEnd = at + (closing ? 2 : 1);
        while (nameEnd < view.size() && view.at(nameEnd).isLetterOrNumber())
            ++nameEnd;
        // "<!DOCTYPE ...>" gives an empty name, which the writer ignores.
        const QString name = view.mid(at + (closing ? 2 : 1), nameEnd - at - (closing ? 2 : 1)).toString().toLower();
        at = tagEnd(view, at) + 1;
        if (!closing && (name == u"head" || name == u"style" || name == u"script")) {
            // Their content is no text of the page; skip to the end of the element.
            const qsizetype end = view.indexOf(QString(QStringLiteral("</") + name), at, Qt::CaseInsensitive);
            at = end < 0 ? view.size() : tagEnd(view, end) + 1;
            continue;
        }
        writer.tag(name, closing);
    }
    return writer.result();
}

} // namespace quorv::richedit::htmlscan
