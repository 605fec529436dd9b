/*
 * Makes QIcon::fromTheme usable on systems that name no theme. The desktop's icon folders are
 * derived from XDG_DATA_DIRS and appended to Qt's own search paths. A theme is chosen by
 * preference, checking for its index.theme file in those folders. Search paths, theme name and
 * fallback theme are all set only when some theme is found.
 */
#include "icontheme.h"

#include <QDir>
#include <QFileInfo>
#include <QIcon>

namespace quorv::glyphs {

namespace {

bool isInstalled(const QStringList &searchPaths, const QString &theme)
{
    // An empty name, as QIcon::themeName() gives when no theme is set, never counts as installed.
    if (theme.isEmpty())
        return false;
    for (const QString &path : searchPaths)
        if (QFileInfo(QDir(path).filePath(theme + QStringLiteral("/index.theme"))).isFile())
            return true;
    return false;
}

} // namespace

QStringList iconSearchPaths(const QString &xdgDataDirs)
{
    QStringList paths;
    // SkipEmptyParts ignores empty segments such as those in "::". cleanPath turns "/usr/share/"
    // into "/usr/share/icons". Repeated folders are listed once.
    const QString dirs = xdgDataDirs.isEmpty() ? QStringLiteral("/usr/local/share:/usr/share") : xdgDataDirs;
    for (const QString &dir : dirs.split(QLatin1Char(':'), Qt::SkipEmptyParts)) {
        const QString icons = QDir::cleanPath(dir + QStringLiteral("/icons"));
        if (!paths.contains(icons))
            paths << icons;
    }
    return paths;
}

QString chooseIconTheme(const QStringList &searchPaths, const QString &currentTheme)
{
    // hicolor is only the common base every theme inherits; it has few action icons of its own.
    const QString hicolor = QStringLiteral("hicolor");
    QStringList preferred;
    // A current theme of hicolor is not preferred, so Adwaita gets its chance. hicolor stays last
    // as the final choice.
    if (currentTheme != hicolor)
        preferred << currentTheme;
    preferred << QStringLiteral("Adwaita") << hicolor;
    for (const QString &theme : preferred)
        if (isInstalled(searchPaths, theme))
            return theme;
    return {};
}

void setUpIconTheme()
{
    // Qt's existing paths keep their place in front, and desktop folders are added after them.
    QStringList paths = QIcon::themeSearchPaths();
    for (const QString &path : iconSearchPaths(qEnvironmentVariable("XDG_DATA_DIRS")))
        if (!paths.contains(path))
            paths << path;
    const QString theme = chooseIconTheme(paths, QIcon::themeName());
    // With nothing installed, neither the search paths nor the theme are changed.
    if (theme.isEmpty())
        return;
    QIcon::setThemeSearchPaths(paths);
    QIcon::setThemeName(theme);
    // A fallback theme someone already set is kept.
    if (QIcon::fallbackThemeName().isEmpty())
        QIcon::setFallbackThemeName(QStringLiteral("hicolor"));
}

} // namespace quorv::glyphs
