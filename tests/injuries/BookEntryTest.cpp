/*
 * Tests the injury-book entry form and the functions behind it against a fresh company database
 * for each test slot: defaults, exact round trips of tricky texts, the bit-set check lists, the
 * kind-of-injury buttons, the yes/no pairs, what picking an employee copies, the registration
 * fields, dates without a value, refused saves and the 2026 rules. Helpers insert departments and
 * employees straight into the tables, build a fully filled entry and read stored rows back, raw or
 * by column name. Modal pickers and dialogs block the test in their own event loop, so
 * `whenDialogShows` queues a step that runs inside that loop. Most checks come in pairs, where a
 * `_data` slot fills a table and the slot of the same name runs once per row.
 */
#include "ui_BookEntryForm.h"

#include "BookEntry.h"
#include "BookEntryForm.h"
#include "CodeListEditorForm.h"
#include "DBListView.h"
#include "EmployeeList.h"
#include "Employees.h"
#include "Error.h"
#include "MessageBoxes.h"
#include "SqlLiteral.h"
#include "TestMain.h"
#include "TestSupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableView>
#include <QTimer>

namespace {

using Form = TZaznamUraz2Form;

// Runs `step` on the next modal dialog once it runs its own event loop.
void whenDialogShows(const std::function<void(QDialog *)> &step)
{
    // The timer has no parent and frees itself only after it finds a dialog. It polls every 10 ms
    // because the caller's next statement, such as a button click, enters the dialog's exec() and
    // does not return until the step closes it.
    auto *timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, step] {
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        // A modal widget that is not a QDialog casts to null, and one not yet visible is still
        // being set up, so both wait for the next tick.
        if (!dialog || !dialog->isVisible())
            return;
        // Stopping before the step runs means the step runs once, even if it spins an event loop
        // of its own while the timer is still due.
        timer->stop();
        timer->deleteLater();
        step(dialog);
    });
    timer->start();
}

// Adds a top-level department, with PARENTID -1, inside a change. Code and name go in as
// SqlValue::text rather than being spliced into the statement, so values such as "S\"01" or "Dílna
// O'Neil" reach the table as given.
void addDepartment(Connection &db, int id, const QString &code, const QString &name)
{
    db.change([&] {
        db.execute(SqlFormat("INSERT INTO STREDISKA (ID, STRED_ID, NAME, PARENTID) VALUES (%d, '%s', '%s', -1);",
                             {SqlValue::integer(id), SqlValue::text(code), SqlValue::text(name)}));
    });
}

// A complete employee whose values the tests compare against after copying. A department of -1 is
// the "no department" case in whatAnEmployeeCopies.
struct Person
{
    QString surname = "Novák";
    QString firstName = "Jan";
    QString street = "Hlavní 5";
    QString town = "Jihlava";
    QString postcode = "586 01";
    std::optional<QDate> born = QDate(1980, 5, 17);
    std::optional<QDate> started = QDate(2010, 3, 15);
    int department = -1;
};

// Saves an employee made from EmptyEmployee with the person's values and returns the largest ID in
// ZAMESTNANCI, which is taken as the employee just saved. Tests call it in order on a fresh
// company, so a second call returns a larger ID than the first.
int addEmployee(Connection &db, const Person &person = {})
{
    RecordValues v = EmptyEmployee();
    v.setText("PRIJMENI", person.surname);
    v.setText("JMENO", person.firstName);
    v.setText("ADRBULICE", person.street);
    v.setText("ADRBOBEC", person.town);
    v.setText("ADRBPSC", person.postcode);
    v.setOptionalDate("NAROZEN", person.born);
    v.setOptionalDate("NASTUP", person.started);
    v.setInteger("STREDISKO", person.department);
    SaveEmployee(db, v, std::nullopt);
    return db.select("SELECT MAX(ID) AS LAST FROM ZAMESTNANCI;").integer(0, "LAST");
}

// Runs one statement inside a change. The tests use it to alter rows behind the form's back:
// setting a registration, writing raw dates, deleting an entry.
void execute(Connection &db, const SqlFragment &sql)
{
    db.change([&] { db.execute(sql); });
}

// Every column of the stored row as the database gives it.
QVariantList rawRow(Connection &db, int id)
{
    // Gives the first row's values in column order, or an empty list when the ID has no row.
    // Comparing two such lists whole shows that a save left every column as it was.
    const ResultSet rows = db.select(SqlFormat("SELECT * FROM URAZEVIDOVANY WHERE ID=%d;", {SqlValue::integer(id)}));
    return rows.isEmpty() ? QVariantList() : rows.rows.first();
}

ResultSet storedRow(Connection &db, int id)
{
    // Same query as rawRow, kept as a ResultSet so a test can read one column by name and type.
    return db.select(SqlFormat("SELECT * FROM URAZEVIDOVANY WHERE ID=%d;", {SqlValue::integer(id)}));
}

// An entry with every column set, its texts needing the literal rule: quotes,
// backslashes, a text that looks like a parameter, memos with line breaks
// (one with Windows line breaks) and a memo of 4,000 characters.
RecordValues trickyEntry(int employeeId)
{
    // The date given to NewBookEntry becomes the injury day; everyComumnIsStored checks it back as
    // DatumUrazEdit showing 2026-04-02.
    RecordValues v = NewBookEntry(QDate(2026, 4, 2));
    v.setInteger("IDZAMESTNANCE", employeeId);
    // Quote, double quote and backslash in one short field, which must come back unchanged from
    // both ReadBookEntry and the form.
    v.setText("EVIDENCNICISLO", "7'/\"2026\\");
    v.setText("JMENO", "Jan");
    v.setText("PRIJMENI", "O'Brien \"Bob\"");
    v.setOptionalDate("NAROZEN", QDate(1980, 5, 17));
    v.setText("ADRBULICE", "C:\\data\\ulice 5");
    // A text shaped like a named parameter, stored as plain text.
    v.setText("ADRBOBEC", ":PopisDeje");
    v.setText("ADRBPSC", "586 01");
    v.setInteger("TRVANIVZTAHULET", 12);
    v.setInteger("TRVANIVZTAHUMES", 11);
    v.setText("DRUHPRACE", "zámečník 'údržba'");
    v.setTime("CASURAZ", QTime(6, 45));
    v.setInteger("ODPRACOVANO", 3);
    v.setText("DRUHZRANENI", "tržná rána \\n");
    v.setText("CASTTELA", "prst \"levé\" ruky");
    v.setFlag("LEKAR", true);
    v.setInteger("HOSPITP", 2);
    v.setInteger("HOSPITS", 3);
    v.setInteger("PRACNP", 10);
    v.setInteger("PRACNS", 12);
    v.setInteger("ZRANENOOSOB", 2);
    v.setInteger("DRUHURAZU", 2);
    v.setText("MISTOURAZU", "hala C, lis č. 4");
    v.setText("UKON", "řezal ':Ukon'");
    // Mixes a double quote, a backslash path, a single quote and a parameter-like word over three
    // lines. The test later reads this column raw to show it is stored as typed.
    v.setText("POPISDEJE", "první \"řádek\"\nC:\\druhý\n'třetí' :PopisDeje");
    v.setFlag("NAVYKOVELATKY", true);
    v.setText("PRVPOMOC", "mistr Svoboda");
    v.setInteger("ZDROJURAZU", 513);
    v.setInteger("PRICINAURAZU", 65);
    // 4,000 copies of a non-ASCII letter, so the memo's length counts characters, not bytes.
    v.setText("OPATRENI", QString(4000, QChar(u'ř')));
    // Windows line breaks, which must survive the round trip as \r\n.
    v.setText("PORUSENO", "řádek\r\nWindows\r\n");
    v.setText("SVEDEK", "Petr \"Péťa\" Svoboda");
    v.setText("ZASTODBOR", "Marie O'Hara");
    v.setText("PROSETRIL", "Ing. K. Veselý\\BOZP");
    // ID 7 and code S01 match the department the round-trip test adds, so the form can show "S01
    // Dílna".
    v.setInteger("STRED_ID", 7);
    v.setText("STREDISKO", "S01");
    v.setOptionalDate("DATUM", QDate(2026, 4, 7));
    v.setText("POZNAMKA", "\"poznámka\"\t's tabulátorem'");
    return v;
}

// Returns the indexes of the ticked boxes in ascending order. For example, boxes 0 and 9 ticked
// out of ten gives {0, 9}, and none ticked gives an empty list.
QList<int> ticked(const QList<QCheckBox *> &checks)
{
    QList<int> items;
    for (int k = 0; k < checks.size(); ++k)
        if (checks.at(k)->isChecked())
            items << k;
    return items;
}

} // namespace

// Each private slot is a test case. QtTest runs init before each slot and cleanup after it, so
// every slot works on its own OpenCompany.
class BookEntryTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<OpenCompany> m_company;

    // Valid only between init and cleanup. The reference points into m_company and dies with it.
    Connection &db() { return m_company->company(); }

private slots:
    void init() { m_company = std::make_unique<OpenCompany>(); }
    void cleanup() { m_company.reset(); }

    // A new form with no employee: both answers of each yes/no pair are unticked, print is off,
    // the fifth kind button is chosen and no source is ticked. Accepting it at once stores the
    // defaults checked below.
    void aNewEntrySavedUnchangedHasTheDefaults()
    {
        Form form(db());
        const Ui::TZaznamUraz2Form &ui = *form.ui();
        QVERIFY(!ui.LekarAnoCheck->isChecked() && !ui.LekarNeCheck->isChecked());
        QVERIFY(!ui.LatkyAnoCheck->isChecked() && !ui.LatkyNeCheck->isChecked());
        QVERIFY(!ui.PrintCheck->isChecked());
        // Kind buttons are indexed one below the stored DRUHURAZU, so button 4 here is the stored
        // 5 checked after the save.
        QVERIFY(form.kindButtons().at(4)->isChecked());
        QVERIFY(ticked(form.sourceChecks()).isEmpty());
        QVERIFY(ui.RegistDneEdit->isHidden());
        QVERIFY(ui.NarozenEdit->text().trimmed().isEmpty());  // no employee, no date of birth
        QVERIFY(ShowsLengthLimit(ui.EvidCisloEdit, db().columnSize("URAZEVIDOVANY", "EVIDENCNICISLO")));

        // Taken before the save and compared together with the date after it, so a run that
        // crosses midnight still passes.
        const QDate today = QDate::currentDate();
        form.accept();
        QCOMPARE(form.result(), int(QDialog::Accepted));
        QVERIFY(!form.savedRecord().print);
        const ResultSet row = storedRow(db(), form.savedRecord().id);
        QCOMPARE(row.rowCount(), 1);
        QCOMPARE(row.integer(0, "IDREG"), 0);
        QCOMPARE(row.integer(0, "IDZAMESTNANCE"), NoEmployeeId);
        // The text stored for OSOBNICISLO when the entry has no employee.
        QCOMPARE(row.text(0, "OSOBNICISLO"), QString("147483647"));
        QCOMPARE(row.integer(0, "DRUHURAZU"), 5);
        QCOMPARE(row.integer(0, "LEKAR"), 0);
        QCOMPARE(row.integer(0, "NAVYKOVELATKY"), 0);
        QCOMPARE(row.integer(0, "ZDROJURAZU"), 0);
        QCOMPARE(row.integer(0, "PRICINAURAZU"), 0);
        QCOMPARE(row.time(0, "CASURAZ"), QTime(12, 0));
        QVERIFY(row.date(0, "DATUMURAZ") == today || row.date(0, "DATUMURAZ") == QDate::currentDate());
        QCOMPARE(row.date(0, "DATUM"), row.date(0, "DATUMURAZ"));
        QCOMPARE(row.integer(0, "REGISTROVANY"), 0);
        QCOMPARE(row.date(0, "REGISTDNE"), NoDate());
        QCOMPARE(row.date(0, "NAROZEN"), NoDate());
        QCOMPARE(row.integer(0, "STRED_ID"), 0);
        QCOMPARE(row.text(0, "STREDISKO"), QString());
        QCOMPARE(row.text(0, "JMENO"), QString());
        // Null, not a default value: the form writes nothing to this column.
        QVERIFY(row.value(0, "PRAVIDELNEPRACOVISTE").isNull());  // no field on this form
    }

    // Saves the tricky entry with SaveBookEntry, reads it back with ReadBookEntry and then through
    // the form, and shows that accepting the untouched form changes no stored value.
    void everyColumnIsStoredAndReadBackExactly()
    {
        const int employee = addEmployee(db());
        addDepartment(db(), 7, "S01", "Dílna");
        const RecordValues tricky = trickyEntry(employee);
        const int id = SaveBookEntry(db(), tricky, std::nullopt);
        // The read-back must equal the saved values apart from what the save fills in itself: the
        // new ID, IDREG 0, and OSOBNICISLO as the employee ID written as text.
        RecordValues expected = tricky;
        expected.setInteger("ID", id);
        expected.setInteger("IDREG", 0);
        expected.setText("OSOBNICISLO", QString::number(employee));
        QCOMPARE(*ReadBookEntry(db(), id), expected);
        QCOMPARE(db().select("SELECT POPISDEJE FROM URAZEVIDOVANY;").text(0, "POPISDEJE"),
                 tricky.text("POPISDEJE"));  // a memo is stored as typed, not escaped

        // The form shows the texts as typed and saves an untouched entry unchanged.
        const QVariantList before = rawRow(db(), id);
        Form form(db());
        QVERIFY(form.LoadZaznam(id));
        const Ui::TZaznamUraz2Form &ui = *form.ui();
        QCOMPARE(ui.EvidCisloEdit->text(), QString("7'/\"2026\\"));
        // The injured person's field shows the surname, a space, then the first name.
        QCOMPARE(ui.ZranenyEdit->text(), QString("O'Brien \"Bob\" Jan"));
        QCOMPARE(ui.AdrUliceEdit->text(), QString("C:\\data\\ulice 5"));
        QCOMPARE(ui.PopisDejeMemo->toPlainText(), tricky.text("POPISDEJE"));
        // The department field shows the code, two spaces, then the department name.
        QCOMPARE(ui.StrediskoEdit->text(), QString("S01  Dílna"));
        QCOMPARE(ui.CasUrazEdit->time(), QTime(6, 45));
        QCOMPARE(ui.DatumUrazEdit->date(), QDate(2026, 4, 2));
        QCOMPARE(ui.NarozenEdit->date(), QDate(1980, 5, 17));
        QVERIFY(ui.LekarAnoCheck->isChecked() && !ui.LekarNeCheck->isChecked());
        // Stored DRUHURAZU 2 ticks button 1, and the stored LEKAR flag ticks only the yes box.
        QVERIFY(form.kindButtons().at(1)->isChecked());
        QVERIFY(ui.PrintCheck->isChecked());
        form.accept();
        QCOMPARE(form.result(), int(QDialog::Accepted));
        QCOMPARE(form.savedRecord().id, id);
        // The whole raw row matches, so an untouched edit writes back each column exactly, memos
        // and dates included, and adds no row.
        QCOMPARE(rawRow(db(), id), before);
        QCOMPARE(CountRows(db(), "URAZEVIDOVANY"), 1);
    }

    // ZDROJURAZU and PRICINAURAZU hold one bit per check box, with box k standing for bit k. For
    // example, 513 = 512 + 1 ticks boxes 9 and 0. Bits that tick no box after loading (1024 and 1
    // << 20 here, 128 for the causes) must be saved unchanged while the shown bits follow the
    // clicks. For example, stored 1024|4|(1<<20) with box 2 clicked off and box 3 on gives
    // 1024|8|(1<<20).
    void checkListsAreBitSets_data()
    {
        QTest::addColumn<QString>("column");
        QTest::addColumn<int>("stored");        // -1: a new entry
        QTest::addColumn<QList<int>>("shown");  // items ticked after loading
        QTest::addColumn<QList<int>>("toggle"); // items the user then clicks
        QTest::addColumn<int>("saved");
        QTest::newRow("new: first and last source") << "ZDROJURAZU" << -1 << QList<int>{} << QList<int>{0, 9} << 513;
        QTest::newRow("new: last cause") << "PRICINAURAZU" << -1 << QList<int>{} << QList<int>{6} << 64;
        QTest::newRow("513 ticks sources 0 and 9") << "ZDROJURAZU" << 513 << QList<int>{0, 9} << QList<int>{} << 513;
        QTest::newRow("unshown source bits survive")
            << "ZDROJURAZU" << (1024 | 4 | (1 << 20)) << QList<int>{2} << QList<int>{2, 3} << (1024 | 8 | (1 << 20));
        QTest::newRow("unshown cause bits survive") << "PRICINAURAZU" << (128 | 1) << QList<int>{0} << QList<int>{0}
                                                    << 128;
    }
    void checkListsAreBitSets()
    {
        QFETCH(QString, column);
        QFETCH(int, stored);
        QFETCH(QList<int>, shown);
        QFETCH(QList<int>, toggle);
        QFETCH(int, saved);
        Form form(db());
        // A stored value of -1 tests a new entry, so nothing is loaded and all boxes start
        // unticked.
        if (stored >= 0) {
            RecordValues v = NewBookEntry();
            v.setInteger(column, stored);
            QVERIFY(form.LoadZaznam(SaveBookEntry(db(), v, std::nullopt)));
        }
        // Bound as a reference to the form's list, so the clicks below reach the same boxes the
        // save reads.
        const QList<QCheckBox *> &checks = column == "ZDROJURAZU" ? form.sourceChecks() : form.causeChecks();
        QCOMPARE(ticked(checks), shown);
        for (int item : toggle)
            checks.at(item)->click();
        form.accept();
        QCOMPARE(storedRow(db(), form.savedRecord().id).integer(0, column), saved);
    }

    // The stored kind is the button index plus one: 1 ticks button 0, and choosing button 2 saves
    // 3. Values with no button, 0 or 9, tick none and are saved unchanged unless a button is
    // clicked. For example, 9 then button 3 saves 4.
    void theKindOfInjury_data()
    {
        QTest::addColumn<int>("stored");
        QTest::addColumn<int>("shown");   // the button checked, -1 none
        QTest::addColumn<int>("choose");  // the button then clicked, -1 none
        QTest::addColumn<int>("saved");
        QTest::newRow("fatal") << 1 << 0 << -1 << 1;
        QTest::newRow("changed to hospital") << 5 << 4 << 2 << 3;
        QTest::newRow("0 outside the list is kept") << 0 << -1 << -1 << 0;
        QTest::newRow("9 outside the list is kept") << 9 << -1 << -1 << 9;
        QTest::newRow("outside the list, then chosen") << 9 << -1 << 3 << 4;
    }
    void theKindOfInjury()
    {
        QFETCH(int, stored);
        QFETCH(int, shown);
        QFETCH(int, choose);
        QFETCH(int, saved);
        RecordValues v = NewBookEntry();
        v.setInteger("DRUHURAZU", stored);
        const int id = SaveBookEntry(db(), v, std::nullopt);
        Form form(db());
        QVERIFY(form.LoadZaznam(id));
        // Exactly the button for `shown` is ticked; with -1 every button must be unticked.
        for (int k = 0; k < form.kindButtons().size(); ++k)
            QCOMPARE(form.kindButtons().at(k)->isChecked(), k == shown);
        QCOMPARE(form.kindButtons().at(0)->text(), QString("Smrtelný"));
        if (choose >= 0)
            form.kindButtons().at(choose)->click();
        form.accept();
        QCOMPARE(storedRow(db(), id).integer(0, "DRUHURAZU"), saved);
    }

    void yesAndNoExcludeEachOther_data()
    {
        QTest::addColumn<QString>("column");
        QTest::newRow("doctor") << "LEKAR";
        QTest::newRow("substances") << "NAVYKOVELATKY";
    }
    // The yes and no boxes of each pair act as one answer: clicking either one ticks it and
    // unticks the other, and clicking a ticked one unticks it and ticks the other. Only the yes
    // answer is stored, as 1, and no is stored as 0.
    void yesAndNoExcludeEachOther()
    {
        QFETCH(QString, column);
        Form form(db());
        const bool doctor = column == "LEKAR";
        QCheckBox *yes = doctor ? form.ui()->LekarAnoCheck : form.ui()->LatkyAnoCheck;
        QCheckBox *no = doctor ? form.ui()->LekarNeCheck : form.ui()->LatkyNeCheck;
        yes->click();
        QVERIFY(yes->isChecked() && !no->isChecked());
        // A second click on the ticked yes moves the tick to no rather than leaving both unticked.
        yes->click();
        QVERIFY(!yes->isChecked() && no->isChecked());
        yes->click();
        no->click();
        QVERIFY(!yes->isChecked() && no->isChecked());
        // The same holds from the no side: clicking the ticked no ticks yes again.
        no->click();
        QVERIFY(yes->isChecked() && !no->isChecked());
        form.accept();
        const int id = form.savedRecord().id;
        QCOMPARE(storedRow(db(), id).integer(0, column), 1);

        // Loaded, the stored answer ticks exactly one box; only "Ano" is stored.
        Form again(db());
        QVERIFY(again.LoadZaznam(id));
        QCheckBox *yesAgain = doctor ? again.ui()->LekarAnoCheck : again.ui()->LatkyAnoCheck;
        QCheckBox *noAgain = doctor ? again.ui()->LekarNeCheck : again.ui()->LatkyNeCheck;
        QVERIFY(yesAgain->isChecked() && !noAgain->isChecked());
        // Switching a loaded yes to no must write 0, which the third form then shows as no ticked.
        noAgain->click();
        again.accept();
        QCOMPARE(storedRow(db(), id).integer(0, column), 0);
        Form third(db());
        QVERIFY(third.LoadZaznam(id));
        QVERIFY(!(doctor ? third.ui()->LekarAnoCheck : third.ui()->LatkyAnoCheck)->isChecked());
        QVERIFY((doctor ? third.ui()->LekarNeCheck : third.ui()->LatkyNeCheck)->isChecked());
    }

    // What ReadBookEmployee copies from an employee as of 2012-03-01. Department 7's caption is
    // its code, two spaces and its name. A missing department (-1, or 77 which was never added)
    // gives an empty caption and code and ID 0. Employment length follows the table's examples:
    // started 2010-03-15 gives 2 years 0 months, 2010-04-01 gives 1 year 11 months, and no start
    // date or a start after the reference day gives 0 and 0.
    void whatAnEmployeeCopies_data()
    {
        QTest::addColumn<int>("department");
        QTest::addColumn<QDate>("started");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<int>("storedDepartment");
        QTest::addColumn<QString>("code");
        QTest::addColumn<int>("years");
        QTest::addColumn<int>("months");
        QTest::newRow("department, started 15.3.2010")
            << 7 << QDate(2010, 3, 15) << "S\"01  Dílna O'Neil" << 7 << "S\"01" << 2 << 0;
        QTest::newRow("no department") << -1 << QDate(2010, 4, 1) << "" << 0 << "" << 1 << 11;
        QTest::newRow("department gone") << 77 << QDate(2010, 3, 15) << "" << 0 << "" << 2 << 0;
        QTest::newRow("no start date") << 7 << QDate() << "S\"01  Dílna O'Neil" << 7 << "S\"01" << 0 << 0;
        QTest::newRow("starts later") << 7 << QDate(2013, 1, 1) << "S\"01  Dílna O'Neil" << 7 << "S\"01" << 0 << 0;
    }
    void whatAnEmployeeCopies()
    {
        QFETCH(int, department);
        QFETCH(QDate, started);
        QFETCH(QString, caption);
        QFETCH(int, storedDepartment);
        QFETCH(QString, code);
        QFETCH(int, years);
        QFETCH(int, months);
        addDepartment(db(), 7, "S\"01", "Dílna O'Neil");
        Person person;
        person.department = department;
        // An invalid QDate in the table stands for an employee stored without a start date.
        person.started = started.isValid() ? std::optional(started) : std::nullopt;
        person.surname = "Dvořák \"Jr\"";
        const int id = addEmployee(db(), person);

        const BookEmployee employee = *ReadBookEmployee(db(), id, QDate(2012, 3, 1));
        QCOMPARE(employee.surname, QString("Dvořák \"Jr\""));
        QCOMPARE(employee.department.caption, caption);
        QCOMPARE(employee.department.id, storedDepartment);
        QCOMPARE(employee.department.code, code);
        QCOMPARE(employee.employment, (EmploymentLength{years, months}));
        // An ID with no employee gives an empty optional.
        QVERIFY(!ReadBookEmployee(db(), id + 1));

        RecordValues entry = NewBookEntry(QDate(2012, 3, 1));
        // SetBookEmployee copies the employee into the entry. The columns below show which values
        // travel: IDs, names, birth date, address, employment length and department.
        SetBookEmployee(entry, employee);
        const int saved = SaveBookEntry(db(), entry, std::nullopt);
        const ResultSet row = storedRow(db(), saved);
        QCOMPARE(row.integer(0, "IDZAMESTNANCE"), id);
        QCOMPARE(row.text(0, "OSOBNICISLO"), QString::number(id));
        // PRIJMENI and STREDISKO are compared after UnescapeSqlText, while JMENO and the address
        // columns are compared as read.
        QCOMPARE(UnescapeSqlText(row.text(0, "PRIJMENI")), QString("Dvořák \"Jr\""));
        QCOMPARE(row.text(0, "JMENO"), QString("Jan"));
        QCOMPARE(row.date(0, "NAROZEN"), QDate(1980, 5, 17));
        QCOMPARE(row.text(0, "ADRBULICE"), QString("Hlavní 5"));
        QCOMPARE(row.text(0, "ADRBOBEC"), QString("Jihlava"));
        QCOMPARE(row.text(0, "ADRBPSC"), QString("586 01"));
        QCOMPARE(row.integer(0, "TRVANIVZTAHULET"), years);
        QCOMPARE(row.integer(0, "TRVANIVZTAHUMES"), months);
        QCOMPARE(row.integer(0, "STRED_ID"), storedDepartment);
        QCOMPARE(UnescapeSqlText(row.text(0, "STREDISKO")), code);
    }

    // The employee picker opens on the form's current employee. Choosing another one replaces the
    // employee ID and every copied field, including a street and a years value the user had
    // edited.
    void pickingAnEmployeeOverwritesHisFields()
    {
        addDepartment(db(), 7, "S01", "Dílna");
        Person person;
        person.department = 7;
        const int first = addEmployee(db());
        const int chosen = addEmployee(db(), person);
        Form form(db());
        QVERIFY(form.LoadZamestnanec(first));
        Ui::TZaznamUraz2Form &ui = *form.ui();
        ui.AdrUliceEdit->setText("přepsáno");
        // Edited before picking, so the checks below show that the pick overwrites typed values
        // and not just empty ones.
        ui.RokuSpin->setValue(40);

        QString title;
        QString positionedOn;
        whenDialogShows([&](QDialog *dialog) {
            auto *picker = qobject_cast<TDBListView *>(dialog);
            QVERIFY(picker);
            title = picker->windowTitle();
            // Records the row the picker's list points at when it opens, before the step moves the
            // grid.
            positionedOn = QString::number(picker->list().at(picker->list().current()).id);
            // Finds the chosen employee's row by ID and makes it the grid's current index, which
            // the OK click then confirms.
            for (int row = 0; row < picker->list().rowCount(); ++row)
                if (picker->list().at(row).id == chosen)
                    picker->grid()->setCurrentIndex(picker->grid()->model()->index(row, 0));
            picker->okButton()->click();
        });
        ui.VyberButton->click();
        QCOMPARE(title, QString("Výběr zaměstnance"));
        QCOMPARE(positionedOn, QString::number(first));
        QCOMPARE(form.employeeId(), chosen);
        QCOMPARE(ui.PrijmeniEdit->text(), QString("Novák"));
        QCOMPARE(ui.JmenoEdit->text(), QString("Jan"));
        QCOMPARE(ui.ZranenyEdit->text(), QString("Novák Jan"));
        QCOMPARE(ui.AdrUliceEdit->text(), QString("Hlavní 5"));
        QCOMPARE(ui.NarozenEdit->date(), QDate(1980, 5, 17));
        QCOMPARE(ui.StrediskoEdit->text(), QString("S01  Dílna"));
        // Computed with EmploymentLengthOf rather than written out, because the length shown in
        // the form is counted to the current date.
        const EmploymentLength length = EmploymentLengthOf(QDate(2010, 3, 15));
        QCOMPARE(ui.RokuSpin->value(), length.years);
        QCOMPARE(ui.MesicuSpin->value(), length.months);
        form.accept();
        const ResultSet row = storedRow(db(), form.savedRecord().id);
        QCOMPARE(row.integer(0, "IDZAMESTNANCE"), chosen);
        QCOMPARE(row.integer(0, "STRED_ID"), 7);
        QCOMPARE(row.text(0, "STREDISKO"), QString("S01"));
    }

    // Cancelling any of the three pickers changes nothing on the form. Confirming the injury-kind
    // or body-part picker fills only its own field. The employee row only cancels, so the employee
    // ID and the typed street and months must stay.
    void pickersClosedWithoutAChoiceChangeNothing_data()
    {
        QTest::addColumn<QString>("picker");
        QTest::addColumn<bool>("confirm");
        QTest::addColumn<QString>("injuryKind");  // "Druh zranění:" afterwards
        QTest::addColumn<QString>("bodyPart");    // "Zraněná část těla:" afterwards
        QTest::newRow("employee: cancelled") << "employee" << false << "typed" << "typed too";
        QTest::newRow("injury kind: cancelled") << "injury kind" << false << "typed" << "typed too";
        QTest::newRow("body part: cancelled") << "body part" << false << "typed" << "typed too";
        QTest::newRow("injury kind: chosen") << "injury kind" << true << "Zlomenina" << "typed too";
        QTest::newRow("body part: chosen") << "body part" << true << "typed" << "Hlava";
    }
    void pickersClosedWithoutAChoiceChangeNothing()
    {
        QFETCH(QString, picker);
        QFETCH(bool, confirm);
        QFETCH(QString, injuryKind);
        QFETCH(QString, bodyPart);
        Connection &common = m_company->common();
        // The name tables live in the common connection. Emptying them and inserting one name each
        // makes row 0 in the picker that name.
        common.change([&] {
            common.execute("DELETE FROM ZRANENI;");
            common.execute("DELETE FROM CASTITELA;");
            common.execute("INSERT INTO ZRANENI (NAZEV) VALUES ('Zlomenina');");
            common.execute("INSERT INTO CASTITELA (NAZEV) VALUES ('Hlava');");
        });
        const int employee = addEmployee(db());
        // A second employee, so the employee picker lists more than the current one.
        addEmployee(db(), Person{.surname = "Jiný"});
        Form form(db());
        QVERIFY(form.LoadZamestnanec(employee));
        Ui::TZaznamUraz2Form &ui = *form.ui();
        ui.AdrUliceEdit->setText("přepsáno");
        ui.MesicuSpin->setValue(5);
        ui.DruhZraneniEdit->setText("typed");
        ui.CastTelaEdit->setText("typed too");

        QString title;
        whenDialogShows([&](QDialog *dialog) {
            title = dialog->windowTitle();
            if (!confirm) {
                dialog->reject();
                return;
            }
            auto *names = qobject_cast<TForm5 *>(dialog);
            QVERIFY(names);
            // The grid's first row is the only name inserted above, so accepting picks it.
            names->grid()->setCurrentIndex(names->grid()->model()->index(0, 0));
            QMetaObject::invokeMethod(dialog, "accept");
        });
        // The employee picker is opened through pickEmployee rather than its button. Both other
        // pickers are opened through their buttons.
        if (picker == "employee")
            form.pickEmployee();
        else if (picker == "injury kind")
            ui.DruhZraneniButton->click();
        else
            ui.CastTelaButton->click();
        // The window title shows which picker the step handled.
        QCOMPARE(title, picker == "employee"      ? QString("Výběr zaměstnance")
                        : picker == "injury kind" ? QString("Databáze zranění")
                                                  : QString("Části těla"));
        QCOMPARE(ui.DruhZraneniEdit->text(), injuryKind);
        QCOMPARE(ui.CastTelaEdit->text(), bodyPart);
        QCOMPARE(ui.AdrUliceEdit->text(), QString("přepsáno"));
        QCOMPARE(ui.MesicuSpin->value(), 5);
        QCOMPARE(form.employeeId(), employee);
    }

    // Editing a registered entry keeps its registration: the date edit and its label show only
    // when REGISTROVANY is set, and a save that changes another field leaves REGISTROVANY,
    // REGISTDNE and IDREG as they were.
    void editingKeepsTheRegistration_data()
    {
        QTest::addColumn<bool>("registered");
        QTest::newRow("registered") << true;
        QTest::newRow("not registered") << false;
    }
    void editingKeepsTheRegistration()
    {
        QFETCH(bool, registered);
        const int id = SaveBookEntry(db(), NewBookEntry(), std::nullopt);
        if (registered)
            execute(db(), SqlFormat("UPDATE URAZEVIDOVANY SET REGISTROVANY=1, REGISTDNE='05.03.2026', IDREG=42 "
                                    "WHERE ID=%d;", {SqlValue::integer(id)}));
        Form form(db());
        QVERIFY(form.LoadZaznam(id));
        QCOMPARE(form.ui()->RegistDneEdit->isHidden(), !registered);
        QCOMPARE(form.ui()->RegistDneLabel->isHidden(), !registered);
        if (registered)
            QCOMPARE(form.ui()->RegistDneEdit->date(), QDate(2026, 3, 5));
        form.ui()->EvidCisloEdit->setText("9/2026");
        form.accept();
        const ResultSet row = storedRow(db(), id);
        QCOMPARE(row.text(0, "EVIDENCNICISLO"), QString("9/2026"));
        QCOMPARE(row.integer(0, "REGISTROVANY"), registered ? 1 : 0);
        QCOMPARE(row.date(0, "REGISTDNE"), registered ? QDate(2026, 3, 5) : NoDate());
        QCOMPARE(row.integer(0, "IDREG"), registered ? 42 : 0);

        // IDREG belongs to the registration: an update never writes it.
        RecordValues other = *ReadBookEntry(db(), id);
        // IDREG changed in the values passed to an update must still not reach the row.
        other.setInteger("IDREG", 99);
        SaveBookEntry(db(), other, id);
        QCOMPARE(storedRow(db(), id).integer(0, "IDREG"), registered ? 42 : 0);
    }

    // Stored dates that mean "no date", the literal '01.01.0001' or NULL, load as a blank edit and
    // save back as NoDate. A real date, even one as early as 1700, loads and saves unchanged.
    void datesWithoutAValueAreKept_data()
    {
        QTest::addColumn<QString>("column");
        QTest::addColumn<SqlFragment>("stored");  // the literal, or NULL
        QTest::addColumn<QDate>("saved");
        QTest::newRow("birth: no date") << "NAROZEN" << SqlFragment("'01.01.0001'") << NoDate();
        QTest::newRow("birth: NULL") << "NAROZEN" << SqlFragment("NULL") << NoDate();
        QTest::newRow("birth: a date") << "NAROZEN" << SqlFragment("'17.05.1980'") << QDate(1980, 5, 17);
        QTest::newRow("injury: no date") << "DATUMURAZ" << SqlFragment("'01.01.0001'") << NoDate();
        QTest::newRow("written: NULL") << "DATUM" << SqlFragment("NULL") << NoDate();
        QTest::newRow("written: before the years a date may be typed in")
            << "DATUM" << SqlFragment("'02.01.1700'") << QDate(1700, 1, 2);
    }
    void datesWithoutAValueAreKept()
    {
        QFETCH(QString, column);
        QFETCH(SqlFragment, stored);
        QFETCH(QDate, saved);
        const int id = SaveBookEntry(db(), NewBookEntry(), std::nullopt);
        // The column goes in by name and the date as a raw fragment, so NULL and the literals
        // reach the row as written.
        execute(db(), SqlFormat("UPDATE URAZEVIDOVANY SET %s=%s WHERE ID=%d;",
                                {SqlValue::name(column), SqlValue::fragment(stored), SqlValue::integer(id)}));
        Form form(db());
        QVERIFY(form.LoadZaznam(id));
        const Ui::TZaznamUraz2Form &ui = *form.ui();
        DateEdit *edit = column == "NAROZEN" ? ui.NarozenEdit : column == "DATUM" ? ui.DatumEdit : ui.DatumUrazEdit;
        // The edit is blank exactly when the expected saved value is NoDate.
        QCOMPARE(edit->text().trimmed().isEmpty(), saved == NoDate());
        form.accept();
        QCOMPARE(form.result(), int(QDialog::Accepted));
        QCOMPARE(storedRow(db(), id).date(0, column), saved);

        // A date picked in an edit that showed none is saved.
        if (column != "NAROZEN") {
            Form again(db());
            QVERIFY(again.LoadZaznam(id));
            // Only DATUM and DATUMURAZ are tried here. The birth date is left out of this second
            // step.
            DateEdit *shown = column == "DATUM" ? again.ui()->DatumEdit : again.ui()->DatumUrazEdit;
            shown->setDate(QDate(2026, 2, 3));
            again.accept();
            QCOMPARE(storedRow(db(), id).date(0, column), QDate(2026, 2, 3));
        }
    }

    // An entry keeps its copied employee ID, names and birth date after the employee row is
    // deleted. A later edit loads and saves them unchanged instead of clearing them.
    void anEntryWhoseEmployeeWasDeletedKeepsItsNames()
    {
        const int employee = addEmployee(db());
        RecordValues entry = NewBookEntry();
        SetBookEmployee(entry, *ReadBookEmployee(db(), employee));
        const int id = SaveBookEntry(db(), entry, std::nullopt);
        DeleteEmployeeRow(db(), employee);

        Form form(db());
        QVERIFY(form.LoadZaznam(id));
        QCOMPARE(form.ui()->ZranenyEdit->text(), QString("Novák Jan"));
        QCOMPARE(form.ui()->NarozenEdit->date(), QDate(1980, 5, 17));
        form.ui()->DruhPraceEdit->setText("svářeč");
        form.accept();
        QCOMPARE(form.result(), int(QDialog::Accepted));
        const ResultSet row = storedRow(db(), id);
        QCOMPARE(row.integer(0, "IDZAMESTNANCE"), employee);
        QCOMPARE(row.text(0, "PRIJMENI"), QString("Novák"));
        QCOMPARE(row.text(0, "JMENO"), QString("Jan"));
        QCOMPARE(row.text(0, "DRUHPRACE"), QString("svářeč"));
    }

    // Three kinds of refused save. The first is a value that fails the form's own check once
    // escaped: 21 double quotes into the evidence number, or an emoji. The second is an insert the
    // database rejects. Each shows one error message naming the field or the offending character,
    // leaves the dialog open with every typed value in place, and adds no row.
    void aRefusedSaveKeepsTheFormOpenWithWhatWasTyped_data()
    {
        QTest::addColumn<QString>("refusal");
        QTest::addColumn<QString>("evidence");  // typed into "Evid. č. úrazu :"
        QTest::addColumn<QString>("named");     // a part of the message
        QTest::newRow("too long once escaped") << "check" << QString(21, '"') << "Evid. č. úrazu";
        QTest::newRow("emoji") << "check" << "1/2026 😀" << "😀";
        QTest::newRow("the database refuses") << "database" << "1/2026" << "";
    }
    void aRefusedSaveKeepsTheFormOpenWithWhatWasTyped()
    {
        QFETCH(QString, refusal);
        QFETCH(QString, evidence);
        QFETCH(QString, named);
        // The generator is behind a stored row, so the first insert collides.
        if (refusal == "database")
            execute(db(), "INSERT INTO URAZEVIDOVANY (ID, IDREG) VALUES (1, 0);");
        const int rowsBefore = CountRows(db(), "URAZEVIDOVANY");
        // Collects each message the form would show, with its kind and text, in `shown`.
        ScriptedResponder responder;
        Form form(db());
        Ui::TZaznamUraz2Form &ui = *form.ui();
        ui.EvidCisloEdit->setText(evidence);
        ui.PopisDejeMemo->setPlainText("řádek\ndruhý");
        ui.LekarAnoCheck->click();
        form.sourceChecks().at(3)->click();
        form.kindButtons().at(0)->click();
        ui.PrintCheck->setChecked(true);
        // Accept goes through the form's save; a refused save must not set the Accepted result.
        form.accept();
        QVERIFY(form.result() != QDialog::Accepted);
        QCOMPARE(responder.shown.size(), 1);
        QCOMPARE(responder.shown.first().kind, MessageKind::Error);
        QVERIFY2(responder.shown.first().text.contains(named), qPrintable(responder.shown.first().text));
        QCOMPARE(ui.EvidCisloEdit->text(), evidence);
        QCOMPARE(ui.PopisDejeMemo->toPlainText(), QString("řádek\ndruhý"));
        QVERIFY(ui.LekarAnoCheck->isChecked());
        QCOMPARE(ticked(form.sourceChecks()), QList<int>{3});
        QVERIFY(form.kindButtons().at(0)->isChecked());
        QVERIFY(ui.PrintCheck->isChecked());
        QCOMPARE(CountRows(db(), "URAZEVIDOVANY"), rowsBefore);

        if (refusal == "database") {
            // OK again inserts a new row with what was typed.
            form.accept();
            QCOMPARE(form.result(), int(QDialog::Accepted));
            // The retry is expected to get ID 2, the value after the one that collided with the
            // stored row.
            QCOMPARE(form.savedRecord().id, 2);
            // Kind button 0 was clicked before the first attempt, and its value 1 reaches the
            // retried row.
            QCOMPARE(storedRow(db(), 2).integer(0, "DRUHURAZU"), 1);
        }
    }

    // An injury from 2026: the entry shows its regime and category, starts
    // with the last recorder, keeps the learned day with the injury's day
    // until the user types one, and refuses a learned day before the injury.
    void anEntryOf2026()
    {
        // An earlier entry whose recorder name and position a new form must start with.
        RecordValues earlier = NewBookEntry(QDate(2026, 2, 2));
        earlier.setText("ZAPSAL", "Eva Malá");
        earlier.setText("ZAPSALZARAZENI", "technik BOZP");
        SaveBookEntry(db(), earlier, std::nullopt);

        ScriptedResponder responder;
        Form form(db());
        Ui::TZaznamUraz2Form &ui = *form.ui();
        QCOMPARE(ui.ZapsalEdit->text(), QString("Eva Malá"));
        QCOMPARE(ui.ZapsalZarazeniEdit->text(), QString("technik BOZP"));

        // The regime switches on the injury day. Up to 2025-12-31 the 322 group and the category
        // label are hidden and the regime label names 201/2010. From 2026-01-01 both are shown,
        // the label names 322/2025, and an untouched learned day follows the injury day.
        ui.DatumUrazEdit->setDate(QDate(2025, 12, 31));
        QVERIFY(ui.Nv322Group->isHidden());
        QVERIFY(ui.KategorieLabel->isHidden());
        QVERIFY(ui.RegimeLabel->text().contains("201/2010"));
        ui.DatumUrazEdit->setDate(QDate(2026, 1, 1));
        QVERIFY(!ui.Nv322Group->isHidden());
        QVERIFY(ui.RegimeLabel->text().contains("322/2025"));
        QCOMPARE(ui.DozvedelDneEdit->value(), std::optional<QDate>(QDate(2026, 1, 1)));

        // Kind 5 with 8 days in hospital: said beside the kind, the save goes through.
        QVERIFY(ui.KategorieLabel->text().contains("d) pracovní úraz bez dočasné"));
        QVERIFY(ui.RozporLabel->isHidden());
        // Eight days in hospital with the default kind 5 shows the conflict label pointing at
        // category b). Accepting later still goes through, so the label only informs and does not
        // block.
        ui.HospitSSpin->setValue(8);
        QVERIFY(!ui.RozporLabel->isHidden());
        QVERIFY(ui.RozporLabel->text().contains("b)"));

        // A typed learned day stays when the injury's day moves; one before it is refused.
        ui.DozvedelDneEdit->setValue(QDate(2026, 1, 5));
        ui.DatumUrazEdit->setDate(QDate(2026, 1, 6));
        QCOMPARE(ui.DozvedelDneEdit->value(), std::optional<QDate>(QDate(2026, 1, 5)));
        form.accept();
        QVERIFY(form.result() != QDialog::Accepted);
        QCOMPARE(responder.shown.size(), 1);
        QVERIFY2(responder.shown.first().text.contains("05.01.2026") && responder.shown.first().text.contains("06.01.2026"),
                 qPrintable(responder.shown.first().text));
        QCOMPARE(CountRows(db(), "URAZEVIDOVANY"), 1);

        // A learned day after the injury day passes, and the save stores it together with the
        // crime flag, the hospital days and the recorder taken over from the earlier entry.
        ui.DozvedelDneEdit->setValue(QDate(2026, 1, 7));
        ui.TrestnyCinCheck->setChecked(true);
        form.accept();
        QCOMPARE(form.result(), int(QDialog::Accepted));
        const ResultSet row = storedRow(db(), form.savedRecord().id);
        QCOMPARE(row.date(0, "DOZVEDELDNE"), QDate(2026, 1, 7));
        QCOMPARE(row.integer(0, "TRESTNYCIN"), 1);
        QCOMPARE(row.integer(0, "HOSPITS"), 8);
        QCOMPARE(row.text(0, "ZAPSAL"), QString("Eva Malá"));

        // Before 2026 the learned day is not asked, so it is not checked either.
        RecordValues old = NewBookEntry(QDate(2025, 6, 2));
        old.setOptionalDate("DOZVEDELDNE", QDate(2025, 6, 1));
        QVERIFY(SaveBookEntry(db(), old, std::nullopt) > 0);
    }

    // Deleting the row while the form has it loaded makes accept show RecordGoneText once, keep
    // the typed text and leave the dialog open, with no row written back. Afterwards
    // EditZaznamDialog for that ID opens no dialog and shows no further message, and LoadZaznam
    // fails.
    void anEntryDeletedMeanwhileIsNotSavedSilently()
    {
        const int id = SaveBookEntry(db(), NewBookEntry(), std::nullopt);
        ScriptedResponder responder;
        Form form(db());
        QVERIFY(form.LoadZaznam(id));
        form.ui()->EvidCisloEdit->setText("5/2026");
        execute(db(), SqlFormat("DELETE FROM URAZEVIDOVANY WHERE ID=%d;", {SqlValue::integer(id)}));
        form.accept();
        QVERIFY(form.result() != QDialog::Accepted);
        QCOMPARE(responder.shown.size(), 1);
        QCOMPARE(responder.shown.first().text, RecordGoneText());
        QCOMPARE(form.ui()->EvidCisloEdit->text(), QString("5/2026"));
        QCOMPARE(CountRows(db(), "URAZEVIDOVANY"), 0);

        // Opened again, the entry that is gone shows nothing and answers nothing.
        bool shown = false;
        QObject watch;  // ends the watch with this test when no dialog ran an event loop
        // If EditZaznamDialog ran a modal dialog, this zero-delay timer would fire inside its
        // event loop, note it and close it.
        QTimer::singleShot(0, &watch, [&shown] {
            if (QApplication::activeModalWidget()) {
                shown = true;
                QApplication::activeModalWidget()->close();
            }
        });
        // An empty optional, with no dialog shown; the responder count staying at 1 shows no
        // second message either.
        QVERIFY(!Form::EditZaznamDialog(nullptr, db(), "Upravit data záznamu o úrazu", id));
        QVERIFY(!shown);
        QCOMPARE(responder.shown.size(), 1);
        QVERIFY(!Form(db()).LoadZaznam(id));
    }

    void theDialogsAnswerTheIdAndThePrintFlag_data()
    {
        QTest::addColumn<bool>("print");
        QTest::addColumn<bool>("ok");
        QTest::newRow("OK, print") << true << true;
        QTest::newRow("OK, no print") << false << true;
        QTest::newRow("Storno") << true << false;
    }
    // Runs both static dialogs through their own event loops. Adding for an employee opens with
    // the given caption, the injured person's name filled in and print unticked. OK returns the
    // new ID with the print flag the user left, while Storno returns nothing and adds no row.
    // Editing that entry opens with print ticked in both print rows and returns the same ID with
    // the chosen flag.
    void theDialogsAnswerTheIdAndThePrintFlag()
    {
        QFETCH(bool, print);
        QFETCH(bool, ok);
        const int employee = addEmployee(db());
        QString caption;
        bool printTickedAtStart = true;
        QString injured;
        whenDialogShows([&](QDialog *dialog) {
            auto *form = qobject_cast<Form *>(dialog);
            QVERIFY(form);
            caption = form->windowTitle();
            printTickedAtStart = form->ui()->PrintCheck->isChecked();
            injured = form->ui()->ZranenyEdit->text();
            form->ui()->PrintCheck->setChecked(print);
            (ok ? form->ui()->OkButton : form->ui()->StornoButton)->click();
        });
        const std::optional<SavedRecord> added =
            Form::AddZaznamDialog(nullptr, db(), "Přidat záznam o úrazu", employee);
        QCOMPARE(caption, QString("Přidat záznam o úrazu"));
        QVERIFY(!printTickedAtStart);
        QCOMPARE(injured, QString("Novák Jan"));
        QCOMPARE(added.has_value(), ok);
        QCOMPARE(CountRows(db(), "URAZEVIDOVANY"), ok ? 1 : 0);
        if (!ok)
            return;
        QCOMPARE(added->print, print);
        QCOMPARE(storedRow(db(), added->id).integer(0, "IDZAMESTNANCE"), employee);

        // Reuses the captured variables, so caption and printTickedAtStart now describe the edit
        // dialog.
        whenDialogShows([&](QDialog *dialog) {
            auto *form = qobject_cast<Form *>(dialog);
            QVERIFY(form);
            caption = form->windowTitle();
            printTickedAtStart = form->ui()->PrintCheck->isChecked();
            form->ui()->PrintCheck->setChecked(print);
            form->ui()->OkButton->click();
        });
        const std::optional<SavedRecord> edited =
            Form::EditZaznamDialog(nullptr, db(), "Upravit data záznamu o úrazu", added->id);
        QCOMPARE(caption, QString("Upravit data záznamu o úrazu"));
        QVERIFY(printTickedAtStart);
        QVERIFY(edited);
        QCOMPARE(edited->id, added->id);
        QCOMPARE(edited->print, print);
        QCOMPARE(CountRows(db(), "URAZEVIDOVANY"), 1);
    }

    // Loading an entry scrolls the panel back to the top. The form is shown at 600 by 300 with the
    // long tricky entry, so the scroll area has room to scroll to 100 before LoadZaznam resets it
    // to 0.
    void thePanelOpensAtTheTop()
    {
        const int id = SaveBookEntry(db(), trickyEntry(NoEmployeeId), std::nullopt);
        Form form(db());
        form.resize(600, 300);
        form.show();
        form.ui()->ScrollBox->verticalScrollBar()->setValue(100);
        QVERIFY(form.LoadZaznam(id));
        QCOMPARE(form.ui()->ScrollBox->verticalScrollBar()->value(), 0);
    }
};
TRELVO_TEST(BookEntryTest)

#include "BookEntryTest.moc"
