// The document area's folder names, and a deleted meeting's folder going to the trash.
#include "content/documentarea.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

using namespace quorv;

class TestDocumentArea : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void folderName_data();
    void folderName();
    void deletedMeetingFolderGoesToTheTrash();
};

// Each row pairs a subject and a meeting key with the folder name meetingFolderName must give. By
// these rows, refused characters are dropped, blanks, dots and brackets are kept as typed, and
// "-[key]" is always appended.
void TestDocumentArea::folderName_data()
{
    QTest::addColumn<QString>("subject");
    QTest::addColumn<qint64>("id");
    QTest::addColumn<QString>("folder");
    QTest::newRow("colon, solidus and question mark")
        << QStringLiteral("Q3: plan/budget?") << qint64(42) << QStringLiteral("Q3 planbudget-[42]");
    QTest::newRow("numero sign and comma") << QStringLiteral("№5, final") << qint64(7) << QStringLiteral("5 final-[7]");
    // Worked example: of "a/\\:,;*?>№\"<|b" only the a and the b survive, so with key 1 the folder
    // is "ab-[1]".
    QTest::newRow("every refused character")
        << QStringLiteral("a/\\:,;*?>№\"<|b") << qint64(1) << QStringLiteral("ab-[1]");
    QTest::newRow("blanks, dots and brackets stay")
        << QStringLiteral(" [x]. ") << qint64(12) << QStringLiteral(" [x]. -[12]");
    // A null subject still yields the key suffix alone, so the folder name is never empty.
    QTest::newRow("empty subject") << QString() << qint64(3) << QStringLiteral("-[3]");
}

// Compares the name for each data row as it is, with no trimming, so leading and trailing blanks
// count.
void TestDocumentArea::folderName()
{
    QFETCH(QString, subject);
    QFETCH(qint64, id);
    QFETCH(QString, folder);
    QCOMPARE(content::meetingFolderName(subject, id), folder);
}

// Two meetings share one subject and differ only in key, so the test shows that the key, not the
// subject alone, chooses the folder that is moved.
void TestDocumentArea::deletedMeetingFolderGoesToTheTrash()
{
    QTemporaryDir home;
    // The trash of the desktop lives in the data folder, here a temporary one.
    qputenv("XDG_DATA_HOME", home.filePath(QStringLiteral("data")).toUtf8());
    // The data folder is created before trashing so the trash has an existing directory under the
    // redirected XDG_DATA_HOME.
    QDir().mkpath(home.filePath(QStringLiteral("data")));
    const QString documents = home.filePath(QStringLiteral("Documents"));
    const QString folder = content::meetingFolderPath(documents, QStringLiteral("Budget: 2027"), 42);
    QVERIFY(QDir().mkpath(folder));
    QFile copy(folder + QStringLiteral("/agenda.txt"));
    QVERIFY(copy.open(QIODevice::WriteOnly));
    copy.write("agenda");
    copy.close();
    // Key 43 with the same subject: this folder must still exist after meeting 42 is trashed.
    const QString other = content::meetingFolderPath(documents, QStringLiteral("Budget: 2027"), 43);
    QVERIFY(QDir().mkpath(other));

    QVERIFY(content::trashMeetingFolder(documents, QStringLiteral("Budget: 2027"), 42));
    QVERIFY(!QFileInfo::exists(folder));
    QVERIFY(QFileInfo::exists(other));
    const QStringList trashed =
        QDir(home.filePath(QStringLiteral("data/Trash/files"))).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    // The entry in the trash keeps the name meetingFolderName built, colon dropped, and the file
    // inside goes with it.
    QCOMPARE(trashed, QStringList{QStringLiteral("Budget 2027-[42]")});
    // A meeting without a folder is fine.
    QVERIFY(content::trashMeetingFolder(documents, QStringLiteral("Never dropped"), 44));
}

QTEST_GUILESS_MAIN(TestDocumentArea)
#include "tst_documentarea.moc"
