#include "DepartmentTree.h"
#include "SqlLiteral.h"
#include "TestMain.h"
#include "TestSupport.h"

namespace {

// "1(2(4),3)": top-level nodes separated by commas, children in brackets;
// departments by ID, employees as "e" plus their ID.
QString shapeOf(const DepartmentList &list, const DepartmentTree &tree, const QList<int> &nodes)
{
    QStringList parts;
    for (int n : nodes) {
        const DepartmentTree::Node &node = tree.node(n);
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
    return shapeOf(list, tree, tree.topLevel());
}

// Departments "id:parent" in list order, e.g. "1:-1 2:1".
QList<Department> departments(const QString &spec)
{
    QList<Department> result;
    for (const QString &pair : spec.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        Department d;
        d.id = pair.section(QLatin1Char(':'), 0, 0).toInt();
        d.parentId = pair.section(QLatin1Char(':'), 1, 1).toInt();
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
    m.personalNumber = QString::number(100 + id);
    m.firstName = QStringLiteral("Jan");
    m.surname = surname.isEmpty() ? QStringLiteral("Zaměstnanec%1").arg(id) : surname;
    m.phone = phone;
    return m;
}

void insertDepartment(Connection &company, int id, const QString &code, const QString &name, int parent,
                      const QString &phone = QString())
{
    company.execute(SqlFormat(QStringLiteral("INSERT INTO STREDISKA (ID, NAME, STRED_ID, TELEFON, PARENTID) "
                                             "VALUES (%d, '%s', '%s', '%s', %d);"),
                              {SqlValue::integer(id), SqlValue::text(name), SqlValue::text(code),
                               SqlValue::text(phone), SqlValue::integer(parent)}));
}

int insertEmployee(Connection &company, const QString &surname, int department, bool woman = false)
{
    company.execute(SqlFormat(QStringLiteral("INSERT INTO ZAMESTNANCI (JMENO, PRIJMENI, OSOBNICISLO, ZENA, STREDISKO) "
                                             "VALUES ('Eva', '%s', '7', %d, %d);"),
                              {SqlValue::text(surname), SqlValue::integer(woman ? 1 : 0), SqlValue::integer(department)}));
    return company.select(QStringLiteral("SELECT MAX(ID) AS ID FROM ZAMESTNANCI;")).integer(0, QStringLiteral("ID"));
}

// Statements the connection ran since `from` events of its trace.
int statementsSince(const SqlTrace &trace, int from)
{
    int count = 0;
    for (int i = from; i < int(trace.events().size()); ++i)
        if (trace.events().at(i).contains(QLatin1String("SELECT"), Qt::CaseInsensitive)
            || trace.events().at(i).contains(QLatin1String("UPDATE"), Qt::CaseInsensitive))
            ++count;
    return count;
}

} // namespace

class DepartmentsTest : public QObject
{
    Q_OBJECT

private slots:
    void treeFromStoredParents_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("shape");
        QTest::addColumn<QStringList>("expanded");

        QTest::newRow("parents before children") << "1:-1 2:1 3:1 4:2" << "1(2(4),3)" << QStringList{"1", "2"};
        // A child listed before its parent still ends under it, after the
        // parent's children that were reached earlier.
        QTest::newRow("child before parent") << "4:2 2:1 1:-1 3:1" << "1(2(4),3)" << QStringList{"1", "2"};
        QTest::newRow("dangling parent at the top level") << "1:-1 2:77 3:2" << "1,2(3)" << QStringList{"2"};
        QTest::newRow("parent id 0 is no department") << "1:0 2:1" << "1(2)" << QStringList{"1"};
        QTest::newRow("self-parent stays at the top level") << "1:1 2:1" << "1(2)" << QStringList{"1"};
        // A under B under A: the first move is made, the second would make a
        // cycle and is refused, so each shows once.
        QTest::newRow("stored cycle") << "1:2 2:1 3:-1" << "2(1),3" << QStringList{"2"};
        QTest::newRow("longer stored cycle") << "1:3 2:1 3:2" << "3(1(2))" << QStringList{"1", "3"};
        QTest::newRow("top level moves to the end in list order") << "5:-1 6:-1" << "5,6" << QStringList{};
    }

    void treeFromStoredParents()
    {
        QFETCH(QString, stored);
        QFETCH(QString, shape);
        QFETCH(QStringList, expanded);
        DepartmentList list;
        list.build(departments(stored), {});
        DepartmentTree tree;
        tree.build(list, true);
        QCOMPARE(shapeOf(list, tree), shape);
        QStringList open;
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
        QCOMPARE(tree.employeeNode(13), -1);
        QCOMPARE(tree.employeeNode(14), -1);
        // A department that has only employees below it stays collapsed.
        QVERIFY(!tree.node(tree.departmentNode(1)).expanded);

        tree.build(list, false);
        QCOMPARE(shapeOf(list, tree), QString("1(2)"));
    }

    void listReadWithTwoStatementsAndUnescaped()
    {
        OpenCompany company;
        Connection &c = company.company();
        c.change([&] {
            insertDepartment(c, 1, "A\\1", "Sklad \"U lípy\" 'jih'", -1);
            insertDepartment(c, 2, "B", "Dílna", 1);
            insertDepartment(c, 3, "C", "Kancelář", 55);
            insertEmployee(c, "Nováková", 2, true);
            insertEmployee(c, "O'Brien \\ \"x\"", 2);
            insertEmployee(c, "Bez střediska", -1);
            for (int i = 0; i < 30; ++i)
                insertEmployee(c, QStringLiteral("Dělník %1").arg(i), 1 + i % 3);
        });
        const int before = int(company.data->trace.events().size());
        DepartmentList list;
        list.build(c, true);
        QCOMPARE(statementsSince(company.data->trace, before), 2);

        QCOMPARE(list.size(), 3);
        QCOMPARE(list.at(0).caption(), QString("A\\1 Sklad \"U lípy\" 'jih'"));
        QCOMPARE(list.captionOf(1), QString("A\\1 Sklad \"U lípy\" 'jih'"));
        QCOMPARE(list.at(list.indexOf(3)).parent, -1);
        const Department &workshop = list.at(list.indexOf(2));
        QCOMPARE(workshop.employees.size(), 12);
        QCOMPARE(workshop.employees.at(0).caption(), QString("7 Eva Nováková"));
        QVERIFY(workshop.employees.at(0).woman);
        QCOMPARE(workshop.employees.at(1).surname, QString("O'Brien \\ \"x\""));
        QVERIFY(!workshop.employees.at(1).woman);
    }
};

TRELVO_TEST(DepartmentsTest)
#include "DepartmentsTest.moc"
