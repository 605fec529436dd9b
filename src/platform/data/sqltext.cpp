/*
 * Rewrites a query text in one pass. Text inside single or double quotes is copied untouched,
 * square brackets are stripped from bracketed names, and each :name becomes ? with its name
 * recorded in order. A regular expression then checks the rewritten text for a plain SELECT * FROM
 * one table, followed only by an optional WHERE or ORDER BY, and records that table.
 */
#include "sqltext.h"

#include <QRegularExpression>

namespace quorv::data {

SqlText SqlText::prepare(const QString &text)
{
    SqlText result;
    QString &out = result.sql;
    out.reserve(text.size());
    QChar quote;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (!quote.isNull()) {
            out += c;
            if (c == quote)
                quote = QChar();
            continue;
        }
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            quote = c;
            out += c;
        } else if (c == QLatin1Char('[')) {
            // An unclosed bracket is kept as it is.
            const qsizetype close = text.indexOf(QLatin1Char(']'), i);
            if (close < 0) {
                out += c;
                continue;
            }
            out += text.mid(i + 1, close - i - 1);
            i = close;
        } else if (c == QLatin1Char(':') && i + 1 < text.size()
                   && (text.at(i + 1).isLetter() || text.at(i + 1) == QLatin1Char('_'))
                   && (i == 0 || text.at(i - 1) != QLatin1Char(':'))) {
            // A colon right after another colon, as in a :: cast, starts no parameter: ":x::int"
            // yields the one name x.
            qsizetype end = i + 1;
            while (end < text.size() && (text.at(end).isLetterOrNumber() || text.at(end) == QLatin1Char('_')))
                ++end;
            result.parameterNames << text.mid(i + 1, end - i - 1);
            out += QLatin1Char('?');
            i = end - 1;
        } else {
            out += c;
        }
    }

    // Matched against the rewritten text, so a bracketed table name counts as a plain one.
    static const QRegularExpression singleTable(
        QStringLiteral(R"(^\s*SELECT\s+\*\s+FROM\s+([A-Za-z_][A-Za-z0-9_]*)\s*(WHERE\b.*|ORDER\s+BY\b.*)?$)"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    const auto match = singleTable.match(out);
    if (match.hasMatch())
        result.updatableTable = match.captured(1);
    return result;
}

} // namespace quorv::data
