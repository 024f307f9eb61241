/*
 * Tests how a registered injury record (URAZREGISTROVANY) is built from a book entry
 * (URAZEVIDOVANY), written, read back and edited in the TZaznamUrazuForm window. Helpers in the
 * anonymous namespace write book entries and an employee straight into the database, supply a
 * fixed firm, read whole raw rows for before-and-after comparisons, and drive modal dialogs
 * through a polling timer. Each test starts from a fresh company holding one employee, set up by
 * init and dropped by cleanup. The tests go from RegisteredRecordFromBook, which builds the
 * values, through RegisterBookEntry and SaveRegisteredRecord, which write them, to the window's
 * loading, choice rules, refusals and pickers.
 */
#include "ui_RegisteredRecordForm.h"

#include "ClassificationForms.h"
#include "Employees.h"
#include "Error.h"
#include "Firm.h"
#include "InjuryRules.h"
#include "MessageBoxes.h"
#include "NullableDateEdit.h"
#include "RegisteredRecord.h"
#include "RegisteredRecordForm.h"
#include "SqlLiteral.h"
#include "TestMain.h"
#include "TestSupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QTimer>
#include <QTreeWidget>

#include <vector>

namespace {

using Purpose = TZaznamUrazuForm::Purpose;

// A column of a book entry and the value written into it; nothing leaves the
// column out, so that it reads as NULL.
using BookColumn = std::pair<QString, std::optional<SqlValue>>;

// Memo text for POPISDEJE, bound as a named parameter. It holds a CRLF line break, double and
// single quotes, a backslash and the word ":Opatreni", which looks like another parameter's name.
// The register dialog test expects the window to show it with "\n" and the stored record to keep
// the "\r\n".
const QString PopisDeje = QStringLiteral("První řádek \"děje\"\r\nDruhý: 'C:\\temp' a :Opatreni");

// Writes a book entry with a plain INSERT, as the book window stores one;
// `changes` replace or add columns.
int insertBookEntry(Connection &db, int employeeId, const std::vector<BookColumn> &changes = {})
{
    // The ID is taken before the column list is built, because the list's first column carries it.
    const int id = db.nextId("URAZEVIDOVANY");
    // Default values for the entry. Tests override or add columns through `changes`. For example,
    // theRecordWindowFollowsTheRegime passes DOZVEDELDNE, which is not listed here, so it is
    // appended.
    std::vector<BookColumn> columns{
        {"ID", SqlValue::integer(id)},
        {"IDREG", SqlValue::integer(0)},
        {"IDZAMESTNANCE", SqlValue::integer(employeeId)},
        {"EVIDENCNICISLO", SqlValue::text("E-7/2026")},
        {"JMENO", SqlValue::text("Jana")},
        {"PRIJMENI", SqlValue::text("Dvořáková")},
        {"DRUHURAZU", SqlValue::integer(5)},
        {"MISTOURAZU", SqlValue::text("Sklad 'B' \\ rampa")},
        {"PRAVIDELNEPRACOVISTE", SqlValue::integer(0)},
        {"DRUHPRACE", SqlValue::text("Skladník \"VZV\"")},
        {"DATUMURAZ", SqlValue::date(QDate(2026, 3, 2))},
        {"CASURAZ", SqlValue::time(QTime(14, 30))},
        {"ODPRACOVANO", SqlValue::integer(6)},
        {"ZRANENOOSOB", SqlValue::integer(1)},
        {"DRUHZRANENI", SqlValue::text("Zlomenina")},
        {"CASTTELA", SqlValue::text("Ruka")},
        {"ZDROJURAZU", SqlValue::integer(0)},
        {"PRICINAURAZU", SqlValue::integer(0)},
        {"NAVYKOVELATKY", SqlValue::integer(0)},
        {"SVEDEK", SqlValue::text("Petr \"Pepa\" Malý")},
        {"ZASTODBOR", SqlValue::text(":PopisDeje")},
        {"REGISTROVANY", SqlValue::integer(0)},
        {"REGISTDNE", SqlValue::optionalDate(std::nullopt)},
        {"DATUM", SqlValue::date(QDate(2026, 3, 3))},
    };
    // Each change replaces the value of a listed column of the same name, or is appended to the
    // list. A change whose value is nullopt removes the column from the statement, so the stored
    // value is NULL.
    for (const BookColumn &change : changes) {
        // The match is an exact, case-sensitive comparison of column names. A change spelled in
        // lower case would be appended as a second column and would not replace the listed one.
        const auto same = std::find_if(columns.begin(), columns.end(),
                                       [&](const BookColumn &column) { return column.first == change.first; });
        if (same != columns.end())
            same->second = change.second;
        else
            columns.push_back(change);
    }
    // Names and literals are collected in step, so the n-th name in the column list pairs with the
    // n-th literal in VALUES.
    QStringList names;
    QList<SqlFragment> literals;
    for (const BookColumn &column : columns) {
        // A nullopt value drops both the name and the literal, so the column takes no value from
        // this statement.
        if (!column.second)
            continue;
        names << column.first;
        // Text columns go in as SQL literals. ZASTODBOR's value ":PopisDeje" therefore travels as
        // a literal and must not be bound as the parameter of the same name;
        // theRecordTakesTheEntryTheEmployeeAndTheCompany checks that it reads back unchanged.
        literals << SqlFragment::literal(*column.second);
    }
    // The three memo columns are always written through the named parameters :PopisDeje, :Opatreni
    // and :Poruseno, after the literal columns. PORUSENO gets an empty string.
    const SqlFragment sql =
        SqlFormat("INSERT INTO URAZEVIDOVANY (%s, POPISDEJE, OPATRENI, PORUSENO) VALUES (%s, :PopisDeje, :Opatreni, "
                  ":Poruseno);",
                  {SqlValue::names(names), SqlValue::fragment(SqlFragment::join(literals, ", "))});
    // The insert runs inside db.change.
    db.change([&] {
        db.execute(sql, {{"PopisDeje", PopisDeje}, {"Opatreni", "Školení\n\"BOZP\""}, {"Poruseno", ""}});
    });
    // The caller receives the same ID the row was stored with, taken from nextId above.
    return id;
}

// An employee of the company's own staff, a woman, started on 15.3.2010.
int insertEmployee(Connection &db)
{
    // Starts from EmptyEmployee, so every column left unset keeps its empty value. The surname and
    // the postal street hold an apostrophe and a backslash to test escaping when these values are
    // copied into a record.
    RecordValues e = EmptyEmployee();
    e.setText("JMENO", "Jana");
    e.setText("PRIJMENI", "Dvořáková-O'Hara");
    e.setText("OSOBNICISLO", "Z0042");
    e.setFlag("ZENA", true);
    e.setOptionalDate("NAROZEN", QDate(1985, 5, 6));
    e.setOptionalDate("NASTUP", QDate(2010, 3, 15));
    e.setText("STATNIPRISLUSNOST", "ČR");
    e.setText("ADRBULICE", "Polní 3");
    e.setText("ADRBOBEC", "Třebíč");
    e.setText("ADRBPSC", "674 01");
    e.setText("ADRPULICE", "P. O. Box \\7");
    e.setText("ADRPOBEC", "Brno");
    e.setText("ADRPPSC", "602 00");
    e.setText("PROFESE", "Skladnice");
    e.setText("KODKZAM", "9333");
    e.setText("TEXTKZAM", "Pomocní pracovníci ve skladech");
    e.setText("POJISTOVNAKOD", "111");
    e.setText("POJISTOVNATEXT", "VZP ČR");
    // std::nullopt as the ID makes SaveEmployee store a new employee rather than update one.
    SaveEmployee(db, e, std::nullopt);
    // Takes the new employee's ID as the highest ID in ZAMESTNANCI. This relies on the fresh
    // company having no employee with a higher ID.
    return db.select("SELECT MAX(ID) AS LAST FROM ZAMESTNANCI;").integer(0, "LAST");
}

// The company whose data fills part A of a record. The name holds double quotes. The tests expect
// ZADRULICE to be the street and house number joined by a space, for example "Hlavní 12".
TFirm firm()
{
    TFirm firm;
    firm.name = "Stavby \"Novák\" s.r.o.";
    firm.address.street = "Hlavní";
    firm.address.houseNumber = "12";
    firm.address.postcode = "586 01";
    firm.address.town = "Jihlava";
    firm.ico = "12345678";
    firm.dic = "CZ12345678";
    firm.activityCode = "45.21";  // OKEČ: never copied into the record
    firm.activityName = "Stavba budov (OKEČ)";
    firm.naceCode = "41.20";
    firm.naceName = "Výstavba budov";
    return firm;
}

// Every column of a stored row as the database gives it.
QVariantList rawRow(Connection &db, const QString &table, int id)
{
    // SELECT * returns every column in table order, so two calls on the same row can be compared
    // as whole lists.
    const ResultSet rows = db.select(SqlFormat("SELECT * FROM %s WHERE ID=%d;", {SqlValue::name(table), SqlValue::integer(id)}));
    // A missing row gives an empty list. A comparison with a row read earlier then fails instead
    // of crashing.
    return rows.isEmpty() ? QVariantList() : rows.rows.first();
}

// Stores a record as it stands, without the rules the program's writes keep,
// as an older program version may have left it.
int insertRawRecord(Connection &db, RecordValues record)
{
    // Unlike RegisterBookEntry, this does not link the record to a book entry and does not mark
    // one. IDBOOK keeps whatever the record holds.
    const int id = db.nextId("URAZREGISTROVANY");
    record.setInteger("ID", id);
    // InsertRecord writes the values as given. This lets a test store combinations that
    // SaveRegisteredRecord would change, such as SMRTELNY out of step with DRUHURAZU, or EXTERNI
    // 9.
    db.change([&] { InsertRecord(db, RegisteredRecordTable(), record); });
    return id;
}

// Runs `step` on the modal dialog of class T once it runs its own event loop.
template <typename T>
void whenShown(const std::function<void(T &)> &step)
{
    // The timer has to be armed before the test calls the blocking exec or dialog function,
    // because control returns to the test only when the dialog closes. The 10 ms ticks then run
    // inside the dialog's own event loop.
    auto *timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, step] {
        // Only the active modal widget is checked, and it must be of class T. A nested dialog of
        // another class makes qobject_cast return null, so the timer keeps waiting.
        auto *dialog = qobject_cast<T *>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible())
            return;
        // The timer is stopped before `step` runs, so the step runs only once, even if it spins an
        // event loop itself, for example by clicking OK. deleteLater frees the timer after the
        // step returns.
        timer->stop();
        timer->deleteLater();
        step(*dialog);
    });
    timer->start();
}

// True for an empty list as well, since none_of finds nothing to reject.
bool noneChecked(const QList<QAbstractButton *> &buttons)
{
    return std::none_of(buttons.begin(), buttons.end(), [](QAbstractButton *b) { return b->isChecked(); });
}

} // namespace

// A fresh OpenCompany is opened before every test function and every data row, and dropped after
// it, so no row written by one case is seen by another.
class RegisteredRecordTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<OpenCompany> m_company;
    // ID of the employee that insertBookEntry's entries refer to. It is set in init and is 0
    // before that.
    int m_employee = 0;

    // Valid only between init and cleanup. Outside them m_company is null.
    Connection &db() { return m_company->company(); }

    // A record registered from a fresh book entry of the fixture's employee.
    int registeredRecord(const std::function<void(RecordValues &)> &change = {})
    {
        // A fresh book entry is made for each call. Two calls in one test therefore never register
        // the same entry twice.
        RecordValues record = RegisteredRecordFromBook(db(), firm(), insertBookEntry(db(), m_employee));
        // `change` runs after the values come from the book entry and before registration, so it
        // can override anything the book or the employee supplied.
        if (change)
            change(record);
        // Returns the new record's ID. The book entry is also marked, as
        // registeringWritesTheRecordAndMarksTheEntry shows.
        return RegisterBookEntry(db(), record);
    }

private slots:
    void init()
    {
        m_company = std::make_unique<OpenCompany>();
        // The employee comes from insertEmployee, so every case sees the same person, a woman who
        // started on 15.3.2010.
        m_employee = insertEmployee(db());
    }
    // Resetting the pointer closes the company before the next init opens a new one.
    void cleanup() { m_company.reset(); }

    // ------------------------------------------------------------ made from the book

    void theRecordFollowsTheBookEntry_data()
    {
        // Columns starting with "book" are written into the entry. `regular`, `time` and `hours`
        // go into it too. The rest are the values the built record must hold.
        QTest::addColumn<int>("bookKind");
        QTest::addColumn<int>("bookSources");
        QTest::addColumn<int>("bookPersons");
        QTest::addColumn<int>("regular");  // -1: NULL
        QTest::addColumn<QTime>("time");
        QTest::addColumn<int>("hours");
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("fatal");
        QTest::addColumn<int>("sources");
        QTest::addColumn<int>("persons");
        QTest::addColumn<bool>("workplace");
        QTest::addColumn<QTime>("shiftStart");
        // Each row's shift start is the injury time minus the hours worked, wrapping past
        // midnight. Traced through the rows: 14:30 − 6 h = 8:30; 2:30 − 6 h = 20:30 the day
        // before; 23:15 − 30 h = 17:15; 0:00 − 24 h = 0:00.
        QTest::newRow("fatal, transport and other") << 1 << 513 << 0 << 1 << QTime(14, 30) << 6
                                                    << 0 << true << 1025 << 1 << true << QTime(8, 30);
        // Book persons 0 and −4 both become 1 in the record, while 3, 1 and 2 stay as they are.
        // Only PRAVIDELNEPRACOVISTE = 1 makes PRACOVISTE true; 0, 2 and NULL leave it false.
        QTest::newRow("hospital, the shared items") << 3 << 511 << 3 << 0 << QTime(2, 30) << 6
                                                    << 1 << false << 511 << 3 << false << QTime(20, 30);
        QTest::newRow("over 3 days, other only") << 2 << 512 << 1 << -1 << QTime(6, 0) << 0
                                                 << 2 << false << 1024 << 1 << false << QTime(6, 0);
        QTest::newRow("under 3 days, a long shift") << 4 << 64 << 2 << 2 << QTime(23, 15) << 30
                                                    << 2 << false << 64 << 2 << false << QTime(17, 15);
        QTest::newRow("no incapacity") << 5 << 0 << -4 << 1 << QTime(0, 0) << 24
                                       << 2 << false << 0 << 1 << true << QTime(0, 0);
    }
    // The expected kinds per row are book 1 → 0 (fatal), 3 → 1, and 2, 4 and 5 → 2. SMRTELNY is
    // true only in the row where the kind becomes 0.
    void theRecordFollowsTheBookEntry()
    {
        QFETCH(int, bookKind);
        QFETCH(int, bookSources);
        QFETCH(int, bookPersons);
        QFETCH(int, regular);
        QFETCH(QTime, time);
        QFETCH(int, hours);
        // A regular of −1 becomes nullopt, so PRAVIDELNEPRACOVISTE is left out of the insert and
        // reads as NULL.
        const int book = insertBookEntry(
            db(), m_employee,
            {{"DRUHURAZU", SqlValue::integer(bookKind)}, {"ZDROJURAZU", SqlValue::integer(bookSources)},
             {"ZRANENOOSOB", SqlValue::integer(bookPersons)},
             {"PRAVIDELNEPRACOVISTE", regular < 0 ? std::nullopt : std::optional(SqlValue::integer(regular))},
             {"CASURAZ", SqlValue::time(time)}, {"ODPRACOVANO", SqlValue::integer(hours)}});
        // The fixed date makes the built record independent of the day the test runs on.
        const RecordValues record = RegisteredRecordFromBook(db(), firm(), book, QDate(2026, 5, 10));
        QTEST(record.integer("DRUHURAZU"), "kind");
        QTEST(record.flag("SMRTELNY"), "fatal");
        QTEST(record.integer("ZDROJURAZU"), "sources");
        QTEST(record.integer("ZRANENOOSOB"), "persons");
        QTEST(record.flag("PRACOVISTE"), "workplace");
        QTEST(record.time("ZACATEKSMENY"), "shiftStart");
        // The time and the hours are copied unchanged. Only the shift start is derived from them.
        QCOMPARE(record.time("CASURAZ"), time);
        QCOMPARE(record.integer("ODPRACOVANO"), hours);
    }

    // One case checks the whole copy: which columns come from the book entry, which from the
    // employee, and which from the firm.
    void theRecordTakesTheEntryTheEmployeeAndTheCompany()
    {
        // PRICINAURAZU gets a bit pattern that the test expects back unchanged, so the value is
        // copied as a whole integer.
        const int book = insertBookEntry(db(), m_employee,
                                         {{"PRICINAURAZU", SqlValue::integer(0b1010101)},
                                          {"NAVYKOVELATKY", SqlValue::integer(1)}});
        // 1.2.2026 serves as the record's date. The length of employment below is measured up to
        // it.
        const RecordValues r = RegisteredRecordFromBook(db(), firm(), book, QDate(2026, 2, 1));
        QCOMPARE(r.integer("IDBOOK"), book);
        QCOMPARE(r.integer("IDZAM"), m_employee);
        // The book entry's texts unescaped, its memos exactly as stored.
        QCOMPARE(r.text("MISTOURAZU"), QString("Sklad 'B' \\ rampa"));
        QCOMPARE(r.text("CINNOST"), QString("Skladník \"VZV\""));
        QCOMPARE(r.text("SVEDEK"), QString("Petr \"Pepa\" Malý"));
        // The literal ":PopisDeje" in ZASTODBOR comes back as text. If it had been bound as a
        // parameter, it would read as the memo instead.
        QCOMPARE(r.text("ZASTODBOR"), QString(":PopisDeje"));
        QCOMPARE(r.text("POPISDEJE"), PopisDeje);
        QCOMPARE(r.text("OPATRENI"), QString("Školení\n\"BOZP\""));
        QCOMPARE(r.date("DATUMURAZ"), QDate(2026, 3, 2));
        // The same bit pattern as inserted; no bit is added or dropped on the way.
        QCOMPARE(r.integer("PRICINAURAZU"), 0b1010101);
        QVERIFY(r.flag("NAVYKOVELATKY"));
        // The test expects KVALIFIKACE to be set in a record built from the book, even though the
        // book entry writes no column of that name.
        QVERIFY(r.flag("KVALIFIKACE"));
        QCOMPARE(r.date("DATUMZAPISU"), QDate(2026, 2, 1));
        QVERIFY(!r.optionalDate("PNOD") && !r.optionalDate("PNDO") && !r.optionalDate("DATUMUMRTI"));
        // EVIDCISLO stays empty; the book entry's EVIDENCNICISLO "E-7/2026" is not copied into it.
        // The register dialog test finds that number only in a hidden label.
        QVERIFY(r.text("EVIDCISLO").isEmpty());
        QVERIFY(r.text("ENAZEV").isEmpty());
        // The employee.
        QCOMPARE(r.text("PRIJMENI"), QString("Dvořáková-O'Hara"));
        QCOMPARE(r.text("OSOBNICISLO"), QString("Z0042"));
        QVERIFY(r.flag("ZENA"));
        QCOMPARE(r.optionalDate("NAROZEN"), std::optional(QDate(1985, 5, 6)));
        QCOMPARE(r.text("ADRPULICE"), QString("P. O. Box \\7"));
        QCOMPARE(r.text("TEXTKZAM"), QString("Pomocní pracovníci ve skladech"));
        QCOMPARE(r.text("POJISTOVNATEXT"), QString("VZP ČR"));
        // From the employee's start on 15.3.2010 to the record date of 1.2.2026, the test expects
        // 15 years and 11 months.
        QCOMPARE(r.integer("VZTAHROK"), 15);  // 15.3.2010 to 1.2.2026
        QCOMPARE(r.integer("VZTAHMES"), 11);
        // EXTERNI 1 is what an employee of the company's own staff gives;
        // theEmployeeDecidesTheRelation gives 0 for one marked external.
        QCOMPARE(r.integer("EXTERNI"), 1);
        // Part A from the company.
        QCOMPARE(r.text("ZAMEST"), firm().name);
        // The street and the house number from firm() joined by one space.
        QCOMPARE(r.text("ZADRULICE"), QString("Hlavní 12"));
        QCOMPARE(r.text("ZADROBEC"), QString("Jihlava"));
        QCOMPARE(r.text("ZADRPSC"), QString("586 01"));
        QCOMPARE(r.text("ICO"), QString("12345678"));
        QCOMPARE(r.text("DIC"), QString("CZ12345678"));
        QCOMPARE(r.text("KODCZNACE"), QString("41.20"));
        QCOMPARE(r.text("TEXTCZNACE"), QString("Výstavba budov"));
    }

    // `employee` chooses how the employee is changed before the record is built: "own" leaves
    // them, "external" sets EXTERNI=1, and "deleted" removes the row after the book entry is
    // written.
    void theEmployeeDecidesTheRelation_data()
    {
        QTest::addColumn<QString>("employee");
        QTest::addColumn<int>("relation");
        QTest::addColumn<QString>("surname");
        QTest::addColumn<int>("years");
        // With the record date 1.6.2026, an employee who started on 15.3.2010 has 16 full years.
        QTest::newRow("own staff") << "own" << 1 << "Dvořáková-O'Hara" << 16;
        QTest::newRow("external") << "external" << 0 << "Dvořáková-O'Hara" << 16;
        // An injury of 2026 whose employee is gone: the person from the book entry.
        QTest::newRow("deleted: the book's person") << "deleted" << 0 << "Dvořáková" << 0;
    }
    // The record keeps the employee's ID even when that employee no longer exists.
    void theEmployeeDecidesTheRelation()
    {
        QFETCH(QString, employee);
        // The change must come before insertBookEntry only for "external". The order matters for
        // "deleted", because the book entry refers to the employee row that is then removed.
        if (employee == "external")
            db().change([&] { db().execute(SqlFormat("UPDATE ZAMESTNANCI SET EXTERNI=1 WHERE ID=%d;", {SqlValue::integer(m_employee)})); });
        const int book = insertBookEntry(db(), m_employee);
        if (employee == "deleted")
            DeleteEmployeeRow(db(), m_employee);
        // For a deleted employee, the surname comes from the book entry ("Dvořáková") rather than
        // from the employee ("Dvořáková-O'Hara"), and the years are 0.
        const RecordValues r = RegisteredRecordFromBook(db(), firm(), book, QDate(2026, 6, 1));
        QTEST(r.integer("EXTERNI"), "relation");
        QTEST(r.text("PRIJMENI"), "surname");
        QTEST(r.integer("VZTAHROK"), "years");
        QCOMPARE(r.integer("IDZAM"), m_employee);
        QCOMPARE(r.text("ZAMEST"), firm().name);
        // With no employee row, the card's fields stay empty: no sex flag, no birth date and no
        // personal number.
        if (employee == "deleted") {
            QVERIFY(!r.flag("ZENA"));
            QVERIFY(!r.optionalDate("NAROZEN"));
            QVERIFY(r.text("OSOBNICISLO").isEmpty());
        }
    }

    // ------------------------------------------------------------ writing

    void statementsListTheColumnsInRecordOrder()
    {
        // A new record with a fixed date, so the expected statement text does not depend on the
        // day the test runs.
        const RecordValues record = NewRegisteredRecord(QDate(2026, 1, 1));
        const RecordStatement insert = InsertRecordSql(RegisteredRecordTable(), record);
        // Only the column list is compared exactly. The order must be the order of
        // RegisteredRecordTable's columns, so that each value lines up with its name.
        QVERIFY(insert.sql.text().startsWith(
            "INSERT INTO URAZREGISTROVANY (ID, IDBOOK, IDZAM, EVIDCISLO, DRUHURAZU, ZAMEST, KODCZNACE, TEXTCZNACE, "
            "ZADRULICE, ZADROBEC, ZADRPSC, ICO, DIC, POJISTOVNA, MISTOURAZU, PRACOVISTE, CINNOST, ENAZEV, EKODCZNACE, "
            "ETEXTCZNACE, EADRULICE, EADROBEC, EADRPSC, EADRKRAJ, EICO, EDIC, JMENO, PRIJMENI, ZENA, NAROZEN, "
            "STATNIPRISLUSNOST, OSOBNICISLO, TITULPRED, TITULZA, ADRBULICE, ADRBOBEC, ADRBPSC, ADRPULICE, ADRPOBEC, "
            "ADRPPSC, PROFESE, KODKZAM, TEXTKZAM, VZTAHROK, VZTAHMES, EXTERNI, PNOD, PNDO, KVALIFIKACE, "
            "POJISTOVNAKOD, POJISTOVNATEXT, DATUMURAZ, CASURAZ, ZACATEKSMENY, ODPRACOVANO, DATUMUMRTI, ZRANENOOSOB, "
            "DRUHZRANENI, CASTTELA, SMRTELNY, ZDROJURAZU, PRICINAURAZU, POPISDEJE, NAVYKOVELATKY, OPATRENI, "
            "VYJADRENIZAMESTNANCE, ZASTBOZP, PORUSENO, DATUMZAPISU, SVEDEK, ZASTODBOR, ZAMJMENO, ZAMFUNKCE, "
            "VZTAHZAMESTNANCE, VZNIKVZTAHU, MISTOULICE, MISTOOBEC, MISTOPSC, CHARAKTERPRACOVISTE, KATEGORIE, HROMADNY, "
            "ALKOHOLKONTROLA, ALKOHOLVYSLEDEK, LATKYKONTROLA, LATKYVYSLEDEK, OZNAMJMENO, OZNAMTELEFON, OZNAMEMAIL, "
            "OZNAMZARAZENI, DOZVEDELDNE, PODEPSANO, TRESTNYCIN) VALUES ("));
        // Memo columns are not written as literals; each one is passed as a named parameter, and
        // these are the names in order.
        QStringList memos;
        for (const MemoParam &memo : insert.memos)
            memos << memo.name;
        QCOMPARE(memos, QStringList({"PopisDeje", "Opatreni", "Vyjadreni", "Poruseno"}));
        // The update sets everything but the record's own ID and its book entry.
        const QString update = UpdateRecordSql(RegisteredRecordTable(), record, 7).sql.text();
        // The SET list starts at IDZAM: ID identifies the row in the WHERE clause, and IDBOOK is
        // never written by an update.
        QVERIFY(update.startsWith("UPDATE URAZREGISTROVANY SET IDZAM=0, EVIDCISLO='', DRUHURAZU=2, "));
        QVERIFY(!update.contains("IDBOOK"));
        QVERIFY(update.contains(", ZAMFUNKCE='', VZTAHZAMESTNANCE=0, "));
        // The record's unset dates are written as '01.01.0001', and the ID passed in (7) ends up
        // in the WHERE clause.
        QVERIFY(update.endsWith(", DOZVEDELDNE='01.01.0001', PODEPSANO='01.01.0001', TRESTNYCIN=0 WHERE ID=7;"));
    }

    // First the registration is checked, then that a later save leaves the book entry as the
    // registration left it.
    void registeringWritesTheRecordAndMarksTheEntry()
    {
        const int book = insertBookEntry(db(), m_employee);
        RecordValues record = RegisteredRecordFromBook(db(), firm(), book);
        record.setDate("DATUMZAPISU", QDate(2026, 3, 4));
        // A valid new ID is expected to be positive.
        const int id = RegisterBookEntry(db(), record);
        QVERIFY(id > 0);
        record.setInteger("ID", id);
        // The whole record reads back equal once its new ID is set, so every column survives the
        // round trip.
        QCOMPARE(*ReadRegisteredRecord(db(), id), record);
        QCOMPARE(CountRows(db(), "URAZREGISTROVANY"), 1);
        // Registration marks the entry: REGISTROVANY=1, REGISTDNE equal to the record's
        // DATUMZAPISU, and IDREG pointing to the new record.
        const ResultSet entry = db().select(SqlFormat("SELECT REGISTROVANY, REGISTDNE, IDREG FROM URAZEVIDOVANY WHERE ID=%d;",
                                                      {SqlValue::integer(book)}));
        QCOMPARE(entry.integer(0, "REGISTROVANY"), 1);
        QCOMPARE(entry.date(0, "REGISTDNE"), QDate(2026, 3, 4));
        QCOMPARE(entry.integer(0, "IDREG"), id);

        // Saving the record again does not touch the entry.
        record.setDate("DATUMZAPISU", QDate(2026, 3, 9));
        // A changed IDBOOK must not reach the database; the stored value below stays `book`.
        record.setInteger("IDBOOK", 999);
        // Saving with an existing ID updates that row and returns the same ID.
        QCOMPARE(SaveRegisteredRecord(db(), record, id), id);
        QCOMPARE(ReadRegisteredRecord(db(), id)->integer("IDBOOK"), book);
        QCOMPARE(ReadRegisteredRecord(db(), id)->date("DATUMZAPISU"), QDate(2026, 3, 9));
        // The entry's REGISTDNE keeps the first date, 4.3.2026, not the new DATUMZAPISU.
        QCOMPARE(db().select(SqlFormat("SELECT REGISTDNE FROM URAZEVIDOVANY WHERE ID=%d;", {SqlValue::integer(book)}))
                     .date(0, "REGISTDNE"),
                 QDate(2026, 3, 4));
    }

    // `message` is a part of the expected error text. For the constraint case it is empty, so any
    // non-empty error passes.
    void aRegistrationThatFailsWritesNothing_data()
    {
        QTest::addColumn<QString>("failure");
        QTest::addColumn<QString>("message");  // a part of it
        QTest::newRow("already registered") << "registered" << "je již registrovaný";
        QTest::newRow("entry deleted") << "deleted" << "již v databázi není";
        // The failure comes from the database's CHECK constraint, whose wording this test does not
        // fix.
        QTest::newRow("book update refused") << "constraint" << "";
        QTest::newRow("incapacity ends first") << "incapacity" << "dříve, než začala";
    }
    // In every case a failed registration adds no record and leaves the book entry's row as it
    // was.
    void aRegistrationThatFailsWritesNothing()
    {
        QFETCH(QString, failure);
        QFETCH(QString, message);
        const int book = insertBookEntry(db(), m_employee);
        RecordValues record = RegisteredRecordFromBook(db(), firm(), book);
        // The number of records expected afterwards. Only the "registered" case has one, written
        // by the first, successful registration.
        int records = 0;
        if (failure == "registered") {
            RegisterBookEntry(db(), record);
            records = 1;
        } else if (failure == "deleted") {
            db().change([&] { db().execute(SqlFormat("DELETE FROM URAZEVIDOVANY WHERE ID=%d;", {SqlValue::integer(book)})); });
        } else if (failure == "constraint") {
            // The insert goes through; the marking of the entry is refused.
            db().change([&] {
                // The constraint allows the entry only while it is unregistered. Inserting the
                // record succeeds; the marking of the entry is then refused, so the insert must
                // not remain.
                db().execute("ALTER TABLE URAZEVIDOVANY ADD CONSTRAINT NO_REGISTRATION "
                             "CHECK (REGISTROVANY IS NULL OR REGISTROVANY = 0);");
            });
        } else {
            // An incapacity that ends the day before it starts.
            record.setOptionalDate("PNOD", QDate(2026, 3, 10));
            record.setOptionalDate("PNDO", QDate(2026, 3, 9));
        }
        // Read after the setup, so the comparison below covers only what the failed registration
        // does.
        const QVariantList entryBefore = rawRow(db(), "URAZEVIDOVANY", book);

        const QString error = ErrorOf([&] { RegisterBookEntry(db(), record); });
        QVERIFY(!error.isEmpty());
        QVERIFY2(error.contains(message), qPrintable(error));
        // Nothing is left for a later commit to store.
        db().commit();
        QCOMPARE(CountRows(db(), "URAZREGISTROVANY"), records);
        QCOMPARE(rawRow(db(), "URAZEVIDOVANY", book), entryBefore);
    }

    // `kind` and `storedFatal` are written raw. `chosen` is the kind radio clicked in the window.
    // `fatal` is the SMRTELNY expected after OK.
    void aFatalRecordIsStoredFatal_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("storedFatal");
        QTest::addColumn<int>("chosen");  // -1: the user chooses nothing
        QTest::addColumn<bool>("fatal");
        // A fatal kind stored with SMRTELNY false becomes fatal on save even though nothing is
        // clicked. A record stored fatal with kind 0 loses the flag once kind 2 is chosen.
        QTest::newRow("fatal kind, hidden choice other") << 0 << false << -1 << true;
        QTest::newRow("fatal chosen") << 2 << false << 0 << true;
        QTest::newRow("other chosen after fatal") << 0 << true << 2 << false;
        QTest::newRow("hospital, unchanged") << 1 << false << -1 << false;
    }
    // SMRTELNY follows the kind at save time, whatever flag was stored before.
    void aFatalRecordIsStoredFatal()
    {
        QFETCH(int, kind);
        QFETCH(bool, storedFatal);
        QFETCH(int, chosen);
        QFETCH(bool, fatal);
        RecordValues record = NewRegisteredRecord();
        record.setInteger("DRUHURAZU", kind);
        record.setFlag("SMRTELNY", storedFatal);
        // Written raw, so the record can hold a flag that disagrees with its kind.
        const int id = insertRawRecord(db(), record);
        TZaznamUrazuForm form(db(), firm(), Purpose::Edit, id);
        // The radio's object name is built from the number: "DruhUrazu0Radio", "DruhUrazu1Radio"
        // or "DruhUrazu2Radio".
        if (chosen >= 0)
            form.ui()->Panel->findChild<QRadioButton *>(QString("DruhUrazu%1Radio").arg(chosen))->click();
        // accept is called directly, with no event loop, and result() shows whether the save went
        // through.
        form.accept();
        QCOMPARE(form.result(), int(QDialog::Accepted));
        QCOMPARE(ReadRegisteredRecord(db(), id)->flag("SMRTELNY"), fatal);

        // The same holds without the window.
        record.setFlag("SMRTELNY", false);
        record.setInteger("DRUHURAZU", kind);
        // Saved with SMRTELNY false. The flag read back must match whether the kind is
        // FatalRecordKind, so SaveRegisteredRecord sets it from the kind.
        SaveRegisteredRecord(db(), record, id);
        QCOMPARE(ReadRegisteredRecord(db(), id)->flag("SMRTELNY"), kind == FatalRecordKind);
    }

    void everyColumnReadsBackAsWritten()
    {
        // Every text holds what the literal rule must carry: quotes, a
        // backslash, a parameter-like word; the memos are long and multi-line.
        const QString memo = QString("Řádek \"%1\" s 'uvozovkami', C:\\cesta a :PopisDeje\r\n").repeated(100).left(4000);
        // The repeated line must be long enough that 100 copies reach 4000 characters. The check
        // fails if it is shortened.
        QCOMPARE(memo.size(), 4000);
        const int book = insertBookEntry(db(), m_employee);
        RecordValues record = RegisteredRecordFromBook(db(), firm(), book);
        // Numbers the texts so that each text column gets a distinct value. A value written into
        // the wrong column would then show in the comparison.
        int n = 0;
        // Each memo starts with its own column name and is filled up to 4000 characters, so the
        // memos also differ from one another.
        for (const RecordColumn &column : RegisteredRecordTable().columns) {
            if (column.kind == ColumnKind::Text)
                record.setText(column.name, QString("%1 'a' \\ \"b\" :PopisDeje").arg(++n));
            if (column.kind == ColumnKind::Memo)
                record.setText(column.name, column.name + memo.mid(column.name.size()));
        }
        // These columns are written empty because no window field fills them. Their round trip is
        // checked as empty strings.
        for (const char *empty : {"POJISTOVNA", "EADRKRAJ", "TITULPRED", "TITULZA"})
            record.setText(empty, "");  // no field fills them: written empty
        // A line break and a tab inside a one-line text column.
        record.setText("SVEDEK", "Petr\nPavel\tMalý");
        // ZDROJURAZU gets the value 4096 | 1025, which the window must keep as stored.
        record.setInteger("ZDROJURAZU", 4096 | 1025);
        record.setOptionalDate("PNOD", QDate(2026, 3, 2));
        record.setOptionalDate("PNDO", QDate(2026, 3, 20));
        record.setOptionalDate("DATUMUMRTI", QDate(2026, 4, 1));
        record.setInteger("VZTAHROK", 12);
        // EXTERNI 3 stands for one of the relation boxes; theRelationBoxesExcludeEachOther and
        // oddStoredValuesLoadAndSurvive cover the other cases.
        record.setInteger("EXTERNI", 3);
        const int id = RegisterBookEntry(db(), record);
        record.setInteger("ID", id);
        // Every column reads back equal to what was registered.
        QCOMPARE(*ReadRegisteredRecord(db(), id), record);

        // The window saves it unchanged, hidden fields and unshown bits included.
        const QVariantList before = rawRow(db(), "URAZREGISTROVANY", id);
        // Opening the saved record and pressing OK without changes must write the raw row back
        // byte for byte, which rawRow compares below.
        TZaznamUrazuForm form(db(), firm(), Purpose::Edit, id);
        // The window's values after loading equal the stored record, hidden fields included.
        QCOMPARE(form.values(), record);
        form.accept();
        QCOMPARE(form.result(), int(QDialog::Accepted));
        QCOMPARE(rawRow(db(), "URAZREGISTROVANY", id), before);
    }

    // ------------------------------------------------------------ the window

    void theRegisterDialogShowsTheEntryAndSavesTheRecord_data()
    {
        QTest::addColumn<bool>("confirm");
        QTest::newRow("OK") << true;
        QTest::newRow("Storno") << false;
    }
    // The step is armed before RegisterUrazDialog, which blocks until the window closes. Its
    // checks run inside the window's event loop.
    void theRegisterDialogShowsTheEntryAndSavesTheRecord()
    {
        QFETCH(bool, confirm);
        const int book = insertBookEntry(db(), m_employee,
                                         {{"DRUHURAZU", SqlValue::integer(4)}, {"ZDROJURAZU", SqlValue::integer(513)},
                                          {"ZRANENOOSOB", SqlValue::integer(0)}});
        QString caption;
        // `caption` is captured by reference and is read after the dialog returns.
        whenShown<TZaznamUrazuForm>([&](TZaznamUrazuForm &form) {
            caption = form.windowTitle();
            const Ui::TZaznamUrazuForm &ui = *form.ui();
            QCOMPARE(ui.HeaderLabel->text(), QString("Záznam o úrazu"));
            QVERIFY(ui.DruhUrazu2Radio->isChecked());
            QCOMPARE(ui.DruhUrazu2Radio->text(), QString("ostatním"));
            QVERIFY(!ui.DruhUrazu0Radio->isChecked() && !ui.DruhUrazu1Radio->isChecked());
            QVERIFY(ui.Zdroj0Check->isChecked());
            QCOMPARE(ui.Zdroj10Check->text(), QString("Jiný blíže nespecifikovaný zdroj"));
            QVERIFY(ui.Zdroj10Check->isChecked());
            QVERIFY(!ui.Zdroj9Check->isChecked());
            QVERIFY(!ui.PrintCheck->isChecked());
            QVERIFY(ui.ZenaCheck->isChecked() && !ui.MuzCheck->isChecked());
            QVERIFY(ui.Externi1Check->isChecked());
            QVERIFY(!ui.PracovisteAnoRadio->isChecked() && !ui.PracovisteNeRadio->isChecked());
            QVERIFY(!ui.NavykoveAnoCheck->isChecked() && !ui.NavykoveNeCheck->isChecked());
            QVERIFY(ui.KvalifikaceAnoRadio->isChecked());
            QVERIFY(ui.OstatniRadio->isChecked());
            QCOMPARE(ui.ZranenoOsobSpin->value(), 1);
            QVERIFY(!ui.PnOdEdit->isSet() && !ui.PnDoEdit->isSet() && !ui.DatumUmrtiEdit->isSet());
            // The registration date defaults to today, unlike the fixed dates in the other tests.
            QCOMPARE(ui.DatumZapisuEdit->date(), QDate::currentDate());
            QCOMPARE(ui.NarozenEdit->text(), QString("06.05.1985"));
            QCOMPARE(ui.ZamestEdit->text(), firm().name);
            QCOMPARE(ui.MistoUrazuEdit->text(), QString("Sklad 'B' \\ rampa"));
            // The window shows the memo with "\n" line breaks. After OK, the stored POPISDEJE
            // still equals the original with "\r\n".
            QCOMPARE(ui.PopisDejeMemo->toPlainText(), QString(PopisDeje).replace("\r\n", "\n"));
            // Carried, not shown.
            QVERIFY(ui.HiddenDicBox->isHidden());
            QCOMPARE(ui.DicEdit->text(), QString("CZ12345678"));
            QVERIFY(ui.HiddenBookNumberLabel->isHidden());
            // The book entry's own number travels only in this hidden label.
            QCOMPARE(ui.HiddenBookNumberLabel->text(), QString("EČ: E-7/2026"));
            // The typed register number must reach EVIDCISLO after OK. With Storno, nothing is
            // written.
            ui.EvidCisloEdit->setText("R-1/2026");
            // PrintCheck is returned to the caller as saved->print, not stored in the record.
            ui.PrintCheck->setChecked(true);
            if (confirm)
                ui.OkButton->click();
            else
                ui.StornoButton->click();
        });
        // The caption passed here becomes the window title, which the step recorded.
        const std::optional<SavedRecord> saved =
            TZaznamUrazuForm::RegisterUrazDialog(nullptr, db(), firm(), "Přeregistrovat úraz", book);
        QCOMPARE(caption, QString("Přeregistrovat úraz"));
        // Storno returns nullopt and writes no record.
        QCOMPARE(saved.has_value(), confirm);
        QCOMPARE(CountRows(db(), "URAZREGISTROVANY"), confirm ? 1 : 0);
        const ResultSet entry = db().select(SqlFormat("SELECT REGISTROVANY, IDREG FROM URAZEVIDOVANY WHERE ID=%d;",
                                                      {SqlValue::integer(book)}));
        // After Storno the entry stays unregistered.
        if (!confirm) {
            QCOMPARE(entry.integer(0, "REGISTROVANY"), 0);
            return;
        }
        QVERIFY(saved->print);
        QCOMPARE(entry.integer(0, "IDREG"), saved->id);
        const RecordValues stored = *ReadRegisteredRecord(db(), saved->id);
        QCOMPARE(stored.integer("IDBOOK"), book);
        QCOMPARE(stored.text("EVIDCISLO"), QString("R-1/2026"));
        QCOMPARE(stored.integer("DRUHURAZU"), 2);
        // The entry's ZDROJURAZU 513 is stored as 1025, the same mapping as the first row of
        // theRecordFollowsTheBookEntry.
        QCOMPARE(stored.integer("ZDROJURAZU"), 1025);
        // ZRANENOOSOB 0 in the entry becomes 1, as in theRecordFollowsTheBookEntry.
        QCOMPARE(stored.integer("ZRANENOOSOB"), 1);
        QCOMPARE(stored.integer("EXTERNI"), 1);
        QVERIFY(!stored.flag("PRACOVISTE"));
        QVERIFY(!stored.flag("NAVYKOVELATKY"));
        // 14:30 minus 6 hours worked, both from the default book entry.
        QCOMPARE(stored.time("ZACATEKSMENY"), QTime(8, 30));
        QCOMPARE(stored.text("POPISDEJE"), PopisDeje);
        QCOMPARE(stored.text("DIC"), QString("CZ12345678"));
    }

    // A record of 2026 asks annex 3's questions and stores every answer; one
    // of 2025 keeps the old relation and substances question instead.
    void theRecordWindowFollowsTheRegime()
    {
        // The default injury date of 2.3.2026 puts this record in the 2026 regime. DOZVEDELDNE is
        // not among insertBookEntry's defaults, so this change is appended to the column list.
        const int book = insertBookEntry(db(), m_employee, {{"DRUHURAZU", SqlValue::integer(2)},
                                                            {"DOZVEDELDNE", SqlValue::date(QDate(2026, 3, 3))}});
        {
            // The inner scope destroys this form before the second, 2025 form is built.
            TZaznamUrazuForm form(db(), firm(), TZaznamUrazuForm::Purpose::Register, book);
            Ui::TZaznamUrazuForm &ui = *form.ui();
            // The regime is chosen from the injury date, as the 2025 entry below shows.
            QVERIFY(ui.RegimeLabel->text().contains("322/2025"));
            QVERIFY(!ui.Nv322Group->isHidden());
            QVERIFY(ui.ExterniLabel->isHidden() && ui.Externi1Check->isHidden() && ui.NavykoveAnoCheck->isHidden());
            // Book kind 2 leads to the C category radio in the 2026 group.
            QVERIFY(ui.KategorieCRadio->isChecked());  // kind 2
            // The portal button appears only once a record is stored, as the edit form below
            // shows.
            QVERIFY(ui.PortalButton->isHidden());     // nothing stored yet
            QCOMPARE(ui.DozvedelDneEdit->value(), std::optional<QDate>(QDate(2026, 3, 3)));
            ui.Vztah3Radio->setChecked(true);
            ui.VznikVztahuEdit->setValue(QDate(2025, 9, 1));
            ui.MistoUliceEdit->setText("Polní \"3\"");
            ui.MistoObecEdit->setText("Kolín");
            ui.MistoPscEdit->setText("280 02");
            ui.CharakterEdit->setText("Staveniště");
            ui.KategorieBRadio->setChecked(true);
            ui.HromadnyCheck->setChecked(true);
            ui.AlkoholCheck->setChecked(true);
            ui.AlkoholVysledekEdit->setText("negativní");
            ui.LatkyCheck->setChecked(true);
            ui.LatkyVysledekEdit->setText("pozitivní: THC");
            ui.TrestnyCinCheck->setChecked(true);
            ui.OznamJmenoEdit->setText("Eva Malá");
            ui.OznamTelefonEdit->setText("777 123 456");
            ui.OznamEmailEdit->setText("mala@example.cz");
            ui.OznamZarazeniEdit->setText("technik BOZP");
            form.accept();
            QCOMPARE(form.result(), int(QDialog::Accepted));
            const RecordValues r = *ReadRegisteredRecord(db(), form.savedRecord().id);
            QCOMPARE(r.integer("VZTAHZAMESTNANCE"), 3);
            QCOMPARE(r.optionalDate("VZNIKVZTAHU"), std::optional<QDate>(QDate(2025, 9, 1)));
            QCOMPARE(r.text("MISTOULICE"), QString("Polní \"3\""));
            QCOMPARE(r.text("MISTOOBEC"), QString("Kolín"));
            QCOMPARE(r.text("MISTOPSC"), QString("280 02"));
            QCOMPARE(r.text("CHARAKTERPRACOVISTE"), QString("Staveniště"));
            QCOMPARE(r.integer("KATEGORIE"), 2);
            QVERIFY(r.flag("HROMADNY") && r.flag("ALKOHOLKONTROLA") && r.flag("LATKYKONTROLA") && r.flag("TRESTNYCIN"));
            QCOMPARE(r.text("ALKOHOLVYSLEDEK"), QString("negativní"));
            QCOMPARE(r.text("LATKYVYSLEDEK"), QString("pozitivní: THC"));
            QCOMPARE(r.text("OZNAMJMENO"), QString("Eva Malá"));
            QCOMPARE(r.text("OZNAMTELEFON"), QString("777 123 456"));
            QCOMPARE(r.text("OZNAMEMAIL"), QString("mala@example.cz"));
            QCOMPARE(r.text("OZNAMZARAZENI"), QString("technik BOZP"));
            QCOMPARE(r.optionalDate("DOZVEDELDNE"), std::optional<QDate>(QDate(2026, 3, 3)));
            // Reopened for editing, the stored record shows the portal button.
            TZaznamUrazuForm stored(db(), firm(), TZaznamUrazuForm::Purpose::Edit, form.savedRecord().id);
            QVERIFY(!stored.ui()->PortalButton->isHidden());
        }
        // An injury on the last day of 2025 falls under the old regime.
        const int old = insertBookEntry(db(), m_employee, {{"DATUMURAZ", SqlValue::date(QDate(2025, 12, 31))}});
        TZaznamUrazuForm form(db(), firm(), TZaznamUrazuForm::Purpose::Register, old);
        const Ui::TZaznamUrazuForm &ui = *form.ui();
        // The old regime hides the 2026 group and shows the relation and substances questions
        // again.
        QVERIFY(ui.RegimeLabel->text().contains("201/2010"));
        QVERIFY(ui.Nv322Group->isHidden());
        QVERIFY(!ui.ExterniLabel->isHidden() && !ui.Externi1Check->isHidden() && !ui.NavykoveAnoCheck->isHidden());
        QVERIFY(ui.PortalButton->isHidden());
    }

    // The four relation check boxes act as one choice that may also be empty. Ticking one unticks
    // the others, and the stored EXTERNI is the ticked box's number, or 0 when none is ticked.
    void theRelationBoxesExcludeEachOther()
    {
        // Made from the fixture's own employee, so EXTERNI starts at 1 and box 1 is ticked.
        const int id = registeredRecord();
        {
            TZaznamUrazuForm form(db(), firm(), Purpose::Edit, id);
            Ui::TZaznamUrazuForm &ui = *form.ui();
            QVERIFY(ui.Externi1Check->isChecked());
            // Ticking box 2 unticks box 1.
            ui.Externi2Check->click();
            QVERIFY(!ui.Externi1Check->isChecked());
            QVERIFY(ui.Externi2Check->isChecked());
            form.accept();
        }
        QCOMPARE(ReadRegisteredRecord(db(), id)->integer("EXTERNI"), 2);
        {
            TZaznamUrazuForm form(db(), firm(), Purpose::Edit, id);
            Ui::TZaznamUrazuForm &ui = *form.ui();
            QVERIFY(ui.Externi2Check->isChecked());
            ui.Externi2Check->click();  // unticking the ticked one leaves none
            QVERIFY(noneChecked({ui.Externi1Check, ui.Externi2Check, ui.Externi3Check, ui.Externi4Check}));
            // Box 4 is ticked, then replaced by box 3, then box 3 is unticked, so no box is left
            // ticked and 0 is stored.
            ui.Externi4Check->click();
            ui.Externi3Check->click();
            ui.Externi3Check->click();
            form.accept();
        }
        QCOMPARE(ReadRegisteredRecord(db(), id)->integer("EXTERNI"), 0);
    }

    // `refused` marks a period the window must refuse, with one error message.
    void theIncapacityDates_data()
    {
        // An invalid QDate leaves the date unticked, through the `optional` conversion in the
        // test.
        QTest::addColumn<QDate>("from");  // invalid: unticked
        QTest::addColumn<QDate>("to");
        QTest::addColumn<bool>("refused");
        QTest::newRow("neither") << QDate() << QDate() << false;
        QTest::newRow("\"do:\" unticked") << QDate(2026, 3, 2) << QDate() << false;
        QTest::newRow("both") << QDate(2026, 3, 2) << QDate(2026, 3, 2) << false;
        QTest::newRow("the end before the start") << QDate(2026, 3, 10) << QDate(2026, 3, 9) << true;
    }
    // The incapacity start and end are each optional. An end before the start is refused, and the
    // refusal leaves the row and the typed values alone.
    void theIncapacityDates()
    {
        QFETCH(QDate, from);
        QFETCH(QDate, to);
        QFETCH(bool, refused);
        // Maps an invalid date to nullopt, as the data rows use it for an unticked date.
        const auto optional = [](const QDate &date) { return date.isValid() ? std::optional(date) : std::nullopt; };
        // The record starts with PNDO set, so the rows that untick the end test clearing a stored
        // date.
        const int id = registeredRecord([](RecordValues &r) { r.setOptionalDate("PNDO", QDate(2026, 1, 5)); });
        const QVariantList before = rawRow(db(), "URAZREGISTROVANY", id);
        // The responder collects the messages the window shows, so the test can read them instead
        // of a real message box.
        ScriptedResponder responder;
        TZaznamUrazuForm form(db(), firm(), Purpose::Edit, id);
        Ui::TZaznamUrazuForm &ui = *form.ui();
        QVERIFY(ui.PnDoEdit->isSet());
        ui.PnOdEdit->setValue(optional(from));
        ui.PnDoEdit->setValue(optional(to));
        ui.CastTelaEdit->setText("Noha");
        form.accept();
        if (refused) {
            QVERIFY(form.result() != QDialog::Accepted);
            QCOMPARE(responder.shown.size(), 1);
            // The window's message is exactly the error CheckIncapacityPeriod raises for the same
            // two dates.
            QCOMPARE(responder.shown.first().text, ErrorOf([&] { CheckIncapacityPeriod(from, to); }));
            // After a refusal, the typed dates and texts stay in the window and the row is
            // unchanged.
            QCOMPARE(ui.PnDoEdit->value(), optional(to));
            QCOMPARE(ui.CastTelaEdit->text(), QString("Noha"));
            QCOMPARE(rawRow(db(), "URAZREGISTROVANY", id), before);
            return;
        }
        QCOMPARE(form.result(), int(QDialog::Accepted));
        const ResultSet raw = db().select(SqlFormat("SELECT PNOD, PNDO FROM URAZREGISTROVANY WHERE ID=%d;", {SqlValue::integer(id)}));
        // A stored unticked date reads back as NoDate() from the raw column.
        QCOMPARE(raw.date(0, "PNOD"), from.isValid() ? from : NoDate());
        QCOMPARE(raw.date(0, "PNDO"), to.isValid() ? to : NoDate());
        // An emptied date loads back empty.
        TZaznamUrazuForm again(db(), firm(), Purpose::Edit, id);
        // A date stored as NoDate() loads back unticked, with empty text.
        QCOMPARE(again.ui()->PnDoEdit->isSet(), to.isValid());
        QCOMPARE(again.ui()->PnDoEdit->text().isEmpty(), !to.isValid());
    }

    // Values that no control represents are stored raw. They must load without error and come back
    // unchanged after OK.
    void oddStoredValuesLoadAndSurvive()
    {
        RecordValues record = NewRegisteredRecord();
        // Kind 7 matches none of the three kind radios, so none is ticked.
        record.setInteger("DRUHURAZU", 7);
        // EXTERNI 9 matches none of the four relation boxes.
        record.setInteger("EXTERNI", 9);
        record.setInteger("ZDROJURAZU", 4096 | 1);
        record.setInteger("PRICINAURAZU", 128 | 2);
        record.setFlag("PRACOVISTE", false);
        record.setFlag("NAVYKOVELATKY", false);
        record.setFlag("ZENA", false);
        // Written raw, since a normal save could change these values.
        const int id = insertRawRecord(db(), record);
        TZaznamUrazuForm form(db(), firm(), Purpose::Edit, id);
        Ui::TZaznamUrazuForm &ui = *form.ui();
        // Neither unknown value ticks a box.
        QVERIFY(noneChecked({ui.DruhUrazu0Radio, ui.DruhUrazu1Radio, ui.DruhUrazu2Radio}));
        QVERIFY(noneChecked({ui.Externi1Check, ui.Externi2Check, ui.Externi3Check, ui.Externi4Check}));
        QVERIFY(ui.Zdroj0Check->isChecked());
        QVERIFY(ui.Pricina1Check->isChecked());
        // A stored record answers the yes/no questions either way.
        QVERIFY(ui.PracovisteNeRadio->isChecked());
        // A stored false is shown as a ticked "Ne" or "Muž", not as an unanswered question.
        QVERIFY(ui.NavykoveNeCheck->isChecked());
        QVERIFY(ui.MuzCheck->isChecked());
        form.accept();
        QCOMPARE(form.result(), int(QDialog::Accepted));
        const RecordValues stored = *ReadRegisteredRecord(db(), id);
        // The unknown kind and the bits no box stands for survive a save that changed nothing.
        QCOMPARE(stored.integer("DRUHURAZU"), 7);
        QCOMPARE(stored.integer("ZDROJURAZU"), 4096 | 1);
        QCOMPARE(stored.integer("PRICINAURAZU"), 128 | 2);
        // A relation no box stands for is kept too.
        QCOMPARE(stored.integer("EXTERNI"), 9);
    }

    // Checks the click rules of several controls in one window, then stores the result.
    void theChoicesFollowTheirRules()
    {
        const int id = registeredRecord();
        TZaznamUrazuForm form(db(), firm(), Purpose::Edit, id);
        Ui::TZaznamUrazuForm &ui = *form.ui();
        // The substances: "Ano" and "Ne" exclude each other.
        ui.NavykoveAnoCheck->click();
        // Clicking "Ano" ticks it and clears "Ne".
        QVERIFY(ui.NavykoveAnoCheck->isChecked() && !ui.NavykoveNeCheck->isChecked());
        ui.NavykoveNeCheck->click();
        QVERIFY(!ui.NavykoveAnoCheck->isChecked() && ui.NavykoveNeCheck->isChecked());
        // Clicking the ticked "Ne" again does not leave both unticked; "Ano" takes over.
        ui.NavykoveNeCheck->click();
        QVERIFY(ui.NavykoveAnoCheck->isChecked() && !ui.NavykoveNeCheck->isChecked());
        // The sex cannot be changed.
        ui.MuzCheck->click();
        // Neither click changes the sex; ZENA stays ticked and is stored true.
        ui.ZenaCheck->click();
        QVERIFY(ui.ZenaCheck->isChecked() && !ui.MuzCheck->isChecked());
        // The kind: exactly one, and choosing the ticked one again keeps it.
        ui.DruhUrazu1Radio->click();
        // Clicking the ticked radio again keeps it ticked, so the kind is never empty here.
        ui.DruhUrazu1Radio->click();
        QVERIFY(ui.DruhUrazu1Radio->isChecked());
        QVERIFY(noneChecked({ui.DruhUrazu0Radio, ui.DruhUrazu2Radio}));
        // The boxes of years and months take numbers only; an emptied one is 0.
        QTest::keyClicks(ui.VztahMesSpin, "x");
        // The spin box rejects the typed letter.
        QVERIFY(!ui.VztahMesSpin->text().contains('x'));
        // The cleared years box is stored as 0.
        ui.VztahRokSpin->clear();
        ui.VztahMesSpin->setValue(4);
        // The start of the shift follows the hour and the hours worked.
        ui.CasUrazEdit->setTime(QTime(2, 30));
        // The shift start is computed as 2:30 minus 6 hours, which is 20:30 the day before.
        ui.OdpracovanoSpin->setValue(6);
        form.accept();
        const RecordValues stored = *ReadRegisteredRecord(db(), id);
        QVERIFY(stored.flag("NAVYKOVELATKY"));
        QVERIFY(stored.flag("ZENA"));
        QCOMPARE(stored.integer("DRUHURAZU"), 1);
        QCOMPARE(stored.integer("VZTAHROK"), 0);
        QCOMPARE(stored.integer("VZTAHMES"), 4);
        // The derived shift start is stored, not the earlier value.
        QCOMPARE(stored.time("ZACATEKSMENY"), QTime(20, 30));
    }

    // `message` is a part of the error shown. For "emoji" it is the emoji itself, which the
    // witness field carries.
    void aRefusedSaveKeepsTheWindowOpen_data()
    {
        QTest::addColumn<QString>("failure");
        QTest::addColumn<QString>("message");  // a part of it
        QTest::newRow("emoji") << "emoji" << "😀";
        QTest::newRow("entry deleted meanwhile") << "deleted" << "již v databázi není";
        QTest::newRow("entry registered meanwhile") << "registered" << "je již registrovaný";
    }
    // Every failure shows one error, keeps the window open with all typed values, and writes no
    // record. The emoji case then shows that the same window can save once the text is corrected.
    void aRefusedSaveKeepsTheWindowOpen()
    {
        QFETCH(QString, failure);
        QFETCH(QString, message);
        const int book = insertBookEntry(db(), m_employee);
        ScriptedResponder responder;
        TZaznamUrazuForm form(db(), firm(), Purpose::Register, book);
        Ui::TZaznamUrazuForm &ui = *form.ui();
        // Only the emoji case puts a character into the witness text that the save refuses.
        const QString witness = failure == "emoji" ? "Jan 😀 'Malý'" : "Jan \"Malý\"";
        ui.SvedekEdit->setText(witness);
        ui.VyjadreniMemo->setPlainText("Řádek\ndruhý :Vyjadreni");
        // Box 3 replaces the ticked box 1 and must stay ticked after the refused save.
        ui.Externi3Check->click();
        ui.PrintCheck->setChecked(true);
        int records = 0;
        // The entry is deleted or registered after the window opened, so the window only finds out
        // when it saves.
        if (failure == "deleted") {
            db().change([&] { db().execute(SqlFormat("DELETE FROM URAZEVIDOVANY WHERE ID=%d;", {SqlValue::integer(book)})); });
        } else if (failure == "registered") {
            RegisterBookEntry(db(), RegisteredRecordFromBook(db(), firm(), book));
            records = 1;
        }
        // accept must not close the window when the save fails.
        form.accept();
        QVERIFY(form.result() != QDialog::Accepted);
        QCOMPARE(responder.shown.size(), 1);
        QCOMPARE(responder.shown.first().kind, MessageKind::Error);
        QVERIFY2(responder.shown.first().text.contains(message), qPrintable(responder.shown.first().text));
        // The failure does not clear or reload any field.
        QCOMPARE(ui.SvedekEdit->text(), witness);
        QCOMPARE(ui.VyjadreniMemo->toPlainText(), QString("Řádek\ndruhý :Vyjadreni"));
        QVERIFY(ui.Externi3Check->isChecked());
        QVERIFY(ui.PrintCheck->isChecked());
        QCOMPARE(CountRows(db(), "URAZREGISTROVANY"), records);
        // Only the emoji case goes on to retry in the same window.
        if (failure != "emoji")
            return;
        // Put right, OK registers what was typed.
        ui.SvedekEdit->setText("Jan 'Malý'");
        // The second accept on the same form registers the record. The memo and relation kept from
        // the refused attempt are stored with it.
        form.accept();
        QCOMPARE(form.result(), int(QDialog::Accepted));
        const RecordValues stored = *ReadRegisteredRecord(db(), form.savedRecord().id);
        QCOMPARE(stored.text("SVEDEK"), QString("Jan 'Malý'"));
        QCOMPARE(stored.text("VYJADRENIZAMESTNANCE"), QString("Řádek\ndruhý :Vyjadreni"));
        QCOMPARE(stored.integer("EXTERNI"), 3);
    }

    // A record, once made, no longer needs its employee or its book entry, either to register or
    // to edit.
    void aRecordStandsAloneOnceItIsMade()
    {
        // Registering an entry whose employee was deleted: the card's fields
        // stay empty (the name of an injury of 2026 comes from the book
        // entry), neither sex is ticked, and OK saves.
        const int book = insertBookEntry(db(), m_employee);
        // The employee is deleted after the entry is written, while the entry still refers to
        // them.
        DeleteEmployeeRow(db(), m_employee);
        TZaznamUrazuForm form(db(), firm(), Purpose::Register, book);
        Ui::TZaznamUrazuForm &ui = *form.ui();
        // The name comes from the book entry. The card's birth date and sex stay empty.
        QCOMPARE(ui.JmenoEdit->text(), QString("Jana"));
        QVERIFY(ui.NarozenEdit->text().isEmpty());
        QVERIFY(!ui.MuzCheck->isChecked() && !ui.ZenaCheck->isChecked());
        QVERIFY(noneChecked({ui.Externi1Check, ui.Externi2Check, ui.Externi3Check, ui.Externi4Check}));
        // OK saves even though no sex and no relation are ticked.
        form.accept();
        QCOMPARE(form.result(), int(QDialog::Accepted));
        const int id = form.savedRecord().id;
        QVERIFY(!ReadRegisteredRecord(db(), id)->optionalDate("NAROZEN"));

        // Editing it after its book entry is gone as well.
        db().change([&] { db().execute(SqlFormat("DELETE FROM URAZEVIDOVANY WHERE ID=%d;", {SqlValue::integer(book)})); });
        // Armed before EditUrazDialog, which blocks until the window closes. The book entry is
        // already deleted at this point.
        whenShown<TZaznamUrazuForm>([](TZaznamUrazuForm &edit) {
            // The test expects the print box ticked when the edit window opens.
            QVERIFY(edit.ui()->PrintCheck->isChecked());
            edit.ui()->CastTelaEdit->setText("Hlava");
            edit.ui()->OkButton->click();
        });
        // The edit dialog returns the same ID and the print choice.
        const std::optional<SavedRecord> saved =
            TZaznamUrazuForm::EditUrazDialog(nullptr, db(), firm(), "Upravit data o úrazu", id);
        QVERIFY(saved.has_value());
        QCOMPARE(saved->id, id);
        QVERIFY(saved->print);
        QCOMPARE(ReadRegisteredRecord(db(), id)->text("CASTTELA"), QString("Hlava"));
    }

    // Each failed open shows one message, in the order of the calls.
    void aWindowThatCannotOpenSaysWhy()
    {
        const int id = registeredRecord();
        // Read before the record is deleted. The entry keeps its registered mark afterwards.
        const int registeredBook = ReadRegisteredRecord(db(), id)->integer("IDBOOK");
        // Deleting the record does not unmark its book entry.
        db().change([&] { db().execute(SqlFormat("DELETE FROM URAZREGISTROVANY WHERE ID=%d;", {SqlValue::integer(id)})); });
        ScriptedResponder responder;
        // The first message says the record is gone.
        QVERIFY(!TZaznamUrazuForm::EditUrazDialog(nullptr, db(), firm(), "Upravit data o úrazu", id));
        // The entry still counts as registered, so a new registration is refused as already
        // registered.
        QVERIFY(!TZaznamUrazuForm::RegisterUrazDialog(nullptr, db(), firm(), "Přeregistrovat úraz", registeredBook));
        // 4711 is an ID for which no entry exists, so the third message says the entry is gone.
        QVERIFY(!TZaznamUrazuForm::RegisterUrazDialog(nullptr, db(), firm(), "Přeregistrovat úraz", 4711));
        QCOMPARE(responder.shown.size(), 3);
        QVERIFY(responder.shown.at(0).text.contains("Záznam o úrazu již v databázi není"));
        QVERIFY(responder.shown.at(1).text.contains("je již registrovaný"));
        QVERIFY(responder.shown.at(2).text.contains("již v databázi není"));
    }

    // The button fills part A from firm() over the stored values and leaves part B, here ENAZEV,
    // alone.
    void theEmployerButtonFillsPartA()
    {
        // Part A starts with "staré", so each compared field shows that the button overwrote it.
        const int id = registeredRecord([](RecordValues &r) {
            for (const char *column : {"ZAMEST", "ICO", "DIC", "KODCZNACE", "TEXTCZNACE", "ZADRULICE", "ZADROBEC", "ZADRPSC"})
                r.setText(column, "staré");
            r.setText("ENAZEV", "Jiný zaměstnavatel");
        });
        TZaznamUrazuForm form(db(), firm(), Purpose::Edit, id);
        Ui::TZaznamUrazuForm &ui = *form.ui();
        ui.ZamestButton->click();
        QCOMPARE(ui.ZamestEdit->text(), firm().name);
        QCOMPARE(ui.IcoEdit->text(), QString("12345678"));
        QCOMPARE(ui.DicEdit->text(), QString("CZ12345678"));
        QCOMPARE(ui.KodCzNaceEdit->text(), QString("41.20"));
        QCOMPARE(ui.TextCzNaceEdit->text(), QString("Výstavba budov"));
        QCOMPARE(ui.ZadrUliceEdit->text(), QString("Hlavní 12"));
        QCOMPARE(ui.ZadrObecEdit->text(), QString("Jihlava"));
        QCOMPARE(ui.ZadrPscEdit->text(), QString("586 01"));
        // The part B name is not touched by the part A button.
        QCOMPARE(ui.ENazevEdit->text(), QString("Jiný zaměstnavatel"));
    }

    // `partB` chooses the part B or part A code button. `confirm` chooses between OK and closing
    // the picker.
    void theCzNacePickersChangeOnlyOnOk_data()
    {
        QTest::addColumn<bool>("partB");
        QTest::addColumn<bool>("confirm");
        QTest::newRow("A, OK") << false << true;
        QTest::newRow("A, closed") << false << false;
        QTest::newRow("B, OK") << true << true;
        QTest::newRow("B, closed") << true << false;
    }
    // The picker is offered the current code and name and changes the fields only on OK.
    void theCzNacePickersChangeOnlyOnOk()
    {
        QFETCH(bool, partB);
        QFETCH(bool, confirm);
        const int id = registeredRecord([](RecordValues &r) {
            r.setText("EKODCZNACE", "01");
            r.setText("ETEXTCZNACE", "Zemědělství");
        });
        TZaznamUrazuForm form(db(), firm(), Purpose::Edit, id);
        Ui::TZaznamUrazuForm &ui = *form.ui();
        QLineEdit *code = partB ? ui.EKodCzNaceEdit : ui.KodCzNaceEdit;
        QLineEdit *name = partB ? ui.ETextCzNaceEdit : ui.TextCzNaceEdit;
        // Captured before the picker opens, for the comparison after it is closed.
        const QString oldCode = code->text();
        const QString oldName = name->text();
        QStringList offered;
        // The step records what the picker was opened with. It selects the first tree item and
        // then types over the code and the name.
        whenShown<TClassificationForm>([&](TClassificationForm &picker) {
            offered = {picker.codeEdit()->text(), picker.nameEdit()->text()};
            picker.treeView()->setCurrentItem(picker.item(0));
            picker.codeEdit()->setText("43.21");
            picker.nameEdit()->setText("Elektroinstalace");
            if (confirm)
                picker.okButton()->click();
            else
                picker.reject();
        });
        (partB ? ui.ECzNaceButton : ui.CzNaceButton)->click();
        // The picker is opened with the fields' current code and name.
        QCOMPARE(offered, QStringList({oldCode, oldName}));
        // The typed pair, not the tree selection, reaches the window on OK. Closing the picker
        // leaves both fields as they were.
        QCOMPARE(code->text(), confirm ? QString("43.21") : oldCode);
        QCOMPARE(name->text(), confirm ? QString("Elektroinstalace") : oldName);
    }

};
TRELVO_TEST(RegisteredRecordTest)

#include "RegisteredRecordTest.moc"
