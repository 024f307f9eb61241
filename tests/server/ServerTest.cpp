// Both databases of a company opened, backed up and restored through a real
// Firebird server on the loopback address, as a company that outgrew one
// machine would use them.

#include "FirmBackup.h"
#include "FirmRegistry.h"
#include "ListPage.h"
#include "OpenFirm.h"
#include "SchemaUpgrade.h"
#include "SqlLiteral.h"
#include "TestMain.h"
#include "TestSupport.h"
#include "UrazData.h"

#include <QDir>
#include <QFile>

namespace {

const char *const NoServer = "TRELVO_TEST_SERVER_HOST is not set: run this test through ctest (ctest -R test_server), "
                             "which starts the private Firebird server first";

QList<QVariantList> rowsOf(Connection &connection, const QString &table)
{
    return connection.select(SqlFormat("SELECT * FROM %s ORDER BY ID;", {SqlValue::name(table)})).rows;
}

// A data folder whose index.ini names the test server, with one company
// registered and both databases open on the server.
struct ServerCompany
{
    TempDataFolder folder;
    std::unique_ptr<FirmRegistry> registry;
    std::unique_ptr<TUrazData> data;
    QString firm;

    explicit ServerCompany(const QString &host)
    {
        WriteFile(folder.file("index.ini"),
                  QStringLiteral("[Database]\r\nprotocol=firebird-2.0\r\nhostname=%1\r\n").arg(host).toLatin1());
        registry = std::make_unique<FirmRegistry>(folder.path());
        firm = registry->CreateFirstFirm("Firma na serveru", {});
        const DatabaseServerSettings server = registry->databaseSettings();
        data = std::make_unique<TUrazData>();
        data->setDatabaseServer(server.protocol, server.hostName, server.user, server.password);
        data->ConnectDatabases(firm);
    }
};

} // namespace

namespace {

class NoWindow : public OpenFirmTarget
{
public:
    void companyOpened(const TFirm &, const QString &) override {}
    void clearCompany() override {}
};

} // namespace

class ServerTest : public QObject
{
    Q_OBJECT

private slots:
    void companyOpensThroughTheServer()
    {
        const QString host = qEnvironmentVariable("TRELVO_TEST_SERVER_HOST");
        QVERIFY2(!host.isEmpty(), NoServer);

        ServerCompany company(host);
        TUrazData &data = *company.data;

        for (Connection *connection : {&data.ZCommonConnection, &data.ZUserDataConnection}) {
            QVERIFY(connection->settings.usesServer());
            const ResultSet protocol = connection->select(
                "SELECT MON$REMOTE_PROTOCOL AS P FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID = CURRENT_CONNECTION;");
            QVERIFY2(protocol.text(0, "P").startsWith("TCP"), qPrintable(protocol.text(0, "P")));
        }

        Connection &db = data.ZUserDataConnection;
        const int id = db.nextId("STREDISKA");
        db.change([&] {
            db.execute(SqlFormat("INSERT INTO STREDISKA (ID, NAME, STRED_ID, PARENTID, POZNAMKA) "
                                 "VALUES (%d, '%s', '%s', -1, :Poznamka);",
                                 {SqlValue::integer(id), SqlValue::text("Údržba a opravy"), SqlValue::text("UDR")}),
                       {{"Poznamka", "Hala č. 2"}});
        });
        const auto row = db.readRow("STREDISKA", id);
        QVERIFY(row.has_value());
        QCOMPARE(row->text(0, "NAME"), QString("Údržba a opravy"));
        QCOMPARE(row->text(0, "POZNAMKA"), QString("Hala č. 2"));

        data.ZCommonConnection.change(
            [&] { data.ZCommonConnection.execute("INSERT INTO ZDRAVPOJ (KODZP, JMENO) VALUES ('999', 'Zkušební');"); });
        QCOMPARE(data.ZCommonConnection.select("SELECT JMENO FROM ZDRAVPOJ WHERE KODZP = '999'").text(0, "JMENO"),
                 QString("Zkušební"));
    }

    // Two users of one company on the server. Between actions (when the event
    // loop runs) the first holds no transaction (the server lists none of its
    // attachment), so a change the second commits is seen on the first one's
    // next read and next refresh of a list.
    void aSecondUsersChangeIsSeenOnTheNextRefresh()
    {
        const QString host = qEnvironmentVariable("TRELVO_TEST_SERVER_HOST");
        QVERIFY2(!host.isEmpty(), NoServer);

        ServerCompany company(host);
        Connection &first = company.data->ZUserDataConnection;
        Connection second(QStringLiteral("second user"), nullptr);
        second.settings = first.settings;
        second.connect();
        const int firstAttachment =
            first.select("SELECT CURRENT_CONNECTION AS A FROM RDB$DATABASE;").integer(0, QStringLiteral("A"));
        const auto transactionsOfFirst = [&] {
            return second
                .select(SqlFormat("SELECT COUNT(*) AS N FROM MON$TRANSACTIONS WHERE MON$ATTACHMENT_ID = %d;",
                                  {SqlValue::integer(firstAttachment)}))
                .integer(0, QStringLiteral("N"));
        };
        ListPageModel departments(ListDefinition{"STREDISKA", {{"NAME", "Název"}, {"ID"}}});
        departments.refresh(first);
        const int before = departments.rowCount();
        QCOMPARE(CountRows(first, "STREDISKA"), before);
        QCoreApplication::processEvents();  // the action is over
        QCOMPARE(transactionsOfFirst(), 0);

        const int id = second.nextId("STREDISKA");
        second.change([&] {
            second.execute(SqlFormat("INSERT INTO STREDISKA (ID, NAME, STRED_ID, PARENTID) VALUES (%d, '%s', 'S2', -1);",
                                     {SqlValue::integer(id), SqlValue::text("Sklad")}));
        });
        QCOMPARE(CountRows(first, "STREDISKA"), before + 1);
        QCoreApplication::processEvents();
        departments.refresh(first);
        QCOMPARE(departments.rowCount(), before + 1);
        QCOMPARE(departments.cellText(departments.viewRowOf(id), "NAME"), QStringLiteral("Sklad"));

        // The first user's own change, committed, leaves nothing open either,
        // and the second user sees it.
        first.change([&] {
            first.execute(SqlFormat("UPDATE STREDISKA SET NAME = '%s' WHERE ID = %d;",
                                    {SqlValue::text("Sklad hotových výrobků"), SqlValue::integer(id)}));
        });
        QCoreApplication::processEvents();
        QCOMPARE(transactionsOfFirst(), 0);
        QCOMPARE(second.select(SqlFormat("SELECT NAME FROM STREDISKA WHERE ID = %d;", {SqlValue::integer(id)}))
                     .text(0, QStringLiteral("NAME")),
                 QStringLiteral("Sklad hotových výrobků"));
    }

    // The backup travels between the server and this program's own file: the
    // server writes no file of its own, and the password never leaves here.
    void backupAndRestoreThroughTheServer()
    {
        const QString host = qEnvironmentVariable("TRELVO_TEST_SERVER_HOST");
        QVERIFY2(!host.isEmpty(), NoServer);

        ServerCompany company(host);
        TUrazData &data = *company.data;
        FirmRegistry &registry = *company.registry;
        const QString firm = company.firm;
        Connection &db = data.ZUserDataConnection;
        db.change([&] {
            db.execute("INSERT INTO ZAMESTNANCI (JMENO, PRIJMENI, POZNAMKA) VALUES ('Jan', 'Dvořák', :Poznamka);",
                       {{"Poznamka", "Alergie na pyl."}});
            db.execute("INSERT INTO URAZEVIDOVANY (ID, IDZAMESTNANCE, JMENO, PRIJMENI, DATUMURAZ, POPISDEJE) "
                       "VALUES (1, 1, 'Jan', 'Dvořák', '02.03.2024', :PopisDeje);",
                       {{"PopisDeje", "Pád ze žebříku."}});
        });
        const QList<QVariantList> employees = rowsOf(db, "ZAMESTNANCI");
        const QList<QVariantList> entries = rowsOf(db, "URAZEVIDOVANY");

        const QString backup = company.folder.file("zaloha na serveru.trz");
        const QString password = QStringLiteral("serverové heslo");
        const BackupInfo info = BackupCompany(data, registry, firm, backup, {}, password);
        QVERIFY(info.encrypted);
        QCOMPARE(info.employees, 1);
        QCOMPARE(info.injuries, 1);

        const QString copy = RestoreCompanyAsNew(data, registry, backup, password);
        {
            Connection restored("restored-on-server", &data.trace);
            restored.settings = db.settings;
            restored.settings.database = data.companyDatabasePath(copy);
            restored.connect();
            QCOMPARE(rowsOf(restored, "ZAMESTNANCI"), employees);
            QCOMPARE(rowsOf(restored, "URAZEVIDOVANY"), entries);
        }

        db.change([&] { db.execute("DELETE FROM URAZEVIDOVANY;"); });
        const RestoreResult result = RestoreCompanyOver(data, registry, firm, backup, password, [&] {
            data.ZUserDataConnection.disconnect();
            data.ZCommonConnection.disconnect();
        });
        QVERIFY(QFileInfo::exists(result.keptCopy));
        data.ConnectDatabases(firm);
        QCOMPARE(rowsOf(db, "URAZEVIDOVANY"), entries);
    }

    // Databases made before schema versions were kept are upgraded through
    // the server as they are by the embedded engine, the company with data
    // copied first through the server's service manager.
    void versionOneDatabasesAreUpgradedThroughTheServer()
    {
        const QString host = qEnvironmentVariable("TRELVO_TEST_SERVER_HOST");
        QVERIFY2(!host.isEmpty(), NoServer);

        TempDataFolder folder;
        WriteFile(folder.file("index.ini"),
                  QStringLiteral("[Database]\r\nprotocol=firebird-2.0\r\nhostname=%1\r\n").arg(host).toLatin1());
        FirmRegistry registry(folder.path());
        const QString firm = registry.CreateFirstFirm("Stará firma na serveru", {});
        registry.setLastFirmPath(firm);
        TUrazData data;
        for (const auto &[from, to] : {std::pair{QStringLiteral("BLANKFIRMA.FDB"), data.companyDatabasePath(firm)},
                                       std::pair{QStringLiteral("TRELVOCOMMON.FDB"), data.commonDatabasePath()}}) {
            QFile::remove(to);
            QVERIFY(QFile::copy(QStringLiteral(TRELVO_SCHEMA_V1_DIR "/") + from, to));
            QFile::setPermissions(to, QFile::ReadOwner | QFile::WriteOwner);
        }
        {
            Connection v1("v1", nullptr);
            v1.settings.database = data.companyDatabasePath(firm);
            v1.connect();
            v1.change([&] { v1.execute("INSERT INTO ZAMESTNANCI (JMENO, PRIJMENI) VALUES ('Jan', 'Starý');"); });
        }
        NoWindow window;
        FirmOpener opener(data, window);
        opener.OpenFirm();
        QVERIFY(data.ZUserDataConnection.settings.usesServer());
        QCOMPARE(data.companySchemaVersion(), NewestSchemaVersion(DatabaseKind::Company));
        QCOMPARE(data.commonSchemaVersion(), NewestSchemaVersion(DatabaseKind::Common));
        QCOMPARE(CountRows(data.ZUserDataConnection, "ZAMESTNANCI"), 1);
        QCOMPARE(data.ZCommonConnection.select("SELECT KOD FROM ZRANENI WHERE NAZEV = 'Šok'").text(0, "KOD"),
                 QString("110"));
        const QStringList copies =
            QDir(data.companyFolderPath(firm)).entryList({QStringLiteral("Před aktualizací *.trz")}, QDir::Files);
        QCOMPARE(copies.size(), 1);
    }
};

TRELVO_TEST(ServerTest)
#include "ServerTest.moc"

TRELVO_TEST_MAIN
