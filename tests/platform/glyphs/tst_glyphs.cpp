/*
 * Tests three things: the glyph size picked for a screen density, icon-theme discovery under data
 * folders, and GlyphList's icons and pixmaps with and without a theme. initTestCase calls
 * setUpIconTheme and records the resulting search paths and theme name. cleanup restores them
 * after each test function, so cases that clear the theme leave the later ones unaffected. A
 * picture counts as visible if any pixel is not fully transparent, and a generated glyph is
 * recognised by a sampled pixel near GeneratedGlyphEngine's colour for its number.
 */
#include "platform/glyphs/generatedglyphengine.h"
#include "platform/glyphs/glyphlist.h"
#include "platform/glyphs/glyphsize.h"
#include "platform/glyphs/icontheme.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

using namespace quorv::glyphs;

namespace {

// A glyph a user can see: some pixel is not fully transparent.
bool hasVisiblePixels(const QPixmap &pixmap)
{
    // Converting to ARGB32 lets qAlpha read every pixel the same way whatever the pixmap's own
    // format. An empty image returns false.
    const QImage image = pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) > 0)
                return true;
    return false;
}

bool isNear(QColor a, QColor b)
{
    // Each channel must differ by less than 8, and alpha is ignored. For example, red 100 against
    // 107 is near, but against 108 it is not.
    return qAbs(a.red() - b.red()) < 8 && qAbs(a.green() - b.green()) < 8 && qAbs(a.blue() - b.blue()) < 8;
}

} // namespace

class TestGlyphs : public QObject
{
    Q_OBJECT

private:
    // Taken after setUpIconTheme, so cleanup restores the state the tests start from, not the
    // system's.
    QStringList m_searchPaths;
    QString m_themeName;

private Q_SLOTS:
    void initTestCase()
    {
        setUpIconTheme();
        m_searchPaths = QIcon::themeSearchPaths();
        m_themeName = QIcon::themeName();
    }

    // Runs after every test function, undoing any theme a test cleared.
    void cleanup()
    {
        QIcon::setThemeSearchPaths(m_searchPaths);
        QIcon::setThemeName(m_themeName);
    }

    // The bands: below 120 gives 16, 120 to 143 gives 20, 144 to 191.9 gives 24, 192 to 215 gives
    // 32, 216 to 239 gives 40, and 240 and above give 48. Zero, negative and NaN fall back to 16.
    void glyphSizeFollowsDotsPerInch_data()
    {
        QTest::addColumn<qreal>("dotsPerInch");
        QTest::addColumn<int>("size");
        QTest::addColumn<QString>("listName");
        QTest::newRow("0") << 0.0 << 16 << "smImages";
        QTest::newRow("96") << 96.0 << 16 << "smImages";
        QTest::newRow("119.9") << 119.9 << 16 << "smImages";
        QTest::newRow("120") << 120.0 << 20 << "smImages125";
        QTest::newRow("143") << 143.0 << 20 << "smImages125";
        QTest::newRow("144") << 144.0 << 24 << "smImages150";
        QTest::newRow("191.9") << 191.9 << 24 << "smImages150";
        QTest::newRow("192") << 192.0 << 32 << "smImages200";
        QTest::newRow("215") << 215.0 << 32 << "smImages200";
        QTest::newRow("216") << 216.0 << 40 << "smImages225";
        QTest::newRow("239") << 239.0 << 40 << "smImages225";
        QTest::newRow("240") << 240.0 << 48 << "smImages250";
        QTest::newRow("300") << 300.0 << 48 << "smImages250";
        QTest::newRow("negative") << -5.0 << 16 << "smImages";
        QTest::newRow("not a number") << qQNaN() << 16 << "smImages";
    }

    void glyphSizeFollowsDotsPerInch()
    {
        QFETCH(qreal, dotsPerInch);
        QFETCH(int, size);
        QFETCH(QString, listName);
        QCOMPARE(mostSuitableGlyphSize(dotsPerInch), size);
        // The list name is derived from the size alone, for example 20 to "smImages125".
        QCOMPARE(glyphListName(size), listName);
    }

    void themeIsFoundUnderTheDataFolders()
    {
        QTemporaryDir root;
        QVERIFY(root.isValid());
        const QString first = root.filePath(QStringLiteral("first"));
        const QString second = root.filePath(QStringLiteral("second"));
        // Colon-separated folders: empty entries are dropped, the trailing "/" is absorbed, the
        // repeated first folder appears once, and "/icons" is appended.
        QCOMPARE(iconSearchPaths(first + QStringLiteral(":") + second + QStringLiteral("/::") + first),
                 QStringList({first + QStringLiteral("/icons"), second + QStringLiteral("/icons")}));
        // With no folders given, the two standard shared data folders are used.
        QCOMPARE(iconSearchPaths(QString()),
                 QStringList({QStringLiteral("/usr/local/share/icons"), QStringLiteral("/usr/share/icons")}));

        const QStringList paths = iconSearchPaths(first + QStringLiteral(":") + second);
        // With no theme installed under the folders, the result is empty.
        QCOMPARE(chooseIconTheme(paths, QString()), QString());
        // A theme counts as installed once its folder holds an index.theme, here created empty by
        // opening it for writing.
        const auto install = [&](const QString &dataDir, const QString &theme) {
            QVERIFY(QDir().mkpath(dataDir + QStringLiteral("/icons/") + theme));
            QFile index(dataDir + QStringLiteral("/icons/") + theme + QStringLiteral("/index.theme"));
            QVERIFY(index.open(QIODevice::WriteOnly));
        };
        install(second, QStringLiteral("hicolor"));
        QCOMPARE(chooseIconTheme(paths, QStringLiteral("hicolor")), QStringLiteral("hicolor"));
        install(first, QStringLiteral("Adwaita"));
        // Once Adwaita is installed it is chosen even though hicolor was asked for.
        QCOMPARE(chooseIconTheme(paths, QStringLiteral("hicolor")), QStringLiteral("Adwaita"));
        // A theme that is not installed falls back to Adwaita.
        QCOMPARE(chooseIconTheme(paths, QStringLiteral("NotInstalled")), QStringLiteral("Adwaita"));
        install(second, QStringLiteral("Chosen"));
        // An installed theme other than hicolor is honoured when asked for.
        QCOMPARE(chooseIconTheme(paths, QStringLiteral("Chosen")), QStringLiteral("Chosen"));
    }

    void everyGlyphInUseIsVisible_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<bool>("withTheme");
        for (const int size : {16, 24, 48}) {
            QTest::addRow("%d px, icon theme", size) << size << true;
            QTest::addRow("%d px, no icon theme", size) << size << false;
        }
    }

    void everyGlyphInUseIsVisible()
    {
        QFETCH(int, size);
        QFETCH(bool, withTheme);
        if (withTheme) {
            // Set up by initTestCase and restored by cleanup after the rows that clear it.
            QCOMPARE(QIcon::themeName(), QStringLiteral("Adwaita"));
        } else {
            QIcon::setThemeSearchPaths({});
            QIcon::setThemeName(QString());
        }

        const GlyphList list(size);
        QCOMPARE(list.size(), size);
        // The count of glyphs commands use. It has to change whenever that list does.
        QCOMPARE(GlyphList::indicesInUse().size(), 53);
        for (const int index : GlyphList::indicesInUse()) {
            const QIcon icon = list.icon(index);
            QVERIFY2(!icon.isNull(), qPrintable(QString::number(index)));
            // The theme has a picture for every glyph in use: the table names real icons.
            if (withTheme)
                QVERIFY2(!icon.name().isEmpty(), qPrintable(QString::number(index)));
            const QPixmap pixmap = list.pixmap(index);
            // deviceIndependentSize keeps the check the same under a device pixel ratio above 1.
            QCOMPARE(pixmap.deviceIndependentSize().toSize(), QSize(size, size));
            QVERIFY2(hasVisiblePixels(pixmap), qPrintable(QString::number(index)));
        }
    }

    void withoutThemeOrStylePictureAGlyphIsDrawn()
    {
        QIcon::setThemeSearchPaths({});
        QIcon::setThemeName(QString());
        // Cut has no picture in any style: its glyph is drawn in the colour of its number.
        const QImage image = GlyphList(24).pixmap(58).toImage();
        QVERIFY(isNear(image.pixelColor(image.width() / 8, image.height() / 2), GeneratedGlyphEngine::colourOf(58)));
        // Neighbouring numbers must differ in colour so that a mix-up can be seen.
        QVERIFY(GeneratedGlyphEngine::colourOf(58) != GeneratedGlyphEngine::colourOf(59));
    }

    void numbersOutsideTheList()
    {
        const GlyphList list(16);
        // A negative number asks for no glyph at all.
        QVERIFY(list.icon(-1).isNull());
        QVERIFY(list.pixmap(-1).isNull());
        // A number no command uses still shows, so that the mistake is seen.
        for (const int unused : {0, 4, 165, 100000}) {
            // Each sampled number is first confirmed as unused.
            QVERIFY(!GlyphList::indicesInUse().contains(unused));
            const QImage image = list.pixmap(unused).toImage();
            QVERIFY(!image.isNull());
            QVERIFY(isNear(image.pixelColor(image.width() / 8, image.height() / 2),
                           GeneratedGlyphEngine::colourOf(unused)));
        }
    }
};

// QTEST_MAIN creates a QApplication, which pixmaps and icons need.
QTEST_MAIN(TestGlyphs)
#include "tst_glyphs.moc"
