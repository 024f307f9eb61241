/*
 * Tests company backup and restore against real databases. BackupFixture registers one company,
 * opens both databases and fills them with employees and injury-book rows. Each test snapshots
 * every row and generator with contentOf, runs BackupCompany, RestoreCompanyAsNew,
 * RestoreCompanyOver or RestoreCodeListsOver, and compares the snapshots. A restore over the open
 * company gets a release callback, and that callback must disconnect both connections before the
 * files can change places. Most tests end by checking that no work files named by leftovers
 * remain. Other tests cover damaged archives, restores killed midway, pruning of safety copies,
 * reminder texts and default file names.
 */
#include "BackupArchive.h"
#include "DatabaseService.h"
#include "Error.h"
#include "FirmBackup.h"
#include "FirmBackupWork.h"
#include "FirmRegistry.h"
#include "ProfileFile.h"
#include "TestMain.h"
#include "TestSupport.h"
#include "UrazData.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace {

// Every row of every user table, and the values of the generators, of the
// database open on `connection`.
struct DatabaseContent
{
    // Keyed by table name. Each table's rows are in the order of its first column, so two
    // snapshots compare equal only when they hold the same rows in the same order.
    QMap<QString, QList<QVariantList>> rows;
    // Generator name mapped to its current value, read with GEN_ID(name, 0), which returns the
    // value without advancing it.
    QMap<QString, int> generators;
};

// Selects every row of each table that UserTables lists. It then reads each generator whose system
// flag, with null counted as 0, is 0 or 6.
DatabaseContent contentOf(Connection &connection)
{
    DatabaseContent content;
    for (const QString &table : UserTables(connection))
        content.rows.insert(table, connection.select(SqlFormat("SELECT * FROM %s ORDER BY 1;", {SqlValue::name(table)})).rows);
    const ResultSet generators = connection.select(
        "SELECT TRIM(RDB$GENERATOR_NAME) AS NAME FROM RDB$GENERATORS WHERE COALESCE(RDB$SYSTEM_FLAG,0) IN (0,6);");
    for (int row = 0; row < generators.rowCount(); ++row) {
        const QString name = generators.text(row, "NAME");
        content.generators.insert(
            name, connection.select(SqlFormat("SELECT GEN_ID(%s,0) AS V FROM RDB$DATABASE;", {SqlValue::name(name)}))
                      .integer(0, "V"));
    }
    return content;
}

// Opens a second connection to another database file so that a restored file can be read while the
// company connection stays as it is.
DatabaseContent contentOfFile(TUrazData &data, const QString &path)
{
    Connection connection("content-check", &data.trace);
    // The company's settings are copied first and only the database path is then overridden. Doing
    // these in the other order would lose the path.
    connection.settings = data.ZUserDataConnection.settings;
    connection.settings.database = path;
    connection.connect();
    return contentOf(connection);
}

// A small picture as the employee card stores it: a bitmap file as Base64.
const QString Photo = QStringLiteral("Qk06AAAAAAAAADYAAAAoAAAAAQAAAAEAAAABABgAAAAAAAQAAAAAAAAAAAAAAAAAAAAAAAAA/wAA");

// A registered company "Stavby Novák" (Firm1) with both databases open,
// employees with memos and a photo, and injury book entries with memos.
struct BackupFixture
{
    // Declared before registry, because registry is initialised from folder.path() and members are
    // built in declaration order.
    TempDataFolder folder;
    std::unique_ptr<TUrazData> data = std::make_unique<TUrazData>();
    FirmRegistry registry{folder.path()};
    QString firm;

    // Steps run in this order: register the first firm, make it the last one used, write two ini
    // values, connect both databases, then insert all rows in one change.
    BackupFixture()
    {
        firm = registry.CreateFirstFirm("Stavby Novák", {});
        registry.setLastFirmPath(firm);
        ProfileFile ini(registry.firmIniPath(firm));
        ini.writeString("Firma", "ICO", "12345678");
        // The stored value keeps its quotes and trailing space. The byte-for-byte Firm.ini
        // comparisons after a restore therefore also cover such text.
        ini.writeString("Firma", "PrefixOsC", "\"ZN \"");
        data->ConnectDatabases(firm);
        Connection &company = data->ZUserDataConnection;
        company.change([&] {
            // The memo holds a newline, a semicolon and double quotes, and the surname's
            // apostrophe is doubled for SQL. These values test quoting through a backup round
            // trip.
            company.execute("INSERT INTO ZAMESTNANCI (JMENO, PRIJMENI, ZENA, NAROZEN, POZNAMKA, FOTOGRAFIE) "
                            "VALUES ('Jan', 'O''Neill', 0, '03.04.1980', :Poznamka, :Foto);",
                            {{"Poznamka", "Alergie: penicilin.\nNosí brýle; \"pozor\"."}, {"Foto", Photo}});
            // A second employee with no memo or photo, born on the earliest date the column takes.
            company.execute("INSERT INTO ZAMESTNANCI (JMENO, PRIJMENI, ZENA, NAROZEN) "
                            "VALUES ('Šárka', 'Dvořáková', 1, '01.01.0001');");
            // Three injury entries, each for employee 1, with ids from nextId and dates 10, 11 and
            // 12 May 2023. Later tests edit or delete the entries with ID 1, 2 and 3.
            for (int i = 0; i < 3; ++i) {
                const int id = company.nextId("URAZEVIDOVANY");
                company.execute(SqlFormat("INSERT INTO URAZEVIDOVANY (ID, IDZAMESTNANCE, JMENO, PRIJMENI, "
                                          "DATUMURAZ, POPISDEJE, PRVPOMOC) VALUES (%d, 1, 'Jan', 'O''Neill', "
                                          "'%s', :PopisDeje, :PrvPomoc);",
                                          {SqlValue::integer(id), SqlValue::date(QDate(2023, 5, 10 + i))}),
                                {{"PopisDeje", QStringLiteral("Při nakládce spadl z rampy (%1).").arg(i)},
                                 {"PrvPomoc", "Obvaz, chlazení."}});
            }
        });
    }

    Connection &company() { return data->ZUserDataConnection; }
    // folder.path() ends with a separator, and the first registered firm is the folder Firm1.
    QString companyFolder() const { return folder.path() + "Firm1/"; }
    QString backupPath(const QString &name = "zaloha.trz") const { return folder.path() + "zalohy/" + name; }

    // Creates the zalohy folder and then writes the backup into it under the given name.
    QString backUp(const QString &name = "zaloha.trz")
    {
        QDir().mkpath(folder.path() + "zalohy");
        BackupCompany(*data, registry, firm, backupPath(name));
        return backupPath(name);
    }
};

// Lists only the entries directly in folder, hidden ones included, whose names match the program's
// work files. An empty list means nothing was left behind.
QStringList leftovers(const QString &folder)
{
    return QDir(folder).entryList({"*.obnova", "*.puvodni", "zaloha-*", "Obnova.json"}, QDir::AllEntries | QDir::Hidden);
}

} // namespace

// Each slot builds a fresh BackupFixture, so no database state carries over from one test to the
// next.
class FirmBackupTest : public QObject
{
    Q_OBJECT

private slots:
    // Rows cover no password, a plain one, and one with diacritics and emoji. Only an empty
    // password means no encryption.
    void backupOfTheOpenCompanyRestoresAsNewCompanyWithEveryRow_data()
    {
        QTest::addColumn<QString>("password");
        QTest::newRow("without a password") << "";
        QTest::newRow("encrypted") << "tajné heslo";
        // The password is the user's letters, not the code page's.
        QTest::newRow("password with diacritics and emoji") << "Příliš žluťoučký kůň 🐎🔒";
    }

    // Backs up the open company and restores it as a second company. Every row, every generator
    // value and the ini file must come back unchanged.
    void backupOfTheOpenCompanyRestoresAsNewCompanyWithEveryRow()
    {
        QFETCH(QString, password);
        BackupFixture fixture;
        const DatabaseContent before = contentOf(fixture.company());
        // Collects each percentage the progress callback reports. The test then checks that there
        // was at least one, that they never go down, and that the last one is 100.
        QList<int> percents;
        QDir().mkpath(fixture.folder.path() + "zalohy");
        const BackupInfo info = BackupCompany(*fixture.data, fixture.registry, fixture.firm, fixture.backupPath(),
                                              [&](int percent, const QString &) { percents << percent; }, password);
        QVERIFY(fixture.company().connected());  // backed up while open
        QCOMPARE(info.encrypted, !password.isEmpty());
        QCOMPARE(BackupNeedsPassword(fixture.backupPath()), !password.isEmpty());
        QCOMPARE(info.companyName, QString("Stavby Novák"));
        QCOMPARE(info.employees, 2);
        QCOMPARE(info.injuries, 3);
        // The size in the returned info must match the file actually written.
        QCOMPARE(info.fileSize, QFileInfo(fixture.backupPath()).size());
        QCOMPARE(info.made.date(), QDate::currentDate());
        QVERIFY(!percents.isEmpty());
        QVERIFY(std::is_sorted(percents.begin(), percents.end()));
        QCOMPARE(percents.last(), 100);
        QCOMPARE(leftovers(fixture.folder.path()), QStringList());

        const QString folder = RestoreCompanyAsNew(*fixture.data, fixture.registry, fixture.backupPath(), password);
        // The new company gets the next free folder, Firm2, written with a backslash as the
        // registry records folders.
        QCOMPARE(folder, QString("Firm2\\"));
        // The registry takes a second company with the same name as the first.
        QCOMPARE(fixture.registry.ListFirms(), QStringList({"Stavby Novák", "Stavby Novák"}));
        QCOMPARE(ReadFile(fixture.folder.file("Firm2/Firm.ini")), ReadFile(fixture.folder.file("Firm1/Firm.ini")));
        const DatabaseContent restored = contentOfFile(*fixture.data, fixture.folder.file("Firm2/TRELVOFIRMA.FDB"));
        QCOMPARE(restored.rows, before.rows);
        QCOMPARE(restored.generators, before.generators);
        // Both snapshots being empty would also compare equal, so this checks that the employees
        // are really there.
        QVERIFY(restored.rows.value("ZAMESTNANCI").size() == 2);
        QCOMPARE(leftovers(fixture.folder.path()), QStringList());
    }

    // Builds a format-1 archive by hand from a raw engine backup and a metadata list. The current
    // code must still restore it and read its date.
    void aBackupOfEarlierVersionsStillRestores()
    {
        BackupFixture fixture;
        const DatabaseContent before = contentOf(fixture.company());
        QByteArray engineBackup;
        // The engine backup arrives in chunks through the callback. Appending them in order
        // rebuilds the whole stream.
        BackupDatabase(fixture.company().settings, fixture.data->companyDatabasePath(fixture.firm),
                       [&](const char *bytes, qint64 size) { engineBackup.append(bytes, size); });
        const QString old = fixture.backupPath("Stavby Novák 2023-06-01.trz");
        WriteFormat1Backup(old,
                           {{"Druh", "firma"}, {"Nazev", "Stavby Novák"}, {"Datum", "2023-06-01T10:00:00"},
                            {"Zamestnanci", "2"}, {"Urazy", "3"}, {"Tabulky", "12"}, {"Program", "0.1.0"}},
                           {{"databaze.fbk", engineBackup}, {"Firm.ini", ReadFile(fixture.registry.firmIniPath(fixture.firm))}});
        QVERIFY(!BackupNeedsPassword(old));
        const BackupInfo info = ReadBackupInfo(old);
        // The archive's creation time comes from the "Datum" entry, 2023-06-01 at 10:00.
        QCOMPARE(info.made, QDateTime(QDate(2023, 6, 1), QTime(10, 0)));
        QVERIFY(!info.encrypted);
        const QString folder = RestoreCompanyAsNew(*fixture.data, fixture.registry, old);
        QCOMPARE(contentOfFile(*fixture.data, fixture.data->companyDatabasePath(folder)).rows, before.rows);
    }

    // Restores over the open company after later changes, and checks that the state just before
    // the restore is kept as a safety copy beside the database.
    void restoreOverTheOpenCompanyKeepsTheStateBeforeBesideIt()
    {
        BackupFixture fixture;
        const DatabaseContent backedUp = contentOf(fixture.company());
        const QByteArray backedUpIni = ReadFile(fixture.registry.firmIniPath(fixture.firm));
        const QString backup = fixture.backUp();

        // Later work that the restore takes back: a new employee, an edited
        // entry, a deleted entry and a new name.
        fixture.company().change([&] {
            fixture.company().execute("INSERT INTO ZAMESTNANCI (JMENO, PRIJMENI) VALUES ('Petr', 'Král');");
            fixture.company().execute("UPDATE URAZEVIDOVANY SET PRIJMENI='Jiný' WHERE ID=1;");
            fixture.company().execute("DELETE FROM URAZEVIDOVANY WHERE ID=2;");
        });
        // Renames the firm at index 0. The safety copy must carry this new name, while the
        // restored Firm.ini brings back the old one.
        fixture.registry.RenameFirm(0, "Stavby Novák a syn");
        const DatabaseContent changed = contentOf(fixture.company());

        // Copies of earlier restores: with the new one, the oldest goes.
        for (const char *day : {"2023-01-05", "2023-02-05", "2024-01-05"})
            WriteFile(fixture.folder.file(QStringLiteral("Firm1/Před obnovou %1 10-00-00.trz").arg(day)), "starsi");

        // Counts calls to the release callback, which must happen exactly once.
        int released = 0;
        // The callback must disconnect both connections. The restore swaps the files only after
        // the callback returns.
        const RestoreResult result = RestoreCompanyOver(*fixture.data, fixture.registry, fixture.firm, backup, {}, [&] {
            ++released;
            // The restored database is ready before the open one is let go.
            QVERIFY(QFileInfo::exists(fixture.folder.file("Firm1/TRELVOFIRMA.FDB.obnova")));
            fixture.data->ZUserDataConnection.disconnect();
            fixture.data->ZCommonConnection.disconnect();
        });
        const QString before = result.keptCopy;
        QCOMPARE(released, 1);
        // Three older copies plus the new one make four. Keeping the newest three removes only
        // 2023-01-05.
        QCOMPARE(result.removedCopies, QStringList({"Před obnovou 2023-01-05 10-00-00.trz"}));
        // entryList sorts by name. The expected order assumes the new copy, named by the current
        // time, sorts after the 2024 copy.
        QCOMPARE(QDir(fixture.companyFolder()).entryList({"Před obnovou*"}),
                 QStringList({"Před obnovou 2023-02-05 10-00-00.trz", "Před obnovou 2024-01-05 10-00-00.trz",
                              QFileInfo(before).fileName()}));
        QVERIFY(result.warnings.isEmpty());
        // A copy of the program's own is no backup of the user's.
        QCOMPARE(ReadBackupInfo(before).encrypted, false);
        // The safety copy lies in the company's own folder, not among the user's backups.
        QCOMPARE(QFileInfo(before).absolutePath(), QFileInfo(fixture.folder.file("Firm1/x")).absolutePath());
        QCOMPARE(fixture.registry.ListFirms(), QStringList({"Stavby Novák"}));
        QCOMPARE(ReadFile(fixture.registry.firmIniPath(fixture.firm)), backedUpIni);
        QCOMPARE(leftovers(fixture.companyFolder()), QStringList());

        // The release callback left both connections closed, so the test reconnects before reading
        // the restored rows.
        fixture.data->ConnectDatabases(fixture.firm);
        const DatabaseContent restored = contentOf(fixture.company());
        QCOMPARE(restored.rows, backedUp.rows);
        QCOMPARE(restored.generators, backedUp.generators);

        // The state before the restore is a backup of its own, restorable as well.
        const BackupInfo beforeInfo = ReadBackupInfo(before);
        QCOMPARE(beforeInfo.companyName, QString("Stavby Novák a syn"));
        // 3 employees are the 2 from the fixture plus Petr, and 2 injuries are the 3 minus the
        // deleted ID 2.
        QCOMPARE(beforeInfo.employees, 3);
        QCOMPARE(beforeInfo.injuries, 2);
        const QString again = RestoreCompanyAsNew(*fixture.data, fixture.registry, before);
        QCOMPARE(contentOfFile(*fixture.data, fixture.data->companyDatabasePath(again)).rows, changed.rows);
    }

    // damage names how the good backup's bytes are spoiled. password encrypts the backup, given is
    // what the restore receives, and message is a fragment the error must contain.
    void badBackupFilesLeaveEverythingAsItWas_data()
    {
        QTest::addColumn<QString>("damage");
        QTest::addColumn<QString>("password");  // of the backup
        QTest::addColumn<QString>("given");     // to the restore
        QTest::addColumn<QString>("message");
        const QString key = "heslo zálohy";
        QTest::newRow("not a backup") << "text" << "" << "" << "není záloha vytvořená tímto programem";
        QTest::newRow("empty file") << "empty" << "" << "" << "není záloha vytvořená tímto programem";
        // cut:24 keeps only the first 24 bytes, cut:half keeps the first half, and cut:-1 drops
        // the last byte.
        QTest::newRow("cut in the header") << "cut:24" << "" << "" << "je neúplná";
        QTest::newRow("cut in the database") << "cut:half" << "" << "" << "je neúplná";
        QTest::newRow("last byte missing") << "cut:-1" << "" << "" << "je neúplná";
        QTest::newRow("a byte changed") << "flip:half" << "" << "" << "je poškozená";
        // version:3 writes the value 3 one byte past the end of the magic.
        QTest::newRow("newer format") << "version:3" << "" << "" << "má novější formát (verze 3)";
        QTest::newRow("code lists, not a company") << "codelists" << "" << "" << "je záloha číselníků, ne záloha firmy";
        // The given password differs from the real one by a single diacritic, so á and a must not
        // be treated as equal.
        QTest::newRow("encrypted, wrong password") << "" << key << "heslo zalohy" << "není správné";
        QTest::newRow("encrypted, no password") << "" << key << "" << "je zašifrovaná";
        // Flips the byte at offset 30 of an encrypted file. The expected message names the header
        // as the damaged part.
        QTest::newRow("encrypted, byte of the head changed") << "flip:30" << key << key << "je poškozená (záhlaví";
        QTest::newRow("encrypted, byte in the middle changed") << "flip:half" << key << key << "je poškozená";
        QTest::newRow("encrypted, last byte changed") << "flip:-1" << key << key << "je poškozená";
        QTest::newRow("encrypted, cut") << "cut:half" << key << key << "je neúplná";
        QTest::newRow("encrypted code lists, not a company")
            << "codelists" << key << key << "je záloha číselníků, ne záloha firmy";
    }

    // Writes a spoiled or wrong-kind backup and tries all three readers on it. The company's rows,
    // ini, files and registry must be exactly as before, and release must never run.
    void badBackupFilesLeaveEverythingAsItWas()
    {
        QFETCH(QString, damage);
        QFETCH(QString, password);
        QFETCH(QString, given);
        QFETCH(QString, message);
        BackupFixture fixture;
        QDir().mkpath(fixture.folder.path() + "zalohy");
        const QString good = fixture.backupPath();
        BackupCompany(*fixture.data, fixture.registry, fixture.firm, good, {}, password);
        QByteArray bytes = ReadFile(good);
        const QString bad = fixture.backupPath("spatna.trz");
        if (damage == "text")
            bytes = "Toto je dopis, ne záloha.\r\n";
        else if (damage == "empty")
            bytes.clear();
        else if (damage == "cut:24")
            bytes.truncate(24);
        else if (damage == "cut:half")
            bytes.truncate(bytes.size() / 2);
        else if (damage == "cut:-1")
            bytes.chop(1);
        else if (damage.startsWith("flip:")) {
            const QString where = damage.section(':', 1);
            // "half" means the middle byte, "-1" the last byte, and any other text is read as an
            // offset.
            const qsizetype at = where == "half" ? bytes.size() / 2 : where == "-1" ? bytes.size() - 1 : where.toInt();
            // XOR with 0x20 toggles one bit, so the byte always changes and the file keeps its
            // length.
            bytes[at] = char(bytes[at] ^ 0x20);
        }
        else if (damage == "version:3")
            bytes[BackupArchive::Magic.size() + 1] = 3;
        // A code-list backup is a valid archive of the wrong kind, written directly to the bad
        // path.
        if (damage == "codelists")
            BackupCodeLists(*fixture.data, bad, {}, password);
        else
            WriteFile(bad, bytes);

        // Snapshots are taken after the bad file is written, so only the restore attempts can
        // change them.
        const DatabaseContent before = contentOf(fixture.company());
        const QByteArray ini = ReadFile(fixture.registry.firmIniPath(fixture.firm));
        const QStringList companyFiles = QDir(fixture.companyFolder()).entryList(QDir::Files);
        bool released = false;
        // Setting the flag would mean the company was let go even though the backup is unusable.
        const auto release = [&] { released = true; };

        const QString error =
            ErrorOf([&] { RestoreCompanyOver(*fixture.data, fixture.registry, fixture.firm, bad, given, release); });
        QVERIFY2(error.contains(message), qPrintable(error));
        QVERIFY(ErrorOf([&] { RestoreCompanyAsNew(*fixture.data, fixture.registry, bad, given); }).contains(message));
        // Reading the info of a code-list backup is no error, so this check is skipped for that
        // row.
        if (damage != "codelists")
            QVERIFY(ErrorOf([&] { ReadBackupInfo(bad, given); }).contains(message));

        QVERIFY(!released);
        QVERIFY(fixture.company().connected());
        QCOMPARE(contentOf(fixture.company()).rows, before.rows);
        QCOMPARE(ReadFile(fixture.registry.firmIniPath(fixture.firm)), ini);
        QCOMPARE(fixture.registry.ListFirms(), QStringList({"Stavby Novák"}));
        QCOMPARE(QDir(fixture.companyFolder()).entryList(QDir::Files), companyFiles);
        // The attempted restore as a new company must not leave a Firm2 folder behind.
        QVERIFY(!QFileInfo::exists(fixture.folder.file("Firm2")));
        QCOMPARE(leftovers(fixture.folder.path()), QStringList());
        QCOMPARE(leftovers(fixture.companyFolder()), QStringList());
    }

    // Needs isql-fb on the PATH. Without it the test fails with the message MissingProgram builds.
    void restoreRefusedWhileAnotherProgramHoldsTheDatabase()
    {
        const QString isql = QStandardPaths::findExecutable("isql-fb");
        QVERIFY2(!isql.isEmpty(), MissingProgram("isql-fb", "firebird3.0-utils"));
        BackupFixture fixture;
        const QString backup = fixture.backUp();
        fixture.company().change([&] { fixture.company().execute("DELETE FROM URAZEVIDOVANY WHERE ID=3;"); });
        const DatabaseContent before = contentOf(fixture.company());
        const QString database = fixture.data->companyDatabasePath(fixture.firm);

        QProcess other;
        // Inside release, the test closes its own connections and then opens the database from
        // isql. It waits until isql prints its server version, so another program holds the file
        // when the restore goes on.
        const QString error = ErrorOf([&] {
            RestoreCompanyOver(*fixture.data, fixture.registry, fixture.firm, backup, {}, [&] {
                fixture.data->ZUserDataConnection.disconnect();
                fixture.data->ZCommonConnection.disconnect();
                // Another program opens the company the moment this one lets go.
                other.start(isql, {"-user", "sysdba", database});
                QVERIFY(other.waitForStarted());
                other.write("show version;\n");
                QByteArray said;
                // Reads until the marker arrives or a wait of 10 seconds brings no output.
                while (!said.contains("Server version") && other.waitForReadyRead(10000))
                    said += other.readAll();
                QVERIFY2(said.contains("Server version"), said.constData());
            });
        });
        // Closing isql's input lets it exit, and the restore has already returned by then.
        other.closeWriteChannel();
        other.waitForFinished();
        QVERIFY2(error.contains("teď používá jiný program"), qPrintable(error));
        QCOMPARE(leftovers(fixture.companyFolder()), QStringList());
        // The restore was refused, so the company must show the state after the delete, not the
        // backup's.
        fixture.data->ConnectDatabases(fixture.firm);
        QCOMPARE(contentOf(fixture.company()).rows, before.rows);
    }

    // Puts a file named soubor where a folder is expected, so the target path under it can never
    // be created.
    void failedWritesLeaveNoFile()
    {
        BackupFixture fixture;
        // A folder that cannot be written: its place is taken by a file.
        WriteFile(fixture.folder.file("soubor"), "x");
        const QString target = fixture.folder.file("soubor/zaloha.trz");
        QVERIFY(ErrorOf([&] { BackupCompany(*fixture.data, fixture.registry, fixture.firm, target); })
                    .contains("nelze zapsat"));
        // A failed backup must not record a last backup date in the company folder.
        QVERIFY(!ReadBackupState(fixture.companyFolder()).lastBackup.isValid());
        QCOMPARE(leftovers(fixture.folder.path()), QStringList());
    }

    // Backs up and restores the common database's code lists. A company backup given to the
    // code-list restore must be refused.
    void codeListsRestoreOverTheCommonDatabase()
    {
        BackupFixture fixture;
        Connection &common = fixture.data->ZCommonConnection;
        common.change([&] { common.execute("INSERT INTO ZRANENI (NAZEV) VALUES ('Omrzlina prstů');"); });
        const DatabaseContent backedUp = contentOf(common);
        const QString backup = fixture.backupPath("ciselniky.trz");
        QDir().mkpath(QFileInfo(backup).absolutePath());
        const BackupInfo info = BackupCodeLists(*fixture.data, backup);
        QCOMPARE(info.kind, BackupKind::CodeLists);
        QVERIFY(info.rows > 0);

        // kinds is the number of ZRANENI rows just before they are all deleted.
        const int kinds = CountRows(common, "ZRANENI");
        common.change([&] { common.execute("DELETE FROM ZRANENI;"); });
        // fixture.backUp() runs inside the lambda and makes a company backup, which the code-list
        // restore must reject by its kind.
        QVERIFY(ErrorOf([&] { RestoreCodeListsOver(*fixture.data, fixture.backUp(), {}, {}); })
                    .contains("je záloha firmy, ne záloha číselníků"));
        const QString before = RestoreCodeListsOver(*fixture.data, backup, {}, [&] {
            fixture.data->ZUserDataConnection.disconnect();
            fixture.data->ZCommonConnection.disconnect();
        }).keptCopy;
        // The code lists' safety copy lies in the data folder root, not in a company folder.
        QCOMPARE(QFileInfo(before).absolutePath() + "/", fixture.folder.path());
        // The kept copy holds the state after the delete. Its row count is the backup's count
        // minus the deleted ZRANENI rows, for example 50 − 4 = 46.
        QCOMPARE(ReadBackupInfo(before).rows, info.rows - kinds);
        fixture.data->ConnectDatabases(fixture.firm);
        QCOMPARE(contentOf(common).rows, backedUp.rows);
        QCOMPARE(leftovers(fixture.folder.path()), QStringList());
    }

    // A crash or a power cut during an encrypted restore, played by killing
    // the process that restores when it reports a moment of the work.
    void aRestoreKilledAtAnyMomentLeavesTheCompanyWhole_data()
    {
        // Each moment is matched as a substring of a line the helper prints. The helper is killed
        // as soon as that line appears.
        QTest::addColumn<QString>("moment");
        QTest::newRow("keeping the state before") << "Zálohuje se";
        QTest::newRow("restoring") << "Obnovuje se";
        QTest::newRow("checking the restored database") << "Kontroluje se obnovená";
        QTest::newRow("the company let go") << "released";
        QTest::newRow("done") << "done";
    }

    // Kills the restoring helper at one moment, then runs start-up recovery. The company must end
    // up entirely in the backed-up state or entirely in the changed state.
    void aRestoreKilledAtAnyMomentLeavesTheCompanyWhole()
    {
        QFETCH(QString, moment);
        BackupFixture fixture;
        const DatabaseContent backedUp = contentOf(fixture.company());
        QDir().mkpath(fixture.folder.path() + "zalohy");
        const QString password = QStringLiteral("heslo ☂ č. 7");
        BackupCompany(*fixture.data, fixture.registry, fixture.firm, fixture.backupPath(), {}, password);
        fixture.company().change([&] { fixture.company().execute("DELETE FROM URAZEVIDOVANY WHERE ID=3;"); });
        const DatabaseContent changed = contentOf(fixture.company());
        // Both connections are closed so that the helper process can open the databases itself.
        fixture.data->ZUserDataConnection.disconnect();
        fixture.data->ZCommonConnection.disconnect();

        QProcess helper;
        // The helper gets the data folder, the backup path and the password as arguments.
        helper.start(QCoreApplication::applicationDirPath() + "/restore_kill_helper",
                     {fixture.folder.path(), fixture.backupPath(), password});
        QVERIFY(helper.waitForStarted());
        QByteArray said;
        bool reached = false;
        // Each wait lasts up to 60 seconds. If the helper exits or stays silent before the moment,
        // reached stays false and the check below reports all the output it printed.
        while (!reached && helper.waitForReadyRead(60000)) {
            while (helper.canReadLine()) {
                const QByteArray line = helper.readLine();
                said += line;
                if (QString::fromUtf8(line).contains(moment)) {
                    helper.kill();
                    reached = true;
                    break;
                }
            }
        }
        helper.waitForFinished();
        QVERIFY2(reached, said.constData());

        FinishInterruptedWork(fixture.folder.path());
        // Besides leftovers, temporary files named after a .trz copy or Firm.ini must also be
        // gone.
        const QStringList workFiles = leftovers(fixture.folder.path()) + leftovers(fixture.companyFolder())
                                      + QDir(fixture.companyFolder()).entryList({"*.trz.*", "Firm.ini.*"});
        QCOMPARE(workFiles, QStringList());
        fixture.data->ConnectDatabases(fixture.firm);
        const DatabaseContent after = contentOf(fixture.company());
        // A mix of old and new rows would match neither snapshot.
        QVERIFY2(after.rows == backedUp.rows || after.rows == changed.rows, qPrintable(moment));
        // Once the helper has reported done, recovery must not undo the restore.
        if (moment == "done")
            QCOMPARE(after.rows, backedUp.rows);
    }

    // true writes a damaged database file, false leaves none at all.
    void restoreInPlaceOfACompanyThatDoesNotOpen_data()
    {
        QTest::addColumn<bool>("damaged");  // else missing
        QTest::newRow("damaged database") << true;
        QTest::newRow("missing database") << false;
    }

    void restoreInPlaceOfACompanyThatDoesNotOpen()
    {
        QFETCH(bool, damaged);
        BackupFixture fixture;
        const DatabaseContent backedUp = contentOf(fixture.company());
        const QString backup = fixture.backUp();
        fixture.data->ZUserDataConnection.disconnect();
        fixture.data->ZCommonConnection.disconnect();
        const QString database = fixture.data->companyDatabasePath(fixture.firm);
        // The database is removed first. In the damaged row it is then replaced by 70000 bytes of
        // 'x'.
        QFile::remove(database);
        const QByteArray garbage(70000, 'x');
        if (damaged)
            WriteFile(database, garbage);

        // With ReplacedDatabase::Broken the restore does not need the company open. The test
        // passes no release callback.
        const RestoreResult result = RestoreCompanyOver(*fixture.data, fixture.registry, fixture.firm, backup, {}, {},
                                                        {}, ReplacedDatabase::Broken);
        // What was there is kept as it was, beside the restored database.
        if (damaged) {
            QVERIFY(QFileInfo(result.keptCopy).fileName().startsWith("Před obnovou "));
            QVERIFY(result.keptCopy.endsWith(".FDB"));
            QCOMPARE(ReadFile(result.keptCopy), garbage);
        } else {
            // When no database was there, nothing is kept and keptCopy is empty.
            QCOMPARE(result.keptCopy, QString());
        }
        QCOMPARE(leftovers(fixture.companyFolder()), QStringList());
        QCOMPARE(contentOfFile(*fixture.data, database).rows, backedUp.rows);
    }

    // Blocks the move of the database aside and checks that the error says nothing changed. No
    // staged file or journal may remain.
    void aFailedRenameChangesNothing()
    {
        BackupFixture fixture;
        const QString backup = fixture.backUp();
        fixture.company().change([&] { fixture.company().execute("DELETE FROM URAZEVIDOVANY WHERE ID=3;"); });
        const DatabaseContent before = contentOf(fixture.company());
        // Something the database can not be moved onto: even the owner of
        // every file can not rename a file onto a folder that holds a file.
        const QString obstacle = fixture.folder.file("Firm1/TRELVOFIRMA.FDB.puvodni");
        // A non-empty folder at the .puvodni path blocks renaming the database onto that path.
        QDir().mkpath(obstacle);
        WriteFile(obstacle + "/soubor", "x");

        const QString error = ErrorOf([&] {
            RestoreCompanyOver(*fixture.data, fixture.registry, fixture.firm, backup, {}, [&] {
                fixture.data->ZUserDataConnection.disconnect();
                fixture.data->ZCommonConnection.disconnect();
            });
        });
        QVERIFY2(error.contains("nelze přesunout stranou"), qPrintable(error));
        QVERIFY2(error.contains("Nic nebylo změněno: databáze zůstává v souboru"), qPrintable(error));
        QVERIFY(!QFileInfo::exists(fixture.folder.file("Firm1/TRELVOFIRMA.FDB.obnova")));
        QVERIFY(!QFileInfo::exists(fixture.folder.file("Firm1/Firm.ini.obnova")));
        QVERIFY(!QFileInfo::exists(fixture.folder.file("Obnova.json")));
        fixture.data->ConnectDatabases(fixture.firm);
        QCOMPARE(contentOf(fixture.company()).rows, before.rows);
    }

    // Checks that pruning keeps the newest three dated copies per prefix and never touches names
    // that don't match the program's patterns.
    void safetyCopiesKeepTheNewestThreeOfEachKind()
    {
        TempDataFolder folder;
        const QStringList made = {
            "Před obnovou 2023-05-01 08-00-00.trz", "Před obnovou 2024-01-01 08-00-00.trz",
            "Před obnovou 2024-01-01 09-30-00.trz", "Před obnovou 2022-12-31 23-59-59.trz",
            "Před obnovou 2024-02-01 08-00-00.trz", "Před aktualizací 2024-03-01 10-00-00.trz",
            "Před aktualizací 2024-03-01 10-00-00 (2).trz", "Před aktualizací 2023-03-01.trz",
            "Před aktualizací 2024-04-01.trz",
            // Not the program's names: never removed.
            "Před obnovou nejdůležitější.trz", "Před obnovou 2020-01-01 08-00-00.trz.txt",
            "Před obnovou 2019-01-01 08-00-00.FDB", "Stavby Novák 2019-01-01.trz"};
        for (const QString &name : made)
            WriteFile(folder.file(name), "x");
        // The five dated restore copies lose their two oldest, 2022-12-31 and 2023-05-01. Of the
        // four upgrade copies, the oldest, 2023-03-01, goes. A date without a time still counts.
        const QStringList removed = KeepNewestSafetyCopies(folder.path());
        QCOMPARE(QSet<QString>(removed.begin(), removed.end()),
                 QSet<QString>({"Před obnovou 2022-12-31 23-59-59.trz", "Před obnovou 2023-05-01 08-00-00.trz",
                                "Před aktualizací 2023-03-01.trz"}));
        QStringList left = made;
        for (const QString &name : removed)
            left.removeAll(name);
        left.sort();
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files), left);
        // A second call finds exactly three per kind and removes nothing.
        QCOMPARE(KeepNewestSafetyCopies(folder.path()), QStringList());

        // Two copies of the same moment get different names.
        const QDateTime when(QDate(2024, 3, 1), QTime(10, 0));
        // A name for that moment and its "(2)" variant already exist, so the next name is "(3)".
        // The restore prefix has no clash at that moment.
        QCOMPARE(QFileInfo(SafetyCopyPath(folder.path(), SafetyCopy::BeforeUpgrade, when)).fileName(),
                 QString("Před aktualizací 2024-03-01 10-00-00 (3).trz"));
        QCOMPARE(QFileInfo(SafetyCopyPath(folder.path(), SafetyCopy::BeforeRestore, when)).fileName(),
                 QString("Před obnovou 2024-03-01 10-00-00.trz"));
    }

    // A safety copy before an upgrade goes to the company folder, is never encrypted, and does not
    // count as the user's last backup.
    void safetyCopyIsNoBackupOfTheUsers()
    {
        BackupFixture fixture;
        const QString copy = WriteSafetyCopy(*fixture.data, fixture.registry, fixture.firm, SafetyCopy::BeforeUpgrade);
        QCOMPARE(QFileInfo(copy).absolutePath() + "/", fixture.companyFolder());
        QVERIFY(QFileInfo(copy).fileName().startsWith("Před aktualizací "));
        const BackupInfo info = ReadBackupInfo(copy);
        QVERIFY(!info.encrypted);
        QCOMPARE(info.injuries, 3);
        QVERIFY(!ReadBackupState(fixture.companyFolder()).lastBackup.isValid());
    }

    // Fixed today is 2024-03-31. Thirty days before is 2024-03-01, shown as 1.3.2024, and 29 days
    // gives no reminder. Without changes, even a year-old backup gives none.
    void reminderText_data()
    {
        QTest::addColumn<QDate>("lastBackup");
        QTest::addColumn<bool>("changed");
        QTest::addColumn<QString>("expected");
        const QDate today(2024, 3, 31);
        QTest::newRow("never, empty company") << QDate() << false << "";
        QTest::newRow("never, with data") << QDate() << true << "Firma dosud nebyla zálohována.";
        QTest::newRow("29 days, changed") << today.addDays(-29) << true << "";
        QTest::newRow("30 days, changed") << today.addDays(-30) << true << "z 1.3.2024 (před 30 dny)";
        QTest::newRow("a year, unchanged") << today.addDays(-366) << false << "";
        QTest::newRow("a year, changed") << today.addDays(-366) << true << "(před 366 dny)";
    }

    // An empty expected string means the text must be exactly empty, not just contain "".
    void reminderText()
    {
        QFETCH(QDate, lastBackup);
        QFETCH(bool, changed);
        QFETCH(QString, expected);
        const QString text = BackupReminderText(lastBackup, QDate(2024, 3, 31), changed);
        if (expected.isEmpty())
            QCOMPARE(text, QString());
        else
            QVERIFY2(text.contains(expected), qPrintable(text));
    }

    // Checks the reminder against the company's real changes since its last backup, asked for 40
    // days ahead, which is past the 30 days that start a reminder.
    void reminderFollowsTheCompanysChanges()
    {
        BackupFixture fixture;
        const QDate later = QDate::currentDate().addDays(40);
        QVERIFY(BackupReminderFor(fixture.company(), fixture.companyFolder(), later).contains("dosud nebyla"));
        fixture.backUp();
        QCOMPARE(BackupReminderFor(fixture.company(), fixture.companyFolder(), later), QString());
        // An edit alone counts as a change, not only a new row.
        fixture.company().change([&] { fixture.company().execute("UPDATE ZAMESTNANCI SET JMENO='Honza' WHERE ID=1;"); });
        QVERIFY(!BackupReminderFor(fixture.company(), fixture.companyFolder(), later).isEmpty());
        // On the day of the backup there is no reminder, even after an edit.
        QCOMPARE(BackupReminderFor(fixture.company(), fixture.companyFolder(), QDate::currentDate()), QString());
        fixture.backUp("druha.trz");
        fixture.company().change([&] { fixture.company().execute("DELETE FROM URAZEVIDOVANY WHERE ID=3;"); });
        // A deleted row after the second backup also brings the reminder back.
        QVERIFY(!BackupReminderFor(fixture.company(), fixture.companyFolder(), later).isEmpty());
    }

    void defaultFileName_data()
    {
        QTest::addColumn<QString>("company");
        QTest::addColumn<QString>("expected");
        QTest::newRow("plain") << "Stavby Novák" << "Stavby Novák 2024-03-05.trz";
        // /, :, each " and ? become _, and the space stays. So "A/B: \"C\"?" gives "A_B_ _C__".
        QTest::newRow("characters no file may hold") << "A/B: \"C\"?" << "A_B_ _C__ 2024-03-05.trz";
        // A name of only spaces falls back to "Firma".
        QTest::newRow("no name") << "  " << "Firma 2024-03-05.trz";
    }

    void defaultFileName()
    {
        QFETCH(QString, company);
        QFETCH(QString, expected);
        QCOMPARE(DefaultBackupFileName(company, QDate(2024, 3, 5)), expected);
    }
};

TRELVO_TEST(FirmBackupTest)
#include "FirmBackupTest.moc"
