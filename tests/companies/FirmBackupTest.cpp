#include "BackupArchive.h"
#include "DatabaseService.h"
#include "Error.h"
#include "FirmBackup.h"
#include "FirmRegistry.h"
#include "ProfileFile.h"
#include "TestMain.h"
#include "TestSupport.h"
#include "UrazData.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace {

// Every row of every user table, and the values of the generators, of the
// database open on `connection`.
struct DatabaseContent
{
    QMap<QString, QList<QVariantList>> rows;
    QMap<QString, int> generators;
};

DatabaseContent contentOf(Connection &connection)
{
    DatabaseContent content;
    for (const QString &table : UserTables(connection))
        content.rows.insert(table, connection.select(QStringLiteral("SELECT * FROM %1 ORDER BY 1;").arg(table)).rows);
    const ResultSet generators = connection.select(
        "SELECT TRIM(RDB$GENERATOR_NAME) AS NAME FROM RDB$GENERATORS WHERE COALESCE(RDB$SYSTEM_FLAG,0) IN (0,6);");
    for (int row = 0; row < generators.rowCount(); ++row) {
        const QString name = generators.text(row, "NAME");
        content.generators.insert(
            name, connection.select(QStringLiteral("SELECT GEN_ID(\"%1\",0) AS V FROM RDB$DATABASE;").arg(name))
                      .integer(0, "V"));
    }
    return content;
}

DatabaseContent contentOfFile(TUrazData &data, const QString &path)
{
    Connection connection("content-check", &data.trace);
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
    TempDataFolder folder;
    std::unique_ptr<TUrazData> data = std::make_unique<TUrazData>();
    FirmRegistry registry{folder.path()};
    QString firm;

    BackupFixture()
    {
        firm = registry.CreateFirstFirm("Stavby Novák", {});
        registry.setLastFirmPath(firm);
        ProfileFile ini(registry.firmIniPath(firm));
        ini.writeString("Firma", "ICO", "12345678");
        ini.writeString("Firma", "PrefixOsC", "\"ZN \"");
        data->ConnectDatabases(firm);
        Connection &company = data->ZUserDataConnection;
        company.change([&] {
            company.execute("INSERT INTO ZAMESTNANCI (JMENO, PRIJMENI, ZENA, NAROZEN, POZNAMKA, FOTOGRAFIE) "
                            "VALUES ('Jan', 'O''Neill', 0, '03.04.1980', :Poznamka, :Foto);",
                            {{"Poznamka", "Alergie: penicilin.\nNosí brýle; \"pozor\"."}, {"Foto", Photo}});
            company.execute("INSERT INTO ZAMESTNANCI (JMENO, PRIJMENI, ZENA, NAROZEN) "
                            "VALUES ('Šárka', 'Dvořáková', 1, '01.01.0001');");
            for (int i = 0; i < 3; ++i) {
                const int id = company.nextId("URAZEVIDOVANY");
                company.execute(QStringLiteral("INSERT INTO URAZEVIDOVANY (ID, IDZAMESTNANCE, JMENO, PRIJMENI, "
                                               "DATUMURAZ, POPISDEJE, PRVPOMOC) VALUES (%1, 1, 'Jan', 'O''Neill', "
                                               "'1%2.05.2023', :PopisDeje, :PrvPomoc);")
                                    .arg(id)
                                    .arg(i),
                                {{"PopisDeje", QStringLiteral("Při nakládce spadl z rampy (%1).").arg(i)},
                                 {"PrvPomoc", "Obvaz, chlazení."}});
            }
        });
    }

    Connection &company() { return data->ZUserDataConnection; }
    QString companyFolder() const { return folder.path() + "Firm1/"; }
    QString backupPath(const QString &name = "zaloha.trz") const { return folder.path() + "zalohy/" + name; }

    QString backUp(const QString &name = "zaloha.trz")
    {
        QDir().mkpath(folder.path() + "zalohy");
        BackupCompany(*data, registry, firm, backupPath(name));
        return backupPath(name);
    }
};

// A device that takes `room` bytes and then refuses, like a full disk.
class FullDevice : public QBuffer
{
public:
    explicit FullDevice(qint64 room) : m_room(room) { open(QIODevice::WriteOnly); }

protected:
    qint64 writeData(const char *data, qint64 size) override
    {
        if (pos() + size > m_room) {
            setErrorString("No space left on device");
            return -1;
        }
        return QBuffer::writeData(data, size);
    }

private:
    qint64 m_room;
};

QStringList leftovers(const QString &folder)
{
    return QDir(folder).entryList({"*.obnova", "*.puvodni", "zaloha-*"}, QDir::AllEntries | QDir::Hidden);
}

} // namespace

class FirmBackupTest : public QObject
{
    Q_OBJECT

private slots:
    void backupOfTheOpenCompanyRestoresAsNewCompanyWithEveryRow()
    {
        BackupFixture fixture;
        const DatabaseContent before = contentOf(fixture.company());
        QList<int> percents;
        QDir().mkpath(fixture.folder.path() + "zalohy");
        const BackupInfo info = BackupCompany(*fixture.data, fixture.registry, fixture.firm, fixture.backupPath(),
                                              [&](int percent, const QString &) { percents << percent; });
        QVERIFY(fixture.company().connected());  // backed up while open
        QCOMPARE(info.companyName, QString("Stavby Novák"));
        QCOMPARE(info.employees, 2);
        QCOMPARE(info.injuries, 3);
        QCOMPARE(info.fileSize, QFileInfo(fixture.backupPath()).size());
        QCOMPARE(info.made.date(), QDate::currentDate());
        QVERIFY(!percents.isEmpty());
        QVERIFY(std::is_sorted(percents.begin(), percents.end()));
        QCOMPARE(percents.last(), 100);
        QCOMPARE(leftovers(fixture.folder.path()), QStringList());

        const QString folder = RestoreCompanyAsNew(*fixture.data, fixture.registry, fixture.backupPath());
        QCOMPARE(folder, QString("Firm2\\"));
        QCOMPARE(fixture.registry.ListFirms(), QStringList({"Stavby Novák", "Stavby Novák"}));
        QCOMPARE(ReadFile(fixture.folder.file("Firm2/Firm.ini")), ReadFile(fixture.folder.file("Firm1/Firm.ini")));
        const DatabaseContent restored = contentOfFile(*fixture.data, fixture.folder.file("Firm2/TRELVOFIRMA.FDB"));
        QCOMPARE(restored.rows, before.rows);
        QCOMPARE(restored.generators, before.generators);
        QVERIFY(restored.rows.value("ZAMESTNANCI").size() == 2);
        QCOMPARE(leftovers(fixture.folder.path()), QStringList());
    }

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
        fixture.registry.RenameFirm(0, "Stavby Novák a syn");
        const DatabaseContent changed = contentOf(fixture.company());

        int released = 0;
        const QString before = RestoreCompanyOver(*fixture.data, fixture.registry, fixture.firm, backup, [&] {
            ++released;
            // The restored database is ready before the open one is let go.
            QVERIFY(QFileInfo::exists(fixture.folder.file("Firm1/TRELVOFIRMA.FDB.obnova")));
            fixture.data->ZUserDataConnection.disconnect();
            fixture.data->ZCommonConnection.disconnect();
        });
        QCOMPARE(released, 1);
        QCOMPARE(QFileInfo(before).absolutePath(), QFileInfo(fixture.folder.file("Firm1/x")).absolutePath());
        QCOMPARE(fixture.registry.ListFirms(), QStringList({"Stavby Novák"}));
        QCOMPARE(ReadFile(fixture.registry.firmIniPath(fixture.firm)), backedUpIni);
        QCOMPARE(leftovers(fixture.companyFolder()), QStringList());

        fixture.data->ConnectDatabases(fixture.firm);
        const DatabaseContent restored = contentOf(fixture.company());
        QCOMPARE(restored.rows, backedUp.rows);
        QCOMPARE(restored.generators, backedUp.generators);

        // The state before the restore is a backup of its own, restorable as well.
        const BackupInfo beforeInfo = ReadBackupInfo(before);
        QCOMPARE(beforeInfo.companyName, QString("Stavby Novák a syn"));
        QCOMPARE(beforeInfo.employees, 3);
        QCOMPARE(beforeInfo.injuries, 2);
        const QString again = RestoreCompanyAsNew(*fixture.data, fixture.registry, before);
        QCOMPARE(contentOfFile(*fixture.data, fixture.data->companyDatabasePath(again)).rows, changed.rows);
    }

    void badBackupFilesLeaveEverythingAsItWas_data()
    {
        QTest::addColumn<QString>("damage");
        QTest::addColumn<QString>("message");
        QTest::newRow("not a backup") << "text" << "není záloha vytvořená tímto programem";
        QTest::newRow("empty file") << "empty" << "není záloha vytvořená tímto programem";
        QTest::newRow("cut in the header") << "cut:24" << "je neúplná";
        QTest::newRow("cut in the database") << "cut:half" << "je neúplná";
        QTest::newRow("last byte missing") << "cut:-1" << "je neúplná";
        QTest::newRow("a byte changed") << "flip:half" << "je poškozená";
        QTest::newRow("newer format") << "version:2" << "má novější formát (verze 2)";
        QTest::newRow("code lists, not a company") << "codelists" << "je záloha číselníků, ne záloha firmy";
    }

    void badBackupFilesLeaveEverythingAsItWas()
    {
        QFETCH(QString, damage);
        QFETCH(QString, message);
        BackupFixture fixture;
        const QString good = fixture.backUp();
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
        else if (damage == "flip:half")
            bytes[bytes.size() / 2] = char(bytes[bytes.size() / 2] ^ 0x20);
        else if (damage == "version:2")
            bytes[BackupArchive::Magic.size() + 1] = 2;
        if (damage == "codelists")
            BackupCodeLists(*fixture.data, bad);
        else
            WriteFile(bad, bytes);

        const DatabaseContent before = contentOf(fixture.company());
        const QByteArray ini = ReadFile(fixture.registry.firmIniPath(fixture.firm));
        const QStringList companyFiles = QDir(fixture.companyFolder()).entryList(QDir::Files);
        bool released = false;
        const auto release = [&] { released = true; };

        QVERIFY2(ErrorOf([&] { RestoreCompanyOver(*fixture.data, fixture.registry, fixture.firm, bad, release); })
                     .contains(message),
                 qPrintable(message));
        QVERIFY(ErrorOf([&] { RestoreCompanyAsNew(*fixture.data, fixture.registry, bad); }).contains(message));
        if (damage != "codelists")
            QVERIFY(ErrorOf([&] { ReadBackupInfo(bad); }).contains(message));

        QVERIFY(!released);
        QVERIFY(fixture.company().connected());
        QCOMPARE(contentOf(fixture.company()).rows, before.rows);
        QCOMPARE(ReadFile(fixture.registry.firmIniPath(fixture.firm)), ini);
        QCOMPARE(fixture.registry.ListFirms(), QStringList({"Stavby Novák"}));
        QCOMPARE(QDir(fixture.companyFolder()).entryList(QDir::Files), companyFiles);
        QVERIFY(!QFileInfo::exists(fixture.folder.file("Firm2")));
        QCOMPARE(leftovers(fixture.folder.path()), QStringList());
    }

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
        const QString error = ErrorOf([&] {
            RestoreCompanyOver(*fixture.data, fixture.registry, fixture.firm, backup, [&] {
                fixture.data->ZUserDataConnection.disconnect();
                fixture.data->ZCommonConnection.disconnect();
                // Another program opens the company the moment this one lets go.
                other.start(isql, {"-user", "sysdba", database});
                QVERIFY(other.waitForStarted());
                other.write("show version;\n");
                QByteArray said;
                while (!said.contains("Server version") && other.waitForReadyRead(10000))
                    said += other.readAll();
                QVERIFY2(said.contains("Server version"), said.constData());
            });
        });
        other.closeWriteChannel();
        other.waitForFinished();
        QVERIFY2(error.contains("teď používá jiný program"), qPrintable(error));
        QCOMPARE(leftovers(fixture.companyFolder()), QStringList());
        fixture.data->ConnectDatabases(fixture.firm);
        QCOMPARE(contentOf(fixture.company()).rows, before.rows);
    }

    void failedWritesLeaveNoFile()
    {
        BackupFixture fixture;
        // A folder that cannot be written: its place is taken by a file.
        WriteFile(fixture.folder.file("soubor"), "x");
        const QString target = fixture.folder.file("soubor/zaloha.trz");
        QVERIFY(ErrorOf([&] { BackupCompany(*fixture.data, fixture.registry, fixture.firm, target); })
                    .contains("nelze zapsat"));
        QVERIFY(!ReadBackupState(fixture.companyFolder()).lastBackup.isValid());
        QCOMPARE(leftovers(fixture.folder.path()), QStringList());

        // A source that cannot be read half-way: the started file goes again.
        WriteFile(fixture.folder.file("a.bin"), QByteArray(1000, 'a'));
        const QString partial = fixture.folder.file("castecna.trz");
        QVERIFY(!ErrorOf([&] {
                     BackupArchive::writeFile(partial, {{"Druh", "firma"}},
                                              {{"a", fixture.folder.file("a.bin")}, {"b", fixture.folder.file("chybi")}});
                 }).isEmpty());
        QVERIFY(!QFileInfo::exists(partial));
        QCOMPARE(QDir(fixture.folder.path()).entryList({"castecna*"}, QDir::Files | QDir::Hidden), QStringList());
    }

    void fullDiskIsReported_data()
    {
        QTest::addColumn<int>("room");
        QTest::newRow("nothing fits") << 0;
        QTest::newRow("the header fits") << 100;
        QTest::newRow("all but the end") << 5140;
    }

    void fullDiskIsReported()
    {
        QFETCH(int, room);
        TempDataFolder folder;
        WriteFile(folder.file("a.bin"), QByteArray(5000, 'a'));
        FullDevice device(room);
        const QString error = ErrorOf([&] {
            BackupArchive::write(device, "zaloha.trz", {{"Druh", "firma"}}, {{"a", folder.file("a.bin")}});
        });
        QVERIFY2(error.contains("dost místa"), qPrintable(error));
    }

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

        const int kinds = CountRows(common, "ZRANENI");
        common.change([&] { common.execute("DELETE FROM ZRANENI;"); });
        QVERIFY(ErrorOf([&] { RestoreCodeListsOver(*fixture.data, fixture.backUp(), {}); })
                    .contains("je záloha firmy, ne záloha číselníků"));
        const QString before = RestoreCodeListsOver(*fixture.data, backup, [&] {
            fixture.data->ZUserDataConnection.disconnect();
            fixture.data->ZCommonConnection.disconnect();
        });
        QCOMPARE(QFileInfo(before).absolutePath() + "/", fixture.folder.path());
        QCOMPARE(ReadBackupInfo(before).rows, info.rows - kinds);
        fixture.data->ConnectDatabases(fixture.firm);
        QCOMPARE(contentOf(common).rows, backedUp.rows);
        QCOMPARE(leftovers(fixture.folder.path()), QStringList());
    }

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
        QCOMPARE(BackupReminderFor(fixture.company(), fixture.companyFolder(), QDate::currentDate()), QString());
        fixture.backUp("druha.trz");
        fixture.company().change([&] { fixture.company().execute("DELETE FROM URAZEVIDOVANY WHERE ID=3;"); });
        QVERIFY(!BackupReminderFor(fixture.company(), fixture.companyFolder(), later).isEmpty());
    }

    void defaultFileName_data()
    {
        QTest::addColumn<QString>("company");
        QTest::addColumn<QString>("expected");
        QTest::newRow("plain") << "Stavby Novák" << "Stavby Novák 2024-03-05.trz";
        QTest::newRow("characters no file may hold") << "A/B: \"C\"?" << "A_B_ _C__ 2024-03-05.trz";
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
