/*
 * Tests SettingsStore, which keeps values under registry-style key paths below Software\Quorv in
 * an INI conf file, together with storedWholeNumber and storedSwitchIsOn, which interpret what it
 * reads. Each test gives the store its own file in a temporary folder, then writes or plants
 * content. It checks what the store returns, what a fresh store over a copy of the file returns,
 * and the raw lines read without QSettings. A write gives 1 on success, -1 when it fails or the
 * value name is refused, and an invalid QVariant when the key or the store cannot be opened. A
 * read gives text (empty when absent), or -1 for a refused key or name or a value that is not
 * text.
 */
#include "platform/settings/settingskeys.h"
#include "platform/settings/settingsstore.h"
#include "platform/settings/storedvalues.h"

#include <QDir>
#include <QDockWidget>
#include <QFile>
#include <QMainWindow>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <climits>

using namespace quorv::settings;

namespace {

const QString confName = QStringLiteral("Quorv.conf");

// QVERIFY2 inside a void helper returns only from the helper, so a failed open is reported while
// the calling test goes on.
void writeFile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly | QIODevice::Truncate), qPrintable(path));
    file.write(content);
}

// Reads one entry of a conf file the plain way, line by line, without QSettings.
std::optional<QByteArray> rawEntry(const QString &path, const QByteArray &section, const QByteArray &key)
{
    // Returns nullopt both when the file cannot be opened and when the section lacks the key, so a
    // missing file and a missing entry look alike. Lines are split on newline only.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QByteArray currentSection;
    for (const QByteArray &line : file.readAll().split('\n')) {
        if (line.startsWith('[') && line.endsWith(']'))
            currentSection = line.mid(1, line.size() - 2);
        else if (currentSection == section && line.startsWith(QByteArray(key + '=')))
            return line.mid(key.size() + 1);
    }
    return std::nullopt;
}

// A copy of the conf file under another name: reading it shows what reached the disk, not what the
// process still holds in memory.
SettingsStore reopenedCopy(const QTemporaryDir &folder, const QString &path)
{
    // The name is numbered by how many entries the folder holds, which grows with each copy, so
    // repeated copies in one test get distinct names; QFile::copy does not overwrite an existing
    // file.
    const QString copy = folder.filePath(QStringLiteral("copy-%1.conf").arg(QDir(folder.path()).count()));
    QFile::copy(path, copy);
    return SettingsStore(copy);
}

// Both check the exact stored type: a QString holding -1 is not minus one, and an int is never
// text.
bool isText(const QVariant &value) { return value.metaType().id() == QMetaType::QString; }
bool isMinusOne(const QVariant &value) { return value.metaType().id() == QMetaType::Int && value.toInt() == -1; }

} // namespace

class SettingsStoreTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void userStoreLivesInTheConfigFolder();
    void firstStartFindsNothingAndCreatesTheStoreOnWrite();
    void valuesRoundTripAsText_data();
    void valuesRoundTripAsText();
    void keyPaths_data();
    void keyPaths();
    void keysKeepTheirValuesApart();
    void valueOfAnotherTypeReadsAsMinusOne_data();
    void valueOfAnotherTypeReadsAsMinusOne();
    void valueNamesThatAreNotOneLevel_data();
    void valueNamesThatAreNotOneLevel();
    void unusableStore_data();
    void unusableStore();
    void damagedFileGivesWayToSoundOne();
    void storedWidth_data();
    void storedWidth();
    void storedSwitch_data();
    void storedSwitch();
    void failedReadsGiveTheDefaults();
    void layoutsRoundTripAsBytes_data();
    void layoutsRoundTripAsBytes();
    void layoutThatIsMissingOrText();
    void mainWindowDockLayoutComesBack();
};

void SettingsStoreTest::initTestCase()
{
    // The user's own store goes to a folder of its own for tests, never into the real configuration.
    QStandardPaths::setTestModeEnabled(true);
}

void SettingsStoreTest::userStoreLivesInTheConfigFolder()
{
#ifdef Q_OS_WIN
    QSKIP("On Windows the user's store is the registry.");
#else
    // The default-constructed store is expected in a Quorv folder under the generic config
    // location. Any leftover file is removed first so the raw check sees only this write, and the
    // file is removed again at the end.
    const QString expected =
        QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/Quorv/Quorv.conf");
    QFile::remove(expected);
    const SettingsStore store;
    QCOMPARE(store.location(), expected);
    QCOMPARE(store.WriteRegistryParam(ACurrentStoreKey, ShowDateNavValue, QStringLiteral("1")), QVariant(1));
    // ACurrentStoreKey maps to the [Scheduler] section with the value name below Current, as the
    // raw line shows.
    QCOMPARE(rawEntry(expected, "Scheduler", "Current\\ShowDateNav"), QByteArray("1"));
    QVERIFY(QFile::remove(expected));
#endif
}

void SettingsStoreTest::firstStartFindsNothingAndCreatesTheStoreOnWrite()
{
    QTemporaryDir folder;
    // The user's folder for the conf file does not exist yet on a first start.
    const QString path = folder.filePath(QStringLiteral("config/Quorv/") + confName);
    const SettingsStore store(path);

    // Before any file exists, each value reads as empty text, not as -1.
    for (const QString &name : {LanguageValue, SchedulerPanelWidthValue, ShowDateNavValue}) {
        const QVariant read = store.ReadRegistryParam(ACurrentStoreKey, name);
        QVERIFY2(isText(read), qPrintable(name));
        QCOMPARE(read.toString(), QString());
    }
    // Empty text gives no width and no switch, and no layout is found.
    QCOMPARE(storedWholeNumber(store.ReadRegistryParam(ACurrentStoreKey, SchedulerPanelWidthValue), 1000),
             std::nullopt);
    QVERIFY(!storedSwitchIsOn(store.ReadRegistryParam(ACurrentStoreKey, ShowDateNavValue)));
    QCOMPARE(store.restoreLayout(AMainDockSiteKey, MainDockSiteLayoutName), std::nullopt);
    QVERIFY2(!QFile::exists(path), "reading alone leaves no file behind");

    // The first write creates the missing folders and the file.
    QCOMPARE(store.WriteRegistryParam(ACurrentStoreKey, LanguageValue, QStringLiteral("EN")), QVariant(1));
    QCOMPARE(rawEntry(path, "Scheduler", "Current\\Language"), QByteArray("EN"));
    QCOMPARE(store.ReadRegistryParam(ACurrentStoreKey, LanguageValue), QVariant(QStringLiteral("EN")));
}

void SettingsStoreTest::valuesRoundTripAsText_data()
{
    QTest::addColumn<QString>("value");
    QTest::newRow("language code") << QStringLiteral("EN");
    QTest::newRow("typed into the language box") << QStringLiteral("FR");
    QTest::newRow("cyrillic") << QStringLiteral("Русский язык");
    QTest::newRow("empty text") << QString();
    QTest::newRow("blanks around") << QStringLiteral("  42 ");     // an unquoted conf value loses them
    QTest::newRow("comma") << QStringLiteral("RU, EN");            // an unquoted one reads back as a list
    QTest::newRow("looks like a typed value") << QStringLiteral("@ByteArray(EN)");
    QTest::newRow("quotes and semicolon") << QStringLiteral("say \"hi\"; bye");
    QTest::newRow("line break") << QStringLiteral("one\ntwo");
    QTest::newRow("backslashes") << QStringLiteral("C:\\Temp\\x");
    QTest::newRow("equals sign") << QStringLiteral("a=b");
    QTest::newRow("german umlauts") << QStringLiteral("Größe");
}

void SettingsStoreTest::valuesRoundTripAsText()
{
    QFETCH(QString, value);
    QTemporaryDir folder;
    const QString path = folder.filePath(confName);
    const SettingsStore store(path);

    // The store's own answer is checked and then a copy of the file, so a value held only in
    // memory or encoded wrongly on disk would show.
    QCOMPARE(store.WriteRegistryParam(ACurrentStoreKey, LanguageValue, value), QVariant(1));
    const QVariant read = store.ReadRegistryParam(ACurrentStoreKey, LanguageValue);
    QVERIFY(isText(read));
    QCOMPARE(read.toString(), value);

    const QVariant fromDisk = reopenedCopy(folder, path).ReadRegistryParam(ACurrentStoreKey, LanguageValue);
    QVERIFY(isText(fromDisk));
    QCOMPARE(fromDisk.toString(), value);
}

void SettingsStoreTest::keyPaths_data()
{
    QTest::addColumn<QString>("keyPath");
    QTest::addColumn<QString>("sameKeyAs"); // empty: the key cannot be opened

    QTest::newRow("current settings") << ACurrentStoreKey << ACurrentStoreKey;
    QTest::newRow("root itself") << AStoreRoot << AStoreRoot;
    // The root matches regardless of case, and the value lands under the canonical current key.
    QTest::newRow("root in another case") << QStringLiteral("SOFTWARE\\quorv\\Scheduler\\Current") << ACurrentStoreKey;
    // A path several levels below the root is accepted as it stands.
    QTest::newRow("deeper key") << QStringLiteral("Software\\Quorv\\Report\\Assignments\\Extra")
                                << QStringLiteral("Software\\Quorv\\Report\\Assignments\\Extra");
    QTest::newRow("another program") << QStringLiteral("Software\\Other\\Scheduler") << QString();
    // The root is compared level by level, so QuorvX counts as another program.
    QTest::newRow("look-alike root") << QStringLiteral("Software\\QuorvX\\Scheduler") << QString();
    QTest::newRow("only Software") << QStringLiteral("Software") << QString();
    QTest::newRow("empty path") << QString() << QString();
    // An empty level, a trailing or leading backslash and a slash inside a level each make the
    // path unusable.
    QTest::newRow("empty level") << QStringLiteral("Software\\Quorv\\\\Scheduler") << QString();
    QTest::newRow("trailing backslash") << QStringLiteral("Software\\Quorv\\Scheduler\\") << QString();
    QTest::newRow("leading backslash") << QStringLiteral("\\Software\\Quorv\\Scheduler") << QString();
    QTest::newRow("slash inside a level") << QStringLiteral("Software\\Quorv\\Scheduler/Current") << QString();
}

void SettingsStoreTest::keyPaths()
{
    QFETCH(QString, keyPath);
    QFETCH(QString, sameKeyAs);
    QTemporaryDir folder;
    const QString path = folder.filePath(confName);
    const SettingsStore store(path);

    // With an unusable path every operation fails without touching the disk.
    const QVariant written = store.WriteRegistryParam(keyPath, LanguageValue, QStringLiteral("DE"));
    if (sameKeyAs.isEmpty()) {
        QVERIFY2(!written.isValid(), "a key that cannot be opened gives an empty result");
        QVERIFY(isMinusOne(store.ReadRegistryParam(keyPath, LanguageValue)));
        QVERIFY(!store.storeLayout(keyPath, MainDockSiteLayoutName, QByteArray("x")));
        QCOMPARE(store.restoreLayout(keyPath, MainDockSiteLayoutName), std::nullopt);
        QVERIFY2(!QFile::exists(path), "nothing was written");
        return;
    }
    QCOMPARE(written, QVariant(1));
    // The value is read back under the canonical path, both from memory and from the copy.
    QCOMPARE(store.ReadRegistryParam(sameKeyAs, LanguageValue), QVariant(QStringLiteral("DE")));
    QCOMPARE(reopenedCopy(folder, path).ReadRegistryParam(sameKeyAs, LanguageValue),
             QVariant(QStringLiteral("DE")));
}

void SettingsStoreTest::keysKeepTheirValuesApart()
{
    // Pins the key constants so that the raw section checks below match them.
    QCOMPARE(AStoreRoot, QStringLiteral("Software\\Quorv"));
    QCOMPARE(ADefaultStoreKey, AStoreRoot + QStringLiteral("\\Scheduler\\Default"));
    QCOMPARE(ACurrentStoreKey, AStoreRoot + QStringLiteral("\\Scheduler\\Current"));
    QCOMPARE(AMainDockSiteKey, AStoreRoot + QStringLiteral("\\MainDockSite\\Current"));
    QCOMPARE(AReportAssignmentsKey, AStoreRoot + QStringLiteral("\\Report\\Assignments"));

    QTemporaryDir folder;
    const QString path = folder.filePath(confName);
    const SettingsStore store(path);
    // The four writes go to four places: the current key, the default key, the root, and a value
    // beside the keys.
    QCOMPARE(store.WriteRegistryParam(ACurrentStoreKey, LanguageValue, QStringLiteral("RU")), QVariant(1));
    QCOMPARE(store.WriteRegistryParam(ADefaultStoreKey, LanguageValue, QStringLiteral("EN")), QVariant(1));
    QCOMPARE(store.WriteRegistryParam(AStoreRoot, LanguageValue, QStringLiteral("DE")), QVariant(1));
    // A value named like a key beside that key's values.
    QCOMPARE(store.WriteRegistryParam(AStoreRoot + QStringLiteral("\\Scheduler"), QStringLiteral("Current"),
                                      QStringLiteral("FR")),
             QVariant(1));

    QCOMPARE(store.ReadRegistryParam(ACurrentStoreKey, LanguageValue), QVariant(QStringLiteral("RU")));
    QCOMPARE(store.ReadRegistryParam(ADefaultStoreKey, LanguageValue), QVariant(QStringLiteral("EN")));
    QCOMPARE(store.ReadRegistryParam(AStoreRoot, LanguageValue), QVariant(QStringLiteral("DE")));
    QCOMPARE(store.ReadRegistryParam(AStoreRoot + QStringLiteral("\\Scheduler"), QStringLiteral("Current")),
             QVariant(QStringLiteral("FR")));
    // Current and Default share the [Scheduler] section and stay apart by their name prefix.
    QCOMPARE(rawEntry(path, "Scheduler", "Current\\Language"), QByteArray("RU"));
    QCOMPARE(rawEntry(path, "Scheduler", "Default\\Language"), QByteArray("EN"));
}

void SettingsStoreTest::valueOfAnotherTypeReadsAsMinusOne_data()
{
    QTest::addColumn<QByteArray>("rawValue");
    QTest::addColumn<QVariant>("expected");
    // Only plain text reads as text. A list, typed values and an unknown stored type read as -1.
    // Quoted text keeps its comma, and digits stay text rather than becoming a number.
    QTest::newRow("list") << QByteArray("RU, EN") << QVariant(-1);
    QTest::newRow("bytes") << QByteArray("@ByteArray(RU)") << QVariant(-1);
    QTest::newRow("rectangle") << QByteArray("@Rect(0 0 10 10)") << QVariant(-1);
    QTest::newRow("unknown stored type") << QByteArray("@Variant(\\0\\0\\0\\x7f)") << QVariant(-1);
    QTest::newRow("quoted text with comma") << QByteArray("\"RU, EN\"") << QVariant(QStringLiteral("RU, EN"));
    QTest::newRow("plain text") << QByteArray("RU") << QVariant(QStringLiteral("RU"));
    QTest::newRow("digits") << QByteArray("640") << QVariant(QStringLiteral("640"));
}

void SettingsStoreTest::valueOfAnotherTypeReadsAsMinusOne()
{
    QFETCH(QByteArray, rawValue);
    QFETCH(QVariant, expected);
    QTemporaryDir folder;
    const QString path = folder.filePath(confName);
    // The file is planted by hand so Language has exactly the row's raw form, next to a plain
    // ShowDateNav value.
    writeFile(path, "[Scheduler]\nCurrent\\Language=" + rawValue + "\nCurrent\\ShowDateNav=1\n");
    const SettingsStore store(path);

    QCOMPARE(store.ReadRegistryParam(ACurrentStoreKey, LanguageValue), expected);
    // The value beside it still reads.
    QCOMPARE(store.ReadRegistryParam(ACurrentStoreKey, ShowDateNavValue), QVariant(QStringLiteral("1")));
    // Writing replaces a value of any type by text.
    QCOMPARE(store.WriteRegistryParam(ACurrentStoreKey, LanguageValue, QStringLiteral("EN")), QVariant(1));
    QCOMPARE(store.ReadRegistryParam(ACurrentStoreKey, LanguageValue), QVariant(QStringLiteral("EN")));
    // Rewriting the file keeps the neighbouring entry on disk.
    QCOMPARE(rawEntry(path, "Scheduler", "Current\\ShowDateNav"), QByteArray("1"));
}

void SettingsStoreTest::valueNamesThatAreNotOneLevel_data()
{
    QTest::addColumn<QString>("name");
    // Empty names and names with either separator are refused, since a value name is one level.
    QTest::newRow("empty") << QString();
    QTest::newRow("slash") << QStringLiteral("Scheduler/Language");
    QTest::newRow("backslash") << QStringLiteral("Scheduler\\Language");
}

void SettingsStoreTest::valueNamesThatAreNotOneLevel()
{
    QFETCH(QString, name);
    QTemporaryDir folder;
    const QString path = folder.filePath(confName);
    const SettingsStore store(path);

    // Both write and read give -1 rather than an invalid QVariant, since the key itself is usable.
    QVERIFY(isMinusOne(store.WriteRegistryParam(AStoreRoot, name, QStringLiteral("EN"))));
    QVERIFY(isMinusOne(store.ReadRegistryParam(AStoreRoot, name)));
    QVERIFY(!store.storeLayout(AStoreRoot, name, QByteArray("x")));
    QCOMPARE(store.restoreLayout(AStoreRoot, name), std::nullopt);
    QVERIFY2(!QFile::exists(path), "nothing was written");
}

void SettingsStoreTest::unusableStore_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QVariant>("readResult");
    QTest::addColumn<QVariant>("writeResult");
    // The file cannot exist, so nothing is stored in it; only the write fails.
    QTest::newRow("parent is a regular file") << QStringLiteral("parent-file") << QVariant(QString()) << QVariant(-1);
    QTest::newRow("read-only file system") << QStringLiteral("proc") << QVariant(QString()) << QVariant(-1);
    // The store itself cannot be opened at all.
    QTest::newRow("path is a folder") << QStringLiteral("folder") << QVariant(-1) << QVariant();
}

void SettingsStoreTest::unusableStore()
{
    QFETCH(QString, kind);
    QFETCH(QVariant, readResult);
    QFETCH(QVariant, writeResult);
    QTemporaryDir folder;
    QString path;
    // Each row also makes a regular file, checked unchanged at the end.
    const QString regularFile = folder.filePath(QStringLiteral("regular"));
    writeFile(regularFile, "not a folder");
    // parent-file puts the conf file below that regular file, so its folder cannot be created.
    if (kind == QLatin1String("parent-file"))
        path = regularFile + QLatin1Char('/') + confName;
    else if (kind == QLatin1String("proc"))
        path = QStringLiteral("/proc/quorv-settings-test.conf");
    else {
        // folder makes the path itself a directory.
        path = folder.filePath(QStringLiteral("a-folder"));
        QVERIFY(QDir().mkpath(path));
    }
    const SettingsStore store(path);

    // Only the folder row fails to open the store at all (read -1, write invalid); the other rows
    // read absent empty text and write -1.
    QCOMPARE(store.ReadRegistryParam(ACurrentStoreKey, LanguageValue), readResult);
    QCOMPARE(store.WriteRegistryParam(ACurrentStoreKey, LanguageValue, QStringLiteral("EN")), writeResult);
    QVERIFY(!store.storeLayout(AMainDockSiteKey, MainDockSiteLayoutName, QByteArray("state")));
    // A failed write does not pretend afterwards that the value was stored.
    QCOMPARE(store.ReadRegistryParam(ACurrentStoreKey, LanguageValue), readResult);
    QCOMPARE(store.restoreLayout(AMainDockSiteKey, MainDockSiteLayoutName), std::nullopt);

    QFile regular(regularFile);
    QVERIFY(regular.open(QIODevice::ReadOnly));
    QCOMPARE(regular.readAll(), QByteArray("not a folder"));
    // Nothing was created at the /proc path either.
    QVERIFY(!QFileInfo::exists(QStringLiteral("/proc/quorv-settings-test.conf")));
}

void SettingsStoreTest::damagedFileGivesWayToSoundOne()
{
    QTemporaryDir folder;
    const QString path = folder.filePath(confName);
    // The explicit size keeps the zero byte and everything after it; without it the array would
    // end at the zero. A damaged start is followed by a readable [General] section.
    writeFile(path, QByteArray("[Scheduler\n\xff\xfe\0garbage\n[General]\nLanguage=RU\n", 44));
    const SettingsStore store(path);

    // What can be read of it still reads; the rest counts as absent.
    QCOMPARE(store.ReadRegistryParam(AStoreRoot, LanguageValue), QVariant(QStringLiteral("RU")));
    QCOMPARE(store.ReadRegistryParam(ACurrentStoreKey, LanguageValue), QVariant(QString()));
    QCOMPARE(store.WriteRegistryParam(ACurrentStoreKey, LanguageValue, QStringLiteral("EN")), QVariant(1));
    // The rewrite keeps the readable root value beside the new one on disk.
    const SettingsStore fromDisk = reopenedCopy(folder, path);
    QCOMPARE(fromDisk.ReadRegistryParam(ACurrentStoreKey, LanguageValue), QVariant(QStringLiteral("EN")));
    QCOMPARE(fromDisk.ReadRegistryParam(AStoreRoot, LanguageValue), QVariant(QStringLiteral("RU")));

    // Writing as the first thing this process does with a damaged file.
    const QString second = folder.filePath(QStringLiteral("second.conf"));
    // 22 bytes: the damaged start alone, written to without any read first.
    writeFile(second, QByteArray("[Scheduler\n\xff\xfe\0garbage\n", 22));
    QCOMPARE(SettingsStore(second).WriteRegistryParam(ACurrentStoreKey, LanguageValue, QStringLiteral("DE")),
             QVariant(1));
    QCOMPARE(reopenedCopy(folder, second).ReadRegistryParam(ACurrentStoreKey, LanguageValue),
             QVariant(QStringLiteral("DE")));
}

void SettingsStoreTest::storedWidth_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<int>("maximum");
    QTest::addColumn<QVariant>("expected"); // invalid: not a whole number, the window takes half its width

    // Accepted: digits with optional blanks around them, from 1 up to and including the maximum;
    // 640, 1200 and 42 pass against 1200.
    QTest::newRow("plain") << QStringLiteral("640") << 1200 << QVariant(640);
    QTest::newRow("at the maximum") << QStringLiteral("1200") << 1200 << QVariant(1200);
    QTest::newRow("blanks around") << QStringLiteral("  42 ") << 1200 << QVariant(42);
    // One past the maximum is refused.
    QTest::newRow("wider than the window") << QStringLiteral("1201") << 1200 << QVariant();
    QTest::newRow("letters") << QStringLiteral("abc") << 1200 << QVariant();
    // Zero, signs, fractions, exponents, trailing letters, inner blanks and non-ASCII digits are
    // refused, and so is empty text. A number too large for int is refused even with INT_MAX as
    // the maximum.
    QTest::newRow("minus one") << QStringLiteral("-1") << 1200 << QVariant();
    QTest::newRow("zero") << QStringLiteral("0") << 1200 << QVariant();
    QTest::newRow("negative") << QStringLiteral("-300") << 1200 << QVariant();
    QTest::newRow("plus sign") << QStringLiteral("+42") << 1200 << QVariant();
    QTest::newRow("fraction") << QStringLiteral("4.5") << 1200 << QVariant();
    QTest::newRow("exponent") << QStringLiteral("1e3") << 1200 << QVariant();
    QTest::newRow("digits then letters") << QStringLiteral("42px") << 1200 << QVariant();
    QTest::newRow("blank inside") << QStringLiteral("4 2") << 1200 << QVariant();
    QTest::newRow("beyond int") << QStringLiteral("99999999999") << INT_MAX << QVariant();
    QTest::newRow("arabic-indic digits") << QStringLiteral("٤٢") << 1200 << QVariant();
    QTest::newRow("empty") << QString() << 1200 << QVariant();
}

void SettingsStoreTest::storedWidth()
{
    QFETCH(QString, stored);
    QFETCH(int, maximum);
    QFETCH(QVariant, expected);
    QTemporaryDir folder;
    const SettingsStore store(folder.filePath(confName));
    // The width is stored as text like any other value, then read and interpreted.
    QCOMPARE(store.WriteRegistryParam(ACurrentStoreKey, SchedulerPanelWidthValue, stored), QVariant(1));

    const std::optional<int> width =
        storedWholeNumber(store.ReadRegistryParam(ACurrentStoreKey, SchedulerPanelWidthValue), maximum);
    // An empty optional maps to an invalid QVariant to compare with the row.
    QCOMPARE(width ? QVariant(*width) : QVariant(), expected);
}

void SettingsStoreTest::storedSwitch_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("on");
    // Only the exact text 1 switches on; 0, words, a leading zero, a blank before and empty text
    // do not.
    QTest::newRow("one") << QStringLiteral("1") << true;
    QTest::newRow("zero") << QStringLiteral("0") << false;
    QTest::newRow("yes") << QStringLiteral("yes") << false;
    QTest::newRow("true") << QStringLiteral("true") << false;
    QTest::newRow("leading zero") << QStringLiteral("01") << false;
    QTest::newRow("blank before") << QStringLiteral(" 1") << false;
    QTest::newRow("empty") << QString() << false;
}

void SettingsStoreTest::storedSwitch()
{
    QFETCH(QString, stored);
    QFETCH(bool, on);
    QTemporaryDir folder;
    const SettingsStore store(folder.filePath(confName));
    QCOMPARE(store.WriteRegistryParam(ACurrentStoreKey, ShowDateNavValue, stored), QVariant(1));
    QCOMPARE(storedSwitchIsOn(store.ReadRegistryParam(ACurrentStoreKey, ShowDateNavValue)), on);
}

void SettingsStoreTest::failedReadsGiveTheDefaults()
{
    // -1 is what a failed read gives; a number that is not text never comes from the program's own writes.
    for (const QVariant &stored : {QVariant(-1), QVariant(640), QVariant(1), QVariant()}) {
        // Neither an int nor an invalid QVariant passes either helper, whatever its number.
        QCOMPARE(storedWholeNumber(stored, 1200), std::nullopt);
        QVERIFY(!storedSwitchIsOn(stored));
    }
}

void SettingsStoreTest::layoutsRoundTripAsBytes_data()
{
    QTest::addColumn<QByteArray>("layout");
    // The explicit size keeps the zero byte in the eight-byte layout.
    QTest::newRow("binary") << QByteArray("\0\xff\x01 a\n\r=", 8);
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("looks like text") << QByteArray("RU, EN");
    // i * 7 % 256 steps through every byte value in each run of 256 bytes, since 7 and 256 share
    // no factor, so all byte values appear in the 64 KiB.
    QByteArray large(64 * 1024, Qt::Uninitialized);
    for (int i = 0; i < large.size(); ++i)
        large[i] = char(i * 7 % 256);
    QTest::newRow("64 KiB") << large;
}

void SettingsStoreTest::layoutsRoundTripAsBytes()
{
    QFETCH(QByteArray, layout);
    QTemporaryDir folder;
    const QString path = folder.filePath(confName);
    const SettingsStore store(path);

    // Stored, then restored both through the same store and through a copy of its file.
    QVERIFY(store.storeLayout(AReportAssignmentsKey, MainViewLayoutName, layout));
    QCOMPARE(store.restoreLayout(AReportAssignmentsKey, MainViewLayoutName), std::optional<QByteArray>(layout));
    QCOMPARE(reopenedCopy(folder, path).restoreLayout(AReportAssignmentsKey, MainViewLayoutName),
             std::optional<QByteArray>(layout));
    // A layout is not a text value.
    QVERIFY(isMinusOne(store.ReadRegistryParam(AReportAssignmentsKey, MainViewLayoutName)));
}

void SettingsStoreTest::layoutThatIsMissingOrText()
{
    QTemporaryDir folder;
    const SettingsStore store(folder.filePath(confName));
    // Only the default layout is stored, so the main layout is missing.
    QVERIFY(store.storeLayout(AReportAssignmentsKey, DefaultViewLayoutName, QByteArray("designed")));
    QCOMPARE(store.restoreLayout(AReportAssignmentsKey, MainViewLayoutName), std::nullopt);

    // A text value stored under the layout's name is not returned as a layout, and the default
    // layout beside it is unaffected.
    QCOMPARE(store.WriteRegistryParam(AReportAssignmentsKey, MainViewLayoutName, QStringLiteral("text")),
             QVariant(1));
    QCOMPARE(store.restoreLayout(AReportAssignmentsKey, MainViewLayoutName), std::nullopt);
    QCOMPARE(store.restoreLayout(AReportAssignmentsKey, DefaultViewLayoutName),
             std::optional<QByteArray>("designed"));
}

void SettingsStoreTest::mainWindowDockLayoutComesBack()
{
    QTemporaryDir folder;
    const QString path = folder.filePath(confName);
    const SettingsStore store(path);

    // Both windows are built alike, with object names on the docks, since
    // QMainWindow::restoreState matches dock widgets by object name.
    auto buildWindow = [](QMainWindow &window) {
        window.setCentralWidget(new QWidget);
        for (const char *name : {"panScheduler", "panDetails"}) {
            auto *dock = new QDockWidget(QString::fromLatin1(name), &window);
            dock->setObjectName(QString::fromLatin1(name));
            dock->setWidget(new QWidget);
            window.addDockWidget(Qt::LeftDockWidgetArea, dock);
        }
    };

    QMainWindow arranged;
    buildWindow(arranged);
    auto *details = arranged.findChild<QDockWidget *>(QStringLiteral("panDetails"));
    // Moving the details dock to the right and hiding it gives a saved state that differs from the
    // built one, so the restore has something to show.
    arranged.addDockWidget(Qt::RightDockWidgetArea, details);
    details->hide();
    QVERIFY(store.storeLayout(AMainDockSiteKey, MainDockSiteLayoutName, arranged.saveState()));

    QMainWindow restored;
    buildWindow(restored);
    // Read from a copy of the file, so the layout has to have reached the disk.
    const std::optional<QByteArray> state =
        reopenedCopy(folder, path).restoreLayout(AMainDockSiteKey, MainDockSiteLayoutName);
    QVERIFY(state.has_value());
    QVERIFY(restored.restoreState(*state));
    auto *restoredDetails = restored.findChild<QDockWidget *>(QStringLiteral("panDetails"));
    // The restored window takes the saved dock area and the hidden state.
    QCOMPARE(restored.dockWidgetArea(restoredDetails), Qt::RightDockWidgetArea);
    QVERIFY(restoredDetails->isHidden());
}

QTEST_MAIN(SettingsStoreTest)
#include "tst_settingsstore.moc"
