#include "DatabaseErrors.h"
#include "Error.h"
#include "SqlLiteral.h"
#include "TestMain.h"
#include "TestSupport.h"
#include "TextChecks.h"
#include "UrazData.h"

#include <QDir>
#include <QFile>
#include <QProcess>

namespace {

// Builds a statement the way the program's writers do: the text by the
// literal rule inside single quotes.
QString withText(const QString &pattern, const QString &text)
{
    return QString(pattern).replace(QLatin1String("%s"), EscapeSqlText(text));
}

// Another program holding a database file open: isql-fb attached to it.
class OtherProgramHolding
{
public:
    explicit OtherProgramHolding(const QString &database)
    {
        m_isql.setProcessChannelMode(QProcess::MergedChannels);
        m_isql.start(QStringLiteral(ISQL_FB), {QStringLiteral("-q")});
        if (!m_isql.waitForStarted())
            return;
        m_isql.write(QStringLiteral("CONNECT '%1' USER 'sysdba' PASSWORD 'pondelnik';\n"
                                    "SELECT 'ATTACHED' FROM RDB$DATABASE;\n")
                         .arg(database)
                         .toUtf8());
        QByteArray output;
        while (!output.contains("ATTACHED") && m_isql.waitForReadyRead(10000))
            output += m_isql.readAll();
        m_attached = output.contains("ATTACHED");
        m_output = QString::fromUtf8(output);
    }
    ~OtherProgramHolding()
    {
        m_isql.closeWriteChannel();
        if (!m_isql.waitForFinished(5000))
            m_isql.kill();
        m_isql.waitForFinished(5000);
    }
    bool attached() const { return m_attached; }
    QString output() const { return m_output; }

private:
    QProcess m_isql;
    bool m_attached = false;
    QString m_output;
};

} // namespace

class DatabaseErrorsTest : public QObject
{
    Q_OBJECT

private slots:
    void storedLengthCountsWhatTheLiteralRuleStores_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("stored");
        QTest::newRow("plain") << "Novák" << 5;
        QTest::newRow("apostrophe is stored once") << "O'Brien" << 7;
        QTest::newRow("double quotes twice") << "\"Pila\"" << 8;
        QTest::newRow("backslash twice") << "C:\\Data" << 8;
        QTest::newRow("line break, return and tab twice") << "a\r\nb\tc" << 9;
    }
    void storedLengthCountsWhatTheLiteralRuleStores()
    {
        QFETCH(QString, text);
        QFETCH(int, stored);
        QCOMPARE(StoredLength(text), stored);
    }

    void textAssignmentsOfTheStatements_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QStringList>("found");  // table.column=value
        QTest::newRow("insert") << "INSERT INTO ZAMESTNANCI (JMENO, ZENA, PRIJMENI) VALUES ('Jan, st.', 0, 'O''Brien');"
                                << QStringList{"ZAMESTNANCI.JMENO=Jan, st.", "ZAMESTNANCI.PRIJMENI=O'Brien"};
        QTest::newRow("update with a where holding a literal")
            << "UPDATE ZDRAVPOJ SET KODZP = '1''1', JMENO = 'Where = x' WHERE KODZP = '111'"
            << QStringList{"ZDRAVPOJ.KODZP=1'1", "ZDRAVPOJ.JMENO=Where = x"};
        QTest::newRow("memo parameter") << "UPDATE URAZEVIDOVANY SET MISTOURAZU='Dílna', UKON=:Ukon WHERE ID=3;"
                                        << QStringList{"URAZEVIDOVANY.MISTOURAZU=Dílna", "URAZEVIDOVANY.UKON=obvaz"};
        QTest::newRow("a query has none") << "SELECT * FROM PSC WHERE OBEC = 'Praha';" << QStringList{};
    }
    void textAssignmentsOfTheStatements()
    {
        QFETCH(QString, sql);
        QFETCH(QStringList, found);
        QStringList got;
        for (const TextAssignment &a : TextAssignments(sql, {{"Ukon", "obvaz"}}))
            got << a.table + "." + a.column + "=" + a.value;
        QCOMPARE(got, found);
    }

    void columnSizesComeFromTheDatabase()
    {
        OpenCompany company;
        QCOMPARE(company.company().columnSize("STREDISKA", "STRED_ID"), 40);
        QCOMPARE(company.company().columnSize("zamestnanci", "prijmeni"), 100);
        QCOMPARE(company.common().columnSizes("ZDRAVPOJ").value("KODZP"), 3);
        QCOMPARE(company.company().columnSize("URAZEVIDOVANY", "UKON"), -1);  // a memo has no limit
        QCOMPARE(company.company().columnSize("URAZEVIDOVANY", "ID"), -1);
        QVERIFY(company.company().columnSizes("NEEXISTUJE").isEmpty());
    }

    void refusedStatementsSayWhatToMend_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("memo");  // the text of :Ukon
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("engine");
        const QString tooLong = "Text v poli „STRED_ID“ je příliš dlouhý: pole pojme nejvýše 40 znaků, text jich zabírá 41.";
        QTest::newRow("insert too long")
            << withText("INSERT INTO STREDISKA (ID, NAME, STRED_ID) VALUES (7, 'Sklad', '%s');", QString(41, 'x')) << ""
            << tooLong + " Zkraťte text a uložte znovu." << "string right truncation";
        QTest::newRow("update too long")
            << withText("UPDATE FIRMAINFO SET JMENO = 'Where = x', ADRPSC = '%s' WHERE JMENO <> 'x' OR ID = 1;",
                        QString(41, 'x'))
            << "" << "Text v poli „ADRPSC“ je příliš dlouhý: pole pojme nejvýše 40 znaků, text jich zabírá 41."
            << "string right truncation";
        QTest::newRow("a quote makes it too long")
            << withText("INSERT INTO STREDISKA (ID, STRED_ID) VALUES (7, '%s');", QString(39, 'x') + "\"") << ""
            << tooLong + " Uvozovky, zpětná lomítka, tabulátory a konce řádků se ukládají jako dva znaky."
            << "string right truncation";
        QTest::newRow("emoji")
            << withText("INSERT INTO ZAMESTNANCI (JMENO, PRIJMENI) VALUES ('Jan', '%s');", "Novák 😀") << ""
            << "Text v poli „PRIJMENI“ obsahuje znak „😀“ (U+1F600), který databáze neumí uložit (ukládá texty v "
               "kódové stránce WIN1250). Odstraňte ho nebo ho nahraďte jiným a uložte znovu."
            << "Cannot transliterate";
        QTest::newRow("emoji in a memo")
            << "INSERT INTO URAZEVIDOVANY (ID, MISTOURAZU, UKON) VALUES (1, 'Dílna', :Ukon);" << "Obvaz ✂"
            << "Text v poli „UKON“ obsahuje znak „✂“ (U+2702)" << "Cannot transliterate";
        QTest::newRow("a unique value taken")
            << "INSERT INTO STREDISKA (ID, NAME, STRED_ID) VALUES (1, 'Sklad', 'S');" << ""
            << "Hodnotu „1“ v poli „ID“ už má jiný záznam a v tomto poli se nesmí opakovat. Napište jinou a uložte znovu."
            << "violation of PRIMARY or UNIQUE KEY";
        QTest::newRow("a rule of the database")
            << "INSERT INTO STREDISKA (ID, NAME, STRED_ID) VALUES (5, 'Zakázané', 'Z');" << ""
            << "Databáze záznam odmítla: Středisko tohoto jména nelze založit. Opravte údaje podle toho a uložte znovu."
            << "E_ZAKAZANO";
        QTest::newRow("other refusals keep the general sentence")
            << "INSERT INTO NEEXISTUJE (X) VALUES ('a');" << ""
            << "Databáze odmítla provést příkaz. Zkuste to znovu; když se chyba opakuje, pošlete text z „Podrobnosti“"
            << "NEEXISTUJE";
    }
    void refusedStatementsSayWhatToMend()
    {
        QFETCH(QString, sql);
        QFETCH(QString, memo);
        QFETCH(QString, message);
        QFETCH(QString, engine);
        OpenCompany company;
        Connection &db = company.company();
        // A department that is there already, and a rule that refuses one name.
        db.change([&] {
            db.execute("INSERT INTO STREDISKA (ID, NAME, STRED_ID) VALUES (1, 'Výroba', 'V');");
            db.execute("CREATE EXCEPTION E_ZAKAZANO 'Středisko tohoto jména nelze založit';");
        });
        db.change([&] {
            db.execute("CREATE TRIGGER T_ZAKAZANO FOR STREDISKA BEFORE INSERT AS BEGIN "
                       "IF (NEW.NAME = 'Zakázané') THEN EXCEPTION E_ZAKAZANO; END");
        });
        const MemoParams memos = memo.isEmpty() ? MemoParams() : MemoParams{{"Ukon", memo}};
        std::optional<TrelvoError> error;
        try {
            db.change([&] { db.execute(sql, memos); });
        } catch (const TrelvoError &refusal) {
            error = refusal;
        }
        QVERIFY(error);
        QVERIFY2(error->message().startsWith(message), qPrintable(error->message()));
        // The engine's own message and the statement only in the details.
        QVERIFY2(!error->message().contains(engine, Qt::CaseInsensitive), qPrintable(error->message()));
        QVERIFY2(!error->message().contains("INSERT") && !error->message().contains("UPDATE"),
                 qPrintable(error->message()));
        QVERIFY2(error->details().contains(engine, Qt::CaseInsensitive), qPrintable(error->details()));
        QVERIFY2(error->details().contains("Příkaz:\n" + sql.chopped(1)), qPrintable(error->details()));
        QCOMPARE(CountRows(db, "STREDISKA"), 1);
        QCOMPARE(CountRows(db, "ZAMESTNANCI") + CountRows(db, "URAZEVIDOVANY"), 0);
    }

    // What the engine says in situations a test database does not easily
    // reach: another program holding the row, a damaged file.
    void engineTextsBecomeAdvice_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("column");
        QTest::newRow("lock conflict")
            << "lock conflict on no wait transaction -deadlock -update conflicts with concurrent update "
               "-concurrent transaction number is 4711 Unable to execute query"
            << "Tento záznam právě mění jiný program nebo jiný uživatel téže databáze na serveru." << "";
        QTest::newRow("damaged file") << "I/O error during \"read\" operation for file \"/data/TRELVOFIRMA.FDB\""
                                      << "Soubor databáze nelze číst: je poškozený, nebo byl odstraněn či přesunut." << "";
        QTest::newRow("missing file") << "Error while trying to open file -No such file or directory"
                                      << "Soubor databáze nelze číst" << "";
        QTest::newRow("duplicate with a quoted value")
            << "violation of PRIMARY or UNIQUE KEY constraint \"INTEG_8\" on table \"ZDRAVPOJ\" "
               "-Problematic key value is (\"KODZP\" = 'O''1')"
            << "Hodnotu „O'1“ v poli „KODZP“ už má jiný záznam" << "KODZP";
        QTest::newRow("duplicate without the key")
            << "attempt to store duplicate value (visible to active transactions) in unique index \"X\""
            << "Takový záznam už v databázi je" << "";
        QTest::newRow("exception without words") << "exception 3 -E_X" << "Databáze záznam odmítla podle svého pravidla." << "";
    }
    void engineTextsBecomeAdvice()
    {
        QFETCH(QString, engine);
        QFETCH(QString, message);
        QFETCH(QString, column);
        const StatementFailure failure = DescribeStatementFailure(engine, "UPDATE X SET A = 'b';", {}, {});
        QVERIFY2(failure.message.startsWith(message), qPrintable(failure.message));
        QCOMPARE(failure.column, column);
        // Named by its label, the message no longer shows the column.
        if (!column.isEmpty())
            QVERIFY(TrelvoError(failure.message, engine, failure.column).namingField("Kód").message().contains("„Kód“"));
    }

    void checksBeforeTheStatement_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("size");
        QTest::addColumn<QString>("message");  // empty: accepted
        QTest::newRow("fits exactly") << QString(10, 'a') << 10 << "";
        QTest::newRow("one too many") << QString(11, 'a') << 10
                                      << "Text v poli „Příjmení“ je příliš dlouhý: pole pojme nejvýše 10 znaků, text jich "
                                         "zabírá 11. Zkraťte text a uložte znovu.";
        QTest::newRow("backslashes count twice") << "a\\b\\c\\d\\e" << 10
                                                 << "Text v poli „Příjmení“ je příliš dlouhý: pole pojme nejvýše 10 znaků, "
                                                    "text jich zabírá 13. Uvozovky";
        QTest::newRow("apostrophes once") << QString(10, '\'') << 10 << "";
        QTest::newRow("no size known") << QString(500, 'a') << -1 << "";
    }
    void checksBeforeTheStatement()
    {
        QFETCH(QString, text);
        QFETCH(int, size);
        QFETCH(QString, message);
        const QString error = ErrorOf([&] { CheckTextFits("Příjmení", text, size); });
        QVERIFY2(message.isEmpty() ? error.isEmpty() : error.startsWith(message), qPrintable(error));
        QCOMPARE(ErrorOf([&] { CheckTextStorable("Příjmení", "Šťastný Žluťoučký"); }), QString());
        QVERIFY(ErrorOf([&] { CheckTextStorable("Příjmení", "Šťastný 😀"); })
                    .startsWith("Text v poli „Příjmení“ obsahuje znak „😀“ (U+1F600)"));
    }

    void unopenableDatabasesNameTheFile_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("advice");
        QTest::newRow("not a database") << "junk"
                                        << "Soubor „%1“ není platná databáze nebo je poškozený. Obnovte ho ze zálohy a "
                                           "zkuste to znovu.";
        QTest::newRow("held by another program") << "held"
                                                 << "Databázový soubor „%1“ právě používá jiný program (nebo jiné okno "
                                                    "tohoto programu). Zavřete ho a zkuste to znovu.";
    }
    void unopenableDatabasesNameTheFile()
    {
        QFETCH(QString, kind);
        QFETCH(QString, advice);
        TempDataFolder folder;
        TUrazData data;
        const QString path = folder.file("Firm1/TRELVOFIRMA.FDB");
        std::unique_ptr<OtherProgramHolding> other;
        if (kind == "junk") {
            WriteFile(path, QByteArray("not a database").repeated(200));
        } else {
            QDir().mkpath(folder.file("Firm1"));
            QVERIFY(QFile::copy(data.templateFolder() + BlankCompanyTemplateFile, path));
            other = std::make_unique<OtherProgramHolding>(path);
            QVERIFY2(other->attached(), qPrintable(other->output()));
        }
        std::optional<TrelvoError> error;
        try {
            data.ConnectDatabases("Firm1\\");
        } catch (const TrelvoError &refusal) {
            error = refusal;
        }
        QVERIFY(error);
        QCOMPARE(error->message(), QStringLiteral("Databázi \"%1\" nelze otevřít. ").arg(path) + advice.arg(path));
        QVERIFY2(!error->details().isEmpty(), "the engine's message is in the details");
    }
};

TRELVO_TEST(DatabaseErrorsTest)
#include "DatabaseErrorsTest.moc"
