/*
 * Turns a meeting read into a MinutesRecord into the texts and tables that go into the minutes
 * template's bookmarks, formatted for the document's language. build formats dates and times with
 * localeOf, shortDate and longTime and turns rich-text minutes into plain text. It puts the
 * catalogue's placeholder where a value is missing and shapes each non-empty list into a
 * docx::TableSpec through tableShape and cellText. The exporter checks the template against
 * bookmarkNames before it fills in what build returns.
 */
#include "minutescontent.h"

#include "minutescolumns.h"
#include "minutesrecord.h"

#include "i18n/messagecatalogue.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QTextDocument>

namespace quorv::exporting {

namespace {

// The style is asked for by the name the minutes have always used; "Table Grid" is the name under
// which a word processor stores the same built-in style in a template a user edited.
const QStringList tableStyleNames = {QStringLiteral("Сетка таблицы"), QStringLiteral("Table Grid")};
// The other columns share what is left of the table width, in proportion to columnWeights.
constexpr int firstColumnTwips = 500; // 25 pt
const QString headerFill = QStringLiteral("D9E2F3");

QString catalogueText(const QString &language, const char *entry)
{
    const QString entryName = QString::fromLatin1(entry);
    QString text = i18n::MessageCatalogue::textIn(language, entryName);
    if (text.isEmpty()) // a language that lacks the entry, or a code that is no language
        text = i18n::MessageCatalogue::textIn(QStringLiteral("EN"), entryName);
    return text;
}

// How a date/time field shows as text: the date, and the time only when there is one.
QString dateTimeText(const QLocale &locale, const QDateTime &value)
{
    if (!value.isValid())
        return {};
    const QString date = MinutesContent::shortDate(locale, value.date());
    // A value at exactly midnight counts as a bare date: 00:00 shows only the date, while 00:01
    // shows both the date and the time.
    return value.time() == QTime(0, 0) ? date : date + QLatin1Char(' ') + MinutesContent::longTime(locale, value.time());
}

QString cellText(const QLocale &locale, const QVariant &value)
{
    // A null value gives an empty cell, a date/time goes through dateTimeText, and any other type
    // is shown by its toString.
    if (value.isNull())
        return {};
    if (value.metaType().id() == QMetaType::QDateTime)
        return dateTimeText(locale, value.toDateTime());
    return value.toString();
}

docx::TableSpec tableShape(const QList<MinutesColumn> &columns, const QString &language)
{
    docx::TableSpec table;
    table.styleNames = tableStyleNames;
    table.firstColumnTwips = firstColumnTwips;
    table.headerFill = headerFill;
    // Every column gets a header caption, but only those after the first get a weight, because the
    // first has its fixed width: four columns give four captions and three weights.
    for (qsizetype k = 0; k < columns.size(); ++k) {
        table.header << columns.at(k).caption(language);
        if (k > 0)
            table.columnWeights << columns.at(k).widthWeight;
    }
    return table;
}

} // namespace

QLocale MinutesContent::localeOf(const QString &language)
{
    if (language == QLatin1String("RU"))
        return QLocale(QLocale::Russian, QLocale::Russia);
    if (language == QLatin1String("DE"))
        return QLocale(QLocale::German, QLocale::Germany);
    if (language == QLatin1String("FR"))
        return QLocale(QLocale::French, QLocale::France);
    return QLocale(QLocale::English, QLocale::UnitedStates);
}

QString MinutesContent::shortDate(const QLocale &locale, const QDate &date)
{
    return locale.toString(date, QLocale::ShortFormat);
}

QString MinutesContent::longTime(const QLocale &locale, const QTime &time)
{
    // Removes the time-zone part of the long format, a whole-word run of 't' along with the spaces
    // before it, so a format such as "h:mm:ss t" becomes "h:mm:ss".
    static const QRegularExpression zone(QStringLiteral("\\s*\\bt+\\b"));
    QString format = locale.timeFormat(QLocale::LongFormat);
    format.remove(zone);
    return locale.toString(time, format.trimmed());
}

QString MinutesContent::plainTextOf(const QString &minutes)
{
    // Minutes that Qt does not take for rich text are returned with their exact characters and are
    // never parsed as HTML.
    if (!Qt::mightBeRichText(minutes))
        return minutes;
    QTextDocument document;
    document.setHtml(minutes);
    return document.toPlainText();
}

const QStringList &MinutesContent::bookmarkNames()
{
    // Nine names: the seven texts of build and the two tables. The exporter refuses a template
    // that lacks any of them.
    static const QStringList names = {QStringLiteral("Date"),         QStringLiteral("Subject"), QStringLiteral("Start"),
                                      QStringLiteral("Finish"),       QStringLiteral("Location"), QStringLiteral("Agenda"),
                                      QStringLiteral("MOM"),          QStringLiteral("Participants"),
                                      QStringLiteral("Assignments")};
    return names;
}

MinutesContent MinutesContent::build(const MinutesRecord &record, const QString &language,
                                     const std::optional<QString> &minutesHtml,
                                     const std::optional<QList<MinutesColumn>> &participantColumnsShown,
                                     const std::optional<QList<MinutesColumn>> &assignmentColumnsShown)
{
    const QLocale locale = localeOf(language);
    const QVariantHash &meeting = record.meeting;
    const QVariant start = meeting.value(QStringLiteral("START"));
    const QVariant finish = meeting.value(QStringLiteral("FINISH"));
    const QVariant subject = meeting.value(QStringLiteral("MEET_SUBJECT"));
    const QVariant location = meeting.value(QStringLiteral("MEET_ADRESS"));
    const QString agenda = meeting.value(QStringLiteral("MEET_DESCR")).toString();
    // The editor's text, when given, wins over the stored MEET_MOM even when it is empty, so an
    // emptied editor gives the minutes placeholder.
    const QString minutes = plainTextOf(minutesHtml.value_or(meeting.value(QStringLiteral("MEET_MOM")).toString()));

    // Start, finish, subject and location count as missing when null: an empty subject is typed as
    // it is. Agenda and minutes count as missing when their text is empty.
    auto orPlaceholder = [&](bool missing, const QString &value, const char *entry) {
        return missing ? catalogueText(language, entry) : value;
    };
    MinutesContent content;
    // Date and Start both come from START, one as its date and the other as its time, and each has
    // its own placeholder when START is null.
    content.texts = {
        {QStringLiteral("Date"), orPlaceholder(start.isNull(), shortDate(locale, start.toDateTime().date()), "textDateNotCompleted")},
        {QStringLiteral("Subject"), orPlaceholder(subject.isNull(), subject.toString(), "textSubjectNotCompleted")},
        {QStringLiteral("Start"), orPlaceholder(start.isNull(), longTime(locale, start.toDateTime().time()), "textStartNotCompleted")},
        {QStringLiteral("Finish"), orPlaceholder(finish.isNull(), longTime(locale, finish.toDateTime().time()), "textFinishNotCompleted")},
        {QStringLiteral("Location"), orPlaceholder(location.isNull(), location.toString(), "textLocationNotCompleted")},
        {QStringLiteral("Agenda"), orPlaceholder(agenda.isEmpty(), agenda, "textAgendaNotCompleted")},
        {QStringLiteral("MOM"), orPlaceholder(minutes.isEmpty(), minutes, "textMomNotCompleted")},
    };
    content.participantsPlaceholder = catalogueText(language, "textParticipantsNotCompleted");
    content.assignmentsPlaceholder = catalogueText(language, "textAssignmentsNotCompleted");

    if (!record.participants.isEmpty()) {
        // The field-less column gets the 1-based row number, so the third participant's "#" cell
        // reads 3.
        const QList<MinutesColumn> columns = participantColumnsShown.value_or(participantColumns());
        docx::TableSpec table = tableShape(columns, language);
        table.rows.reserve(record.participants.size());
        for (qsizetype r = 0; r < record.participants.size(); ++r) {
            QStringList cells;
            for (const MinutesColumn &column : columns)
                cells << (column.field.isEmpty() ? QString::number(r + 1)
                                                 : cellText(locale, record.participants.at(r).value(column.field)));
            table.rows << cells;
        }
        content.participants = table;
    }

    if (!record.assignments.isEmpty()) {
        // Every column of the view but the last ("Done"); a "Done" column among them stays empty.
        const QList<MinutesColumn> columns =
            assignmentColumnsShown.value_or(assignmentColumns().mid(0, assignmentColumns().size() - 1));
        docx::TableSpec table = tableShape(columns, language);
        // A DONE column that comes in through the given columns keeps its place, but its header
        // and cells stay empty.
        for (qsizetype k = 0; k < columns.size(); ++k)
            if (columns.at(k).field == QLatin1String("DONE"))
                table.header[k].clear();
        table.rows.reserve(record.assignments.size());
        for (qsizetype r = 0; r < record.assignments.size(); ++r) {
            const QVariantHash &assignment = record.assignments.at(r);
            QStringList cells;
            for (const MinutesColumn &column : columns) {
                if (column.field.isEmpty())
                    cells << QString::number(r + 1);
                else if (column.field == QLatin1String("DONE"))
                    cells << QString();
                else if (column.field == QLatin1String("PARTICIPANT_ID"))
                    cells << record.participantName(assignment.value(column.field));
                else
                    cells << cellText(locale, assignment.value(column.field));
            }
            table.rows << cells;
        }
        content.assignments = table;
    }
    return content;
}

} // namespace quorv::exporting
