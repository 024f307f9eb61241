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

// A text value recorded as written into table.column, as the writers record theirs.
SqlValue textInto(const char *table, const char *column, const QString &text)
{
    return SqlValue::text(text).into(table, column);
}

// The column sizes of the few columns the cases write.
int sizeOf(const QString &table, const QString &column)
{
    static const QHash<QString, int> sizes{{"STREDISKA.STRED_ID", 40}, {"STREDISKA.NAME", 100}};
    return sizes.value(table + "." + column, -1);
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

    void statementsRecordTheTextsTheyWrite_data()
    {
        QTest::addColumn<SqlFragment>("statement");
        QTest::addColumn<QStringList>("recorded");  // table.column=value
        QTest::newRow("insert: texts as stored, other kinds not")
            << SqlFormat("INSERT INTO ZAMESTNANCI (JMENO, ZENA, PRIJMENI) VALUES ('%s', %d, '%s');",
                         {textInto("zamestnanci", "jmeno", "Jan, st."), SqlValue::flag(false).into("ZAMESTNANCI", "ZENA"),
                          textInto("ZAMESTNANCI", "PRIJMENI", "O'Brien \"Bob\"")})
            << QStringList{"ZAMESTNANCI.JMENO=Jan, st.", "ZAMESTNANCI.PRIJMENI=O'Brien \\\"Bob\\\""};
        QTest::newRow("update: a condition's text is not written")
            << SqlFormat("UPDATE ZDRAVPOJ SET KODZP = '%s', JMENO = '%s' WHERE KODZP = '%s'",
                         {textInto("ZDRAVPOJ", "KODZP", "1'1"), textInto("ZDRAVPOJ", "JMENO", "Where = x"),
                          SqlValue::text("111")})
            << QStringList{"ZDRAVPOJ.KODZP=1'1", "ZDRAVPOJ.JMENO=Where = x"};
        QTest::newRow("memo parameter")
            << SqlFormat("UPDATE URAZEVIDOVANY SET MISTOURAZU='%s', UKON=%s WHERE ID=3;",
                         {textInto("URAZEVIDOVANY", "MISTOURAZU", "Dílna"),
                          SqlValue::memo("Ukon", "obvaz").into("URAZEVIDOVANY", "UKON")})
            << QStringList{"URAZEVIDOVANY.MISTOURAZU=Dílna", "URAZEVIDOVANY.UKON=obvaz"};
        QTest::newRow("joined fragments keep both")
            << SqlFormat("UPDATE STREDISKA SET %s WHERE ID=1;",
                         {SqlValue::fragment(SqlFragment::join(
                             {SqlFormat("NAME='%s'", {textInto("STREDISKA", "NAME", "Sklad")}),
                              SqlFormat("STRED_ID='%s'", {textInto("STREDISKA", "STRED_ID", "S1")})},
                             ", "))})
            << QStringList{"STREDISKA.NAME=Sklad", "STREDISKA.STRED_ID=S1"};
        QTest::newRow("a query has none")
            << SqlFormat("SELECT * FROM PSC WHERE OBEC = '%s';", {SqlValue::text("Praha")}) << QStringList{};
    }
    void statementsRecordTheTextsTheyWrite()
    {
        QFETCH(SqlFragment, statement);
        QFETCH(QStringList, recorded);
        QStringList got;
        for (const TextAssignment &a : statement.assignments())
            got << a.table + "." + a.column + "=" + a.value;
        QCOMPARE(got, recorded);
    }

    // The describer names the column from the statement's record alone.
    void theRecordNamesTheColumn_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("engine");
        QTest::addColumn<SqlFragment>("statement");
        QTest::addColumn<QStringList>("memos");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("column");
        const QString truncated = "arithmetic exception, numeric overflow, or string truncation - string right truncation";
        const QString untranslatable = "arithmetic exception, numeric overflow, or string truncation - Cannot transliterate "
                                       "character between character sets";
        QTest::newRow("the text longer than its column")
            << "-802" << truncated + " - expected length 40, actual 41"
            << SqlFormat("INSERT INTO STREDISKA (NAME, STRED_ID) VALUES ('%s', '%s');",
                         {textInto("STREDISKA", "NAME", "Sklad"), textInto("STREDISKA", "STRED_ID", QString(41, 'x'))})
            << QStringList{}
            << "Text v poli „STRED_ID“ je příliš dlouhý: pole pojme nejvýše 40 znaků, text jich zabírá 41. Zkraťte text "
               "a uložte znovu."
            << "STRED_ID";
        QTest::newRow("of two too long, the one of the length the engine names")
            << "-802" << truncated + " - expected length 40, actual 41"
            << SqlFormat("UPDATE STREDISKA SET %s, STRED_ID='%s' WHERE ID=1;",
                         {SqlValue::fragment(SqlFormat("NAME='%s'", {textInto("STREDISKA", "NAME", QString(101, 'n'))})),
                          textInto("STREDISKA", "STRED_ID", QString(41, 's'))})
            << QStringList{} << "Text v poli „STRED_ID“ je příliš dlouhý: pole pojme nejvýše 40 znaků" << "STRED_ID";
        QTest::newRow("escapes make it too long")
            << "-802" << truncated + " - expected length 40, actual 41"
            << SqlFormat("INSERT INTO STREDISKA (STRED_ID) VALUES ('%s');",
                         {textInto("STREDISKA", "STRED_ID", QString(39, 'x') + "\"")})
            << QStringList{} << "Text v poli „STRED_ID“ je příliš dlouhý: pole pojme nejvýše 40 znaků, text jich zabírá 41. "
                                "Uvozovky, zpětná lomítka, tabulátory a konce řádků se ukládají jako dva znaky."
            << "STRED_ID";
        QTest::newRow("nothing recorded: the length alone")
            << "-802" << truncated + " - expected length 40, actual 41"
            << SqlFormat("INSERT INTO STREDISKA (STRED_ID) VALUES ('%s');", {SqlValue::text(QString(41, 'x'))})
            << QStringList{}
            << "Některý text je delší, než kolik pojme jeho pole v databázi (nejvýše 40 znaků). Zkraťte ho a uložte znovu."
            << "";
        QTest::newRow("a character in a recorded memo")
            << "-314" << "Cannot transliterate character between character sets"
            << SqlFormat("INSERT INTO URAZEVIDOVANY (ID, UKON) VALUES (1, %s);",
                         {SqlValue::memo("Ukon", "Obvaz ✂").into("URAZEVIDOVANY", "UKON")})
            << QStringList{"Obvaz ✂"} << "Text v poli „UKON“ obsahuje znak „✂“ (U+2702)" << "UKON";
        QTest::newRow("a character in a condition: named, no column")
            << "-802" << untranslatable
            << SqlFormat("SELECT * FROM ZAMESTNANCI WHERE PRIJMENI = '%s';", {SqlValue::text("Novák 😀")})
            << QStringList{} << "Text obsahuje znak „😀“ (U+1F600)" << "";
        QTest::newRow("a number out of range is none of these")
            << "-802" << "arithmetic exception, numeric overflow, or string truncation - numeric value is out of range"
            << SqlFormat("UPDATE STREDISKA SET NAME='%s' WHERE ID=1;", {textInto("STREDISKA", "NAME", "Sklad")})
            << QStringList{} << "" << "";
    }
    void theRecordNamesTheColumn()
    {
        QFETCH(QString, code);
        QFETCH(QString, engine);
        QFETCH(SqlFragment, statement);
        QFETCH(QStringList, memos);
        QFETCH(QString, message);
        QFETCH(QString, column);
        const StatementFailure failure = DescribeStatementFailure(code, engine, statement, memos, sizeOf);
        QVERIFY2(message.isEmpty() ? failure.message.isEmpty() : failure.message.startsWith(message),
                 qPrintable(failure.message));
        QCOMPARE(failure.column, column);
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
        QTest::addColumn<SqlFragment>("sql");
        QTest::addColumn<QString>("memo");  // the text of :Ukon
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("engine");
        const QString tooLong = "Text v poli „STRED_ID“ je příliš dlouhý: pole pojme nejvýše 40 znaků, text jich zabírá 41.";
        QTest::newRow("insert too long")
            << SqlFormat("INSERT INTO STREDISKA (ID, NAME, STRED_ID) VALUES (7, 'Sklad', '%s');",
                         {textInto("STREDISKA", "STRED_ID", QString(41, 'x'))})
            << "" << tooLong + " Zkraťte text a uložte znovu." << "string right truncation";
        QTest::newRow("update too long")
            << SqlFormat("UPDATE FIRMAINFO SET JMENO = '%s', ADRPSC = '%s' WHERE JMENO <> 'x' OR ID = 1;",
                         {textInto("FIRMAINFO", "JMENO", "Where = x"), textInto("FIRMAINFO", "ADRPSC", QString(41, 'x'))})
            << "" << "Text v poli „ADRPSC“ je příliš dlouhý: pole pojme nejvýše 40 znaků, text jich zabírá 41."
            << "string right truncation";
        QTest::newRow("a quote makes it too long")
            << SqlFormat("INSERT INTO STREDISKA (ID, STRED_ID) VALUES (7, '%s');",
                         {textInto("STREDISKA", "STRED_ID", QString(39, 'x') + "\"")})
            << "" << tooLong + " Uvozovky, zpětná lomítka, tabulátory a konce řádků se ukládají jako dva znaky."
            << "string right truncation";
        QTest::newRow("emoji")
            << SqlFormat("INSERT INTO ZAMESTNANCI (JMENO, PRIJMENI) VALUES ('Jan', '%s');",
                         {textInto("ZAMESTNANCI", "PRIJMENI", "Novák 😀")})
            << ""
            << "Text v poli „PRIJMENI“ obsahuje znak „😀“ (U+1F600), který databáze neumí uložit (ukládá texty v "
               "kódové stránce WIN1250). Odstraňte ho nebo ho nahraďte jiným a uložte znovu."
            << "Cannot transliterate";
        QTest::newRow("emoji in a memo")
            << SqlFormat("INSERT INTO URAZEVIDOVANY (ID, MISTOURAZU, UKON) VALUES (1, '%s', %s);",
                         {textInto("URAZEVIDOVANY", "MISTOURAZU", "Dílna"),
                          SqlValue::memo("Ukon", "Obvaz ✂").into("URAZEVIDOVANY", "UKON")})
            << "Obvaz ✂" << "Text v poli „UKON“ obsahuje znak „✂“ (U+2702)" << "Cannot transliterate";
        QTest::newRow("a unique value taken")
            << SqlFragment("INSERT INTO STREDISKA (ID, NAME, STRED_ID) VALUES (1, 'Sklad', 'S');") << ""
            << "Hodnotu „1“ v poli „ID“ už má jiný záznam a v tomto poli se nesmí opakovat. Napište jinou a uložte znovu."
            << "violation of PRIMARY or UNIQUE KEY";
        QTest::newRow("a rule of the database")
            << SqlFragment("INSERT INTO STREDISKA (ID, NAME, STRED_ID) VALUES (5, 'Zakázané', 'Z');") << ""
            << "Databáze záznam odmítla: Středisko tohoto jména nelze založit. Opravte údaje podle toho a uložte znovu."
            << "E_ZAKAZANO";
        QTest::newRow("other refusals keep the general sentence")
            << SqlFragment("INSERT INTO NEEXISTUJE (X) VALUES ('a');") << ""
            << "Databáze odmítla provést příkaz. Zkuste to znovu; když se chyba opakuje, pošlete text z „Podrobnosti“"
            << "NEEXISTUJE";
    }
    void refusedStatementsSayWhatToMend()
    {
        QFETCH(SqlFragment, sql);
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
        QVERIFY2(error->details().contains("Příkaz:\n" + sql.text().chopped(1)), qPrintable(error->details()));
        QCOMPARE(CountRows(db, "STREDISKA"), 1);
        QCOMPARE(CountRows(db, "ZAMESTNANCI") + CountRows(db, "URAZEVIDOVANY"), 0);
    }

    // What the engine says in situations a test database does not easily
    // reach: another program holding the row, a damaged file.
    void engineTextsBecomeAdvice_data()
    {
        QTest::addColumn<QString>("code");  // the SQLCODE the driver reports
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("column");
        QTest::newRow("lock conflict")
            << "-901"
            << "lock conflict on no wait transaction -deadlock -update conflicts with concurrent update "
               "-concurrent transaction number is 4711 Unable to execute query"
            << "Tento záznam právě mění jiný program nebo jiný uživatel téže databáze na serveru." << "";
        QTest::newRow("deadlock") << "-913" << "deadlock -update conflicts with concurrent update"
                                  << "Tento záznam právě mění jiný program" << "";
        QTest::newRow("damaged file") << "-902" << "I/O error during \"read\" operation for file \"/data/TRELVOFIRMA.FDB\""
                                      << "Soubor databáze nelze číst: je poškozený, nebo byl odstraněn či přesunut." << "";
        QTest::newRow("missing file") << "-902" << "Error while trying to open file -No such file or directory"
                                      << "Soubor databáze nelze číst" << "";
        QTest::newRow("duplicate with a quoted value")
            << "-803" << "violation of PRIMARY or UNIQUE KEY constraint \"INTEG_8\" on table \"ZDRAVPOJ\" "
               "-Problematic key value is (\"KODZP\" = 'O''1')"
            << "Hodnotu „O'1“ v poli „KODZP“ už má jiný záznam" << "KODZP";
        QTest::newRow("duplicate without the key")
            << "-803" << "attempt to store duplicate value (visible to active transactions) in unique index \"X\""
            << "Takový záznam už v databázi je" << "";
        QTest::newRow("exception without words")
            << "-836" << "exception 3 -E_X" << "Databáze záznam odmítla podle svého pravidla." << "";
        // The code decides the kind: words that merely look like another kind change nothing.
        QTest::newRow("an unknown table named like an exception")
            << "-204" << "Dynamic SQL Error -Table unknown -EXCEPTION 1 -At line 1" << "" << "";
        QTest::newRow("an unsuccessful operation of another kind") << "-901" << "unsuccessful metadata update" << "" << "";
    }
    void engineTextsBecomeAdvice()
    {
        QFETCH(QString, code);
        QFETCH(QString, engine);
        QFETCH(QString, message);
        QFETCH(QString, column);
        const StatementFailure failure = DescribeStatementFailure(code, engine, "UPDATE X SET A = 'b';", {}, {});
        QVERIFY2(message.isEmpty() ? failure.message.isEmpty() : failure.message.startsWith(message),
                 qPrintable(failure.message));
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
