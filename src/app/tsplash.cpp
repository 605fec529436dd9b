/*
 * Builds the startup splash card. The constructor first registers the title font file, so that
 * titleFont can prefer that font's families. It then paints the window blue with white text and
 * renders the logo SVG into a pixmap scaled for the screen's pixel ratio. Three centred,
 * transparent labels are added through addLabel, and the card is centred on the primary screen.
 */
#include "tsplash.h"

#include "platform/shell/programdata.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QSvgRenderer>

namespace quorv::app {

namespace {

const QColor SplashBlue(22, 123, 214);

// The faces the design asks for, then ones that are installed wherever the program runs.
QFont faceOf(const QStringList &families, int pixelSize)
{
    QFont font;
    font.setFamilies(families);
    font.setPixelSize(pixelSize);
    return font;
}

// Returns a transparent pixmap whose device size is box times ratio, for example 125 x 107 at
// ratio 2 gives 250 x 214. Drawing uses logical coordinates because the pixel ratio is set. If the
// SVG resource is invalid, the blank pixmap is returned.
QPixmap logoPixmap(const QSize &box, qreal ratio)
{
    QSvgRenderer renderer(QStringLiteral(":/quorv/logo.svg"));
    QPixmap picture(box * ratio);
    picture.setDevicePixelRatio(ratio);
    picture.fill(Qt::transparent);
    if (!renderer.isValid())
        return picture;
    renderer.setAspectRatioMode(Qt::KeepAspectRatio);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(box)));
    return picture;
}

} // namespace

TSplash::TSplash(const QString &programFolder, QWidget *parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    // This must run before the labels are added, because titleFont reads the families that this
    // call fills in.
    loadTitleFont(programFolder);
    setObjectName(QStringLiteral("TSplash"));
    setFixedSize(460, 307);
    // Auto-fill makes the palette's Window colour paint the whole card.
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, SplashBlue);
    colours.setColor(QPalette::WindowText, Qt::white);
    setPalette(colours);

    auto *image = new QLabel(this);
    image->setObjectName(QStringLiteral("Image1"));
    image->setGeometry(162, 119, 125, 107);
    image->setAlignment(Qt::AlignCenter);
    // The ratio is read only when a QGuiApplication exists; otherwise it is 1.0 and the pixmap
    // matches the label size.
    const qreal ratio = qobject_cast<QGuiApplication *>(QCoreApplication::instance()) ? qApp->devicePixelRatio() : 1.0;
    image->setPixmap(logoPixmap(image->size(), ratio));

    const QStringList sans = {QStringLiteral("Microsoft Sans Serif"), QStringLiteral("DejaVu Sans"),
                              QStringLiteral("Liberation Sans")};
    addLabel(QStringLiteral("lVer"), QRect(8, 93, 444, 32), QStringLiteral("v ") + GetVersion(), faceOf(sans, 12));
    addLabel(QStringLiteral("cxLabel1"), QRect(8, 26, 442, 73), QStringLiteral("Quorv"), titleFont());
    addLabel(QStringLiteral("cxLabel2"), QRect(8, 244, 444, 30), QStringLiteral("Use for your meetings!"),
             faceOf(sans, 19));

    // Without a primary screen the window keeps its default position.
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        QRect frame(QPoint(0, 0), size());
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
}

QString TSplash::GetVersion()
{
    return QCoreApplication::applicationVersion();
}

QLabel *TSplash::addLabel(const QString &objectName, const QRect &box, const QString &text, const QFont &font)
{
    auto *label = new QLabel(text, this);
    label->setObjectName(objectName);
    label->setGeometry(box);
    label->setAlignment(Qt::AlignCenter);
    label->setFont(font);
    // A translucent, unfilled label lets the card's blue show through behind the text.
    label->setAttribute(Qt::WA_TranslucentBackground);
    label->setAutoFillBackground(false);
    return label;
}

QFont TSplash::titleFont() const
{
    const QString bauhaus = QStringLiteral("Bauhaus 93");
    // Fonts are tried in order: families from the registered file, then an installed Bauhaus 93,
    // then the bold fallback, all at 59 pixels.
    if (!m_titleFontFamilies.isEmpty())
        return faceOf(m_titleFontFamilies, 59);
    if (QFontDatabase::families().contains(bauhaus))
        return faceOf({bauhaus}, 59);
    // A heavy geometric sans keeps the name's weight when the display face is not there.
    QFont fallback = faceOf({QStringLiteral("DejaVu Sans"), QStringLiteral("Liberation Sans")}, 59);
    fallback.setBold(true);
    return fallback;
}

void TSplash::loadTitleFont(const QString &programFolder)
{
    const QString file = shell::programDataPath(QStringLiteral("Fonts/BAUHS93.TTF"), programFolder);
    // An empty path skips registration, which leaves the families empty for titleFont.
    if (file.isEmpty())
        return;
    const int id = QFontDatabase::addApplicationFont(file);
    // A negative id means the file could not be loaded, and the families stay empty.
    if (id >= 0)
        m_titleFontFamilies = QFontDatabase::applicationFontFamilies(id);
}

} // namespace quorv::app
