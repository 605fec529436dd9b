#pragma once

#include <QCoreApplication>
#include <QString>
#include <QStringList>
#include <QWidget>

class QLabel;

namespace quorv::app {

// The splash window shown while the program starts: a borderless, stay-on-top blue card of
// 460 x 307 pixels centred on the screen, with the product name, the version and the logo.
// Creating it registers <program folder>/Fonts/BAUHS93.TTF (or the one under
// <program folder>/../share/quorv/Fonts) for the product name; without a usable font file the name
// is set in a bold sans that is installed everywhere.
class TSplash : public QWidget
{
    Q_OBJECT
public:
    explicit TSplash(const QString &programFolder = QCoreApplication::applicationDirPath(), QWidget *parent = nullptr);

    // The version the splash shows after "v ": the application's version.
    static QString GetVersion();

    // The font families the title font file registered; empty when it was missing or unreadable.
    QStringList titleFontFamilies() const { return m_titleFontFamilies; }

private:
    QLabel *addLabel(const QString &objectName, const QRect &box, const QString &text, const QFont &font);
    QFont titleFont() const;
    void loadTitleFont(const QString &programFolder);

    QStringList m_titleFontFamilies;
};

} // namespace quorv::app
