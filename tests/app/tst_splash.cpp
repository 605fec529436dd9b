/*
 * Tests the splash window TSplash and the fade-in helpers. Each splash case builds a TSplash from
 * a temporary program folder. It then checks the frameless, always-on-top card, its blue
 * background, and the order, boxes, text and fonts of its child labels and logo. The title-font
 * cases place a font file under a fake install root and check whether the splash registers it or
 * falls back to a bold DejaVu Sans. The fade-in case checks the alpha step list and that fadeIn
 * shows the window and reports each step through a callback. A temporary message handler silences
 * the offscreen platform's opacity warnings during the fade.
 */
#include "fadein.h"
#include "programicon.h"
#include "tsplash.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFontInfo>
#include <QLabel>
#include <QScopeGuard>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

using quorv::app::TSplash;

namespace {

// A real TrueType file whose bytes titleFont_data writes as valid font content; that data function
// verifies it can be opened, so the machine must have it.
const QString SampleFont = QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf");

// Counts only pixels equal to fully opaque pure white, so antialiased or partly transparent edges
// of the logo are left out of the count.
int whitePixels(const QImage &image)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y) == QColor(Qt::white))
                ++count;
    return count;
}

// The offscreen platform cannot make windows translucent and says so at every step of a fade.
QtMessageHandler previousHandler = nullptr;

// Drops only the opacity warning and hands every other message to previousHandler, which must
// already hold the handler that was replaced before this one is installed.
void quietAboutOpacity(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (!message.contains(QStringLiteral("does not support setting window opacity")))
        previousHandler(type, context, message);
}

} // namespace

class TestSplash : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The version set here is what the version label shows as "v 4.5.6" and what
    // versionIsTheApplications expects GetVersion to return.
    void initTestCase() { QCoreApplication::setApplicationVersion(QStringLiteral("4.5.6")); }

    void windowIsABorderlessBlueCardInTheMiddle()
    {
        QTemporaryDir programFolder;
        // The program folder is empty, so nothing shipped beside the program is there to load.
        TSplash splash(programFolder.path());
        QVERIFY(splash.windowFlags().testFlag(Qt::FramelessWindowHint));
        QVERIFY(splash.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        QCOMPARE(splash.size(), QSize(460, 307));
        QCOMPARE(splash.geometry().center(), QGuiApplication::primaryScreen()->availableGeometry().center());

        // Pixels (2,2) and (455,300) lie just inside opposite corners of the 460 by 307 card; both
        // must be the same blue, so the background fills the whole window.
        const QImage picture = splash.grab().toImage();
        QCOMPARE(picture.pixelColor(2, 2), QColor(22, 123, 214));
        QCOMPARE(picture.pixelColor(455, 300), QColor(22, 123, 214));
    }

    void childrenInOrder()
    {
        QTemporaryDir programFolder;
        TSplash splash(programFolder.path());
        QStringList names;
        for (const QLabel *label : splash.findChildren<QLabel *>(Qt::FindDirectChildrenOnly))
            names << label->objectName();
        // findChildren returns direct children in creation order, so this pins the order in which
        // TSplash creates its labels, logo first.
        QCOMPARE(names, QStringList({"Image1", "lVer", "cxLabel1", "cxLabel2"}));
    }

    void labels_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("box");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("pixelSize");
        QTest::newRow("version") << "lVer" << QRect(8, 93, 444, 32) << "v 4.5.6" << 12;
        QTest::newRow("product") << "cxLabel1" << QRect(8, 26, 442, 73) << "Quorv" << 59;
        QTest::newRow("slogan") << "cxLabel2" << QRect(8, 244, 444, 30) << "Use for your meetings!" << 19;
    }

    void labels()
    {
        QFETCH(QString, name);
        QFETCH(QRect, box);
        QFETCH(QString, text);
        QFETCH(int, pixelSize);
        QTemporaryDir programFolder;
        TSplash splash(programFolder.path());
        // Labels are found by object name, so renaming one in TSplash breaks these rows.
        const auto *label = splash.findChild<QLabel *>(name);
        QVERIFY(label);
        QCOMPARE(label->geometry(), box);
        QCOMPARE(label->text(), text);
        QCOMPARE(label->font().pixelSize(), pixelSize);
        QCOMPARE(label->alignment(), Qt::AlignCenter);
        QCOMPARE(label->palette().color(QPalette::WindowText), QColor(Qt::white));
        // Without a filled background each label lets the blue card show through behind its white
        // text.
        QVERIFY(!label->autoFillBackground());
    }

    void versionIsTheApplications() { QCOMPARE(TSplash::GetVersion(), QStringLiteral("4.5.6")); }

    void logoIsDrawnIntoItsBox()
    {
        QTemporaryDir programFolder;
        TSplash splash(programFolder.path());
        const auto *image = splash.findChild<QLabel *>(QStringLiteral("Image1"));
        QVERIFY(image);
        QCOMPARE(image->geometry(), QRect(162, 119, 125, 107));
        const QPixmap logo = image->pixmap();
        // The pixmap's device-independent size must equal the 125 by 107 box, so the logo is
        // rendered at the box size rather than stretched by the label.
        QCOMPARE(logo.deviceIndependentSize().toSize(), QSize(125, 107));
        const QImage pixels = logo.toImage();
        // More than 1000 white pixels shows the logo was actually painted; the transparent pixel
        // at the bottom-left corner (0,106) shows the space around it stays clear.
        QVERIFY(whitePixels(pixels) > 1000);
        QCOMPARE(pixels.pixelColor(0, 106).alpha(), 0);
        QVERIFY(!quorv::app::programIcon().pixmap(64).isNull());
    }

    // The product name's font: the file shipped with the program when it is usable, else a bold
    // sans that is installed everywhere.
    void titleFont_data()
    {
        QTest::addColumn<QString>("fontFile");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("family");
        QTest::addColumn<bool>("bold");
        // The last two rows write these bytes under the fake root; DejaVu Serif being reported
        // then proves the shipped file was registered and used.
        QFile sample(SampleFont);
        QVERIFY(sample.open(QIODevice::ReadOnly));
        const QByteArray font = sample.readAll();
        // Missing, unreadable and empty files all fall back to bold DejaVu Sans; a valid file in
        // bin/Fonts or share/quorv/Fonts gives DejaVu Serif, not bold.
        QTest::newRow("missing") << "" << QByteArray() << "DejaVu Sans" << true;
        QTest::newRow("not a font") << "bin/Fonts/BAUHS93.TTF" << QByteArray("not a font") << "DejaVu Sans" << true;
        QTest::newRow("empty") << "bin/Fonts/BAUHS93.TTF" << QByteArray() << "DejaVu Sans" << true;
        QTest::newRow("beside the program") << "bin/Fonts/BAUHS93.TTF" << font << "DejaVu Serif" << false;
        QTest::newRow("installed under share") << "share/quorv/Fonts/BAUHS93.TTF" << font << "DejaVu Serif" << false;
    }

    void titleFont()
    {
        QFETCH(QString, fontFile);
        QFETCH(QByteArray, content);
        QFETCH(QString, family);
        QFETCH(bool, bold);
        QTemporaryDir root;
        QVERIFY(root.isValid());
        QVERIFY(QDir().mkpath(root.filePath(QStringLiteral("bin"))));
        // An empty fontFile leaves only the empty bin folder, which is the missing case.
        if (!fontFile.isEmpty()) {
            QVERIFY(QDir().mkpath(QFileInfo(root.filePath(fontFile)).path()));
            QFile file(root.filePath(fontFile));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(content);
        }

        // root/bin is the program folder, so bin/Fonts sits beside it and share/quorv/Fonts lies
        // one level up under the root.
        TSplash splash(root.filePath(QStringLiteral("bin")));
        // Only the fallback family means nothing was registered: then titleFontFamilies must be
        // empty; otherwise it must list the expected family.
        const bool registered = family != QStringLiteral("DejaVu Sans");
        QCOMPARE(splash.titleFontFamilies().contains(family), registered);
        QCOMPARE(splash.titleFontFamilies().isEmpty(), !registered);
        const auto *title = splash.findChild<QLabel *>(QStringLiteral("cxLabel1"));
        QVERIFY(title);
        // QFontInfo reports the font actually matched, so a requested family that is not available
        // shows up here under another name.
        const QFontInfo used(title->font());
        QCOMPARE(used.family(), family);
        QCOMPARE(used.bold(), bold);
        // The pixel size stays 59 whichever family is used.
        QCOMPARE(used.pixelSize(), 59);
    }

    void fadeInSteps()
    {
        const QList<int> steps = quorv::app::fadeInAlphaSteps();
        // Steps of 5 from 0 to 250 give 250 / 5 + 1 = 51 values.
        QCOMPARE(steps.size(), 51);
        QCOMPARE(steps.constFirst(), 0);
        QCOMPARE(steps.constLast(), 250);
        for (int i = 1; i < steps.size(); ++i)
            QCOMPARE(steps.at(i) - steps.at(i - 1), 5);

        // The old handler is saved first, and the guard reinstalls it on every exit, including
        // when a failed check returns early.
        previousHandler = qInstallMessageHandler(quietAboutOpacity);
        const auto restoreHandler = qScopeGuard([] { qInstallMessageHandler(previousHandler); });
        QWidget window;
        QList<int> heard;
        QList<int> opacities;
        // The callback runs for each step while fadeIn is still going. It sees the window shown
        // with opacity alpha/255 already set, so 250 maps back to qRound(250 / 255.0 * 255) = 250.
        quorv::app::fadeIn(&window, [&](int alpha) {
            heard << alpha;
            QVERIFY(window.isVisible());
            opacities << qRound(window.windowOpacity() * 255);
        });
        QCOMPARE(heard, steps);
        QCOMPARE(opacities, steps);
        // After the last step the window is left fully opaque, not at 250/255.
        QCOMPARE(window.windowOpacity(), 1.0);
        QVERIFY(window.isVisible());

        // A null window must be accepted without a callback.
        quorv::app::fadeIn(nullptr);
    }
};

// QTEST_MAIN makes a QApplication because the cases create widgets and grab them as images.
QTEST_MAIN(TestSplash)
#include "tst_splash.moc"
