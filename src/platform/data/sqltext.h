#pragma once

#include <QString>
#include <QStringList>

namespace quorv::data {

// A query's text made ready for either engine: ":NAME" parameters become positional "?" (their
// names kept in order), bracketed names "[TABLE]" lose their brackets, and a plain
// "SELECT * FROM table" reveals the one table whose rows the query may change.
struct SqlText
{
    QString sql;
    QStringList parameterNames;
    QString updatableTable;

    static SqlText prepare(const QString &text);
};

} // namespace quorv::data
