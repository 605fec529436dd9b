/*
 * Tests where a program data file or folder is looked up, using a temporary prefix whose bin
 * folder stands for the program's folder. The data rows place one empty file beside the program,
 * under share/quorv, in both places or nowhere. The test then checks the single path that is found
 * and the fixed list of candidates. A second test shows that a folder is found the same way as a
 * file.
 */
#include "platform/shell/programdata.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace quorv::shell;

class TestProgramData : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // A prefix laid out as installed: <root>/bin holds the program, <root>/share/quorv its data.
    void findsDataBesideTheProgramFirst_data()
    {
        QTest::addColumn<bool>("besideProgram");
        QTest::addColumn<bool>("inShare");
        QTest::addColumn<QString>("expected");
        QTest::newRow("beside the program") << true << false << "bin/Templates/EN/t.docx";
        QTest::newRow("installed under share") << false << true << "share/quorv/Templates/EN/t.docx";
        QTest::newRow("both: beside wins") << true << true << "bin/Templates/EN/t.docx";
        QTest::newRow("nowhere") << false << false << "";
    }

    void findsDataBesideTheProgramFirst()
    {
        QFETCH(bool, besideProgram);
        QFETCH(bool, inShare);
        QFETCH(QString, expected);
        QTemporaryDir root;
        QVERIFY(root.isValid());
        const QString relative = QStringLiteral("Templates/EN/t.docx");
        // Creates the parent folders and an empty file at folder + relative inside the temporary
        // root.
        const auto place = [&](const QString &folder) {
            const QString path = root.filePath(folder + relative);
            QVERIFY(QDir().mkpath(QFileInfo(path).path()));
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
        };
        if (besideProgram)
            place(QStringLiteral("bin/"));
        if (inShare)
            place(QStringLiteral("share/quorv/"));

        // share/quorv sits beside bin under the same root, so it is reached from the program
        // folder's parent.
        const QString programFolder = root.filePath(QStringLiteral("bin"));
        // When nothing exists the lookup gives a null QString, so the empty expected text maps to
        // QString() rather than to the root path.
        QCOMPARE(programDataPath(relative, programFolder), expected.isEmpty() ? QString() : root.filePath(expected));
        // The candidates do not depend on which files exist: the program folder always comes
        // first, then share/quorv, whatever the row placed.
        QCOMPARE(programDataCandidates(relative, programFolder),
                 QStringList({root.filePath(QStringLiteral("bin/") + relative),
                              root.filePath(QStringLiteral("share/quorv/") + relative)}));
    }

    void findsFolders()
    {
        QTemporaryDir root;
        QVERIFY(QDir().mkpath(root.filePath(QStringLiteral("share/quorv/Fonts"))));
        // The bin folder is never created here, yet the share folder is still found from its path.
        QCOMPARE(programDataPath(QStringLiteral("Fonts"), root.filePath(QStringLiteral("bin"))),
                 root.filePath(QStringLiteral("share/quorv/Fonts")));
    }
};

QTEST_GUILESS_MAIN(TestProgramData)
#include "tst_programdata.moc"
