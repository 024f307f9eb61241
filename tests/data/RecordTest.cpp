/*
 * Tests turning a column table (RecordTable) and a set of typed values (RecordValues) into INSERT,
 * UPDATE and SELECT statements, first as text and then as a round trip through a company database.
 * The shared table Book and the builder bookEntry feed most tests. Its texts Surname and FirstAid
 * carry quotes, backslashes, colons and line breaks. Plain texts go into the SQL as escaped
 * literals, while memo columns become named parameters carried beside the statement in its memos
 * list. The last tests check what the writer refuses: a missing, mistyped or invalid value, and a
 * table name, column name or memo parameter that is not a plain identifier.
 */
#include "Error.h"
#include "Record.h"
#include "SqlLiteral.h"
#include "TestMain.h"
#include "TestSupport.h"

namespace {

// Part of the injury book's row: an ID and a link written once, texts, a
// date, a time, flags, a count, a date that may be unset, and two memos whose
// parameters are not named like their columns.
const RecordTable Book{
    "URAZEVIDOVANY",
    {
        {"ID", ColumnKind::Integer, {}, ColumnWrite::OnInsert},
        {"IDREG", ColumnKind::Integer, {}, ColumnWrite::OnInsert},
        {"EVIDENCNICISLO", ColumnKind::Text},
        {"PRIJMENI", ColumnKind::Text},
        {"DATUMURAZ", ColumnKind::Date},
        {"CASURAZ", ColumnKind::Time},
        {"LEKAR", ColumnKind::Flag},
        {"NAVYKOVELATKY", ColumnKind::Flag},
        {"ZDROJURAZU", ColumnKind::Integer},
        {"REGISTDNE", ColumnKind::OptionalDate},
        {"UKON", ColumnKind::Memo, "Ukon"},
        {"PRVPOMOC", ColumnKind::Memo, "PrvniPomoc"},
    }};

// Holds a single quote, double quotes, a colon word that looks like the Ukon parameter, a
// backslash and a percent sign. The expected SQL shows each rule: the quote doubled, a backslash
// put before each double quote, the backslash doubled, and ":Ukon" and "%" left as they are inside
// the literal.
const QString Surname = QStringLiteral("O'Neill \"Bob\" :Ukon \\ 5 %");
// Goes into a memo column, so it travels as a bound parameter and must come back unchanged. It
// mixes quotes, CR LF, a tab, backslashes and a trailing ":PrvniPomoc" equal to its own parameter.
const QString FirstAid = QStringLiteral("Ošetřeno: 'obvaz', \"led\"\r\nC:\\lékárna\\n\t:PrvniPomoc");

// Gives every Book column a value of its own kind. ID takes id while IDREG is 0, REGISTDNE is
// unset and the two memos differ, so a test can tell which value landed in which column.
RecordValues bookEntry(int id)
{
    RecordValues values;
    values.setInteger("ID", id);
    values.setInteger("IDREG", 0);
    values.setText("EVIDENCNICISLO", "12/2024");
    values.setText("PRIJMENI", Surname);
    values.setDate("DATUMURAZ", QDate(2024, 3, 7));
    values.setTime("CASURAZ", QTime(8, 5));
    values.setFlag("LEKAR", true);
    values.setFlag("NAVYKOVELATKY", false);
    values.setInteger("ZDROJURAZU", 513);
    // An unset optional date is written as the literal '01.01.0001' and reads back as
    // std::nullopt.
    values.setOptionalDate("REGISTDNE", std::nullopt);
    values.setText("UKON", "Řezal plech :x");
    values.setText("PRVPOMOC", FirstAid);
    return values;
}

} // namespace

class RecordTest : public QObject
{
    Q_OBJECT

private slots:
    void writerBuildsTheStatementsInColumnOrder()
    {
        // Columns come in Book's order, including those written once. Dates render as dd.MM.yyyy,
        // times as HH:mm and flags as 1 or 0. Each memo becomes a ":name" placeholder taken from
        // its third field, not from its column name.
        const RecordStatement insert = InsertRecordSql(Book, bookEntry(7));
        QCOMPARE(insert.sql.text(),
                 QString("INSERT INTO URAZEVIDOVANY (ID, IDREG, EVIDENCNICISLO, PRIJMENI, DATUMURAZ, CASURAZ, LEKAR, "
                         "NAVYKOVELATKY, ZDROJURAZU, REGISTDNE, UKON, PRVPOMOC) VALUES (7, 0, '12/2024', "
                         "'O''Neill \\\"Bob\\\" :Ukon \\\\ 5 %', '07.03.2024', '08:05', 1, 0, 513, '01.01.0001', "
                         ":Ukon, :PrvniPomoc);"));
        // The memos list follows the order of the memo columns, each entry pairing a parameter
        // name with the text to bind.
        QCOMPARE(insert.memos.size(), 2);
        QCOMPARE(insert.memos[0].name, QString("Ukon"));
        QCOMPARE(insert.memos[0].text, QString("Řezal plech :x"));
        QCOMPARE(insert.memos[1].name, QString("PrvniPomoc"));
        QCOMPARE(insert.memos[1].text, FirstAid);  // unescaped: a parameter needs no literal rule

        // The update leaves out what is written once, and selects the row by its ID.
        const RecordStatement update = UpdateRecordSql(Book, bookEntry(7), 7);
        // ID and IDREG (ColumnWrite::OnInsert) are left out of SET. The WHERE takes the id
        // argument, not the ID value held in the record.
        QCOMPARE(update.sql.text(),
                 QString("UPDATE URAZEVIDOVANY SET EVIDENCNICISLO='12/2024', "
                         "PRIJMENI='O''Neill \\\"Bob\\\" :Ukon \\\\ 5 %', DATUMURAZ='07.03.2024', CASURAZ='08:05', "
                         "LEKAR=1, NAVYKOVELATKY=0, ZDROJURAZU=513, REGISTDNE='01.01.0001', UKON=:Ukon, "
                         "PRVPOMOC=:PrvniPomoc WHERE ID=7;"));
        QCOMPARE(update.memos.size(), 2);
        QCOMPARE(SelectRecordSql(Book, 7).text(), QString("SELECT * FROM URAZEVIDOVANY WHERE ID=7;"));
    }

    // Round trip through the company database opened by OpenCompany: insert, read, raw select,
    // then updates unchanged and changed.
    void recordReadsBackAsItWasWritten()
    {
        OpenCompany company;
        Connection &db = company.company();
        // Book writes ID itself on insert, so the record must carry an ID taken from nextId.
        const int id = db.nextId("URAZEVIDOVANY");
        const RecordValues written = bookEntry(id);
        db.change([&] { InsertRecord(db, Book, written); });

        std::optional<RecordValues> read = ReadRecord(db, Book, id);
        QVERIFY(read.has_value());
        QCOMPARE(read->text("PRIJMENI"), Surname);
        QCOMPARE(read->text("PRVPOMOC"), FirstAid);
        QCOMPARE(read->optionalDate("REGISTDNE"), std::optional<QDate>());
        QCOMPARE(read->flag("LEKAR"), true);
        // Equality over the whole record also covers the columns not compared one by one, such as
        // the time, ZDROJURAZU and UKON.
        QVERIFY(*read == written);
        // The stored form is the literal rule's: the memo exactly as typed, the text escaped.
        const ResultSet raw = db.select(SelectRecordSql(Book, id));
        QCOMPARE(raw.text(0, "PRVPOMOC"), FirstAid);
        // The stored text keeps the backslash escapes (a backslash before each double quote, the
        // backslash doubled), while ReadRecord above gave back Surname. Only the doubled single
        // quote has been undone by SQL itself.
        QCOMPARE(raw.text(0, "PRIJMENI"), QString("O'Neill \\\"Bob\\\" :Ukon \\\\ 5 %"));
        QVERIFY(IsNoDate(raw.date(0, "REGISTDNE")));

        // Saved again unchanged, nothing changes; then a change of every kind.
        db.change([&] { UpdateRecord(db, Book, *read, id); });
        // Updating with the record just read leaves it equal to what was written.
        QVERIFY(*ReadRecord(db, Book, id) == written);
        RecordValues changed = *read;
        changed.setInteger("IDREG", 99);  // written once: the update must leave it
        changed.setText("PRIJMENI", "Nováková");
        changed.setOptionalDate("REGISTDNE", QDate(2024, 4, 1));
        changed.setFlag("LEKAR", false);
        changed.setTime("CASURAZ", QTime(23, 59));
        // An empty QString empties the memo, and it reads back as an empty QString.
        changed.setText("PRVPOMOC", QString());
        db.change([&] { UpdateRecord(db, Book, changed, id); });
        read = ReadRecord(db, Book, id);
        // IDREG still reads 0, not 99, because UPDATE leaves out the columns written on insert.
        QCOMPARE(read->integer("IDREG"), 0);
        QCOMPARE(read->text("PRIJMENI"), QString("Nováková"));
        QCOMPARE(read->optionalDate("REGISTDNE"), std::optional(QDate(2024, 4, 1)));
        QCOMPARE(read->flag("LEKAR"), false);
        QCOMPARE(read->time("CASURAZ"), QTime(23, 59));
        QCOMPARE(read->text("PRVPOMOC"), QString());
        // UKON was not touched and keeps its text, so binding one memo does not disturb the other.
        QCOMPARE(read->text("UKON"), QString("Řezal plech :x"));

        // An id with no row gives an empty optional rather than an error.
        QVERIFY(!ReadRecord(db, Book, id + 1000).has_value());
    }

    void databaseAssignedIdsAndNullsRead()
    {
        // The contacts table: no ID column written, the database assigns it.
        const RecordTable contacts{"KONTAKTY", {{"PRIJMENI", ColumnKind::Text}, {"EMAIL", ColumnKind::Text}}};
        OpenCompany company;
        Connection &db = company.company();
        RecordValues values;
        values.setText("prijmeni", "Dvořák");  // column names compare without regard to case
        values.setText("EMAIL", "a\\b@firma.cz");
        // The single backslash of the address appears doubled in the literal.
        QCOMPARE(InsertRecordSql(contacts, values).sql.text(),
                 QString("INSERT INTO KONTAKTY (PRIJMENI, EMAIL) VALUES ('Dvořák', 'a\\\\b@firma.cz');"));
        db.change([&] { InsertRecord(db, contacts, values); });
        // Takes the ID of the first row, so it relies on the fresh company holding no other
        // KONTAKTY row.
        const int id = db.select("SELECT ID FROM KONTAKTY").integer(0, "ID");
        // ReadRecord finds the row by ID although contacts declares no ID column. The address
        // reads back with its single backslash.
        QCOMPARE(ReadRecord(db, contacts, id)->text("EMAIL"), QString("a\\b@firma.cz"));

        // A row written elsewhere with NULLs reads as empty values and an unset date.
        const int bookId = db.nextId("URAZEVIDOVANY");
        db.change([&] {
            // Only ID is given, so every other column of the row stays NULL.
            db.execute(SqlFormat("INSERT INTO URAZEVIDOVANY (ID) VALUES (%d);", {SqlValue::integer(bookId)}));
        });
        const RecordValues empty = *ReadRecord(db, Book, bookId);
        QCOMPARE(empty.text("PRIJMENI"), QString());
        QCOMPARE(empty.text("UKON"), QString());
        QCOMPARE(empty.optionalDate("REGISTDNE"), std::optional<QDate>());
        // A NULL flag reads as false and a NULL integer reads as 0.
        QCOMPARE(empty.flag("LEKAR"), false);
        QCOMPARE(empty.integer("ZDROJURAZU"), 0);
    }

    // Records that must not become a statement: writing them would lose or
    // garble a value, or put something other than a value into the SQL.
    void writerRefuses_data()
    {
        // column names the column to spoil and problem names the way it is spoiled.
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("problem");
        QTest::newRow("missing value") << "CASURAZ" << "missing";
        QTest::newRow("text for a date") << "DATUMURAZ" << "text";
        QTest::newRow("text for a flag") << "LEKAR" << "text";
        QTest::newRow("integer for a text") << "PRIJMENI" << "integer";
        QTest::newRow("invalid date") << "DATUMURAZ" << "invalid date";
        QTest::newRow("invalid time") << "CASURAZ" << "invalid time";
    }

    void writerRefuses()
    {
        QFETCH(QString, column);
        QFETCH(QString, problem);
        RecordValues values = bookEntry(1);
        // RecordValues is rebuilt from every column except the named one through copyValue. The
        // result has a gap instead of a wrong value.
        if (problem == "missing") {
            const RecordValues good = values;
            values = RecordValues();
            for (const RecordColumn &c : Book.columns)
                if (c.name != column)
                    copyValue(good, values, c);
        } else if (problem == "text") {
            // The text "1" stands where a date or flag is expected, and the writer must not
            // convert it.
            values.setText(column, "1");
        } else if (problem == "integer") {
            values.setInteger(column, 1);
        } else if (problem == "invalid date") {
            // A default-constructed QDate or QTime is invalid.
            values.setDate(column, QDate());
        } else if (problem == "invalid time") {
            values.setTime(column, QTime());
        }
        // The insert's message must name the column, so the user can find it.
        const QString message = ErrorOf([&] { InsertRecordSql(Book, values); });
        QVERIFY2(message.contains(column), qPrintable(message));
        // The update must refuse the same record, but only the presence of an error is checked.
        QVERIFY(!ErrorOf([&] { UpdateRecordSql(Book, values, 1); }).isEmpty());
    }

    void tableWithABadNameIsRefused_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("parameter");
        // A table name with a statement tail after the semicolon.
        QTest::newRow("table") << "KONTAKTY; DROP TABLE X" << "EMAIL" << "";
        // A column name that carries an assignment and a second column.
        QTest::newRow("column") << "KONTAKTY" << "EMAIL=1, PRIJMENI" << "";
        QTest::newRow("memo parameter with a blank") << "KONTAKTY" << "EMAIL" << "Pozn amka";
        // A memo column whose parameter is empty.
        QTest::newRow("memo without parameter") << "KONTAKTY" << "EMAIL" << "";
    }

    void tableWithABadNameIsRefused()
    {
        QFETCH(QString, table);
        QFETCH(QString, column);
        QFETCH(QString, parameter);
        // The row's tag picks the column kind: tags starting with "memo" make a Memo column, and
        // all others make a Text column.
        const bool memo = QString(QTest::currentDataTag()).startsWith("memo");
        const RecordTable bad{table, {{column, memo ? ColumnKind::Memo : ColumnKind::Text, parameter}}};
        RecordValues values;
        // The value itself is valid, so the only fault left is the name.
        values.setText(column, "x");
        QVERIFY(!ErrorOf([&] { InsertRecordSql(bad, values); }).isEmpty());
        QVERIFY(!ErrorOf([&] { UpdateRecordSql(bad, values, 1); }).isEmpty());
    }

private:
    // Reads the value with the getter of the column's kind and stores it with the matching setter.
    // Text and Memo share setText, as in bookEntry.
    static void copyValue(const RecordValues &from, RecordValues &to, const RecordColumn &column)
    {
        switch (column.kind) {
        case ColumnKind::Text:
        case ColumnKind::Memo: to.setText(column.name, from.text(column.name)); break;
        case ColumnKind::Date: to.setDate(column.name, from.date(column.name)); break;
        case ColumnKind::OptionalDate: to.setOptionalDate(column.name, from.optionalDate(column.name)); break;
        case ColumnKind::Time: to.setTime(column.name, from.time(column.name)); break;
        case ColumnKind::Flag: to.setFlag(column.name, from.flag(column.name)); break;
        case ColumnKind::Integer: to.setInteger(column.name, from.integer(column.name)); break;
        }
    }
};

TRELVO_TEST(RecordTest)
#include "RecordTest.moc"
