/*
 * Sets application-wide defaults for style, palette and font, which widgets use unless they set
 * their own.
 */
#include "lookandfeel.h"

#include <QApplication>
#include <QFont>
#include <QPalette>
#include <QStyleFactory>

namespace quorv::app {

void applyLightGreyLook(QApplication &application)
{
    // Fusion is used only when the style factory can create it; otherwise the platform's style
    // stays.
    if (QStyle *fusion = QStyleFactory::create(QStringLiteral("Fusion")))
        QApplication::setStyle(fusion);

    QPalette palette;
    const QColor window(0xF3, 0xF3, 0xF3);
    const QColor text(0x26, 0x26, 0x26);
    const QColor accent(0x2B, 0x57, 0x9A);
    palette.setColor(QPalette::Window, window);
    palette.setColor(QPalette::WindowText, text);
    palette.setColor(QPalette::Base, Qt::white);
    palette.setColor(QPalette::AlternateBase, QColor(0xF7, 0xF7, 0xF7));
    palette.setColor(QPalette::Text, text);
    palette.setColor(QPalette::Button, QColor(0xEC, 0xEC, 0xEC));
    palette.setColor(QPalette::ButtonText, text);
    palette.setColor(QPalette::Highlight, QColor(0xCC, 0xE0, 0xF7));
    palette.setColor(QPalette::HighlightedText, text);
    palette.setColor(QPalette::ToolTipBase, Qt::white);
    palette.setColor(QPalette::ToolTipText, QColor(76, 76, 76));
    palette.setColor(QPalette::Link, accent);
    palette.setColor(QPalette::Mid, QColor(0xC6, 0xC6, 0xC6));
    palette.setColor(QPalette::Dark, QColor(0xA0, 0xA0, 0xA0));
    palette.setColor(QPalette::Light, Qt::white);
    // Disabled text in the three text roles is drawn in the same grey as the Dark role.
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(QPalette::Disabled, role, QColor(0xA0, 0xA0, 0xA0));
    application.setPalette(palette);

    QFont font = QApplication::font();
    // The first installed family in the list is used; a pixel size keeps text the same logical
    // size instead of following the point-to-pixel conversion.
    font.setFamilies({QStringLiteral("Tahoma"), QStringLiteral("DejaVu Sans"), QStringLiteral("Liberation Sans")});
    font.setPixelSize(11);
    application.setFont(font);
}

} // namespace quorv::app
