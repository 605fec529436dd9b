#pragma once

#include "platform/docx/tablespec.h"

#include <QList>
#include <QLocale>
#include <QPair>
#include <QString>

#include <optional>

namespace quorv::exporting {

struct MinutesColumn;
struct MinutesRecord;

// What goes into each bookmark of the minutes template, in the language of the document: the
// seven texts (with the catalogue's placeholder where a value is missing) and the two tables, or
// a placeholder text where a list is empty.
struct MinutesContent
{
    QList<QPair<QString, QString>> texts; // bookmark → text, in the order they are filled
    std::optional<docx::TableSpec> participants;
    std::optional<docx::TableSpec> assignments;
    QString participantsPlaceholder; // used when participants is empty
    QString assignmentsPlaceholder;

    // minutesHtml replaces the stored minutes when given (an editor's unsaved text); the columns
    // replace the designed ones of the tables when given (the assignments' without "Done").
    static MinutesContent build(const MinutesRecord &record, const QString &language,
                                const std::optional<QString> &minutesHtml = std::nullopt,
                                const std::optional<QList<MinutesColumn>> &participantColumns = std::nullopt,
                                const std::optional<QList<MinutesColumn>> &assignmentColumns = std::nullopt);

    // The regional format of a language: its short date, its long time without a time zone (the
    // stored times are wall-clock times of no particular zone).
    static QLocale localeOf(const QString &language);
    static QString shortDate(const QLocale &locale, const QDate &date);
    static QString longTime(const QLocale &locale, const QTime &time);
    // The minutes as plain text, paragraph by paragraph; text that is not rich text stays as it is.
    static QString plainTextOf(const QString &minutes);

    // The bookmarks every minutes template must have.
    static const QStringList &bookmarkNames();
};

} // namespace quorv::exporting
