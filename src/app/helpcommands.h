#pragma once

#include <QObject>
#include <QPointer>
#include <QUrl>

#include <functional>

class QTextBrowser;
class QWidget;

namespace quorv::app {

class Tmain;

// The web addresses the help commands open. They are configuration, not data: the playlists and
// the conference host below are placeholders of the right shape, to be replaced by the real ones.
namespace helpaddresses {
inline constexpr char youTubeRussian[] = "https://www.youtube.com/playlist?list=PLquorvRuHelpVideos";
inline constexpr char youTubeOther[] = "https://www.youtube.com/playlist?list=PLquorvEnHelpVideos";
inline constexpr char ruTubeRussian[] = "https://rutube.ru/plst/400101/";
inline constexpr char ruTubeOther[] = "https://rutube.ru/plst/400102/";
// A meeting's location is its event identifier on the conference service.
inline constexpr char onlineMeetingBase[] = "https://meet.example.com/event/";
} // namespace helpaddresses

// The commands that lead outside the meeting data: the help-video playlists (Russian for the
// language box's "RU", the other playlist for any other value, typed ones included), the about box
// as an alert of the window, the online-meeting page of the first selected meeting and the user
// guide in the interface language. Addresses are handed to the opener and never waited for; the
// commands keep no state apart from the guide's one window.
class HelpCommands : public QObject
{
    Q_OBJECT

public:
    using UrlOpener = std::function<void(const QUrl &)>;

    // Binds acYouTube, acRuTube, acAbout, Action1 and acUserGuide of the window's command table.
    explicit HelpCommands(Tmain *window);

    // Replaces how addresses are opened (the desktop's browser by default).
    void setUrlOpener(UrlOpener opener) { m_open = std::move(opener); }

    static QUrl youTubePlaylist(const QString &language);
    static QUrl ruTubePlaylist(const QString &language);
    // The base address with the location as one path segment: letters, digits and "-._~" stay,
    // everything else is percent-encoded (UTF-8), so a location cannot leave the event path.
    static QUrl onlineMeetingUrl(const QString &location);
    // Name, version, licence and the libraries the program is built on.
    static QString aboutText();
    // The guide page compiled in for a language code; English for a code without a page.
    static QUrl userGuidePage(const QString &language);

    // The guide's window once it has been asked for, else null.
    QWidget *userGuideWindow() const { return m_guide; }

public Q_SLOTS:
    void acYouTubeExecute();
    void acRuTubeExecute();
    void acAboutExecute();
    void Action1Execute();
    void acUserGuideExecute();

private:
    QString languageBoxValue() const;

    Tmain *m_window;
    UrlOpener m_open;
    QPointer<QWidget> m_guide;
    QTextBrowser *m_guideText = nullptr;
};

} // namespace quorv::app
