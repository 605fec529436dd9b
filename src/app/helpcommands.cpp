/*
 * Binds five commands of the main window's command table to slots that build an address, text or
 * page and pass it on. Playlists and the meeting page go to the replaceable opener, the about text
 * to the window's alert, and the guide page to a browser window built on first use.
 */
#include "helpcommands.h"

#include "commandtable.h"
#include "db/meetingqueries.h"
#include "i18n/languageswitcher.h"
#include "i18n/programtexts.h"
#include "meetings/meetingscontroller.h"
#include "platform/alerts/alertmanager.h"
#include "platform/scheduler/schedulercontrol.h"
#include "tmain.h"

#include <QApplication>
#include <QComboBox>
#include <QDesktopServices>
#include <QFile>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace quorv::app {

namespace {

// The about box shows the picture of the acAbout command.
constexpr int aboutGlyph = 30;

QUrl address(const char *text)
{
    return QUrl(QString::fromLatin1(text));
}

// Exact, case-sensitive match: "ru" or an empty value picks the other playlists.
bool isRussian(const QString &language)
{
    return language == QLatin1String("RU");
}

} // namespace

// Parented to the window, so it is destroyed with it; the default opener hands addresses to the
// desktop without waiting.
HelpCommands::HelpCommands(Tmain *window)
    : QObject(window), m_window(window), m_open([](const QUrl &url) { QDesktopServices::openUrl(url); })
{
    CommandTable &commands = window->commands();
    commands.bindHandler(QStringLiteral("acYouTube"), this, &HelpCommands::acYouTubeExecute);
    commands.bindHandler(QStringLiteral("acRuTube"), this, &HelpCommands::acRuTubeExecute);
    commands.bindHandler(QStringLiteral("acAbout"), this, &HelpCommands::acAboutExecute);
    commands.bindHandler(QStringLiteral("Action1"), this, &HelpCommands::Action1Execute);
    commands.bindHandler(QStringLiteral("acUserGuide"), this, &HelpCommands::acUserGuideExecute);
}

QUrl HelpCommands::youTubePlaylist(const QString &language)
{
    return address(isRussian(language) ? helpaddresses::youTubeRussian : helpaddresses::youTubeOther);
}

QUrl HelpCommands::ruTubePlaylist(const QString &language)
{
    return address(isRussian(language) ? helpaddresses::ruTubeRussian : helpaddresses::ruTubeOther);
}

QUrl HelpCommands::onlineMeetingUrl(const QString &location)
{
    // toPercentEncoding keeps exactly the unreserved characters; strict parsing keeps "%2F" and
    // "%25" as they are, so the segment reaches the service as encoded here.
    const QByteArray segment = QUrl::toPercentEncoding(location);
    // Example: location "a b/c" gives the segment "a%20b%2Fc", appended to the base as one path
    // segment.
    return QUrl::fromEncoded(QByteArray(helpaddresses::onlineMeetingBase) + segment, QUrl::StrictMode);
}

QString HelpCommands::aboutText()
{
    QString version = QApplication::applicationVersion();
    if (version.isEmpty())
        version = i18n::text(QStringLiteral("aboutUnknownVersion"));
    // With no version set, the catalogue's placeholder stands in; the credits text takes the
    // version and the running Qt version as its first two arguments.
    return i18n::text(QStringLiteral("aboutCredits")).arg(version, QString::fromLatin1(qVersion()));
}

QUrl HelpCommands::userGuidePage(const QString &language)
{
    // Example: "DE" gives ":/quorv/guide/de.html"; prefixing "qrc" turns that resource path into
    // the URL "qrc:/quorv/guide/de.html".
    const QString page = QStringLiteral(":/quorv/guide/%1.html").arg(language.toLower());
    // An empty code would name ".html", so it goes straight to the English page, as does any code
    // without a compiled page.
    if (language.isEmpty() || !QFile::exists(page))
        return QUrl(QStringLiteral("qrc:/quorv/guide/en.html"));
    return QUrl(QStringLiteral("qrc") + page);
}

QString HelpCommands::languageBoxValue() const
{
    const QComboBox *box = m_window->elements().cbLang;
    // With no language box the value is empty, and the non-Russian playlists are chosen.
    return box ? box->currentText() : QString();
}

void HelpCommands::acYouTubeExecute()
{
    m_open(youTubePlaylist(languageBoxValue()));
}

void HelpCommands::acRuTubeExecute()
{
    m_open(ruTubePlaylist(languageBoxValue()));
}

void HelpCommands::acAboutExecute()
{
    m_window->dxAlert()->show(QStringLiteral("Quorv"), aboutText(), aboutGlyph);
}

void HelpCommands::Action1Execute()
{
    // With no meetings at all nothing happens and no warning is shown; only a non-empty set with
    // nothing selected warns.
    if (m_window->queries()->DsetMeetings->isEmpty())
        return;
    const QList<scheduler::Occurrence> selected = m_window->elements().sched->selectedEvents();
    if (selected.isEmpty()) {
        m_window->meetingsController()->warnNoEvent();
        return;
    }
    m_open(onlineMeetingUrl(selected.first().location()));
}

void HelpCommands::acUserGuideExecute()
{
    // m_guide is a guarded pointer: closing deletes the window, the pointer turns null, and the
    // next call builds a fresh window and browser.
    if (!m_guide) {
        // A window of its own beside the main window, never modal; links leave for the browser.
        m_guide = new QWidget(m_window, Qt::Window);
        m_guide->setObjectName(QStringLiteral("UserGuide"));
        m_guide->setAttribute(Qt::WA_DeleteOnClose);
        m_guideText = new QTextBrowser(m_guide);
        m_guideText->setObjectName(QStringLiteral("guideText"));
        m_guideText->setOpenExternalLinks(true);
        auto *layout = new QVBoxLayout(m_guide);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(m_guideText);
        m_guide->resize(640, 560);
    }
    m_guideText->setSource(userGuidePage(m_window->languages()->language()));
    // The title is read after setSource, so it is the loaded page's title.
    m_guide->setWindowTitle(m_guideText->documentTitle());
    m_guide->show();
    m_guide->raise();
    m_guide->activateWindow();
}

} // namespace quorv::app
