// Schema versions and upgrade steps: the script reader, a version-1 database
// (made by the build from the released version-1 scripts) filled with a
// synthetic company and upgraded, the user's edits of the code lists kept,
// and every bad case: a newer database, a step that fails half-way, a step
// cut short, a database that can not be written, a missing company database.

#include "DataFiles.h"
#include "Error.h"
#include "SchemaUpgrade.h"
#include "SqlScript.h"
#include "SyntheticCompany.h"
#include "TestMain.h"
#include "TestSupport.h"
#include "UrazData.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

namespace {

// The folder of the version-1 templates comes from the build macro TRELVO_SCHEMA_V1_DIR. The
// trailing slash lets a file name be appended directly.
const QString V1Folder = QStringLiteral(TRELVO_SCHEMA_V1_DIR "/");

// Everything the schema defines, one sorted line per item: tables and their
// columns with types, sizes, nullability and collation, domains, indices with
// their columns, triggers with their source, generators.
QStringList SchemaOf(Connection &db)
{
    // Each select adds one line per row: the prefix and the row's values joined by '|', with NULL
    // shown as "<null>". Values are trimmed because Firebird's system tables pad names with
    // blanks.
    QStringList items;
    const auto add = [&](const QString &prefix, const SqlFragment &sql) {
        const ResultSet result = db.select(sql);
        for (const QVariantList &row : result.rows) {
            QStringList values;
            for (const QVariant &value : row)
                values << (value.isNull() ? QStringLiteral("<null>") : value.toString().trimmed());
            items << prefix + values.join(QLatin1Char('|'));
        }
    };
    // User columns with their field details. Collation and the NOT NULL flag come from the column
    // first and from its domain otherwise. Domain names starting with RDB$ are generated by the
    // engine and are blanked so that they need not match.
    add("column|",
        "SELECT RF.RDB$RELATION_NAME, RF.RDB$FIELD_NAME, RF.RDB$FIELD_POSITION, F.RDB$FIELD_TYPE, F.RDB$FIELD_SUB_TYPE, "
        "F.RDB$CHARACTER_LENGTH, F.RDB$FIELD_PRECISION, F.RDB$FIELD_SCALE, F.RDB$CHARACTER_SET_ID, "
        "COALESCE(RF.RDB$COLLATION_ID, F.RDB$COLLATION_ID), COALESCE(RF.RDB$NULL_FLAG, F.RDB$NULL_FLAG, 0), "
        "CASE WHEN RF.RDB$FIELD_SOURCE STARTING WITH 'RDB$' THEN '' ELSE RF.RDB$FIELD_SOURCE END "
        "FROM RDB$RELATION_FIELDS RF JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE "
        "WHERE COALESCE(RF.RDB$SYSTEM_FLAG, 0) = 0");
    // Only domains the schema declares by name, not the engine's generated ones.
    add("domain|",
        "SELECT RDB$FIELD_NAME, RDB$FIELD_TYPE, RDB$CHARACTER_LENGTH, RDB$COLLATION_ID FROM RDB$FIELDS "
        "WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 AND RDB$FIELD_NAME NOT STARTING WITH 'RDB$'");
    // One line per column of each user index, with its position, so a changed column order shows
    // up.
    add("index|",
        "SELECT I.RDB$INDEX_NAME, I.RDB$RELATION_NAME, I.RDB$UNIQUE_FLAG, S.RDB$FIELD_NAME, S.RDB$FIELD_POSITION "
        "FROM RDB$INDICES I JOIN RDB$INDEX_SEGMENTS S ON S.RDB$INDEX_NAME = I.RDB$INDEX_NAME "
        "WHERE COALESCE(I.RDB$SYSTEM_FLAG, 0) = 0 AND I.RDB$INDEX_NAME NOT STARTING WITH 'RDB$'");
    add("trigger|",
        "SELECT RDB$TRIGGER_NAME, RDB$RELATION_NAME, RDB$TRIGGER_TYPE, RDB$TRIGGER_INACTIVE, RDB$TRIGGER_SOURCE "
        "FROM RDB$TRIGGERS WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0");
    // Only the generator names; their current values are not compared.
    add("generator|", "SELECT RDB$GENERATOR_NAME FROM RDB$GENERATORS WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0");
    // Sorting makes the list independent of the order in which the engine returns rows.
    items.sort();
    return items;
}

// Row counts of every user table, keyed by trimmed name. Views are excluded through RDB$VIEW_BLR
// IS NULL, and VERZEDATABAZE is left out because it holds the version number.
QHash<QString, int> RowCounts(Connection &db)
{
    QHash<QString, int> counts;
    // TRIM in SQL gives names that work both as hash keys and as the argument to CountRows.
    const ResultSet tables = db.select(
        "SELECT TRIM(RDB$RELATION_NAME) AS T FROM RDB$RELATIONS WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 "
        "AND RDB$VIEW_BLR IS NULL AND RDB$RELATION_NAME <> 'VERZEDATABAZE'");
    for (int i = 0; i < tables.rowCount(); ++i)
        counts.insert(tables.text(i, "T"), CountRows(db, tables.text(i, "T")));
    return counts;
}

// A connection of its own on a database file.
struct OpenFile
{
    // The static counter gives each connection a distinct name, so several OpenFile and
    // OpenCompany connections can be open on the same file in one test.
    explicit OpenFile(const QString &path) : connection(QStringLiteral("upgrade-test-%1").arg(++counter), nullptr)
    {
        connection.settings.database = path;
        connection.connect();
    }
    // Shared by all instances and never reset, so names stay distinct across the whole run.
    static inline int counter = 0;
    Connection connection;
};

// A copy of the version-1 template in a temporary data folder.
QString CopyOfV1(const TempDataFolder &folder, const QString &file, const QString &as)
{
    // mkpath creates a subfolder such as Firm1 first. qFatal stops the run, because no upgrade
    // test can proceed without the template.
    const QString target = folder.path() + as;
    QDir().mkpath(QFileInfo(target).absolutePath());
    if (!QFile::copy(V1Folder + file, target))
        qFatal("cannot copy the version-1 template %s", qPrintable(file));
    // QFile::copy carries over the source's permissions. Owner read and write are set so the
    // engine can open the copy for writing.
    QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner);
    return target;
}

// Gives "KOD NAZEV" per row, ordered by code with rows without a code last and by ID among equal
// codes. A row without a code yields a leading blank, e.g. " Pořezání o plech".
QStringList NamesInOrder(Connection &db, const QString &table)
{
    QStringList names;
    const ResultSet rows = db.select(SqlFormat("SELECT KOD, NAZEV FROM %s ORDER BY KOD NULLS LAST, ID", {SqlValue::name(table)}));
    for (int i = 0; i < rows.rowCount(); ++i)
        names << rows.text(i, "KOD") + QLatin1Char(' ') + rows.text(i, "NAZEV");
    return names;
}

} // namespace

class SchemaUpgradeTest : public QObject
{
    Q_OBJECT

private slots:
    // Each expected phase holds the statements between COMMITs.
    void scriptsSplitAsIsqlReadsThem_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<QStringList>("phases");  // statements of a phase joined by " ¦ "
        // COMMIT ends a phase without being a statement. A last statement without a terminator
        // still counts.
        QTest::newRow("statements and a commit")
            << "CREATE TABLE A (X INTEGER);\nINSERT INTO A VALUES (1);\nCOMMIT;\nINSERT INTO A VALUES (2);"
            << QStringList{"CREATE TABLE A (X INTEGER) ¦ INSERT INTO A VALUES (1)", "INSERT INTO A VALUES (2)"};
        // Semicolons inside string literals, quoted names and both comment forms do not end a
        // statement. The doubled quote stays inside the text.
        QTest::newRow("terminators in texts, names and comments")
            << "INSERT INTO A VALUES ('a;b', 'it''s;');  -- a comment; with a terminator\n"
               "/* also; here */ SELECT \"X;Y\" FROM A;"
            << QStringList{"INSERT INTO A VALUES ('a;b', 'it''s;') ¦ SELECT \"X;Y\" FROM A"};
        // SET TERM makes ^ the terminator, so the semicolon inside the block is kept. Neither SET
        // TERM line nor COMMIT WORK yields a statement.
        QTest::newRow("set term around a block")
            << "SET TERM ^ ;\nEXECUTE BLOCK AS BEGIN IF (1 = 1) THEN EXIT; END^\nSET TERM ; ^\nCOMMIT WORK;\n"
            << QStringList{"EXECUTE BLOCK AS BEGIN IF (1 = 1) THEN EXIT; END"};
        // Phases with no statements are dropped, so a script holding only commits and comments
        // gives an empty list.
        QTest::newRow("empty phases dropped") << "COMMIT;\n\nCOMMIT;\n-- nothing\n" << QStringList{};
    }

    void scriptsSplitAsIsqlReadsThem()
    {
        QFETCH(QString, script);
        QFETCH(QStringList, phases);
        QStringList got;
        // The file name passed here is the one error messages must quote.
        for (const SqlScriptPhase &phase : ParseSqlScript(script, "test.sql"))
            got << SqlFragment::join(phase.statements, " ¦ ").text();
        QCOMPARE(got, phases);
    }

    void brokenScriptsNameTheLine_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<QString>("expected");
        QTest::newRow("open quote") << "SELECT 1 FROM A;\nINSERT INTO A VALUES ('x);" << "řádek 2: uvozovky";
        QTest::newRow("open comment") << "SELECT 1 FROM A;\n\n/* never closed" << "řádek 3: komentář";
        QTest::newRow("bad set term") << "SET TERM;\n" << "řádek 1: nesrozumitelný příkaz SET TERM";
    }

    void brokenScriptsNameTheLine()
    {
        QFETCH(QString, script);
        QFETCH(QString, expected);
        const QString message = ErrorOf([&] { ParseSqlScript(script, "krok.sql"); });
        QVERIFY2(message.contains("krok.sql") && message.contains(expected), qPrintable(message));
    }

    // Every script in the folder of steps is a step the program runs: named
    // by its database and version, numbered without a gap.
    void stepsAreNumberedWithoutAGap()
    {
        NewestSchemaVersion(DatabaseKind::Common);  // registers the steps
        // Steps live in the Qt resource folder :/schema/upgrade, named by prefix and version, e.g.
        // company-2.sql.
        const QStringList files = QDir(":/schema/upgrade").entryList(QDir::Files);
        QVERIFY(!files.isEmpty());
        int steps = 0;
        for (const auto &[kind, prefix] : {std::pair{DatabaseKind::Common, QStringLiteral("common-")},
                                           std::pair{DatabaseKind::Company, QStringLiteral("company-")}}) {
            const int newest = NewestSchemaVersion(kind);
            // Version 1 is the template itself, so steps start at 2. For example, a newest version
            // of 4 needs files 2, 3 and 4, which is newest - 1 steps.
            for (int version = 2; version <= newest; ++version)
                QVERIFY(files.contains(QStringLiteral("%1%2.sql").arg(prefix).arg(version)));
            steps += newest - 1;
        }
        // With the contains checks above, an equal count means the folder holds no stray file
        // beyond the expected steps.
        QCOMPARE(int(files.size()), steps);
    }

    // A new database and an upgraded one are the same, and no row is lost.
    void versionOneCompanyUpgradesToTheTemplate()
    {
        TempDataFolder folder;
        const QString path = CopyOfV1(folder, "BLANKFIRMA.FDB", "Firm1/TRELVOFIRMA.FDB");
        QHash<QString, int> before;
        {
            // The scope closes this connection before the upgrade opens its own on the file.
            OpenFile v1(path);
            QCOMPARE(ReadSchemaVersion(v1.connection), 1);
            SyntheticCompanySize size;
            size.employees = 200;
            size.bookEntries = 600;
            size.schoolRecords = 30;
            FillSyntheticCompany(v1.connection, size);
            before = RowCounts(v1.connection);
        }
        QVERIFY(before.value("URAZEVIDOVANY") == 600);

        OpenFile upgraded(path);
        QList<int> steps;
        // The second member of the hooks is a progress callback. Recording each version it reports
        // lets the test count the steps run. from is the version found before the upgrade.
        const int from = UpgradeSchema(upgraded.connection, DatabaseKind::Company,
                                       {{}, [&](int version, double) { steps << version; }});
        QCOMPARE(from, 1);
        QCOMPARE(ReadSchemaVersion(upgraded.connection), NewestSchemaVersion(DatabaseKind::Company));
        QCOMPARE(steps.size(), NewestSchemaVersion(DatabaseKind::Company) - 1);
        const QHash<QString, int> after = RowCounts(upgraded.connection);
        // Every table present before keeps its row count. Tables added by later versions are not
        // checked.
        for (auto table = before.cbegin(); table != before.cend(); ++table)
            QCOMPARE(after.value(table.key()), table.value());

        OpenCompany fresh;
        // OpenCompany makes a new database from the newest templates, and the two schema listings
        // must match line for line.
        QCOMPARE(SchemaOf(upgraded.connection), SchemaOf(fresh.company()));
        QCOMPARE(ReadSchemaVersion(fresh.company()), NewestSchemaVersion(DatabaseKind::Company));
        QCOMPARE(ReadSchemaVersion(fresh.common()), NewestSchemaVersion(DatabaseKind::Common));
    }

    // The beginning of the first-aid memo is filled for old rows and kept in
    // step by the database on every insert and update.
    void firstAidBeginningFollowsTheMemo()
    {
        TempDataFolder folder;
        const QString path = CopyOfV1(folder, "BLANKFIRMA.FDB", "Firm1/TRELVOFIRMA.FDB");
        OpenFile db(path);
        // 150 copies of a non-ASCII letter, so the 100-character cut checked below is tested on
        // multibyte text.
        const QString longText = QString(150, QChar(u'ř'));
        db.connection.change([&] {
            db.connection.execute("INSERT INTO URAZEVIDOVANY (ID, PRVPOMOC) VALUES (1, :Memo)", {{"Memo", longText}});
            db.connection.execute("INSERT INTO URAZEVIDOVANY (ID) VALUES (2)");
        });
        // The upgrade itself must fill PRVPOMOCZACATEK for rows that already exist.
        UpgradeSchema(db.connection, DatabaseKind::Company);
        const auto beginning = [&](int id) {
            return db.connection.select(SqlFormat("SELECT PRVPOMOCZACATEK FROM URAZEVIDOVANY WHERE ID=%d", {SqlValue::integer(id)}))
                .value(0, "PRVPOMOCZACATEK");
        };
        QCOMPARE(beginning(1).toString(), longText.left(100));
        // A row whose memo is NULL gets a NULL beginning, not an empty text.
        QVERIFY(beginning(2).isNull());
        db.connection.change([&] {
            db.connection.execute("UPDATE URAZEVIDOVANY SET PRVPOMOC = :Memo WHERE ID = 2", {{"Memo", "Obvaz\nchlazení"}});
            db.connection.execute("INSERT INTO URAZEVIDOVANY (ID, PRVPOMOC) VALUES (3, :Memo)", {{"Memo", "Náplast"}});
            db.connection.execute("UPDATE URAZEVIDOVANY SET PRVPOMOC = NULL WHERE ID = 1");
        });
        QCOMPARE(beginning(2).toString(), QString("Obvaz\nchlazení"));
        QCOMPARE(beginning(3).toString(), QString("Náplast"));
        // Setting the memo back to NULL clears the beginning as well.
        QVERIFY(beginning(1).isNull());
    }

    // A pupil's injury recorded before the school decree's questions were
    // kept: every value stays, the new columns are empty until it is saved.
    void schoolRecordsKeepTheirValuesAndGainEmptyColumns()
    {
        TempDataFolder folder;
        const QString path = CopyOfV1(folder, "BLANKFIRMA.FDB", "Firm1/TRELVOFIRMA.FDB");
        OpenFile db(path);
        db.connection.change([&] {
            db.connection.execute("INSERT INTO URAZZAKA (ID, IDZAM, EVIDCISLO, PRIJMENI, SMRTELNY, DATUMURAZ, DATUMUMRT, "
                                  "POPISDEJE) VALUES (7, 0, '3/2025-26', 'O''Brien', 1, '10.09.2025', '12.09.2025', :Memo)",
                                  {{"Memo", "Pád ze žebřin\nna hřišti"}});
        });
        // SELECT * returns the version-1 columns before the upgrade and the new ones after it.
        const auto row = [&] { return db.connection.select("SELECT * FROM URAZZAKA WHERE ID = 7"); };
        const ResultSet before = row();
        UpgradeSchema(db.connection, DatabaseKind::Company);
        const ResultSet after = row();
        // Each version-1 column must keep its exact value.
        for (const QString &column : before.columns)
            QCOMPARE(after.value(0, column), before.value(0, column));
        // Columns the upgrade adds to URAZZAKA.
        for (const char *column : {"ZAPSAL", "ZAPSANODNE", "DOZVEDELDNE", "AKCEDO", "NEPRITOMNOST", "NAHRADA",
                                   "TRESTNYCIN", "PRAKTICKA", "AKTUALIZACE", "AKTUALIZACEPOPIS"}) {
            QVERIFY2(after.columns.contains(column), column);
            // The driver gives an empty memo for a NULL blob.
            QVERIFY2(after.value(0, column).isNull() || after.value(0, column).toString().isEmpty(), column);
        }
    }

    // The official lists of annex 1, in their order and with their codes;
    // the user's own rows are kept after them.
    void codeListsBecomeTheOfficialListsAndKeepTheUsersRows()
    {
        TempDataFolder folder;
        const QString path = CopyOfV1(folder, "TRELVOCOMMON.FDB", "TRELVOCOMMON.FDB");
        OpenFile db(path);
        db.connection.change([&] {
            // A row of the user's, a shipped row the user renamed, and a shipped row the user deleted.
            db.connection.execute("INSERT INTO ZRANENI (NAZEV) VALUES ('Pořezání o plech')");
            db.connection.execute("UPDATE ZRANENI SET NAZEV = 'Šok (i psychický)' WHERE NAZEV = 'Šok'");
            db.connection.execute("DELETE FROM CASTITELA WHERE NAZEV = 'Zuby'");
        });
        // Upgrades the common database, which holds the code lists.
        UpgradeSchema(db.connection, DatabaseKind::Common);

        const QStringList kinds = NamesInOrder(db.connection, "ZRANENI");
        // 46 official rows plus two of the user's: the inserted one, and the renamed one, which no
        // longer matches a shipped name and is kept beside the official "110 Šok".
        QCOMPARE(kinds.size(), 46 + 2);
        QCOMPARE(kinds.first(), QString("000 Neznámý nebo neurčený druh zranění"));
        QVERIFY(kinds.contains("110 Šok"));
        QVERIFY(kinds.contains("120 Vícenásobné zranění"));
        QCOMPARE(kinds.at(45), QString("999 Jiná specifická zranění nezahrnutá do jiných kategorií"));
        // Rows without a code sort last by ID, so the renamed shipped row comes before the newly
        // inserted one.
        QCOMPARE(kinds.mid(46), QStringList({" Šok (i psychický)", " Pořezání o plech"}));

        const QStringList parts = NamesInOrder(db.connection, "CASTITELA");
        QCOMPARE(parts.size(), 41);
        QCOMPARE(parts.first(), QString("00 Zraněná část těla nespecifikovaná"));
        // The row the user deleted is back, with its code.
        QVERIFY(parts.contains("15 Zuby"));
        QVERIFY(parts.contains("20 Krk včetně páteře a krčních obratlů"));
        // The official list keeps two rows with the same name under different codes.
        QVERIFY(parts.contains("21 Krk včetně páteře a krčních obratlů"));
        QCOMPARE(parts.last(), QString("79 Tělo - jiná zraněná část těla výše neuvedená"));
        // A new database holds the same official lists.
        OpenCompany fresh;
        // A new database holds the same CASTITELA list, and only the first 46 rows of ZRANENI,
        // since the user's rows exist only in the upgraded copy.
        QCOMPARE(NamesInOrder(fresh.common(), "CASTITELA"), parts);
        QCOMPARE(NamesInOrder(fresh.common(), "ZRANENI"), kinds.mid(0, 46));
    }

    void newerDatabaseIsRefusedUntouched()
    {
        OpenCompany company;
        const int newest = NewestSchemaVersion(DatabaseKind::Company);
        company.company().change([&] {
            // Marks the database 3 versions beyond the newest one the program knows, and adds a
            // row to check that nothing is lost.
            company.company().execute(SqlFormat("UPDATE VERZEDATABAZE SET VERZE = %d", {SqlValue::integer(newest + 3)}));
            company.company().execute("INSERT INTO ZAMESTNANCI (PRIJMENI) VALUES ('Nováková')");
        });
        // Captured before connecting, so the listing after the refusal can be compared with it.
        const QStringList schema = SchemaOf(company.company());
        const QString message = ErrorOf([&] { company.data->ConnectDatabases("Firm1\\"); });
        // The message gives the stored version and the newest known one. The next check asks for
        // the file path in native separators.
        QVERIFY2(message.contains(QStringLiteral("vytvořila novější verze programu (verze %1); tato verze zná nejvýše "
                                                 "verzi %2. Nainstalujte novější verzi programu.")
                                      .arg(newest + 3)
                                      .arg(newest)),
                 qPrintable(message));
        QVERIFY(message.contains(QDir::toNativeSeparators(company.folder.path() + "Firm1/TRELVOFIRMA.FDB")));
        // A refused database leaves the connection closed.
        QVERIFY(!company.data->ZUserDataConnection.connected());
        // A separate connection shows that the version, schema and rows of the file are unchanged.
        OpenFile again(company.folder.path() + "Firm1/TRELVOFIRMA.FDB");
        QCOMPARE(ReadSchemaVersion(again.connection), newest + 3);
        QCOMPARE(SchemaOf(again.connection), schema);
        QCOMPARE(CountRows(again.connection, "ZAMESTNANCI"), 1);
    }

    // The program was killed after the first phase of step 2 had committed,
    // or the user made its column by hand: the next opening completes the
    // step from the recorded version.
    void stepCutShortIsCompletedNextTime_data()
    {
        // The type given to the hand-made column: the step's own D_NAME, a shorter VARCHAR, or an
        // INTEGER.
        QTest::addColumn<SqlFragment>("column");  // its type
        QTest::newRow("as the step makes it") << SqlFragment("D_NAME");
        QTest::newRow("by hand, shorter") << SqlFragment("VARCHAR(20)");
        QTest::newRow("by hand, a number") << SqlFragment("INTEGER");
    }

    void stepCutShortIsCompletedNextTime()
    {
        QFETCH(SqlFragment, column);
        TempDataFolder folder;
        const QString path = CopyOfV1(folder, "BLANKFIRMA.FDB", "Firm1/TRELVOFIRMA.FDB");
        {
            OpenFile db(path);
            db.connection.change([&] {
                // The row with a memo exists before the column does, so the fill must still reach
                // it.
                db.connection.execute("INSERT INTO URAZEVIDOVANY (ID, PRVPOMOC) VALUES (7, :Memo)", {{"Memo", "Obvaz"}});
            });
            db.connection.change(
                [&] { db.connection.execute("ALTER TABLE URAZEVIDOVANY ADD PRVPOMOCZACATEK " + column); });
            QCOMPARE(ReadSchemaVersion(db.connection), 1);
        }
        OpenFile db(path);
        UpgradeSchema(db.connection, DatabaseKind::Company);
        OpenCompany fresh;
        // Whatever type the column had, the upgraded schema must match a new database's.
        QCOMPARE(SchemaOf(db.connection), SchemaOf(fresh.company()));
        QCOMPARE(db.connection.select("SELECT PRVPOMOCZACATEK FROM URAZEVIDOVANY WHERE ID = 7").text(0, "PRVPOMOCZACATEK"),
                 QString("Obvaz"));
    }

    // A trigger of the user's refuses the fill of step 2 after its
    // definitions have committed: the step says which file and version
    // failed, the engine's reason and where the copy is, leaves version 1
    // with every row, and completes once the trigger is gone.
    void stepFailingHalfWayLeavesThePreviousVersion()
    {
        TempDataFolder folder;
        const QString path = CopyOfV1(folder, "BLANKFIRMA.FDB", "Firm1/TRELVOFIRMA.FDB");
        {
            OpenFile db(path);
            db.connection.change([&] {
                db.connection.execute("INSERT INTO URAZEVIDOVANY (ID, PRVPOMOC) VALUES (1, :Memo)", {{"Memo", "Obvaz"}});
            });
            db.connection.change([&] {
                // Any update of URAZEVIDOVANY raises this exception through the trigger below, so
                // the step's fill of the new column fails.
                db.connection.execute("CREATE EXCEPTION KNIHA_UZAMCENA 'Kniha je uzamčena'");
            });
            db.connection.change([&] {
                db.connection.execute("CREATE TRIGGER ZAMEK FOR URAZEVIDOVANY BEFORE UPDATE POSITION 10 AS "
                                      "BEGIN EXCEPTION KNIHA_UZAMCENA; END");
            });
        }
        OpenFile db(path);
        SchemaUpgradeHooks hooks;
        // The hook receives the version being upgraded from and returns where a copy was put. That
        // path must appear in the message.
        hooks.beforeFirstStep = [](int from) {
            return from == 1 ? QStringLiteral("/zálohy/Před aktualizací.trz") : QString();
        };
        const QString message = ErrorOf([&] { UpgradeSchema(db.connection, DatabaseKind::Company, hooks); });
        // The message starts with the database path and the version that failed.
        QVERIFY2(message.startsWith(QStringLiteral("Aktualizace databáze \"%1\" na verzi 2 se nezdařila: ")
                                        .arg(QDir::toNativeSeparators(path))),
                 qPrintable(message));
        QVERIFY(message.contains("Kniha je uzamčena"));
        QVERIFY(message.contains("Databáze zůstala ve verzi 1."));
        QVERIFY(message.contains(QDir::toNativeSeparators("/zálohy/Před aktualizací.trz")));
        // The version stays at 1 and the row stays, although the step's definitions had already
        // committed.
        QCOMPARE(ReadSchemaVersion(db.connection), 1);
        QCOMPARE(CountRows(db.connection, "URAZEVIDOVANY"), 1);

        db.connection.change([&] { db.connection.execute("DROP TRIGGER ZAMEK"); });
        // Once the trigger is dropped, the same upgrade from version 1 must cope with the
        // definitions already in place and finish.
        UpgradeSchema(db.connection, DatabaseKind::Company);
        QCOMPARE(ReadSchemaVersion(db.connection), NewestSchemaVersion(DatabaseKind::Company));
        QCOMPARE(db.connection.select("SELECT PRVPOMOCZACATEK FROM URAZEVIDOVANY").text(0, "PRVPOMOCZACATEK"),
                 QString("Obvaz"));
    }

    // The engine refuses every write (the database is set read-only, which
    // also stands for a file the user may not write): nothing is opened.
    void databaseThatCanNotBeWrittenIsNotOpened()
    {
        TempDataFolder folder;
        const QString path = CopyOfV1(folder, "BLANKFIRMA.FDB", "Firm1/TRELVOFIRMA.FDB");
        QProcess gfix;
        // Puts the database into read-only mode with the Firebird gfix tool, before the program
        // opens it.
        gfix.start("gfix", {"-mode", "read_only", "-user", "SYSDBA", "-password", "pondelnik", path});
        // gfix's error output is shown if it fails or does not finish.
        QVERIFY2(gfix.waitForFinished() && gfix.exitCode() == 0, gfix.readAllStandardError().constData());
        TUrazData data(folder.path());
        const QString message = ErrorOf([&] { data.ConnectDatabases("Firm1\\"); });
        // The first write of step 2 fails, so the message is the upgrade's own failure message for
        // that step.
        QVERIFY2(message.contains(QStringLiteral("na verzi 2 se nezdařila")), qPrintable(message));
        QVERIFY(!data.ZUserDataConnection.connected());
    }

    // A Firebird database of another program is named and left untouched.
    void databaseOfAnotherProgramIsRefusedUntouched()
    {
        TempDataFolder folder;
        // This database is created by isql, not copied from a template, so it lacks the program's
        // tables.
        const QString path = folder.path() + "Firm1/TRELVOFIRMA.FDB";
        QDir().mkpath(folder.path() + "Firm1");
        {
            QProcess isql;
            // ISQL_FB comes from the build. The script is fed on standard input, and closing the
            // write channel ends that input so isql exits.
            isql.start(QStringLiteral(ISQL_FB), {"-q"});
            isql.write(QStringLiteral("CREATE DATABASE '%1' USER 'SYSDBA' PASSWORD 'pondelnik';\n"
                                      "CREATE TABLE FAKTURY (ID INTEGER);\nCOMMIT;\nEXIT;\n")
                           .arg(path)
                           .toUtf8());
            isql.closeWriteChannel();
            QVERIFY(isql.waitForFinished() && isql.exitCode() == 0);
        }
        TUrazData data(folder.path());
        const QString message = ErrorOf([&] { data.ConnectDatabases("Firm1\\"); });
        // The message names the company tables it lacks and states that nothing was changed.
        QVERIFY2(message.contains("nepatří tomuto programu (není to databáze firmy): chybí v ní tabulky "
                                  "ZAMESTNANCI, URAZEVIDOVANY. Nic v ní nebylo změněno."),
                 qPrintable(message));
        QVERIFY(!data.ZUserDataConnection.connected());
        OpenFile again(path);
        // No VERZEDATABAZE table was added, so the file was not touched.
        QVERIFY(!again.connection.select("SELECT COUNT(*) AS N FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = "
                                         "'VERZEDATABAZE'").integer(0, "N"));
    }

    void missingCompanyDatabaseIsReportedNotMade()
    {
        TempDataFolder folder;
        QDir().mkpath(folder.path() + "Firm1");
        TUrazData data(folder.path());
        const QString message = ErrorOf([&] { data.ConnectDatabases("Firm1\\"); });
        QVERIFY2(message.contains(QDir::toNativeSeparators(folder.path() + "Firm1/TRELVOFIRMA.FDB"))
                     && message.contains(QStringLiteral("Obnovit firmu ze zálohy")),
                 qPrintable(message));
        // The missing company database is not recreated from a template.
        QVERIFY(!QFileInfo::exists(folder.path() + "Firm1/TRELVOFIRMA.FDB"));
        QVERIFY(!data.ZUserDataConnection.connected());
        // The common database may still come from its template.
        QVERIFY(QFileInfo::exists(folder.path() + "TRELVOCOMMON.FDB"));
    }
};

TRELVO_TEST(SchemaUpgradeTest)
#include "SchemaUpgradeTest.moc"
