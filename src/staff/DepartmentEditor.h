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

// The editor's fields, as typed (not escaped).
struct DepartmentFields
{
    QString code;      // STRED_ID, "ID číslo"
    QString name;      // NAME
    QString street;    // ADRPULICE
    QString postcode;  // ADRPPSC
    QString town;      // ADRPOBEC
    QString phone;     // TELEFON
    QString email;     // EMAIL
    QString note;      // POZNAMKA

    bool operator==(const DepartmentFields &other) const = default;
};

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

    // The stored fields of a department; nothing when it is gone. Throws TrelvoError.
    std::optional<DepartmentFields> read(int id);

    // Each change checks first and throws TrelvoError (naming the field) for a
    // text too long for its column or a character the code page cannot store,
    // and for a database failure; nothing is changed then.

    // Adds a new department under `parentId` (-1 or an unknown ID: the top
    // level) in one INSERT; `newId` gets its ID.
    DepartmentChange add(const DepartmentFields &fields, int parentId, int *newId = nullptr);
    // Saves the fields into the department; the parent stays.
    DepartmentChange update(int id, const DepartmentFields &fields);
    // Puts the department under `parentId` (-1: the top level).
    DepartmentChange setParent(int id, int parentId);
    // Deletes the department; its employees get no department (-1). Its
    // sub-departments keep their PARENTID and so show at the top level.
    void remove(int id);

private:
    void check(const DepartmentFields &fields);
    DepartmentChange checkCode(const QString &code, int ownId);
    void readCodes();

    Connection &m_connection;
    DepartmentList m_list;
    DepartmentTree m_tree;
    QStringList m_codes;
};
