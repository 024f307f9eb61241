#pragma once

// The company's departments in memory: the department list with the
// employees of each department, and the tree built from it.
//
// The list is read with two statements, however many departments and
// employees there are: one over STREDISKA (in the order the database returns
// it) and one over the employees' columns that the tree and the department
// printouts need, grouped by department in memory. Texts are unescaped.
//
// A department's parent is the department whose ID equals its PARENTID; -1,
// or an ID that matches no department (a removed parent), puts it at the top
// level. An employee belongs to the department his STREDISKO names; -1, 0 or
// an ID that matches nothing means no department, and he is not in the tree.
//
// The tree: every department starts at the top level in list order; then, in
// list order, each department moves to the end of its parent's children (or
// to the end of the top level) and gets its employees appended below it. A
// move that would put a department below itself or below one of its own
// descendants is not carried out, so stored data with a cycle or a
// department that is its own parent still gives a tree in which every
// department shows once. The tree's parent links are acyclic by construction,
// so every walk up the tree ends.

#include <QHash>
#include <QList>
#include <QString>

class Connection;

struct DepartmentMember
{
    int id = 0;
    int department = -1;  // STREDISKO as stored
    bool woman = false;
    QString personalNumber;  // OSOBNICISLO
    QString firstName;       // JMENO
    QString surname;         // PRIJMENI
    QString street;          // ADRBULICE
    QString postcode;        // ADRBPSC
    QString town;            // ADRBOBEC
    QString phone;           // TELEFON
    QString email;           // EMAIL

    // "OSOBNICISLO JMENO PRIJMENI"
    QString caption() const;
};

struct Department
{
    int id = 0;
    int parentId = -1;  // PARENTID as stored
    QString name;       // NAME
    QString code;       // STRED_ID
    QString street;     // ADRPULICE
    QString postcode;   // ADRPPSC
    QString town;       // ADRPOBEC
    QString phone;      // TELEFON
    QString email;      // EMAIL
    // The position in the list of the department whose ID is `parentId`; -1 when none.
    int parent = -1;
    // Filled only when the list was read with employees.
    QList<DepartmentMember> employees;

    // "STRED_ID NAME"
    QString caption() const;
};

class DepartmentList
{
public:
    // Reads the departments (and, when asked, their employees) anew. Throws
    // TrelvoError; the list keeps its old contents then.
    void build(Connection &connection, bool withEmployees);
    // The same from rows already in memory (tests, benchmarks).
    void build(QList<Department> departments, const QList<DepartmentMember> &employees);
    void clear();

    int size() const { return int(m_departments.size()); }
    bool isEmpty() const { return m_departments.isEmpty(); }
    const Department &at(int index) const { return m_departments.at(index); }
    const QList<Department> &departments() const { return m_departments; }
    // The position of the department with that ID; -1 when there is none.
    int indexOf(int id) const { return m_byId.value(id, -1); }
    // The department's caption ("STRED_ID NAME"); empty when there is none.
    QString captionOf(int id) const;
    // Sets the parent of the department at `index` to the department at
    // `parent` (-1: top level) in memory.
    void setParent(int index, int parent);

private:
    void link();

    QList<Department> m_departments;
    QHash<int, int> m_byId;
};

// The tree over a department list. Nodes are numbered; the tree does not own
// the list, which must outlive it unchanged (rebuild the tree after the list).
class DepartmentTree
{
public:
    struct Node
    {
        int department = -1;  // position in the list
        int employee = -1;    // position in the department's employees; -1 for a department node
        int parent = -1;      // node; -1 at the top level
        QList<int> children;  // nodes, in the order shown
        bool expanded = false;

        bool isEmployee() const { return employee >= 0; }
    };

    void build(const DepartmentList &list, bool withEmployees);
    void clear();

    int size() const { return int(m_nodes.size()); }
    const Node &node(int index) const { return m_nodes.at(index); }
    const QList<int> &topLevel() const { return m_topLevel; }
    // The node of the department at list position `department`; -1 when none.
    int departmentNode(int department) const;
    // The node of the employee with that ID; -1 when he is not in the tree.
    int employeeNode(int employeeId) const;
    // True when `node` lies below `ancestor` (not when it is `ancestor`).
    bool isBelow(int node, int ancestor) const;
    // The node and everything below it, each node followed at once by all of
    // its own descendants.
    QList<int> preOrder(int node) const;

    // Moves the department node to the end of the children of `parentDepartment`'s
    // node (list positions; -1: the end of the top level) and expands that
    // node. Refused (false, nothing changes) when the new parent is the
    // department itself or lies below it.
    bool placeUnder(int department, int parentDepartment);

private:
    void detach(int node);

    QList<Node> m_nodes;
    QList<int> m_topLevel;
    QList<int> m_departmentNodes;         // by list position
    QHash<int, int> m_employeeNodes;      // by employee ID
};
