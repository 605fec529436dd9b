#pragma once

#include <QColor>
#include <QFont>
#include <QString>

// The ribbon's look in one place: its faces, colours and style sheet. All sizes are logical
// pixels, so the ribbon is drawn anew, not scaled, at 200 %.
namespace quorv::ribbon::style {

// The named face where it is installed, else a sans-serif face that covers the same scripts.
QFont font(const QString &family, int pixelSize, bool bold = false);

QFont tabFont();          // tab headers: Verdana 11 px
QFont groupCaptionFont(); // group captions: Verdana 11 px
QFont buttonFont();
QFont statusBarFont();                         // Tahoma 11 px
QFont screenTipFont(int pixelSize, bool bold); // Segoe UI

inline const QColor groupCaptionColour{30, 57, 91};
inline const QColor screenTipColour{76, 76, 76};
inline const QColor accentColour{43, 87, 154};
inline const QColor tabRowColour{243, 243, 243};
inline const QColor panelColour{250, 250, 250};
inline const QColor borderColour{213, 213, 213};
inline const QColor separatorColour{226, 226, 226};
inline const QColor dimmedTextColour{166, 166, 166};
inline const QColor textColour{68, 68, 68};

// The style sheet of the ribbon widget and everything in it.
QString ribbonStyleSheet();

} // namespace quorv::ribbon::style
