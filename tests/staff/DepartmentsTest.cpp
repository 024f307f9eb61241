/*
 * Tests the department feature at four levels. The first is the in-memory DepartmentList and
 * DepartmentTree built from rows, with the printout items, values and prepared documents made from
 * them. The others are the DepartmentEditor writing to a company database, the TFirmStructForm
 * editing window, and the DepartmentsPage with its shared actions. The anonymous-namespace helpers
 * build departments from compact "id:parent" strings, insert rows into STREDISKA and ZAMESTNANCI,
 * read single stored values back, and render a tree as a bracketed shape string so a whole
 * structure compares in one QCOMPARE. DepartmentsFixture seeds three departments and three
 * employees. WhenDialogShows lets a test act on a modal dialog whose exec() would otherwise block
 * it. DepartmentsPageTest builds a fresh page in init() and destroys it in cleanup() before the
 * fixture's company.
 */
#include "DBListView.h"
#include "DepartmentEditor.h"
#include "DepartmentPrintouts.h"
#include "DepartmentTree.h"
#include "DepartmentsPage.h"
#include "Firm.h"
#include "FirmStructForm.h"
#include "ListPage.h"
#include "MessageBoxes.h"
#include "PreviewPane.h"
#include "SqlLiteral.h"
#include "TestMain.h"
#include "TestSupport.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

namespace {

// "1(2(4),3)": top-level nodes separated by commas, children in brackets;
// departments by ID, employees as "e" plus their ID.
QString shapeOf(const DepartmentList &list, const DepartmentTree &tree, const QList<int> &nodes)
{
    // Each node becomes its department ID, or "e" plus the employee ID, followed by its children's
    // shape in brackets, recursing through node.children. For the tree of "1:-1 2:1 3:1 4:2", node
    // 1 yields "1(" + "2(4),3" + ")".
    QStringList parts;
    for (int n : nodes) {
        const DepartmentTree::Node &node = tree.node(n);
        // node.department and node.employee are positions in the list and in that department's
        // employee list, not IDs; the IDs are looked up so the shape reads in stored IDs.
        QString part = node.isEmployee()
                           ? QStringLiteral("e%1").arg(list.at(node.department).employees.at(node.employee).id)
                           : QString::number(list.at(node.department).id);
        if (!node.children.isEmpty())
            part += QLatin1Char('(') + shapeOf(list, tree, node.children) + QLatin1Char(')');
        parts << part;
    }
    return parts.join(QLatin1Char(','));
}

QString shapeOf(const DepartmentList &list, const DepartmentTree &tree)
{
    // The shape follows the order of topLevel() and of each children list, so it also checks
    // sibling order, not only nesting.
    return shapeOf(list, tree, tree.topLevel());
}

// Departments "id:parent" in list order, e.g. "1:-1 2:1".
QList<Department> departments(const QString &stored)
{
    // Pairs are split on spaces and then on the colon; "4:2" gives ID 4 with parent 2, and a part
    // that is not a number reads as 0 through toInt().
    QList<Department> result;
    for (const QString &pair : stored.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        Department d;
        d.id = pair.section(QLatin1Char(':'), 0, 0).toInt();
        d.parentId = pair.section(QLatin1Char(':'), 1, 1).toInt();
        // Code and name derive from the ID, which is why the printout tests expect "S2" and
        // "Středisko 2" for department 2.
        d.code = QStringLiteral("S%1").arg(d.id);
        d.name = QStringLiteral("Středisko %1").arg(d.id);
        result << d;
    }
    return result;
}

DepartmentMember member(int id, int department, const QString &surname = QString(), const QString &phone = QString())
{
    DepartmentMember m;
    m.id = id;
    m.department = department;
    // The personal number is 100 plus the ID, so member 21 prints "121" wherever a printout shows
    // an employee's ID; the surname falls back to "Zaměstnanec" plus the ID.
    m.personalNumber = QString::number(100 + id);
    m.firstName = QStringLiteral("Jan");
    m.surname = surname.isEmpty() ? QStringLiteral("Zaměstnanec%1").arg(id) : surname;
    m.phone = phone;
    return m;
}

void insertDepartment(Connection &company, int id, const QString &code, const QString &name, int parent,
                      const QString &phone = QString())
{
    // The %d and '%s' placeholders are filled in order from the SqlValue list, so the name goes to
    // NAME and the code to STRED_ID. The list-reading test relies on names with quotes and
    // backslashes coming back exactly as passed here.
    company.execute(SqlFormat("INSERT INTO STREDISKA (ID, NAME, STRED_ID, TELEFON, PARENTID) "
                                             "VALUES (%d, '%s', '%s', '%s', %d);",
                              {SqlValue::integer(id), SqlValue::text(name), SqlValue::text(code),
                               SqlValue::text(phone), SqlValue::integer(parent)}));
}

int insertEmployee(Connection &company, const QString &surname, int department, bool woman = false)
{
    // Every inserted employee gets first name "Eva" and personal number "7", which is why the
    // captions in the window and page tests read "7 Eva …".
    company.execute(SqlFormat("INSERT INTO ZAMESTNANCI (JMENO, PRIJMENI, OSOBNICISLO, ZENA, STREDISKO) "
                                             "VALUES ('Eva', '%s', '7', %d, %d);",
                              {SqlValue::text(surname), SqlValue::integer(woman ? 1 : 0), SqlValue::integer(department)}));
    // The new row's ID is taken as the highest ID in ZAMESTNANCI after the insert.
    return company.select("SELECT MAX(ID) AS ID FROM ZAMESTNANCI;").integer(0, QStringLiteral("ID"));
}

int storedInteger(Connection &company, const SqlFragment &sql)
{
    const ResultSet rows = company.select(sql);
    // -999 marks "no row" so that a missing record can never pass a check for -1, the value used
    // for "no department" or "no parent".
    return rows.isEmpty() ? -999 : rows.rows.first().first().toInt();
}

QString storedText(Connection &company, const SqlFragment &sql)
{
    const ResultSet rows = company.select(sql);
    return rows.isEmpty() ? QString() : rows.rows.first().first().toString();
}

// Statements the connection ran since `from` events of its trace.
int statementsSince(const SqlTrace &trace, int from)
{
    // Counts the trace events from index `from` on that mention SELECT or UPDATE in any letter
    // case; an event mentioning both still counts once.
    int count = 0;
    for (int i = from; i < int(trace.events().size()); ++i)
        if (trace.events().at(i).contains(QLatin1String("SELECT"), Qt::CaseInsensitive)
            || trace.events().at(i).contains(QLatin1String("UPDATE"), Qt::CaseInsensitive))
            ++count;
    return count;
}

RecordValues fields(const QString &code, const QString &name = QStringLiteral("Dílna"))
{
    // Starts from NewDepartment()'s defaults, so only code and name differ between the records the
    // editor tests save.
    RecordValues f = NewDepartment();
    f.setText("STRED_ID", code);
    f.setText("NAME", name);
    return f;
}

} // namespace

// Model-level tests of list, tree and printouts, and DepartmentEditor tests run against a database
// opened through OpenCompany.
class DepartmentsTest : public QObject
{
    Q_OBJECT

private slots:
    void treeFromStoredParents_data()
    {
        // Each row gives the stored "id:parent" pairs, the expected shape and the sorted IDs of
        // the expanded departments. A department is listed as expanded only when it has a
        // sub-department: in "1:-1 2:1 3:1 4:2" the leaves 3 and 4 are absent.
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("shape");
        QTest::addColumn<QStringList>("expanded");

        QTest::newRow("parents before children") << "1:-1 2:1 3:1 4:2" << "1(2(4),3)" << QStringList{"1", "2"};
        // A child listed before its parent still ends under it, after the
        // parent's children that were reached earlier.
        QTest::newRow("child before parent") << "4:2 2:1 1:-1 3:1" << "1(2(4),3)" << QStringList{"1", "2"};
        // Department 2 names parent 77, which is not in the list, so it goes to the top level
        // after 1 and keeps its own child 3.
        QTest::newRow("dangling parent at the top level") << "1:-1 2:77 3:2" << "1,2(3)" << QStringList{"2"};
        // Parent 0 is treated like -1, so department 1 is top level and has 2 below it.
        QTest::newRow("parent id 0 is no department") << "1:0 2:1" << "1(2)" << QStringList{"1"};
        // Department 1 names itself as its parent; it stays at the top level and still takes 2 as
        // its child.
        QTest::newRow("self-parent stays at the top level") << "1:1 2:1" << "1(2)" << QStringList{"1"};
        // A under B under A: the first move is made, the second would make a
        // cycle and is refused, so each shows once.
        QTest::newRow("stored cycle") << "1:2 2:1 3:-1" << "2(1),3" << QStringList{"2"};
        // In the three-way cycle 1 goes under 3 and 2 under 1, while the edge that would close the
        // loop (3 under 2) is refused; 3 stays at the top.
        QTest::newRow("longer stored cycle") << "1:3 2:1 3:2" << "3(1(2))" << QStringList{"1", "3"};
        // No department has a child here, so the expanded list is empty.
        QTest::newRow("top level moves to the end in list order") << "5:-1 6:-1" << "5,6" << QStringList{};
    }

    void treeFromStoredParents()
    {
        QFETCH(QString, stored);
        QFETCH(QString, shape);
        QFETCH(QStringList, expanded);
        DepartmentList list;
        // build() takes the departments and their members; the second argument to tree.build()
        // decides whether employees get nodes, as the false case in the next test shows.
        list.build(departments(stored), {});
        DepartmentTree tree;
        tree.build(list, true);
        QCOMPARE(shapeOf(list, tree), shape);
        QStringList open;
        // Nodes are visited in tree order, so the IDs are sorted before being compared with the
        // data row.
        for (int n = 0; n < tree.size(); ++n)
            if (tree.node(n).expanded)
                open << QString::number(list.at(tree.node(n).department).id);
        open.sort();
        QCOMPARE(open, expanded);
    }

    void employeesHangUnderTheirDepartment()
    {
        DepartmentList list;
        // Employee 13 names a department that is gone, 14 and 15 none.
        list.build(departments("1:-1 2:1"),
                   {member(11, 1), member(12, 2), member(13, 99), member(14, -1), member(15, 0), member(16, 1)});
        DepartmentTree tree;
        tree.build(list, true);
        // Employees follow the department's sub-departments reached before them,
        // and a sub-department reached later comes after its parent's employees.
        QCOMPARE(shapeOf(list, tree), QString("1(e11,e16,2(e12))"));
        // employeeNode() takes an employee ID and returns -1 when that employee has no node: 13
        // names missing department 99 and 14 names -1. Employee 15, with department 0, is absent
        // from the shape as well.
        QCOMPARE(tree.employeeNode(13), -1);
        QCOMPARE(tree.employeeNode(14), -1);
        // A department that has only employees below it stays collapsed.
        QVERIFY(!tree.node(tree.departmentNode(1)).expanded);

        // Building without employees keeps only the department nodes, and the same list can be
        // rebuilt into the same tree object.
        tree.build(list, false);
        QCOMPARE(shapeOf(list, tree), QString("1(2)"));
    }

    void listReadWithTwoStatementsAndUnescaped()
    {
        // 33 employees are inserted, and the list must still be read with exactly two statements.
        // This shows the count does not grow with the number of employees or departments.
        OpenCompany company;
        Connection &c = company.company();
        c.change([&] {
            insertDepartment(c, 1, "A\\1", "Sklad \"U lípy\" 'jih'", -1);
            insertDepartment(c, 2, "B", "Dílna", 1);
            insertDepartment(c, 3, "C", "Kancelář", 55);
            insertEmployee(c, "Nováková", 2, true);
            insertEmployee(c, "O'Brien \\ \"x\"", 2);
            insertEmployee(c, "Bez střediska", -1);
            // `1 + i % 3` spreads the 30 workers over departments 1, 2 and 3. The ten with i % 3
            // == 1 go to department 2, which together with Nováková and O'Brien makes the 12
            // checked below.
            for (int i = 0; i < 30; ++i)
                insertEmployee(c, QStringLiteral("Dělník %1").arg(i), 1 + i % 3);
        });
        // Taking the event count after the inserts keeps the statements made by the inserts
        // themselves out of the count.
        const int before = int(company.data->trace.events().size());
        DepartmentList list;
        list.build(c, true);
        QCOMPARE(statementsSince(company.data->trace, before), 2);

        QCOMPARE(list.size(), 3);
        // A caption is the code, a space and the name. at() takes a list position and captionOf()
        // a department ID; both point at department 1 here.
        QCOMPARE(list.at(0).caption(), QString("A\\1 Sklad \"U lípy\" 'jih'"));
        QCOMPARE(list.captionOf(1), QString("A\\1 Sklad \"U lípy\" 'jih'"));
        QCOMPARE(list.at(list.indexOf(3)).parent, -1);
        const Department &workshop = list.at(list.indexOf(2));
        QCOMPARE(workshop.employees.size(), 12);
        // Employees keep their insert order, so Nováková, the first one in department 2, is at
        // position 0; the caption is personal number, first name and surname.
        QCOMPARE(workshop.employees.at(0).caption(), QString("7 Eva Nováková"));
        QVERIFY(workshop.employees.at(0).woman);
        QCOMPARE(workshop.employees.at(1).surname, QString("O'Brien \\ \"x\""));
        QVERIFY(!workshop.employees.at(1).woman);
    }

    void printoutIsThePreOrderOfTheNode()
    {
        // Department 4 is a separate top-level department, so it must not appear in the printout
        // of department 1.
        DepartmentList list;
        list.build(departments("1:-1 2:1 3:1 4:-1"), {member(21, 2), member(31, 3), member(41, 4)});
        DepartmentTree tree;
        tree.build(list, true);
        QStringList order;
        // departmentNode() takes a list position, so 0 is department 1. Its items come in
        // pre-order: the department, then its first sub-department with that sub-department's
        // employee, then the next sub-department with its employee.
        for (const DepartmentPrintoutItem &item : DepartmentPrintoutItems(tree, tree.departmentNode(0)))
            order << DepartmentPrintoutValue(list, TFirm(), item, "ID").toString();
        QCOMPARE(order, QStringList({"S1", "S2", "121", "S3", "131"}));
        // A department without sub-departments or employees is a single item.
        list.build(departments("1:-1 2:1 3:1 4:-1"), {});
        tree.build(list, true);
        // Position 3 is department 4, which has nothing below it after the rebuild without
        // members.
        QCOMPARE(DepartmentPrintoutItems(tree, tree.departmentNode(3)).size(), 1);
    }

    void printoutValues_data()
    {
        QTest::addColumn<bool>("worker");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QVariant>("value");

        // Each row names a printout field and the value expected for department 2 (position 1), or
        // for its first employee when `worker` is true.
        QTest::newRow("department WORKER") << false << "WORKER" << QVariant(false);
        QTest::newRow("department ID") << false << "ID" << QVariant("S2");
        QTest::newRow("department NAME") << false << "NAME" << QVariant("Středisko 2");
        // The department's street field holds "Polní 3" in this test, and the department address
        // joins street, postcode and town with commas.
        QTest::newRow("department ADRESA") << false << "ADRESA" << QVariant("Polní 3, 602 00, Brno");
        // FNC is empty for a department but gives "Středisko : " plus the department name for an
        // employee.
        QTest::newRow("department FNC") << false << "FNC" << QVariant("");
        QTest::newRow("department parent") << false << "PARENTSTREDISKO" << QVariant("S1 Středisko 1");
        QTest::newRow("employee WORKER") << true << "WORKER" << QVariant(true);
        QTest::newRow("employee ID") << true << "ID" << QVariant("121");
        QTest::newRow("employee NAME") << true << "NAME" << QVariant("Jan Kos");
        QTest::newRow("employee FNC") << true << "FNC" << QVariant("Středisko : Středisko 2");
        QTest::newRow("employee department") << true << "PARENTSTREDISKO" << QVariant("S2 Středisko 2");
        QTest::newRow("employee TELEFON") << true << "TELEFON" << QVariant("777");
        // Company fields come from the TFirm passed in, whichever item is printed.
        QTest::newRow("company") << true << "FIRMA" << QVariant("Kovo a.s.");
        // The company address puts no comma between postcode and town, unlike a department
        // address.
        QTest::newRow("company address") << false << "ADRESAFIRMA" << QVariant("Hlavní 5, 110 00 Praha");
        // A known but unused field such as FAX gives an empty string, while an unknown name gives
        // an invalid QVariant, so the two cases can be told apart.
        QTest::newRow("unused") << true << "FAX" << QVariant("");
        QTest::newRow("unknown name") << true << "XYZ" << QVariant();
    }

    void printoutValues()
    {
        QFETCH(bool, worker);
        QFETCH(QString, name);
        QFETCH(QVariant, value);
        QList<Department> stored = departments("1:-1 2:1");
        stored[1].street = "Polní 3";
        stored[1].postcode = "602 00";
        stored[1].town = "Brno";
        DepartmentList list;
        list.build(stored, {member(21, 2, "Kos", "777")});
        TFirm firm;
        firm.name = "Kovo a.s.";
        // The TFirm address is filled in the order town, postcode, street, house number, as the
        // address test below also uses it.
        firm.address = {"Praha", "110 00", "Hlavní", "5"};
        // The item pairs a department position with an employee position; -1 as the employee
        // position means the department itself.
        const DepartmentPrintoutItem item{1, worker ? 0 : -1};
        QCOMPARE(DepartmentPrintoutValue(list, firm, item, name), value);
    }

    // An address prints the parts that are filled in, with no stray comma.
    void addressesLeaveOutMissingParts_data()
    {
        QTest::addColumn<QString>("street");
        // Only the company address has a house number; departments and employees print the street
        // alone ("Polní" against "Polní 3").
        QTest::addColumn<QString>("house");
        QTest::addColumn<QString>("postcode");
        QTest::addColumn<QString>("town");
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("companyAddress");
        QTest::newRow("whole") << "Polní" << "3" << "602 00" << "Brno" << "Polní, 602 00, Brno" << "Polní 3, 602 00 Brno";
        QTest::newRow("no street") << "" << "" << "602 00" << "Brno" << "602 00, Brno" << "602 00 Brno";
        QTest::newRow("town only") << "" << "" << "" << "Brno" << "Brno" << "Brno";
        QTest::newRow("no postcode") << "Polní" << "3" << "" << "Brno" << "Polní, Brno" << "Polní 3, Brno";
        QTest::newRow("street only") << "Polní" << "" << "" << "" << "Polní" << "Polní";
        // Parts holding only spaces count as missing, so no comma is left for them.
        QTest::newRow("blanks only") << " " << "" << " " << "Brno" << "Brno" << "Brno";
        // With every part empty all three addresses are empty strings.
        QTest::newRow("nothing") << "" << "" << "" << "" << "" << "";
    }

    void addressesLeaveOutMissingParts()
    {
        QFETCH(QString, street);
        QFETCH(QString, house);
        QFETCH(QString, postcode);
        QFETCH(QString, town);
        QList<Department> stored = departments("1:-1");
        stored[0].street = street;
        stored[0].postcode = postcode;
        stored[0].town = town;
        DepartmentMember worker = member(11, 1);
        worker.street = street;
        worker.postcode = postcode;
        worker.town = town;
        DepartmentList list;
        list.build(stored, {worker});
        TFirm firm;
        firm.address = {town, postcode, street, house};
        // The department item and its employee's item must print the same address, because the
        // worker was given the same parts.
        for (const DepartmentPrintoutItem &item : {DepartmentPrintoutItem{0, -1}, DepartmentPrintoutItem{0, 0}})
            QTEST(DepartmentPrintoutValue(list, firm, item, "ADRESA").toString(), "address");
        // QTEST compares against the named column of the current data row, so each row checks both
        // address styles.
        QTEST(DepartmentPrintoutValue(list, firm, {0, -1}, "ADRESAFIRMA").toString(), "companyAddress");
    }

    void listPrintoutStylesDepartmentAndEmployeeRows()
    {
        DepartmentList list;
        list.build(departments("1:-1"), {member(11, 1)});
        DepartmentTree tree;
        tree.build(list, true);
        const PreparedDocument document = PrepareDepartmentPrintout(
            DepartmentPrintoutKind::List, list, DepartmentPrintoutItems(tree, 0), TFirm());
        const QList<PreparedItem> ids = document.itemsNamed("id");
        QCOMPARE(ids.size(), 2);
        QCOMPARE(ids.at(0).text, QString("S1"));
        // Department rows and employee rows are told apart by style: department IDs centred and
        // upright, employee IDs right-aligned and italic, and the "nazev" field of the employee
        // row is italic too.
        QCOMPARE(ids.at(0).hAlign, HAlign::Center);
        QVERIFY(!ids.at(0).font.italic);
        QCOMPARE(ids.at(1).text, QString("111"));
        QCOMPARE(ids.at(1).hAlign, HAlign::Right);
        QVERIFY(ids.at(1).font.italic);
        QVERIFY(document.itemsNamed("nazev").at(1).font.italic);
        // The header text must appear on page 0 of the prepared document.
        QVERIFY(document.pageTexts(0).contains("Přehled středisek   :"));
    }

    void cardsPrintTheTelephoneOnlyWhenThereIsOne()
    {
        QList<Department> stored = departments("1:-1");
        stored[0].phone = "545 111 222";
        DepartmentList list;
        list.build(stored, {member(11, 1, "Kos")});
        DepartmentTree tree;
        tree.build(list, true);
        TFirm firm;
        firm.name = "Kovo a.s.";
        const PreparedDocument document = PrepareDepartmentPrintout(
            DepartmentPrintoutKind::Cards, list, DepartmentPrintoutItems(tree, 0), firm);
        const QList<PreparedItem> phones = document.itemsNamed("telefon");
        // Every card has a "telefon" item: the department's carries a label and the number, the
        // employee's has no phone and its text is empty.
        QCOMPARE(phones.size(), 2);
        QCOMPARE(phones.at(0).text, QString("Telefon : 545 111 222"));
        QCOMPARE(phones.at(1).text, QString());
        const QList<PreparedItem> mails = document.itemsNamed("email");
        // The e-mail line keeps its label even with no address after it.
        QCOMPARE(mails.at(1).text, QString("E-Mail : "));
        QCOMPARE(document.itemsNamed("firma").at(1).text, QString("Kovo a.s."));
        QCOMPARE(document.itemsNamed("jmeno").at(1).text, QString("Jan Kos"));
        // The "ramecek" frame item is checked for the size 347 by 181.
        QCOMPARE(document.itemsNamed("ramecek").at(0).rect.size(), QSizeF(347, 181));
    }

    // ------------------------------------------------------------ editor

    void codeChecks_data()
    {
        // Department 1 always starts with the code A\"1 and department 2 with `existing`; `typed`
        // is then saved into department 1.
        QTest::addColumn<QString>("existing");  // code of department 2
        QTest::addColumn<QString>("typed");     // saved into department 1 (code "A\\\"1")
        QTest::addColumn<int>("change");

        // Saving a department under its own code must pass, even when the code holds a backslash
        // and a quote.
        QTest::newRow("unchanged code with backslash and quote") << "B" << "A\\\"1" << int(DepartmentChange::Done);
        QTest::newRow("new free code") << "B" << "C" << int(DepartmentChange::Done);
        QTest::newRow("code of another department") << "B" << "B" << int(DepartmentChange::CodeInUse);
        // The existing code holds a quote and a backslash and must still be found as in use.
        QTest::newRow("escaped code of another department") << "x'\\y" << "x'\\y" << int(DepartmentChange::CodeInUse);
        QTest::newRow("empty code") << "B" << "" << int(DepartmentChange::CodeMissing);
        // A code of only spaces counts as missing, the same as an empty one.
        QTest::newRow("blank code") << "B" << "   " << int(DepartmentChange::CodeMissing);
    }

    void codeChecks()
    {
        QFETCH(QString, existing);
        QFETCH(QString, typed);
        QFETCH(int, change);
        OpenCompany company;
        DepartmentEditor editor(company.company());
        editor.reload();
        int first = 0;
        // The third argument receives the new department's ID, which the later update and read
        // use.
        QCOMPARE(editor.add(fields("A\\\"1", "První"), -1, &first), DepartmentChange::Done);
        QCOMPARE(editor.add(fields(existing, "Druhé"), -1), DepartmentChange::Done);

        const RecordValues saved = fields(typed, "Přejmenované 'x'");
        // The result is compared as an int because the data column holds an int.
        QCOMPARE(int(editor.update(first, saved)), change);
        const std::optional<RecordValues> stored = editor.read(first);
        QVERIFY(stored.has_value());
        // On a refusal the stored record must keep the first values, so a refused update writes
        // nothing.
        if (change == int(DepartmentChange::Done)) {
            QCOMPARE(stored->text("STRED_ID"), saved.text("STRED_ID"));
            QCOMPARE(stored->text("NAME"), saved.text("NAME"));
        } else {
            QCOMPARE(stored->text("STRED_ID"), QString("A\\\"1"));
            QCOMPARE(stored->text("NAME"), QString("První"));
        }
        // Adding a department with the same code is refused the same way
        // (the code is now in use by department 1 or 2).
        if (change == int(DepartmentChange::Done))
            QCOMPARE(editor.add(fields(typed, "Třetí"), -1), DepartmentChange::CodeInUse);
        else
            QCOMPARE(int(editor.add(fields(typed, "Třetí"), -1)), change);
        // Only the two first departments exist, so no refused add stored a row.
        QCOMPARE(CountRows(company.company(), "STREDISKA"), 2);
    }

    void addingUnderAChosenParentMovesNothingElse()
    {
        OpenCompany company;
        DepartmentEditor editor(company.company());
        editor.reload();
        int a = 0, b = 0, c = 0;
        QCOMPARE(editor.add(fields("A"), -1, &a), DepartmentChange::Done);
        QCOMPARE(editor.add(fields("B"), -1, &b), DepartmentChange::Done);
        // C is added under A, and the stored parents of A and B must stay -1.
        QCOMPARE(editor.add(fields("C"), a, &c), DepartmentChange::Done);
        Connection &db = company.company();
        QCOMPARE(storedInteger(db, SqlFormat("SELECT PARENTID FROM STREDISKA WHERE ID=%d", {SqlValue::integer(c)})), a);
        QCOMPARE(storedInteger(db, SqlFormat("SELECT PARENTID FROM STREDISKA WHERE ID=%d", {SqlValue::integer(a)})), -1);
        QCOMPARE(storedInteger(db, SqlFormat("SELECT PARENTID FROM STREDISKA WHERE ID=%d", {SqlValue::integer(b)})), -1);
        // An unknown parent (removed meanwhile) puts it at the top level.
        int d = 0;
        // 4711 is no department's ID, so D is stored with parent -1 rather than failing.
        QCOMPARE(editor.add(fields("D"), 4711, &d), DepartmentChange::Done);
        QCOMPARE(storedInteger(db, SqlFormat("SELECT PARENTID FROM STREDISKA WHERE ID=%d", {SqlValue::integer(d)})), -1);
        // The editor's codes include every department added through it, whatever their parents.
        QCOMPARE(editor.codes(), QStringList({"A", "B", "C", "D"}));
    }

    void settingAParent()
    {
        OpenCompany company;
        DepartmentEditor editor(company.company());
        editor.reload();
        int a = 0, b = 0, c = 0;
        editor.add(fields("A"), -1, &a);
        editor.add(fields("B"), a, &b);
        // The setup is a chain: B under A, and C under B.
        editor.add(fields("C"), b, &c);
        // Itself and its descendants are refused and nothing is stored.
        QCOMPARE(editor.setParent(a, a), DepartmentChange::NotAllowed);
        // A cannot go below C, its grandchild, any more than below itself or B below its own child
        // C.
        QCOMPARE(editor.setParent(a, c), DepartmentChange::NotAllowed);
        QCOMPARE(editor.setParent(b, c), DepartmentChange::NotAllowed);
        Connection &db = company.company();
        // A refused move stores nothing: A keeps parent -1.
        QCOMPARE(storedInteger(db, SqlFormat("SELECT PARENTID FROM STREDISKA WHERE ID=%d", {SqlValue::integer(a)})), -1);
        // Moving C up under A puts it at the end of A's children.
        QCOMPARE(editor.setParent(c, a), DepartmentChange::Done);
        QCOMPARE(storedInteger(db, SqlFormat("SELECT PARENTID FROM STREDISKA WHERE ID=%d", {SqlValue::integer(c)})), a);
        // The shape uses the IDs returned by add(), so it is built with arg() rather than written
        // out.
        QCOMPARE(shapeOf(editor.list(), editor.tree()), QStringLiteral("%1(%2,%3)").arg(a).arg(b).arg(c));
        // Now B lies no longer above C, so C may take B as its parent... and
        // then B can not go below C.
        QCOMPARE(editor.setParent(c, b), DepartmentChange::Done);
        QCOMPARE(editor.setParent(b, c), DepartmentChange::NotAllowed);
        // Parent -1 moves B to the top level after A, with C still below it.
        QCOMPARE(editor.setParent(b, -1), DepartmentChange::Done);
        QCOMPARE(storedInteger(db, SqlFormat("SELECT PARENTID FROM STREDISKA WHERE ID=%d", {SqlValue::integer(b)})), -1);
        QCOMPARE(shapeOf(editor.list(), editor.tree()), QStringLiteral("%1,%2(%3)").arg(a).arg(b).arg(c));
    }

    // The editor must cope with parents that already form cycles in the database, written directly
    // with SQL.
    void settingAParentInStoredCycles()
    {
        OpenCompany company;
        Connection &db = company.company();
        db.change([&] {
            insertDepartment(db, 1, "A", "A", 2);
            insertDepartment(db, 2, "B", "B", 1);
            insertDepartment(db, 3, "S", "Sám", 3);
        });
        DepartmentEditor editor(db);
        editor.reload();
        // The editor's tree resolves the stored cycle as treeFromStoredParents does: 1 ends under
        // 2, and 3, which names itself, is top level.
        QCOMPARE(shapeOf(editor.list(), editor.tree()), QString("2(1),3"));
        // 2 may not go under 1 because 1 lies below 2 in the built tree, even though 2's stored
        // parent is already 1.
        QCOMPARE(editor.setParent(2, 1), DepartmentChange::NotAllowed);
        QCOMPARE(editor.setParent(3, 3), DepartmentChange::NotAllowed);
        // 3 can leave its self-reference and go under 1, giving a three-level chain.
        QCOMPARE(editor.setParent(3, 1), DepartmentChange::Done);
        QCOMPARE(shapeOf(editor.list(), editor.tree()), QString("2(1(3))"));
    }

    void removingADepartment()
    {
        OpenCompany company;
        Connection &db = company.company();
        DepartmentEditor editor(db);
        editor.reload();
        int parent = 0, child = 0, other = 0;
        editor.add(fields("P"), -1, &parent);
        editor.add(fields("K"), parent, &child);
        editor.add(fields("O"), -1, &other);
        int worker = 0, elsewhere = 0;
        db.change([&] {
            worker = insertEmployee(db, "Pracující", parent);
            elsewhere = insertEmployee(db, "Jinde", other);
        });
        // The employees were written directly with SQL, so reload() is needed for the editor to
        // know them before the removal.
        editor.reload();
        editor.remove(parent);
        // The employees of the removed department belong to none; the others stay.
        QCOMPARE(storedInteger(db, SqlFormat("SELECT STREDISKO FROM ZAMESTNANCI WHERE ID=%d", {SqlValue::integer(worker)})), -1);
        QCOMPARE(storedInteger(db, SqlFormat("SELECT STREDISKO FROM ZAMESTNANCI WHERE ID=%d", {SqlValue::integer(elsewhere)})),
                 other);
        // The sub-department shows at the top level at once and is no longer
        // offered the removed department as its parent.
        QCOMPARE(editor.list().indexOf(parent), -1);
        QCOMPARE(shapeOf(editor.list(), editor.tree()), QStringLiteral("%1,%2").arg(child).arg(other));
        QCOMPARE(editor.codes(), QStringList({"K", "O"}));
        // A removed department as the parent is reported as Missing, which is not the same as
        // NotAllowed.
        QCOMPARE(editor.setParent(child, parent), DepartmentChange::Missing);
        // Its former child can be chosen as a parent.
        QCOMPARE(editor.setParent(other, child), DepartmentChange::Done);
        QCOMPARE(shapeOf(editor.list(), editor.tree()), QStringLiteral("%1(%2)").arg(child).arg(other));

        // The main list no longer shows the removed department's employees.
        DepartmentList list;
        list.build(db, true);
        DepartmentTree tree;
        tree.build(list, true);
        QCOMPARE(tree.employeeNode(worker), -1);
        QVERIFY(tree.employeeNode(elsewhere) >= 0);
    }
};

// Runs `action` on the modal dialog that the next exec() shows, once it is up.
void WhenDialogShows(const std::function<void(QDialog *)> &action)
{
    // exec() blocks the test until the dialog closes, so the action has to run from the event
    // loop. The timer checks every 10 ms for a visible modal dialog.
    auto *timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, action] {
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        // The active modal widget can be absent, not a QDialog or not yet visible; in those cases
        // the timer keeps waiting.
        if (!dialog || !dialog->isVisible())
            return;
        // The timer is stopped before the action runs so it acts only once. It has no parent and
        // deletes itself through deleteLater() once it has acted.
        timer->stop();
        timer->deleteLater();
        action(dialog);
    });
    timer->start();
}

QStringList itemTexts(QTreeWidget *tree)
{
    QStringList texts;
    // The iterator walks every item in pre-order, collapsed ones included. Each ancestor adds two
    // spaces, so an employee under Lakovna under Výroba gets four.
    for (QTreeWidgetItemIterator it(tree); *it; ++it) {
        QString indent;
        for (QTreeWidgetItem *up = (*it)->parent(); up; up = up->parent())
            indent += QStringLiteral("  ");
        texts << indent + (*it)->text(0);
    }
    return texts;
}

QStringList comboTexts(QComboBox *box)
{
    QStringList texts;
    for (int i = 0; i < box->count(); ++i)
        texts << box->itemText(i);
    return texts;
}

// Three departments (Výroba with Lakovna below it, and Sklad) and employees.
struct DepartmentsFixture
{
    // The employee IDs are kept so tests can find these employees in the tree, the picker and the
    // database; Volný is the one with no department.
    OpenCompany company;
    int novak = 0, svobodova = 0, bezStrediska = 0;

    DepartmentsFixture()
    {
        Connection &c = company.company();
        c.change([&] {
            // The code V\1 and the quoted name exercise escaping in the window and page captions;
            // only Výroba gets a phone number.
            insertDepartment(c, 1, "V\\1", "Výroba \"A\"", -1, "545 000 111");
            insertDepartment(c, 2, "L", "Lakovna", 1);
            insertDepartment(c, 3, "S", "Sklad", -1);
            novak = insertEmployee(c, "Novák", 2);
            svobodova = insertEmployee(c, "Svobodová", 2, true);
            bezStrediska = insertEmployee(c, "Volný", -1);
        });
        // New departments draw their IDs after the ones written here.
        c.select("SELECT GEN_ID(GEN_STREDISKA_ID, 100) AS ID FROM RDB$DATABASE;");
    }
};

// Drives TFirmStructForm directly through its widgets and click handlers against the fixture's
// database.
class DepartmentEditorWindowTest : public QObject
{
    Q_OBJECT

private slots:
    void opensWithTheTreeAndEmptyFields()
    {
        DepartmentsFixture f;
        TFirmStructForm form(f.company.company());
        QCOMPARE(form.windowTitle(), QString("Úprava středisek"));
        QCOMPARE(itemTexts(form.tree()), QStringList({"V\\1 Výroba \"A\"", "  L Lakovna", "S Sklad"}));
        // With no department chosen the ID box shows "0" and the name is empty.
        QCOMPARE(form.idBox()->text(), QString("0"));
        QVERIFY(form.nameEdit()->text().isEmpty());
        // The parent box starts with the entry for no parent, then the captions in tree order. The
        // code box lists plain codes in text order ("L", "S", "V\1"), not insert order.
        QCOMPARE(comboTexts(form.parentBox()),
                 QStringList({"Není", "V\\1 Výroba \"A\"", "L Lakovna", "S Sklad"}));
        QCOMPARE(comboTexts(form.codeBox()), QStringList({"L", "S", "V\\1"}));
        // The name field must show a length limit of 255.
        QVERIFY(ShowsLengthLimit(form.nameEdit(), 255));

        // The tree makes its first node current when it gets the focus; that
        // chooses no department, and what acts on one stays off until one is chosen.
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        form.tree()->setFocus(Qt::TabFocusReason);
        QVERIFY(form.tree()->currentItem());
        QCOMPARE(form.selectedId(), -1);
        QVERIFY(form.nameEdit()->text().isEmpty());
        QCOMPARE(form.idBox()->text(), QString("0"));
        // Save, set parent and remove need a chosen department and stay off until one is chosen;
        // adding is possible from the start.
        for (QPushButton *button : {form.saveButton(), form.setParentButton(), form.removeButton()})
            QVERIFY2(!button->isEnabled(), qPrintable(button->text()));
        QVERIFY(form.addButton()->isEnabled());
        // selectDepartment() takes a department ID; choosing Sklad turns all three buttons on.
        form.selectDepartment(3);
        for (QPushButton *button : {form.saveButton(), form.setParentButton(), form.removeButton()})
            QVERIFY2(button->isEnabled(), qPrintable(button->text()));
    }

    void choosingANodeShowsItsDepartment()
    {
        DepartmentsFixture f;
        TFirmStructForm form(f.company.company());
        // The first child of the first top-level item is Lakovna, ID 2; the form's tree has no
        // employee nodes.
        form.tree()->setCurrentItem(form.tree()->topLevelItem(0)->child(0));
        QCOMPARE(form.nameEdit()->text(), QString("Lakovna"));
        QCOMPARE(form.idBox()->text(), QString("2"));
        QCOMPARE(form.parentBox()->currentText(), QString("V\\1 Výroba \"A\""));
        // The employee list shows the chosen department's employees in insert order, Novák then
        // Svobodová.
        QCOMPARE(form.employeeList()->count(), 2);
        QCOMPARE(form.employeeList()->item(1)->text(), QString("7 Eva Svobodová"));
        // The keyboard moves the choice as a click does.
        QTest::keyClick(form.tree(), Qt::Key_Down);
        QCOMPARE(form.nameEdit()->text(), QString("Sklad"));
        QCOMPARE(form.parentBox()->currentText(), QString("Není"));
        QCOMPARE(form.employeeList()->count(), 0);
        // The stored code with a backslash and quotes shows as typed and saves again.
        form.selectDepartment(1);
        QCOMPARE(form.codeBox()->currentText(), QString("V\\1"));
        QCOMPARE(form.nameEdit()->text(), QString("Výroba \"A\""));
        ScriptedResponder responder;
        form.UpravitClick();
        // Saving department 1 unchanged must raise no message, so its own code is not reported as
        // in use by itself.
        QVERIFY(responder.shown.isEmpty());
    }

    void theTownPickerReplacesPostcodeAndTownOnlyWhenConfirmed()
    {
        DepartmentsFixture f;
        TFirmStructForm form(f.company.company());
        form.postcodeEdit()->setText("123 45");
        form.townEdit()->setText("Zlín");
        // A rejected picker leaves the typed postcode and town as they were.
        WhenDialogShows([](QDialog *dialog) { dialog->reject(); });
        form.townButton()->click();
        QCOMPARE(form.postcodeEdit()->text(), QString("123 45"));
        WhenDialogShows([](QDialog *dialog) { dialog->accept(); });
        form.townButton()->click();
        // Only an accepted picker replaces the postcode, here with "760 01", while the town still
        // reads Zlín.
        QCOMPARE(form.postcodeEdit()->text(), QString("760 01"));
        QCOMPARE(form.townEdit()->text(), QString("Zlín"));
    }

    // The window names the field; the text stays typed and nothing is stored.
    void textsThatCannotBeStoredAreRefused_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("message");
        // 128 backslashes is below the 255 limit the field shows, yet the text is refused, so the
        // check goes by more than the typed length.
        QTest::newRow("escapes count") << QString(128, QLatin1Char('\\')) << "Název střediska";
        QTest::newRow("emoji") << QString::fromUtf8("Dílna 🙂") << "Název střediska";
    }
    void textsThatCannotBeStoredAreRefused()
    {
        QFETCH(QString, name);
        QFETCH(QString, message);
        DepartmentsFixture f;
        TFirmStructForm form(f.company.company());
        ScriptedResponder responder;
        form.codeBox()->setEditText("N");
        form.nameEdit()->setText(name);
        // The same text is tried once as a new department and once as an update of Sklad, and each
        // attempt gives one message.
        form.PridatClick();
        form.selectDepartment(3);
        form.nameEdit()->setText(name);
        form.UpravitClick();
        QCOMPARE(responder.shown.size(), 2);
        for (const auto &shown : responder.shown)
            QVERIFY2(shown.text.contains(message), qPrintable(shown.text));
        QCOMPARE(form.nameEdit()->text(), name);
        QCOMPARE(CountRows(f.company.company(), "STREDISKA"), 3);
        // Sklad keeps its stored name, and the count stays at the fixture's three rows.
        QCOMPARE(storedText(f.company.company(), "SELECT NAME FROM STREDISKA WHERE ID=3"), QString("Sklad"));
    }

    void refusalsKeepEverythingTyped_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("message");
        // The whole message text is compared, and its kind must be Notice.
        QTest::newRow("code in use") << "S" << "ID Střediska již existuje";
        QTest::newRow("empty code") << "" << "Vyplňte ID číslo střediska.";
    }

    void refusalsKeepEverythingTyped()
    {
        QFETCH(QString, code);
        QFETCH(QString, message);
        DepartmentsFixture f;
        TFirmStructForm form(f.company.company());
        form.codeBox()->setEditText(code);
        form.nameEdit()->setText("Nová 'dílna'");
        form.noteEdit()->setPlainText("poznámka");
        ScriptedResponder responder;
        form.PridatClick();
        QCOMPARE(responder.shown.size(), 1);
        QCOMPARE(responder.shown.at(0).text, message);
        QCOMPARE(responder.shown.at(0).kind, MessageKind::Notice);
        QCOMPARE(CountRows(f.company.company(), "STREDISKA"), 3);
        // A refused add keeps every field as typed, including the note.
        QCOMPARE(form.codeBox()->currentText(), code);
        QCOMPARE(form.nameEdit()->text(), QString("Nová 'dílna'"));
        QCOMPARE(form.noteEdit()->toPlainText(), QString("poznámka"));
    }

    void addingUnderTheChosenParent()
    {
        DepartmentsFixture f;
        TFirmStructForm form(f.company.company());
        form.selectDepartment(3);  // Sklad is shown; Výroba is chosen as the parent
        form.parentBox()->setCurrentIndex(form.parentBox()->findData(1));
        form.codeBox()->setEditText("N");
        form.nameEdit()->setText("Nová");
        ScriptedResponder responder;
        form.PridatClick();
        QVERIFY2(responder.shown.isEmpty(), qPrintable(responder.shown.value(0).text));
        // The new department is placed under the parent chosen in the box, after Výroba's existing
        // child Lakovna, and becomes the current item.
        QCOMPARE(itemTexts(form.tree()),
                 QStringList({"V\\1 Výroba \"A\"", "  L Lakovna", "  N Nová", "S Sklad"}));
        QCOMPARE(form.tree()->currentItem()->text(0), QString("N Nová"));
        // Sklad, the department shown when adding, keeps its parent -1: adding takes only the
        // parent box, not the shown department.
        QCOMPARE(storedInteger(f.company.company(), "SELECT PARENTID FROM STREDISKA WHERE ID=3"), -1);
        // The code box is refreshed with the new code.
        QCOMPARE(comboTexts(form.codeBox()), QStringList({"L", "N", "S", "V\\1"}));
    }

    void theParentChoiceGoesByIdNotByCaption()
    {
        OpenCompany company;
        Connection &c = company.company();
        // Two departments with the same caption (stored by another program).
        c.change([&] {
            insertDepartment(c, 1, "X", "Dílna", -1);
            insertDepartment(c, 2, "X", "Dílna", -1);
            insertDepartment(c, 3, "Y", "Sklad", -1);
        });
        TFirmStructForm form(c);
        form.selectDepartment(3);
        // Index 0 is the no-parent entry, so index 2 is the second "X Dílna", department 2.
        form.parentBox()->setCurrentIndex(2);  // the second "X Dílna"
        form.NastavClick();
        // Department 3 must be stored under 2, not under 1 which has the same caption.
        QCOMPARE(storedInteger(c, "SELECT PARENTID FROM STREDISKA WHERE ID=3"), 2);
        form.selectDepartment(3);
        // Choosing department 3 again must show index 2, so the box is set by ID and not by
        // caption.
        QCOMPARE(form.parentBox()->currentIndex(), 2);
    }

    void settingItselfOrADescendantIsRefused()
    {
        DepartmentsFixture f;
        TFirmStructForm form(f.company.company());
        form.selectDepartment(1);
        ScriptedResponder responder;
        // Výroba is offered itself (1) and its child Lakovna (2) as a parent; both are refused
        // with a message each.
        for (int parent : {1, 2}) {
            form.parentBox()->setCurrentIndex(form.parentBox()->findData(parent));
            form.NastavClick();
        }
        QCOMPARE(responder.shown.size(), 2);
        QCOMPARE(responder.shown.at(1).text, QString("Nelze nastavit"));
        QCOMPARE(storedInteger(f.company.company(), "SELECT PARENTID FROM STREDISKA WHERE ID=1"), -1);
        // "Není" moves Lakovna to the end of the top level.
        form.selectDepartment(2);
        // Index 0 is the no-parent entry.
        form.parentBox()->setCurrentIndex(0);
        form.NastavClick();
        QCOMPARE(itemTexts(form.tree()), QStringList({"V\\1 Výroba \"A\"", "S Sklad", "L Lakovna"}));
    }

    void removingAsksFirst_data()
    {
        // Answers are passed as ints and turned back into MessageAnswer for the responder.
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("removed");
        QTest::newRow("yes") << int(MessageAnswer::Yes) << true;
        QTest::newRow("no") << int(MessageAnswer::No) << false;
        QTest::newRow("cancel") << int(MessageAnswer::Cancel) << false;
    }

    void removingAsksFirst()
    {
        QFETCH(int, answer);
        QFETCH(bool, removed);
        DepartmentsFixture f;
        TFirmStructForm form(f.company.company());
        form.selectDepartment(1);
        ScriptedResponder responder;
        // Only Yes removes the department; No and Cancel both keep it.
        responder.answer(MessageAnswer(answer));
        form.OdebratClick();
        QCOMPARE(responder.shown.at(0).kind, MessageKind::DepartmentDeletion);
        // The name is shown in quotes, and its own quotes are left as stored.
        QCOMPARE(responder.shown.at(0).text, QString("Opravdu si přejete odstranit středisko? \"Výroba \"A\"\""));
        QCOMPARE(CountRows(f.company.company(), "STREDISKA"), removed ? 2 : 3);
        if (!removed) {
            QCOMPARE(form.nameEdit()->text(), QString("Výroba \"A\""));
            return;
        }
        // Nothing of the deleted department stays to be added again.
        QCOMPARE(form.selectedId(), -1);
        QVERIFY(form.nameEdit()->text().isEmpty());
        QVERIFY(form.codeBox()->currentText().isEmpty());
        QCOMPARE(form.idBox()->text(), QString("0"));
        QCOMPARE(form.employeeList()->count(), 0);
        QVERIFY(!form.removeButton()->isEnabled());
        // With the fields cleared, adding again only raises the empty-code notice, so the deleted
        // department cannot be recreated by accident.
        form.PridatClick();
        QCOMPARE(responder.shown.last().text, QString("Vyplňte ID číslo střediska."));
        QCOMPARE(CountRows(f.company.company(), "STREDISKA"), 2);
        // Lakovna shows at the top level at once, Výroba is no parent to choose.
        QCOMPARE(itemTexts(form.tree()), QStringList({"L Lakovna", "S Sklad"}));
        QCOMPARE(comboTexts(form.parentBox()), QStringList({"Není", "L Lakovna", "S Sklad"}));
        form.selectDepartment(3);
        // Lakovna, Výroba's former child, can now be Sklad's parent.
        form.parentBox()->setCurrentIndex(form.parentBox()->findData(2));
        form.NastavClick();
        QCOMPARE(itemTexts(form.tree()), QStringList({"L Lakovna", "  S Sklad"}));
    }
};

// Runs a DepartmentsPage with real QActions and SharedActions routing against the fixture
// database, fresh for every test function.
class DepartmentsPageTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<DepartmentsFixture> m_fixture;
    // m_owner is the parent of the actions, the router and the page, so resetting it destroys all
    // of them; m_page and m_router are not owning pointers.
    std::unique_ptr<QWidget> m_owner;
    ActionList m_actions;
    DepartmentsPage *m_page = nullptr;
    SharedActions *m_router = nullptr;

    // Looks up the QAction that init() registered under the given ID.
    QAction *action(ActionId id) const { return m_actions[id]; }

private slots:
    void init()
    {
        m_fixture = std::make_unique<DepartmentsFixture>();
        m_owner = std::make_unique<QWidget>();
        m_actions = ActionList();
        // Five actions are made disabled so the tests can see the page turning each one on or off.
        for (ActionId id : {ActionId::StrediskoEdit, ActionId::AddWorkerToStredisko, ActionId::PrintActualMan,
                            ActionId::DeleteSTR, ActionId::AddZaznamZamestnance}) {
            auto *a = new QAction(ActionName(id), m_owner.get());
            a->setEnabled(false);
            m_actions.add(id, a);
        }
        // The employee's actions run on the page shown, as the window routes them.
        m_router = new SharedActions(m_actions, {ActionId::PrintActualMan, ActionId::AddZaznamZamestnance},
                                     m_owner.get());
        m_page = new DepartmentsPage(m_actions, m_owner.get());
        m_router->addPage(m_page);
        // The page is marked shown before the company opens, so the tree is read at once; a page
        // not shown waits until pageShown(), as the test with staffChanged() shows.
        m_page->pageShown();
        m_router->setShownPage(m_page);
        TFirm firm;
        firm.name = "Kovo a.s.";
        m_page->companyOpened(*m_fixture->company.data, firm);
    }

    void cleanup()
    {
        // The owner, and with it the page that was given the fixture's company data, is destroyed
        // before the fixture.
        m_owner.reset();
        m_fixture.reset();
    }

    void showsTheTreeWithEmployeesAndTheGrid()
    {
        // Unlike the editor window, the page tree shows employees under their department.
        QCOMPARE(itemTexts(m_page->tree()),
                 QStringList({"V\\1 Výroba \"A\"", "  L Lakovna", "    7 Eva Novák", "    7 Eva Svobodová",
                              "S Sklad"}));
        // The grid has one row per department, and no printout kind is chosen at first.
        QCOMPARE(m_page->grid()->model()->rowCount(), 3);
        QCOMPARE(m_page->printKindBox()->currentIndex(), -1);
        QVERIFY(action(ActionId::StrediskoEdit)->isEnabled());
        QVERIFY(action(ActionId::DeleteSTR)->isEnabled());
        // Adding a worker needs a chosen department, so the action starts off.
        QVERIFY(!action(ActionId::AddWorkerToStredisko)->isEnabled());
        // Lakovna has only employees below it and stays collapsed.
        QVERIFY(m_page->tree()->topLevelItem(0)->isExpanded());
        QVERIFY(!m_page->tree()->topLevelItem(0)->child(0)->isExpanded());
    }

    void choosingNodes()
    {
        QVERIFY(m_page->selectDepartment(1));
        QCOMPARE(m_page->grid()->currentId(), 1);
        QVERIFY(action(ActionId::AddWorkerToStredisko)->isEnabled());
        QVERIFY(!m_page->addInjuryAction()->isEnabled());
        // The printout of Výroba holds four items in pre-order: Výroba, Lakovna, Novák and
        // Svobodová.
        QCOMPARE(m_page->printoutItems().size(), 4);
        QVERIFY(m_page->preview()->document().pageTexts(0).contains("Přehled středisek   :"));

        // The grid is first moved to Sklad so that the check below shows that choosing an employee
        // moves it to his department.
        m_page->grid()->selectId(3);
        QVERIFY(m_page->selectEmployee(m_fixture->svobodova));
        QCOMPARE(m_page->selectedEmployeeId(), m_fixture->svobodova);
        QVERIFY(!action(ActionId::AddWorkerToStredisko)->isEnabled());
        // "Přidat záznam o úrazu" starts a book entry for the chosen employee.
        QVERIFY(m_page->addInjuryAction()->isEnabled());
        QSignalSpy requested(m_page, &DepartmentsPage::injuryEntryRequested);
        m_page->addInjuryAction()->trigger();
        QCOMPARE(requested.size(), 1);
        QCOMPARE(requested.first().first().toInt(), m_fixture->svobodova);
        // His department is the grid's current row: the one "Odstranit středisko" acts on.
        QCOMPARE(m_page->grid()->currentId(), 2);
        // With an employee chosen the printout is that employee alone.
        QCOMPARE(m_page->printoutItems().size(), 1);

        // The keyboard acts like a click (Lakovna is collapsed: Sklad is next).
        m_page->selectDepartment(2);
        QTest::keyClick(m_page->tree(), Qt::Key_Down);
        QCOMPARE(m_page->grid()->currentId(), 3);
        QVERIFY(action(ActionId::AddWorkerToStredisko)->isEnabled());

        // "Typ tisku" prints the chosen node again as cards.
        m_page->printKindBox()->setCurrentIndex(0);
        QVERIFY(m_page->preview()->document().pageTexts(0).contains("Seznam kontaktů   :"));
        QCOMPARE(m_page->preview()->document().textOf("firma"), QString("Kovo a.s."));
    }

    void assigningAnEmployee_data()
    {
        QTest::addColumn<bool>("chosen");
        QTest::newRow("chosen") << true;
        QTest::newRow("picker closed") << false;
    }

    void assigningAnEmployee()
    {
        QFETCH(bool, chosen);
        Connection &c = m_fixture->company.company();
        m_page->selectDepartment(3);
        const int volny = m_fixture->bezStrediska;
        // The lambda finds Volný's row in the picker by ID and makes it current before accepting;
        // a closed picker rejects and assigns nobody.
        WhenDialogShows([chosen, volny](QDialog *dialog) {
            auto *picker = qobject_cast<TDBListView *>(dialog);
            QVERIFY(picker);
            QCOMPARE(picker->windowTitle(), QString("Výběr zaměstnance"));
            if (!chosen) {
                dialog->reject();
                return;
            }
            for (int row = 0; row < picker->list().rowCount(); ++row)
                if (picker->list().at(row).id == volny)
                    picker->grid()->setCurrentIndex(picker->grid()->model()->index(row, 0));
            dialog->accept();
        });
        m_page->AddWorkerToStrediskoExecute();
        QCOMPARE(storedInteger(c, SqlFormat("SELECT STREDISKO FROM ZAMESTNANCI WHERE ID=%d", {SqlValue::integer(volny)})),
                 chosen ? 3 : -1);
        // When assigned, he shows as the last line, under Sklad.
        QCOMPARE(itemTexts(m_page->tree()).last(), chosen ? QString("  7 Eva Volný") : QString("S Sklad"));
        // The department stays chosen after the rebuild.
        QCOMPARE(m_page->tree()->currentItem()->text(0), QString("S Sklad"));
    }

    void deletingFromThePage_data()
    {
        // A second answer is needed only when the first is Yes; the second question is asked only
        // then.
        QTest::addColumn<QList<int>>("answers");
        QTest::addColumn<bool>("deleted");
        QTest::newRow("yes twice") << QList<int>{int(MessageAnswer::Yes), int(MessageAnswer::Yes)} << true;
        QTest::newRow("no first") << QList<int>{int(MessageAnswer::No)} << false;
        QTest::newRow("no second") << QList<int>{int(MessageAnswer::Yes), int(MessageAnswer::No)} << false;
    }

    void deletingFromThePage()
    {
        QFETCH(QList<int>, answers);
        QFETCH(bool, deleted);
        Connection &c = m_fixture->company.company();
        // An employee of Výroba's sub-department is chosen: the page acts on Lakovna.
        m_page->selectEmployee(m_fixture->novak);
        ScriptedResponder responder;
        for (int a : answers)
            responder.answer(MessageAnswer(a));
        // The page deletes the department of the chosen employee, Lakovna, not the employee.
        m_page->DeleteSTRExecute();
        QCOMPARE(responder.shown.at(0).text, QString("Opravdu smazat Středisko ? L Lakovna"));
        QCOMPARE(responder.shown.at(0).kind, MessageKind::Confirmation);
        if (answers.size() > 1)
            QCOMPARE(responder.shown.at(1).text, QString("Opravdu smazat ?"));
        QCOMPARE(CountRows(c, "STREDISKA"), deleted ? 2 : 3);
        if (!deleted)
            return;
        // The employees keep the old number and show nowhere.
        QCOMPARE(storedInteger(c, SqlFormat("SELECT STREDISKO FROM ZAMESTNANCI WHERE ID=%d", {SqlValue::integer(m_fixture->novak)})),
                 2);
        QCOMPARE(itemTexts(m_page->tree()), QStringList({"V\\1 Výroba \"A\"", "S Sklad"}));
        QCOMPARE(m_page->grid()->model()->rowCount(), 2);
        // After the deletion no node is current and the preview is empty.
        QVERIFY(m_page->tree()->currentItem() == nullptr);
        QVERIFY(m_page->preview()->document().isEmpty());
    }

    void deletingAParentFromThePageLiftsItsChildren()
    {
        m_page->selectDepartment(1);
        ScriptedResponder responder;
        responder.answer(MessageAnswer::Yes);
        responder.answer(MessageAnswer::Yes);
        m_page->DeleteSTRExecute();
        QCOMPARE(responder.shown.at(0).text, QString("Opravdu smazat Středisko ? V\\1 Výroba \"A\""));
        // Lakovna goes to the top level with its employees, and the tree lists it before Sklad.
        QCOMPARE(itemTexts(m_page->tree()),
                 QStringList({"L Lakovna", "  7 Eva Novák", "  7 Eva Svobodová", "S Sklad"}));
    }

    void showingThePageAfterAChangeReadsTheTreeAgain()
    {
        Connection &c = m_fixture->company.company();
        m_page->selectDepartment(3);
        // While the page is left, staffChanged() only marks the tree for reading, and the tree
        // keeps its old content until pageShown().
        m_page->pageLeft();
        c.change([&] { insertEmployee(c, "Nový", 3); });
        m_page->staffChanged();
        QCOMPARE(itemTexts(m_page->tree()).last(), QString("S Sklad"));  // read when shown
        m_page->pageShown();
        QCOMPARE(itemTexts(m_page->tree()).last(), QString("  7 Eva Nový"));
        QCOMPARE(m_page->tree()->currentItem()->text(0), QString("S Sklad"));
        // Sklad stays current after the reread, and its printout now holds the department and the
        // new employee.
        QCOMPARE(m_page->printoutItems().size(), 2);
    }

    void closingTheEditorRebuildsTreeAndGrid()
    {
        m_page->selectDepartment(3);
        WhenDialogShows([](QDialog *dialog) {
            auto *form = qobject_cast<TFirmStructForm *>(dialog);
            QVERIFY(form);
            // The editor's parent box is set to Sklad (ID 3), so the new department "N" goes below
            // it before the window is closed.
            form->parentBox()->setCurrentIndex(form->parentBox()->findData(3));
            form->codeBox()->setEditText("N");
            form->nameEdit()->setText("Nová");
            form->PridatClick();
            form->closeButton()->click();
        });
        action(ActionId::StrediskoEdit)->trigger();
        // mid(4) skips Výroba, Lakovna and Lakovna's two employees, leaving Sklad with the new
        // department below it.
        QCOMPARE(itemTexts(m_page->tree()).mid(4), QStringList({"S Sklad", "  N Nová"}));
        QCOMPARE(m_page->grid()->model()->rowCount(), 4);
        QCOMPARE(m_page->tree()->currentItem()->text(0), QString("S Sklad"));
    }

    void companyClosedShowsNothing()
    {
        m_page->selectDepartment(1);
        // Closing the company empties the tree and turns off the department actions.
        m_page->companyClosed();
        QCOMPARE(m_page->tree()->topLevelItemCount(), 0);
        QVERIFY(!action(ActionId::DeleteSTR)->isEnabled());
        QVERIFY(!action(ActionId::AddWorkerToStredisko)->isEnabled());
    }

    // "Odstranit středisko" is offered only while there is a department to delete.
    void deletingWaitsForADepartment()
    {
        // The fixture has three departments, so deleting is offered at once.
        QVERIFY(action(ActionId::DeleteSTR)->isEnabled());
        // The company opened again (its details were saved) while another
        // page is shown offers it again once the page is back.
        m_page->pageLeft();
        m_page->companyOpened(*m_fixture->company.data, TFirm());
        m_page->pageShown();
        QVERIFY(action(ActionId::DeleteSTR)->isEnabled());
        // Each deletion asks twice and gets Yes both times; a new responder is made for each
        // round.
        for (int id : {3, 2, 1}) {
            m_page->selectDepartment(id);
            ScriptedResponder responder;
            responder.answer(MessageAnswer::Yes);
            responder.answer(MessageAnswer::Yes);
            m_page->DeleteSTRExecute();
        }
        QCOMPARE(m_page->grid()->model()->rowCount(), 0);
        // With no rows left in the grid, deleting is turned off.
        QVERIFY(!action(ActionId::DeleteSTR)->isEnabled());

        // A company without departments opens with the action off.
        m_page->companyClosed();
        OpenCompany empty;
        m_page->companyOpened(*empty.data, TFirm());
        // Editing stays on for a company with no departments, so departments can be added to it.
        QVERIFY(action(ActionId::StrediskoEdit)->isEnabled());
        QVERIFY(!action(ActionId::DeleteSTR)->isEnabled());
        m_page->companyClosed();
    }
};

TRELVO_TEST(DepartmentsTest)
TRELVO_TEST(DepartmentEditorWindowTest)
TRELVO_TEST(DepartmentsPageTest)
#include "DepartmentsTest.moc"
