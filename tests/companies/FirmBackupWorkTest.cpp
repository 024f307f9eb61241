/*
 * Tests SwitchDatabases and FinishInterruptedWork with small text files. SwitchFixture fills a
 * RestorePlan with paths under Firm1: the database, its staged .obnova copy, the .puvodni path it
 * is moved aside to, and Firm.ini with its staged copy. failing() wraps the real FileOperations so
 * that one chosen call fails, which drives the take-back path. RestoreJournal keeps the plan and
 * stage in Obnova.json in the data folder, and some tests write it by hand to play a crash at each
 * stage. Every test checks the contents left in place, and that no work files or journal remain.
 */
#include "Error.h"
#include "FirmBackup.h"
#include "FirmBackupWork.h"
#include "FirmRegistry.h"
#include "TestMain.h"
#include "TestSupport.h"

#include <QDir>
#include <QFileInfo>

// The change of places of a restore and the start after an interrupted one,
// on small files that stand in for the databases: what matters here is which
// file ends up where.

namespace {

// A data folder with the registered company "Firm1" and the plan of a
// restore in place of its database.
struct SwitchFixture
{
    // Declared before registry, which is built from its path.
    TempDataFolder folder;
    FirmRegistry registry{folder.path()};
    RestorePlan plan;

    SwitchFixture()
    {
        registry.CreateFirstFirm("Stavby Novák", {});
        // The firm path ends with a slash, so file names are appended directly.
        const QString firm = folder.file("Firm1/");
        plan.title = "firmy \"Stavby Novák\"";
        plan.backupPath = folder.file("zaloha.trz");
        plan.database = firm + "TRELVOFIRMA.FDB";
        plan.restored = plan.database + ".obnova";
        plan.aside = plan.database + ".puvodni";
        plan.firmIni = firm + "Firm.ini";
        plan.stagedFirmIni = plan.firmIni + ".obnova";
        plan.stateFolder = firm;
        plan.backupMade = QDateTime(QDate(2024, 5, 6), QTime(7, 8));
        plan.fingerprint = "otisk";
        // Each row puts its own files in place of the databases.
        QFile::remove(plan.database);
    }

    // The files of a restore ready to change places.
    void prepare()
    {
        // Old and new contents differ, so each check shows which file ended up at which path.
        WriteFile(plan.database, "old");
        WriteFile(plan.restored, "new");
        WriteFile(plan.firmIni, "old ini");
        WriteFile(plan.stagedFirmIni, "new ini");
    }

    QString journalPath() const { return folder.file("Obnova.json"); }
    // A missing file reads as "(none)", which no test file contains, so absence is never mistaken
    // for an empty file.
    QByteArray database() const { return QFileInfo::exists(plan.database) ? ReadFile(plan.database) : "(none)"; }
    QByteArray firmIni() const { return ReadFile(plan.firmIni); }
    // Lists staged and aside files in Firm1, plus the journal if it exists. An empty list means
    // the switch left nothing behind.
    QStringList workFiles() const
    {
        QStringList files = QDir(folder.file("Firm1")).entryList({"*.obnova", "*.puvodni"}, QDir::Files);
        if (QFileInfo::exists(journalPath()))
            files << "Obnova.json";
        return files;
    }
};

// Real file operations, with the n-th rename, replace or removal failing.
FileOperations failing(const QString &what, int at, int *count)
{
    FileOperations files;
    // A default FileOperations performs the real file operations that the wrappers call on.
    const FileOperations real;
    if (what == "rename")
        files.rename = [=](const QString &from, const QString &to) { return ++*count != at && real.rename(from, to); };
    else if (what == "replace")
        files.replace = [=](const QString &staged, const QString &target) { return ++*count != at && real.replace(staged, target); };
    else if (what == "remove")
        files.remove = [=](const QString &path) { return ++*count != at && real.remove(path); };
    return files;
}

} // namespace

class FirmBackupWorkTest : public QObject
{
    Q_OBJECT

private slots:
    // A clean switch returns no warnings, puts the new contents in place, removes every work file
    // and records the plan's backup time as the last backup.
    void switchPutsTheRestoredDatabaseInPlace()
    {
        SwitchFixture fixture;
        fixture.prepare();
        RestoreJournal journal(fixture.folder.path());
        QCOMPARE(SwitchDatabases(journal, fixture.plan), QStringList());
        QCOMPARE(fixture.database(), QByteArray("new"));
        QCOMPARE(fixture.firmIni(), QByteArray("new ini"));
        QCOMPARE(fixture.workFiles(), QStringList());
        QCOMPARE(ReadBackupState(fixture.plan.stateFolder).lastBackup, fixture.plan.backupMade);
    }

    // The first rename moves the database aside and the second moves the restored file into place.
    // The first replace writes Firm.ini.
    void aFailedStepIsTakenBack_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<int>("at");
        QTest::addColumn<QString>("message");
        QTest::newRow("moving the database aside") << "rename" << 1 << "nelze přesunout stranou";
        QTest::newRow("moving the restored one into place") << "rename" << 2 << "nelze přesunout na místo";
        QTest::newRow("writing Firm.ini") << "replace" << 1 << "Údaje firmy ze zálohy nelze zapsat";
    }

    // After the failing step is taken back, the old files are in place, no work file remains and
    // no backup date is recorded.
    void aFailedStepIsTakenBack()
    {
        QFETCH(QString, operation);
        QFETCH(int, at);
        QFETCH(QString, message);
        SwitchFixture fixture;
        fixture.prepare();
        RestoreJournal journal(fixture.folder.path());
        int count = 0;
        const QString error = ErrorOf([&] { SwitchDatabases(journal, fixture.plan, failing(operation, at, &count)); });
        QVERIFY2(error.contains(message), qPrintable(error));
        // The message gives the database path with native separators.
        QVERIFY2(error.contains(QStringLiteral("Nic nebylo změněno: databáze zůstává v souboru \"%1\"")
                                    .arg(QDir::toNativeSeparators(fixture.plan.database))),
                 qPrintable(error));
        QCOMPARE(fixture.database(), QByteArray("old"));
        QCOMPARE(fixture.firmIni(), QByteArray("old ini"));
        QCOMPARE(fixture.workFiles(), QStringList());
        QVERIFY(!ReadBackupState(fixture.plan.stateFolder).lastBackup.isValid());
    }

    // Only the first rename, moving the database aside, succeeds. Every later rename fails,
    // including the one that would move it back. The journal is left at Undoing with the old
    // database at the aside path.
    void whenTakingBackFailsTheMessageSaysWhereTheDatabaseIs()
    {
        SwitchFixture fixture;
        fixture.prepare();
        RestoreJournal journal(fixture.folder.path());
        // The restored database can not go into place, and the old one can not go back.
        int count = 0;
        FileOperations files;
        files.rename = [&](const QString &from, const QString &to) { return ++count == 1 && QFile::rename(from, to); };
        const QString error = ErrorOf([&] { SwitchDatabases(journal, fixture.plan, files); });
        QVERIFY2(error.contains(QStringLiteral("je teď v souboru \"%1\"").arg(QDir::toNativeSeparators(fixture.plan.aside))),
                 qPrintable(error));
        QVERIFY2(error.contains("teď žádná databáze není"), qPrintable(error));
        QCOMPARE(ReadFile(fixture.plan.aside), QByteArray("old"));
        // read() returns the plan and stage. The stage here must be Undoing, so the next start
        // knows to move back instead of forward.
        QCOMPARE(journal.read()->second, RestoreJournal::Stage::Undoing);

        // The next start puts it back.
        const QStringList notes = FinishInterruptedWork(fixture.folder.path());
        QVERIFY2(notes.join('\n').contains("Nic nebylo změněno"), qPrintable(notes.join('\n')));
        QCOMPARE(fixture.database(), QByteArray("old"));
        QCOMPARE(fixture.firmIni(), QByteArray("old ini"));
        QCOMPARE(fixture.workFiles(), QStringList());
    }

    // Removing the old database after a good switch fails once. That gives one warning, and the
    // next start removes the aside file.
    void anOldDatabaseThatStaysIsRemovedAtTheNextStart()
    {
        SwitchFixture fixture;
        fixture.prepare();
        RestoreJournal journal(fixture.folder.path());
        int count = 0;
        const QStringList warnings = SwitchDatabases(journal, fixture.plan, failing("remove", 1, &count));
        QCOMPARE(warnings.size(), 1);
        QVERIFY2(warnings[0].contains("nepodařilo odstranit"), qPrintable(warnings[0]));
        QCOMPARE(fixture.database(), QByteArray("new"));
        FinishInterruptedWork(fixture.folder.path());
        QCOMPARE(fixture.workFiles(), QStringList());
        QCOMPARE(fixture.database(), QByteArray("new"));
    }

    // Each row: the files as a crash at one moment leaves them, and the
    // journal's stage then. The start must find the company whole.
    void anInterruptedRestoreIsFinishedOrUndoneAtStart_data()
    {
        // In each files entry, D, N, A, F and FN before = stand for the database, restored, aside,
        // Firm.ini and staged Firm.ini paths, and the text after = is the file's contents.
        QTest::addColumn<RestoreJournal::Stage>("stage");
        QTest::addColumn<QStringList>("files");  // file=contents
        QTest::addColumn<QByteArray>("database");
        QTest::addColumn<QByteArray>("firmIni");
        QTest::addColumn<QString>("note");
        using Stage = RestoreJournal::Stage;
        // At Preparing the half-made restored file is thrown away and the old files stay.
        QTest::newRow("while the restored database was made")
            << Stage::Preparing << QStringList{"D=old", "N=half", "F=old ini"} << QByteArray("old")
            << QByteArray("old ini") << "Nic nebylo změněno";
        // At Switching, recovery completes the switch forward from whatever step the crash
        // reached.
        QTest::newRow("ready, nothing moved yet")
            << Stage::Switching << QStringList{"D=old", "N=new", "F=old ini", "FN=new ini"} << QByteArray("new")
            << QByteArray("new ini") << "dokončena";
        QTest::newRow("the old database moved aside")
            << Stage::Switching << QStringList{"A=old", "N=new", "F=old ini", "FN=new ini"} << QByteArray("new")
            << QByteArray("new ini") << "dokončena";
        QTest::newRow("the restored database in place")
            << Stage::Switching << QStringList{"A=old", "D=new", "F=old ini", "FN=new ini"} << QByteArray("new")
            << QByteArray("new ini") << "dokončena";
        QTest::newRow("all done but the journal")
            << Stage::Switching << QStringList{"D=new", "F=new ini"} << QByteArray("new") << QByteArray("new ini")
            << "dokončena";
        // At Undoing, recovery moves the old files back even when the restored database is already
        // in place.
        QTest::newRow("taking back, restored still in place")
            << Stage::Undoing << QStringList{"A=old", "D=new", "F=old ini", "FN=new ini"} << QByteArray("old")
            << QByteArray("old ini") << "Nic nebylo změněno";
        QTest::newRow("taking back, restored moved out")
            << Stage::Undoing << QStringList{"A=old", "N=new", "F=old ini"} << QByteArray("old")
            << QByteArray("old ini") << "Nic nebylo změněno";
    }

    void anInterruptedRestoreIsFinishedOrUndoneAtStart()
    {
        QFETCH(RestoreJournal::Stage, stage);
        QFETCH(QStringList, files);
        QFETCH(QByteArray, database);
        QFETCH(QByteArray, firmIni);
        QFETCH(QString, note);
        SwitchFixture fixture;
        const QMap<QString, QString> paths = {{"D", fixture.plan.database}, {"N", fixture.plan.restored},
                                              {"A", fixture.plan.aside}, {"F", fixture.plan.firmIni},
                                              {"FN", fixture.plan.stagedFirmIni}};
        // Writes each path named by a code with the text after =.
        for (const QString &file : files)
            WriteFile(paths.value(file.section('=', 0, 0)), file.section('=', 1).toUtf8());
        RestoreJournal(fixture.folder.path()).write(fixture.plan, stage);

        const QStringList notes = FinishInterruptedWork(fixture.folder.path());
        QCOMPARE(notes.size(), 1);
        QVERIFY2(notes[0].contains("Obnova firmy \"Stavby Novák\"") && notes[0].contains(note), qPrintable(notes[0]));
        QCOMPARE(fixture.database(), database);
        QCOMPARE(fixture.firmIni(), firmIni);
        QCOMPARE(fixture.workFiles(), QStringList());
        // The last backup date is recorded only when recovery ended with the restored database in
        // place.
        QCOMPARE(ReadBackupState(fixture.plan.stateFolder).lastBackup.isValid(), database == "new");
        // Nothing is left to do at the start after.
        QCOMPARE(FinishInterruptedWork(fixture.folder.path()), QStringList());
    }

    // At Preparing the new company is dropped. At Switching it is registered as "Obnovená".
    void anInterruptedRestoreAsNewCompany_data()
    {
        QTest::addColumn<RestoreJournal::Stage>("stage");
        QTest::addColumn<QStringList>("companies");
        QTest::newRow("while its folder was prepared") << RestoreJournal::Stage::Preparing << QStringList{"Stavby Novák"};
        QTest::newRow("folder complete, not yet registered")
            << RestoreJournal::Stage::Switching << QStringList{"Stavby Novák", "Obnovená"};
    }

    void anInterruptedRestoreAsNewCompany()
    {
        QFETCH(RestoreJournal::Stage, stage);
        QFETCH(QStringList, companies);
        SwitchFixture fixture;
        RestorePlan plan;
        plan.kind = RestorePlan::Kind::AsNewCompany;
        plan.title = "firmy \"Obnovená\"";
        plan.database = fixture.folder.file("Firm2/TRELVOFIRMA.FDB");
        plan.firmIni = fixture.folder.file("Firm2/Firm.ini");
        plan.newFolder = "Firm2\\";
        plan.stateFolder = fixture.folder.file("Firm2/");
        WriteFile(plan.database, "new");
        fixture.registry.CreateFirmFolder("Obnovená", plan.newFolder);
        WriteFile(fixture.folder.file("Firm2/Zaloha.ini"), "[Zaloha]\r\n");
        RestoreJournal(fixture.folder.path()).write(plan, stage);

        FinishInterruptedWork(fixture.folder.path());
        QCOMPARE(fixture.registry.ListFirms(), companies);
        // The Firm2 folder remains exactly when the company was registered.
        QCOMPARE(QFileInfo::exists(fixture.folder.file("Firm2")), companies.size() == 2);
        QVERIFY(!QFileInfo::exists(fixture.journalPath()));
    }

    // Only the program's own work files in the data folder and in registered companies' folders
    // may be removed. Anything else must stay, and an aside database is put back where its place
    // is empty.
    void leftoversOfEarlierRunsGoAndNothingElse()
    {
        SwitchFixture fixture;
        // The second registered company uses the folder Firm2, as the paths below assume.
        fixture.registry.AddFirm("Druhá", {}, NewFirmDatabase::Restored);
        const QStringList made = {
            // work files of the program: removed
            "zaloha-Ab12Cd/databaze.fbk", "zaloha-Ab12Cd/databaze.fbk.Xy34Zw", "index.ini.Ab12Cd",
            "TRELVOCOMMON.FDB.obnova", "Firm1/TRELVOFIRMA.FDB.obnova", "Firm1/Firm.ini.A1b2C3",
            "Firm1/Firm.ini.obnova", "Firm1/Zaloha.ini.q1W2e3", "Firm1/Před obnovou 2024-01-01 10-00-00.trz.Zz99Yy",
            "Obnova.json",
        };
        const QStringList kept = {
            // not the program's: left alone
            "zaloha-Qw12Er/databaze.fbk", "zaloha-Qw12Er/dopis.txt", "zaloha-moje/databaze.fbk",
            "Firm1/Firm.ini.bak", "Firm1/poznamky.txt", "Firm1/Stavby 2024.trz", "Firm1/TRELVOFIRMA.FDB",
            // a folder of no registered company is not looked into
            "Firm7/TRELVOFIRMA.FDB.obnova",
        };
        for (const QString &file : made + kept)
            WriteFile(fixture.folder.file(file), "x");
        // A journal cut off mid-write must not stop recovery, and it is removed as well.
        WriteFile(fixture.folder.file("Obnova.json"), "{\"stav\": \"pre");  // cut by a crash while written
        // The database an earlier version had moved aside goes back into its empty place.
        WriteFile(fixture.folder.file("Firm2/TRELVOFIRMA.FDB.puvodni"), "old");

        // The only note reports the Firm2 database put back. The removals of work files produce no
        // note.
        const QStringList notes = FinishInterruptedWork(fixture.folder.path());
        QCOMPARE(notes.size(), 1);
        QVERIFY2(notes[0].contains("vrácena na své místo"), qPrintable(notes[0]));
        QCOMPARE(ReadFile(fixture.folder.file("Firm2/TRELVOFIRMA.FDB")), QByteArray("old"));
        for (const QString &file : made)
            QVERIFY2(!QFileInfo::exists(fixture.folder.file(file)), qPrintable(file));
        // The work folder goes too once its files are gone, while the zaloha- folders in kept
        // stay.
        QVERIFY(!QFileInfo::exists(fixture.folder.file("zaloha-Ab12Cd")));
        for (const QString &file : kept)
            QVERIFY2(QFileInfo::exists(fixture.folder.file(file)), qPrintable(file));
    }
};

TRELVO_TEST(FirmBackupWorkTest)
#include "FirmBackupWorkTest.moc"
