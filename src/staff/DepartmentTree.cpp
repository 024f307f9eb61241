#include "DepartmentTree.h"

#include "Connection.h"
#include "SqlLiteral.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariant>

#include <utility>

namespace {

// The departments with every column the tree, the editor's choices and the
// department printouts need, in the order the database returns them.
constexpr char DepartmentsSql[] =
    "SELECT ID, NAME, STRED_ID, PARENTID, ADRPULICE, ADRPPSC, ADRPOBEC, TELEFON, EMAIL FROM STREDISKA;";
// Every employee once, in this column order; grouped by STREDISKO in memory.
constexpr char MembersSql[] = "SELECT ID, STREDISKO, JMENO, PRIJMENI, OSOBNICISLO, ZENA, ADRBULICE, ADRBPSC, "
                              "ADRBOBEC, TELEFON, EMAIL FROM ZAMESTNANCI;";

// Reads a result by column positions looked up once.
class Columns
{
public:
    Columns(const ResultSet &rows, std::initializer_list<const char *> names) : m_rows(rows)
    {
        for (const char *name : names)
            m_index << rows.columnIndex(QLatin1String(name));
    }
    QString text(int row, int column) const
    {
        return UnescapeSqlText(m_rows.rows.at(row).at(m_index.at(column)).toString());
    }
    int integer(int row, int column) const { return m_rows.rows.at(row).at(m_index.at(column)).toInt(); }

private:
    const ResultSet &m_rows;
    QList<int> m_index;
};

} // namespace

QString DepartmentMember::caption() const
{
    return personalNumber + QLatin1Char(' ') + firstName + QLatin1Char(' ') + surname;
}

QString Department::caption() const
{
    return code + QLatin1Char(' ') + name;
}

void DepartmentList::build(Connection &connection, bool withEmployees)
{
    const ResultSet stored = connection.select(DepartmentsSql);
    QList<Department> departments;
    departments.reserve(stored.rowCount());
    {
        const Columns c(stored, {"ID", "NAME", "STRED_ID", "PARENTID", "ADRPULICE", "ADRPPSC", "ADRPOBEC",
                                 "TELEFON", "EMAIL"});
        for (int row = 0; row < stored.rowCount(); ++row) {
            Department d;
            d.id = c.integer(row, 0);
            d.name = c.text(row, 1);
            d.code = c.text(row, 2);
            // A NULL parent (a row written by another tool) reads as the top level.
            d.parentId = stored.rows.at(row).at(stored.columnIndex(QStringLiteral("PARENTID"))).isNull()
                             ? -1
                             : c.integer(row, 3);
            d.street = c.text(row, 4);
            d.postcode = c.text(row, 5);
            d.town = c.text(row, 6);
            d.phone = c.text(row, 7);
            d.email = c.text(row, 8);
            departments << d;
        }
    }
    QList<DepartmentMember> members;
    if (withEmployees) {
        // Streamed: ten thousand employees are not held twice.
        connection.readRows(
            MembersSql, [](const QSqlRecord &) {},
            [&members](const QSqlQuery &row) {
                const auto text = [&row](int column) { return UnescapeSqlText(row.value(column).toString()); };
                DepartmentMember m;
                m.id = row.value(0).toInt();
                m.department = row.value(1).toInt();
                m.firstName = text(2);
                m.surname = text(3);
                m.personalNumber = text(4);
                m.woman = row.value(5).toInt() == 1;
                m.street = text(6);
                m.postcode = text(7);
                m.town = text(8);
                m.phone = text(9);
                m.email = text(10);
                members << m;
            });
    }
    build(std::move(departments), members);
}

void DepartmentList::build(QList<Department> departments, const QList<DepartmentMember> &employees)
{
    m_departments = std::move(departments);
    link();
    for (Department &d : m_departments)
        d.employees.clear();
    for (const DepartmentMember &m : employees) {
        // -1 and 0 are "no department"; so is an ID that matches none.
        const int index = m.department > 0 ? indexOf(m.department) : -1;
        if (index >= 0)
            m_departments[index].employees << m;
    }
}

void DepartmentList::clear()
{
    m_departments.clear();
    m_byId.clear();
}

void DepartmentList::link()
{
    m_byId.clear();
    m_byId.reserve(m_departments.size());
    // The first department with an ID wins, as a search from the front would.
    for (int i = 0; i < m_departments.size(); ++i)
        if (!m_byId.contains(m_departments.at(i).id))
            m_byId.insert(m_departments.at(i).id, i);
    for (Department &d : m_departments)
        d.parent = indexOf(d.parentId);
}

QString DepartmentList::captionOf(int id) const
{
    const int index = indexOf(id);
    return index >= 0 ? m_departments.at(index).caption() : QString();
}

void DepartmentList::setParent(int index, int parent)
{
    Department &d = m_departments[index];
    d.parent = parent;
    d.parentId = parent >= 0 ? m_departments.at(parent).id : -1;
}

// ------------------------------------------------------------ tree

void DepartmentTree::clear()
{
    m_nodes.clear();
    m_topLevel.clear();
    m_departmentNodes.clear();
    m_employeeNodes.clear();
}

void DepartmentTree::build(const DepartmentList &list, bool withEmployees)
{
    clear();
    for (int i = 0; i < list.size(); ++i) {
        Node node;
        node.department = i;
        m_departmentNodes << int(m_nodes.size());
        m_topLevel << int(m_nodes.size());
        m_nodes << node;
    }
    for (int i = 0; i < list.size(); ++i) {
        // A refused move (a stored cycle, a self-parent) leaves the node where it is.
        placeUnder(i, list.at(i).parent);
        if (!withEmployees)
            continue;
        const int owner = m_departmentNodes.at(i);
        const QList<DepartmentMember> &employees = list.at(i).employees;
        for (int e = 0; e < employees.size(); ++e) {
            Node node;
            node.department = i;
            node.employee = e;
            node.parent = owner;
            const int index = int(m_nodes.size());
            m_nodes << node;
            m_nodes[owner].children << index;
            m_employeeNodes.insert(employees.at(e).id, index);
        }
    }
}

int DepartmentTree::departmentNode(int department) const
{
    return department >= 0 && department < m_departmentNodes.size() ? m_departmentNodes.at(department) : -1;
}

int DepartmentTree::employeeNode(int employeeId) const
{
    return m_employeeNodes.value(employeeId, -1);
}

bool DepartmentTree::isBelow(int node, int ancestor) const
{
    for (int up = m_nodes.at(node).parent; up >= 0; up = m_nodes.at(up).parent)
        if (up == ancestor)
            return true;
    return false;
}

QList<int> DepartmentTree::preOrder(int node) const
{
    QList<int> order;
    QList<int> pending{node};
    while (!pending.isEmpty()) {
        const int next = pending.takeLast();
        order << next;
        const QList<int> &children = m_nodes.at(next).children;
        for (auto child = children.crbegin(); child != children.crend(); ++child)
            pending << *child;
    }
    return order;
}

void DepartmentTree::detach(int node)
{
    const int parent = m_nodes.at(node).parent;
    if (parent >= 0)
        m_nodes[parent].children.removeOne(node);
    else
        m_topLevel.removeOne(node);
    m_nodes[node].parent = -1;
}

bool DepartmentTree::placeUnder(int department, int parentDepartment)
{
    const int node = departmentNode(department);
    if (node < 0)
        return false;
    const int parent = departmentNode(parentDepartment);
    if (parent == node || (parent >= 0 && isBelow(parent, node)))
        return false;
    detach(node);
    m_nodes[node].parent = parent;
    if (parent >= 0) {
        m_nodes[parent].children << node;
        m_nodes[parent].expanded = true;
    } else {
        m_topLevel << node;
    }
    return true;
}
