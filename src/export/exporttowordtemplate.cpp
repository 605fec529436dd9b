/*
 * Fills the language's minutes template with one meeting's data and writes it as a Word file or a
 * PDF. ExportToWordTemplate checks the target, locates the template, reads the meeting through
 * MinutesRecord, opens the template with DocxDocument and checks that it has every bookmark
 * MinutesContent needs. It then fills the texts and the two tables and saves. Each failing step
 * returns false with a message through the local fail helper, and saving comes last, so no step
 * writes the target before the template and the data are known to fit.
 */
#include "exporttowordtemplate.h"

#include "platform/data/connection.h"

#include "minutescontent.h"
#include "minutespdf.h"
#include "minutesrecord.h"
#include "minutestemplate.h"

#include "i18n/messagecatalogue.h"
#include "i18n/programtexts.h"
#include "platform/docx/docxdocument.h"

#include <QDir>

namespace quorv::exporting {

namespace {

// Sets the message only when the caller asked for one, and returns false, so each failure is a
// single return statement.
bool fail(QString *error, const QString &message)
{
    if (error)
        *error = message;
    return false;
}

} // namespace

bool ExportToWordTemplate(data::Connection &connection, const QVariant &meetingId, const QString &targetFile,
                          const MinutesExportOptions &options, QString *error)
{
    // A non-empty reason from ownFileRefusal ends the export before any template is looked for.
    if (const QString refusal = connection.ownFileRefusal(targetFile); !refusal.isEmpty()) {
        *error = refusal;
        return false;
    }
    const QString language = options.language;
    // Messages and progress use the language only when the catalogue knows it, else English. The
    // template lookup and the content still take the language as given, so an unknown code shows
    // English messages but looks for a template of that code.
    const QString messages = i18n::MessageCatalogue::isLanguage(language) ? language : QStringLiteral("EN");
    auto progress = [&](const char *entry) {
        if (options.progress)
            options.progress(i18n::MessageCatalogue::textIn(messages, QString::fromLatin1(entry)));
    };

    progress("msgCheckTemplateExists");
    // The path found here is the one that is read: nothing can change between check and use.
    const QString templatePath = MinutesTemplate::locate(language, options.programFolder);
    // The message lists the places that were searched, or, when there are none for this language,
    // says that the language has no template.
    if (templatePath.isEmpty()) {
        const QStringList looked = MinutesTemplate::candidates(language, options.programFolder);
        QString detail =
            looked.isEmpty()
                ? i18n::text(QStringLiteral("minutesNotTemplateLanguage")).arg(language)
                : i18n::text(QStringLiteral("minutesNoTemplateIn"))
                      .arg(MinutesTemplate::fileName(),
                           QDir::toNativeSeparators(looked.join(i18n::text(QStringLiteral("minutesPathsOr")))));
        return fail(error, i18n::MessageCatalogue::textIn(messages, QStringLiteral("msgErrorTemplateFind")) + QStringLiteral(": ")
                               + detail);
    }

    MinutesRecord record;
    QString why;
    // The meeting is read only after a template is found, so a missing template is reported even
    // for a meeting that does not exist.
    if (!MinutesRecord::read(connection, meetingId, &record, &why))
        return fail(error, why);

    docx::DocxDocument document;
    if (!document.open(templatePath, &why))
        return fail(
            error,
            i18n::text(QStringLiteral("minutesTemplateUnusable")).arg(QDir::toNativeSeparators(templatePath), why));
    // Every missing bookmark is collected, so one message names them all: a template without Date
    // and MOM gives "Date, MOM".
    QStringList missing;
    for (const QString &name : MinutesContent::bookmarkNames())
        if (!document.hasBookmark(name))
            missing << name;
    if (!missing.isEmpty())
        return fail(error, i18n::text(QStringLiteral("minutesTemplateLacksBookmarks"))
                               .arg(QDir::toNativeSeparators(templatePath), missing.join(QStringLiteral(", "))));

    progress("msgDataTransefringToWord");
    const MinutesContent content = MinutesContent::build(record, language, options.minutesHtml, options.participantColumns,
                                                         options.assignmentColumns);
    // The && chains the steps: after the first failure every later set call is skipped, so why
    // keeps the message of that first failure.
    bool filled = true;
    for (const auto &[bookmark, text] : content.texts)
        filled = filled && document.setBookmarkText(bookmark, text, &why);

    // Participants and Assignments get a table when the list has rows and the placeholder text
    // otherwise; the bookmark check above has made sure both exist.
    if (filled && content.participants) {
        progress("textParticipantsTransfering");
        filled = document.setBookmarkTable(QStringLiteral("Participants"), *content.participants, &why);
    } else if (filled) {
        filled = document.setBookmarkText(QStringLiteral("Participants"), content.participantsPlaceholder, &why);
    }
    if (filled && content.assignments) {
        progress("textAssignmentsTransfering");
        filled = document.setBookmarkTable(QStringLiteral("Assignments"), *content.assignments, &why);
    } else if (filled) {
        filled = document.setBookmarkText(QStringLiteral("Assignments"), content.assignmentsPlaceholder, &why);
    }
    if (!filled)
        return fail(
            error,
            i18n::text(QStringLiteral("minutesTemplateNotFilled")).arg(QDir::toNativeSeparators(templatePath), why));

    progress("msgSavingFileToWord");
    // A PDF is the filled document printed: the same content in the same order under the same headings.
    const bool saved = isPdfTarget(targetFile)
        ? writeMinutesPdf(document.blocks(), record.meeting.value(QStringLiteral("MEET_SUBJECT")).toString(), targetFile, &why)
        : document.save(targetFile, &why);
    if (!saved)
        return fail(error, why);
    return true;
}

} // namespace quorv::exporting
