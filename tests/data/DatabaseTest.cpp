#include "BackgroundRead.h"
#include "DataFiles.h"
#include "Error.h"
#include "SqlLiteral.h"
#include "SqlTrace.h"
#include "TestMain.h"
#include "TestSupport.h"
#include "UrazData.h"
#include "Windows1250.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QThread>

class DatabaseTest : public QObject
{
    Q_OBJECT

private slots:
    void firstStartCopiesBothTemplates()
    {
        OpenCompany company;
        const QString data = company.folder.path();
        QVERIFY(QFileInfo::exists(data + "TRELVOCOMMON.FDB"));
        QVERIFY(QFileInfo::exists(data + "Firm1/TRELVOFIRMA.FDB"));
        QVERIFY(company.data->ZCommonConnection.connected());
        QVERIFY(company.data->ZUserDataConnection.connected());
        // Private: the folder and the copies are the user's alone.
        QCOMPARE(QFileInfo(data).permissions() & (QFile::ReadGroup | QFile::ReadOther), QFileDevice::Permissions());
        QCOMPARE(QFileInfo(data + "Firm1/TRELVOFIRMA.FDB").permissions() & (QFile::ReadGroup | QFile::ReadOther),
                 QFileDevice::Permissions());
    }

    void companyTemplateHasEveryTable()
    {
        OpenCompany company;
        for (const char *table : {"URAZEVIDOVANY", "URAZREGISTROVANY", "URAZZMENY", "URAZZAKA", "ZAMESTNANCI",
                                  "STREDISKA", "KONTAKTY", "FIRMAINFO"})
            QCOMPARE(CountRows(company.company(), table), QString(table) == "FIRMAINFO" ? 1 : 0);
        QCOMPARE(company.company().select("SELECT ID FROM FIRMAINFO").integer(0, "ID"), 1);
        for (const char *table : {"OKEC", "CZNACE", "CZISCO", "PSC", "ZDRAVPOJ", "ZRANENI", "CASTITELA"})
            QVERIFY(CountRows(company.common(), table) >= 0);
        for (const char *table : {"URAZEVIDOVANY", "URAZREGISTROVANY", "URAZZAKA", "URAZZMENY", "STREDISKA"})
            QVERIFY(company.company().nextId(table) > 0);
    }

    void existingDatabasesAreNeverOverwritten()
    {
        OpenCompany company;
        const int shippedKinds = CountRows(company.common(), "ZRANENI");
        company.company().change([&] {
            company.company().execute("INSERT INTO ZAMESTNANCI (JMENO, PRIJMENI) VALUES ('Jan', 'Novák');");
        });
        company.common().change([&] { company.common().execute("INSERT INTO ZRANENI (NAZEV) VALUES ('Řezná rána');"); });
        company.data->ConnectDatabases("Firm1\\");
        QCOMPARE(CountRows(company.company(), "ZAMESTNANCI"), 1);
        QCOMPARE(CountRows(company.common(), "ZRANENI"), shippedKinds + 1);
    }

    void textsAreStoredByTheLiteralRule_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        QTest::newRow("apostrophe as typed") << "O'Brien" << "O'Brien";
        QTest::newRow("backslash doubled") << "C:\\Data" << "C:\\\\Data";
        QTest::newRow("double quote escaped") << "\"Pila\"" << "\\\"Pila\\\"";
        QTest::newRow("line break as backslash n") << "a\nb" << "a\\nb";
        QTest::newRow("colon and letters") << "Poznámka :Poznamka :x" << "Poznámka :Poznamka :x";
        QTest::newRow("path with backslash n") << "C:\\new\\tab" << "C:\\\\new\\\\tab";
        QTest::newRow("czech letters") << "Žluťoučký kůň úpěl ďábelské ódy" << "Žluťoučký kůň úpěl ďábelské ódy";
    }

    void textsAreStoredByTheLiteralRule()
    {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        OpenCompany company;
        Connection &db = company.company();
        db.change([&] {
            db.execute(SqlFormat("INSERT INTO ZAMESTNANCI (PRIJMENI) VALUES ('%s');", {SqlValue::text(typed)}));
        });
        const ResultSet rows = db.select("SELECT PRIJMENI FROM ZAMESTNANCI");
        QCOMPARE(rows.text(0, "PRIJMENI"), stored);
        QCOMPARE(UnescapeSqlText(rows.text(0, "PRIJMENI")), typed);
    }

    // Random texts of every character the company's code page can hold, rich in
    // the ones that mean something to SQL, the literal rule or the parameter
    // parser: each must stay inside its literal and come back as typed.
    void noTypedTextBreaksOutOfItsLiteral()
    {
        QString repertoire;
        for (int byte = 1; byte < 256; ++byte) {
            const QString c = FromWindows1250(QByteArray(1, char(byte)));
            if (c.size() == 1 && FirstCharacterOutsideWindows1250(c).isEmpty())
                repertoire += c;
        }
        const QString specials = QStringLiteral("'''\\\\\"\"%%::;;--/**/\r\n\t?$@()[]{}`");
        QRandomGenerator random(20240307);
        auto randomText = [&] {
            QString text;
            const int length = random.bounded(0, 61);
            for (int i = 0; i < length; ++i) {
                const QString &from = random.bounded(2) == 0 ? specials : repertoire;
                text += from.at(random.bounded(int(from.size())));
            }
            return text;
        };

        OpenCompany company;
        Connection &db = company.company();
        QList<QPair<int, QPair<QString, QString>>> written;
        db.change([&] {
            for (int i = 0; i < 300; ++i) {
                const int id = db.nextId("STREDISKA");
                const QString name = randomText();
                const QString email = randomText();
                db.execute(SqlFormat("INSERT INTO STREDISKA (ID, NAME, EMAIL, PARENTID) VALUES (%d, '%s', '%s', %d);",
                                     {SqlValue::integer(id), SqlValue::text(name), SqlValue::text(email),
                                      SqlValue::integer(-1)}));
                written.append({id, {name, email}});
            }
        });
        QCOMPARE(CountRows(db, "STREDISKA"), 300);
        for (const auto &[id, texts] : written) {
            const auto row = db.readRow("STREDISKA", id);
            QVERIFY(row.has_value());
            QCOMPARE(UnescapeSqlText(row->text(0, "NAME")), texts.first);
            QCOMPARE(UnescapeSqlText(row->text(0, "EMAIL")), texts.second);
            QCOMPARE(row->integer(0, "PARENTID"), -1);
        }
        // In a condition the same literal finds exactly its own row.
        const auto &[id, texts] = written.at(7);
        QCOMPARE(db.select(SqlFormat("SELECT COUNT(*) AS N FROM STREDISKA WHERE NAME='%s' AND EMAIL='%s' AND ID=%d;",
                                     {SqlValue::text(texts.first), SqlValue::text(texts.second),
                                      SqlValue::integer(id)}))
                     .integer(0, "N"),
                 1);
    }

    void memosTravelAsParameters()
    {
        OpenCompany company;
        Connection &db = company.company();
        const QString memo = QString("Řádek 1\r\nŘádek 2 s 'apostrofem', \"uvozovkami\" a \\ :Poznamka\n").repeated(500);
        const int id = db.nextId("URAZEVIDOVANY");
        db.change([&] {
            db.execute(SqlFormat("INSERT INTO URAZEVIDOVANY (ID, JMENO, POZNAMKA) VALUES (%d, '%s', :Poznamka);",
                                 {SqlValue::integer(id), SqlValue::text("Jiří")}),
                       {{"Poznamka", memo}});
        });
        const auto row = db.readRow("URAZEVIDOVANY", id);
        QVERIFY(row.has_value());
        QCOMPARE(row->text(0, "POZNAMKA"), memo);
        QCOMPARE(row->text(0, "JMENO"), QString("Jiří"));
    }

    void noDateReadsBackAsYearOne()
    {
        OpenCompany company;
        Connection &db = company.company();
        const int id = db.nextId("URAZEVIDOVANY");
        db.change([&] {
            db.execute(SqlFormat("INSERT INTO URAZEVIDOVANY (ID, REGISTDNE, DATUMURAZ, CASURAZ) VALUES (%d, '%s', '%s', '%s');",
                                 {SqlValue::integer(id), SqlValue::optionalDate(std::nullopt), SqlValue::date(QDate(2024, 2, 29)),
                                  SqlValue::time(QTime(13, 45))}));
        });
        const auto row = db.readRow("URAZEVIDOVANY", id);
        QVERIFY(IsNoDate(row->date(0, "REGISTDNE")));
        QCOMPARE(DisplayDate(row->value(0, "REGISTDNE")), QString());
        QCOMPARE(row->date(0, "DATUMURAZ"), QDate(2024, 2, 29));
        QCOMPARE(row->time(0, "CASURAZ"), QTime(13, 45));
    }

    void databaseAssignsEmployeeAndContactIds()
    {
        OpenCompany company;
        Connection &db = company.company();
        db.change([&] {
            db.execute("INSERT INTO ZAMESTNANCI (PRIJMENI) VALUES ('A');");
            db.execute("INSERT INTO ZAMESTNANCI (PRIJMENI) VALUES ('B');");
            db.execute("INSERT INTO KONTAKTY (PRIJMENI) VALUES ('C');");
        });
        const ResultSet ids = db.select("SELECT ID FROM ZAMESTNANCI ORDER BY ID");
        QCOMPARE(ids.rowCount(), 2);
        QVERIFY(ids.integer(0, "ID") != ids.integer(1, "ID"));
        QVERIFY(db.select("SELECT ID FROM KONTAKTY").integer(0, "ID") > 0);
    }

    void failedStatementRollsBackTheWholeAction()
    {
        OpenCompany company;
        Connection &db = company.company();
        const int id = db.nextId("STREDISKA");
        const QString message = ErrorOf([&] {
            db.change([&] {
                db.execute(SqlFormat("INSERT INTO STREDISKA (ID, NAME) VALUES (%d, 'Sklad');", {SqlValue::integer(id)}));
                db.execute("INSERT INTO NEEXISTUJE (X) VALUES (1);");
                db.execute("INSERT INTO STREDISKA (ID, NAME) VALUES (999, 'Nikdy');");
            });
        });
        QVERIFY(message.startsWith("Databáze odmítla provést příkaz."));
        QVERIFY2(!message.contains("NEEXISTUJE"), qPrintable(message));
        // A later, unrelated action commits: the failed action's first insert must not come with it.
        db.change([&] { db.execute("INSERT INTO KONTAKTY (PRIJMENI) VALUES ('X');"); });
        QCOMPARE(CountRows(db, "STREDISKA"), 0);
        // An identifier drawn for the failed insert is not used again.
        QCOMPARE(db.nextId("STREDISKA"), id + 1);
    }

    void bitSetsAreTestedWithBinAnd()
    {
        OpenCompany company;
        Connection &db = company.company();
        db.change([&] {
            for (int mask : {1 | 4, 4, 2, 512})
                db.execute(SqlFormat("INSERT INTO URAZEVIDOVANY (ID, ZDROJURAZU, IDZAMESTNANCE) VALUES (%d, %d, 147483647);",
                                     {SqlValue::integer(db.nextId("URAZEVIDOVANY")), SqlValue::integer(mask)}));
        });
        QCOMPARE(db.select("SELECT COUNT(*) AS N FROM URAZEVIDOVANY WHERE BIN_AND(ZDROJURAZU, 4) <> 0").integer(0, "N"), 2);
        QCOMPARE(db.select("SELECT COUNT(*) AS N FROM URAZEVIDOVANY E JOIN ZAMESTNANCI Z ON Z.ID = E.IDZAMESTNANCE")
                     .integer(0, "N"), 0);
    }

    void czechNamesSortTheCzechWay()
    {
        OpenCompany company;
        Connection &db = company.company();
        db.change([&] {
            for (const char *name : {"Chalupa", "Čermák", "Cibulka", "Hora", "Šťastný", "Svoboda", "Zeman"})
                db.execute(SqlFormat("INSERT INTO ZAMESTNANCI (PRIJMENI) VALUES ('%s');", {SqlValue::text(name)}));
        });
        QStringList order;
        const ResultSet rows = db.select("SELECT PRIJMENI FROM ZAMESTNANCI ORDER BY PRIJMENI");
        for (int i = 0; i < rows.rowCount(); ++i)
            order << rows.text(i, "PRIJMENI");
        QCOMPARE(order, QStringList({"Cibulka", "Čermák", "Hora", "Chalupa", "Svoboda", "Šťastný", "Zeman"}));
        QCOMPARE(db.select("SELECT UPPER(PRIJMENI) AS U FROM ZAMESTNANCI WHERE PRIJMENI = 'Šťastný'").text(0, "U"),
                 QString("ŠŤASTNÝ"));
    }

    // A background read answers on the thread that started it, with what is
    // committed; a cancelled or superseded read answers nothing, however long
    // its statement would run; a database that cannot be opened is a failure.
    void backgroundReadAnswersOnceOnTheStartingThread()
    {
        OpenCompany company;
        company.company().change([&] {
            company.company().execute("INSERT INTO ZAMESTNANCI (JMENO, PRIJMENI) VALUES ('Jan', 'Novák');");
        });
        QList<int> answers;
        QStringList failures;
        QThread *answeredOn = nullptr;
        BackgroundRead reading;
        const auto count = [&](const SqlFragment &sql) {
            reading.start<int>(
                company.company().settings, [sql](Connection &reader) { return reader.select(sql).integer(0, "N"); },
                [&](const int &n) {
                    answers << n;
                    answeredOn = QThread::currentThread();
                },
                [&](const TrelvoError &error) { failures << error.message(); });
        };
        // Billions of rows: minutes of work unless cancelled.
        const SqlFragment endless = "SELECT COUNT(*) AS N FROM RDB$RELATION_FIELDS A, RDB$RELATION_FIELDS B, "
                                    "RDB$RELATION_FIELDS C, RDB$RELATION_FIELDS D;";
        QElapsedTimer clock;
        clock.start();
        count(endless);
        QTest::qWait(200);
        count("SELECT COUNT(*) AS N FROM ZAMESTNANCI;");
        QTRY_COMPARE(answers, QList<int>{1});
        QCOMPARE(answeredOn, QThread::currentThread());
        count(endless);
        QTest::qWait(200);
        reading.cancel();
        QVERIFY(!reading.running());
        QTest::qWait(100);
        QCOMPARE(answers, QList<int>{1});
        QVERIFY2(failures.isEmpty(), qPrintable(failures.join('\n')));
        QVERIFY2(clock.elapsed() < 10000, qPrintable(QString::number(clock.elapsed())));

        ConnectionSettings missing = company.company().settings;
        missing.database = company.folder.path() + "Firm9/TRELVOFIRMA.FDB";
        reading.start<int>(missing, [](Connection &) { return 0; }, [&](const int &n) { answers << n; },
                           [&](const TrelvoError &error) { failures << error.message(); });
        reading.finish();
        QCOMPARE(answers, QList<int>{1});
        QCOMPARE(failures.size(), 1);
        QVERIFY2(failures.first().contains("nelze otevřít"), qPrintable(failures.first()));
    }

    void readRowOfAMissingRowGivesNothing()
    {
        OpenCompany company;
        QVERIFY(!company.company().readRow("URAZZMENY", 12345).has_value());
    }

    void missingTemplateIsReported()
    {
        TempDataFolder folder;
        QTemporaryDir emptyTemplates;
        TUrazData data(folder.path(), emptyTemplates.path());
        QDir().mkpath(folder.path() + "Firm1");
        const QString message = ErrorOf([&] { data.ConnectDatabases("Firm1\\"); });
        QVERIFY2(message.contains("TRELVOCOMMON.FDB") && message.contains("neexistuje")
                     && message.contains(QDir::toNativeSeparators(emptyTemplates.path())),
                 qPrintable(message));
        QVERIFY(!QFileInfo::exists(folder.path() + "TRELVOCOMMON.FDB"));
    }

    void brokenDatabaseIsReportedAndAnotherCanBeOpened()
    {
        TempDataFolder folder;
        TUrazData data;
        WriteFile(folder.path() + "Firm1/TRELVOFIRMA.FDB", QByteArray("this is not a database").repeated(100));
        const QString message = ErrorOf([&] { data.ConnectDatabases("Firm1\\"); });
        QVERIFY2(message.startsWith("Databázi \""), qPrintable(message));
        QVERIFY2(message.contains("Firm1/TRELVOFIRMA.FDB"), qPrintable(message));
        // The damaged file stays as it was, and another company still opens.
        QVERIFY(ReadFile(folder.path() + "Firm1/TRELVOFIRMA.FDB").startsWith("this is not"));
        QDir().mkpath(folder.path() + "Firm2");
        data.CreateCompanyDatabase("Firm2\\");
        data.ConnectDatabases("Firm2\\");
        QVERIFY(data.ZUserDataConnection.connected());
    }

    void traceKeepsTheLastEventsAndWritesEachLine()
    {
        OpenCompany company;
        Connection &db = company.company();
        for (int i = 0; i < 1100; ++i)
            db.select(SqlFormat("SELECT %d AS N FROM RDB$DATABASE", {SqlValue::integer(i)}));
        const auto &events = company.data->trace.events();
        QCOMPARE(int(events.size()), SqlTrace::MaxTraceCount);
        QVERIFY(events.back().contains("SELECT 1099 AS N"));
        const QByteArray file = ReadFile(company.folder.path() + "SQLMONITOR.log");
        QVERIFY(file.contains("SELECT 0 AS N FROM RDB$DATABASE\r\n"));
        QVERIFY(file.contains("SELECT 1099 AS N FROM RDB$DATABASE\r\n"));
    }

    void traceFileStaysWithinItsBound()
    {
        TempDataFolder folder;
        const QString path = folder.file("SQLMONITOR.log");
        // Left over-full by an earlier run: the new run starts a fresh file.
        WriteFile(path, QByteArray(SqlTrace::MaxFileSize + 1000, 'x') + "\r\n");
        SqlTrace trace;
        trace.setFileName(path);
        QCOMPARE(QFileInfo(trace.olderFileName()).size(), SqlTrace::MaxFileSize + 1002);
        QVERIFY(!QFileInfo::exists(path));

        const QString padding(400, QLatin1Char('p'));
        for (int i = 0; i < 6000; ++i) {
            trace.log("Select", QString("SELECT %1 AS N FROM RDB$DATABASE -- %2").arg(i).arg(padding));
            QVERIFY(QFileInfo(path).size() <= SqlTrace::MaxFileSize);
        }
        QVERIFY(QFileInfo(trace.olderFileName()).size() <= SqlTrace::MaxFileSize);
        QVERIFY(ReadFile(path).contains("SELECT 5999 AS N"));
        // The older file now holds statements of this run, not the over-full one.
        QVERIFY(ReadFile(trace.olderFileName()).contains("AS N FROM RDB$DATABASE"));
        QVERIFY((QFile::permissions(path) & (QFile::ReadGroup | QFile::ReadOther)) == 0);

        // One huge statement is cut, not allowed to blow the bound.
        trace.log("Execute", QString(3 * SqlTrace::MaxFileSize, QLatin1Char('y')));
        QVERIFY(QFileInfo(path).size() <= SqlTrace::MaxFileSize);
    }

    void bulkIsTracedAsOneLine()
    {
        TempDataFolder folder;
        SqlTrace trace;
        trace.setFileName(folder.file("SQLMONITOR.log"));
        {
            SqlTraceBulk bulk(&trace, "Aktualizace číselníku PSČ");
            for (int i = 0; i < 500; ++i)
                trace.log("Execute", QString("INSERT INTO PSC (PSC) VALUES ('%1')").arg(i));
            trace.log("Error", "odmítnuto | INSERT INTO PSC (PSC) VALUES ('x')");
            trace.log("Commit", "db");
        }
        trace.log("Execute", "DELETE FROM PSC");
        const QString file = QString::fromUtf8(ReadFile(trace.fileName()));
        QCOMPARE(file.count("INSERT INTO PSC (PSC) VALUES ('0')"), 1);
        QVERIFY(!file.contains("VALUES ('1')"));
        QVERIFY2(file.contains("Aktualizace číselníku PSČ: 500 příkazů"), qPrintable(file));
        QVERIFY(file.contains("Error: odmítnuto"));
        QVERIFY(file.contains("Commit: db"));
        QVERIFY(file.contains("Execute: DELETE FROM PSC"));
    }

    void unwritableTraceIsReportedOnceAndWorkGoesOn()
    {
        OpenCompany company;
        const QString traceFile = company.folder.path() + "SQLMONITOR.log";
        QFile::remove(traceFile);
        QDir().mkpath(traceFile);  // a folder where the file should be: it cannot be written
        QStringList reports;
        company.data->trace.onWriteFailure = [&](const QString &message) { reports << message; };
        Connection &db = company.company();
        db.change([&] { db.execute("INSERT INTO KONTAKTY (PRIJMENI) VALUES ('A');"); });
        db.change([&] { db.execute("INSERT INTO KONTAKTY (PRIJMENI) VALUES ('B');"); });
        QCOMPARE(CountRows(db, "KONTAKTY"), 2);
        QCOMPARE(reports.size(), 1);
        QVERIFY(reports.first().contains("SQLMONITOR.log"));
    }

    void dataFolderThatCannotBeCreatedIsNamed()
    {
        TempDataFolder folder;
        WriteFile(folder.path() + "blocker", "x");
        const QString wanted = folder.path() + "blocker/Trelvo/";
        const QString message = ErrorOf([&] { TUrazData data(wanted); });
        QVERIFY2(message.contains(QDir::toNativeSeparators(wanted)), qPrintable(message));
    }
};

TRELVO_TEST(DatabaseTest)
#include "DatabaseTest.moc"
