// A meeting's stored copies: copying in, finding them again after a change of subject, and never
// reaching outside the meeting's folders whatever a record names.
#include "content/attachmentfiles.h"
#include "content/documentarea.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>

using namespace quorv;
using content::MeetingFiles;

namespace {

bool writeFile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

QByteArray contentOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class AttachmentFilesTest : public QObject
{
    Q_OBJECT

    QTemporaryDir m_documents;
    QTemporaryDir m_desktop; // where dropped files come from
    QTemporaryDir m_trashHome; // the desktop's data folder, with the trash in it

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_trashHome.isValid());
        qputenv("XDG_DATA_HOME", QFile::encodeName(m_trashHome.path()));
    }

    void init()
    {
        QVERIFY(m_documents.isValid() && m_desktop.isValid());
        QDir(content::documentArea(m_documents.path())).removeRecursively();
    }

    void aFileIsCopiedOnceAndFoundAgain()
    {
        const QString source = m_desktop.filePath(QStringLiteral("agenda.txt"));
        QVERIFY(writeFile(source, "first"));
        const MeetingFiles files(m_documents.path(), QStringLiteral("Q3: plan/budget?"), 42);
        QString error;
        QCOMPARE(files.store(source, &error), MeetingFiles::Outcome::Copied);
        QCOMPARE(files.folder(), content::meetingFolderPath(m_documents.path(), QStringLiteral("Q3: plan/budget?"), 42));
        QCOMPARE(contentOf(files.copyOf(QStringLiteral("agenda.txt"))), QByteArray("first"));

        // The same name again copies nothing: the stored copy keeps the first content.
        QVERIFY(writeFile(source, "second"));
        QCOMPARE(files.store(source, &error), MeetingFiles::Outcome::AlreadyStored);
        QCOMPARE(contentOf(files.copyOf(QStringLiteral("agenda.txt"))), QByteArray("first"));
        // Nothing but the copy is left in the folder.
        QCOMPARE(QDir(files.folder()).entryList(QDir::Files | QDir::Hidden), QStringList{"agenda.txt"});
    }

    // A large copy tells how far it has come and stops when told to, leaving nothing behind.
    void aCopyCanBeCancelled()
    {
        const QString source = m_desktop.filePath(QStringLiteral("video.mp4"));
        QVERIFY(writeFile(source, QByteArray(3 * (1 << 20) + 5, 'v')));
        const MeetingFiles files(m_documents.path(), QStringLiteral("Review"), 5);
        QList<qint64> told;
        QString error;
        const auto stopAfterTwo = [&told](qint64 copied, qint64 total) {
            told << copied;
            return copied < 2 * (1 << 20) && total > 0;
        };
        QCOMPARE(files.store(source, &error, stopAfterTwo), MeetingFiles::Outcome::Cancelled);
        QCOMPARE(told, QList<qint64>({1 << 20, 2 << 20}));
        QCOMPARE(QDir(files.folder()).entryList(QDir::Files | QDir::Hidden), QStringList());

        told.clear();
        QCOMPARE(files.store(source, &error, [&told](qint64 copied, qint64) { told << copied; return true; }),
                 MeetingFiles::Outcome::Copied);
        QCOMPARE(told.last(), QFileInfo(source).size());
        QCOMPARE(QFileInfo(files.copyOf(QStringLiteral("video.mp4"))).size(), QFileInfo(source).size());
    }

    void foldersAndMissingFilesAreRefused()
    {
        const MeetingFiles files(m_documents.path(), QStringLiteral("Review"), 5);
        QString error;
        QCOMPARE(files.store(m_desktop.path(), &error), MeetingFiles::Outcome::Refused);
        QVERIFY(error.contains(QDir(m_desktop.path()).dirName()));
        error.clear();
        QCOMPARE(files.store(m_desktop.filePath(QStringLiteral("gone.txt")), &error), MeetingFiles::Outcome::Refused);
        QVERIFY(error.contains(QStringLiteral("gone.txt")));
    }

    // A subject too long for a folder name is reported, not a crash or a half-made folder.
    void aFolderNameTooLongIsReported()
    {
        const QString source = m_desktop.filePath(QStringLiteral("notes.txt"));
        QVERIFY(writeFile(source, "x"));
        const MeetingFiles files(m_documents.path(), QString(300, QLatin1Char('s')), 5);
        QString error;
        QCOMPARE(files.store(source, &error), MeetingFiles::Outcome::Refused);
        QVERIFY(!error.isEmpty());
        QVERIFY(files.copyOf(QStringLiteral("notes.txt")).isEmpty());
    }

    void aReadOnlyDocumentAreaIsReported()
    {
        if (geteuid() == 0)
            QSKIP("the superuser writes into read-only folders");
        const QString area = content::documentArea(m_documents.path());
        QVERIFY(QDir().mkpath(area));
        QVERIFY(QFile::setPermissions(area, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
        const QString source = m_desktop.filePath(QStringLiteral("notes.txt"));
        QVERIFY(writeFile(source, "x"));
        QString error;
        const MeetingFiles files(m_documents.path(), QStringLiteral("Review"), 5);
        QCOMPARE(files.store(source, &error), MeetingFiles::Outcome::Refused);
        QVERIFY(!error.isEmpty());
        QFile::setPermissions(area, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }

    // After a change of subject the copies stay where they are and are still found; a meeting
    // whose ID only ends the same way is not looked in.
    void copiesOfAnEarlierSubjectAreFound()
    {
        const QString source = m_desktop.filePath(QStringLiteral("plan.txt"));
        QVERIFY(writeFile(source, "plan"));
        QString error;
        QCOMPARE(MeetingFiles(m_documents.path(), QStringLiteral("Old subject"), 42).store(source, &error),
                 MeetingFiles::Outcome::Copied);
        QCOMPARE(MeetingFiles(m_documents.path(), QStringLiteral("Other"), 142).store(source, &error),
                 MeetingFiles::Outcome::Copied);

        const MeetingFiles renamed(m_documents.path(), QStringLiteral("New subject"), 42);
        QVERIFY(!QFileInfo::exists(renamed.folder()));
        QCOMPARE(renamed.copyOf(QStringLiteral("plan.txt")),
                 QDir(content::meetingFolderPath(m_documents.path(), QStringLiteral("Old subject"), 42))
                     .filePath(QStringLiteral("plan.txt")));
        QCOMPARE(renamed.existingFolders().size(), 1);
        QVERIFY(renamed.removeCopy(QStringLiteral("plan.txt"), &error));
        QVERIFY(renamed.copyOf(QStringLiteral("plan.txt")).isEmpty());
        QVERIFY(!MeetingFiles(m_documents.path(), QStringLiteral("Other"), 142).copyOf(QStringLiteral("plan.txt")).isEmpty());
    }

    void deletingAMeetingTrashesEveryFolderOfIt()
    {
        const QString source = m_desktop.filePath(QStringLiteral("a.txt"));
        QVERIFY(writeFile(source, "a"));
        QString error;
        MeetingFiles(m_documents.path(), QStringLiteral("First name"), 9).store(source, &error);
        MeetingFiles(m_documents.path(), QStringLiteral("Second name"), 9).store(source, &error);
        QCOMPARE(MeetingFiles(m_documents.path(), QStringLiteral("Second name"), 9).existingFolders().size(), 2);
        QVERIFY(content::trashMeetingFolder(m_documents.path(), QStringLiteral("Second name"), 9));
        QCOMPARE(MeetingFiles(m_documents.path(), QStringLiteral("Second name"), 9).existingFolders(), QStringList());
        // Both went to the trash, none was deleted.
        QCOMPARE(QDir(m_trashHome.filePath(QStringLiteral("Trash/files"))).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size(), 2);
    }

    // A record from a shared database may name anything: only a plain file name in a folder of the
    // meeting counts, so nothing outside is opened or deleted.
    void onlyPlainNamesNameACopy_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("plain");
        QTest::newRow("file") << "minutes.docx" << true;
        QTest::newRow("blank and dots inside") << "a b..c" << true;
        QTest::newRow("parent folder") << ".." << false;
        QTest::newRow("this folder") << "." << false;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("climbing out") << "../../secret.txt" << false;
        QTest::newRow("absolute") << "/etc/passwd" << false;
        QTest::newRow("backslash") << "..\\outside.txt" << false;
    }

    void onlyPlainNamesNameACopy()
    {
        QFETCH(QString, name);
        QFETCH(bool, plain);
        QCOMPARE(MeetingFiles::isPlainFileName(name), plain);

        // A file beside the meeting's folder that a climbing name would reach.
        const MeetingFiles files(m_documents.path(), QStringLiteral("Review"), 5);
        QVERIFY(QDir().mkpath(files.folder()));
        const QString outside = QDir(content::documentArea(m_documents.path())).filePath(QStringLiteral("outside.txt"));
        QVERIFY(writeFile(outside, "keep"));
        QVERIFY(writeFile(QDir(files.folder()).filePath(QStringLiteral("x")), "x"));
        if (!plain) {
            QVERIFY(files.copyOf(name).isEmpty());
            QString error;
            QVERIFY(files.removeCopy(name, &error));
        }
        QCOMPARE(contentOf(outside), QByteArray("keep"));
    }
};

QTEST_GUILESS_MAIN(AttachmentFilesTest)
#include "tst_attachmentfiles.moc"
