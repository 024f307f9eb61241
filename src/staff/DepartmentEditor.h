#pragma once

// What the department editor "Úprava středisek" does, without its window:
// its own department list (with employees) and tree (without), the sorted
// code list, and adding, saving, re-parenting and removing a department.
// Every change is committed when it is made and the list and tree follow it.

#include "DepartmentTree.h"
#include "Record.h"

#include <QString>
#include <QStringList>

#include <optional>

class Connection;

// The columns of STREDISKA as the editor writes them, in the INSERT's order.
const RecordTable &DepartmentRecord();

// A department not stored yet: every text empty.
RecordValues NewDepartment();

enum class DepartmentChange {
    Done,
    CodeMissing,  // "ID číslo" is empty
    CodeInUse,    // another department has that code
    NotAllowed,   // the new parent is the department itself or lies below it
    Missing,      // the department is gone
};

// The message the user sees for a refused change; empty for Done.
QString DepartmentChangeMessage(DepartmentChange change);

class DepartmentEditor
{
public:
    explicit DepartmentEditor(Connection &connection);

    // Reads the list, the tree and the codes anew. Throws TrelvoError.
    void reload();

    const DepartmentList &list() const { return m_list; }
    const DepartmentTree &tree() const { return m_tree; }
    // Every department's code, sorted.
    const QStringList &codes() const { return m_codes; }

    // The stored department (DepartmentRecord()); nothing when it is gone.
    // Throws TrelvoError.
    std::optional<RecordValues> read(int id);

    // Each change throws TrelvoError for a database failure (a text the
    // database cannot store included); nothing is changed then.

    // Adds a new department with the texts of `values` under `parentId` (-1
    // or an unknown ID: the top level) in one INSERT; `newId` gets its ID.
    DepartmentChange add(const RecordValues &values, int parentId, int *newId = nullptr);
    // Saves the texts of `values` into the department; the parent stays. A
    // department deleted meanwhile throws TrelvoError (RecordGoneText).
    DepartmentChange update(int id, const RecordValues &values);
    // Puts the department under `parentId` (-1: the top level).
    DepartmentChange setParent(int id, int parentId);
    // Deletes the department; its employees get no department (-1). Its
    // sub-departments keep their PARENTID and so show at the top level.
    void remove(int id);

private:
    DepartmentChange checkCode(const QString &code, int ownId);
    void readCodes();

    Connection &m_connection;
    DepartmentList m_list;
    DepartmentTree m_tree;
    QStringList m_codes;
};
