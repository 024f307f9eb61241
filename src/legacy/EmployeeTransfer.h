#pragma once

// Bringing the employees of an earlier program version's dBASE table
// (Zamest.dbf) into ZAMESTNANCI of the open company.
//
// Each old row becomes one employee, written by the employee's column table
// (EmployeeTable) as one INSERT, with the note and the photo as the memo
// parameters :Poznamka and :Fotografie; the columns the old table has no
// field for keep the values of a new card. The whole table
// goes in one transaction: a row that fails rolls every row back, and the
// error names the row. Empty dates of birth, start and termination become the
// no-date value; only an empty date of entry becomes today. An empty number
// becomes 0. A photo that is no picture is left out, and the row is still
// transferred.

#include "Connection.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <functional>

class DbfTable;

inline const char *OldEmployeeTable = "Zamest.dbf";

struct EmployeeStatement
{
    SqlFragment sql;
    MemoParams memos;
    // Set when the old photo was no picture and is left out.
    QString pictureProblem;
};

struct TransferResult
{
    int added = 0;
    // One line per row whose photo was left out.
    QStringList pictureProblems;
};

// The employee column that the old field `field` fills (the first, when it
// fills two); empty for a field the transfer does not read.
QString EmployeeColumnOfOldField(const QString &field);

class EmployeeTransfer
{
public:
    // Throws TrelvoError when the table lacks the name fields of an old
    // employee table.
    explicit EmployeeTransfer(const DbfTable &table);

    // The statement for old row `row`; `today` stands for an empty date of
    // entry. Throws TrelvoError naming the row when a date field holds no date.
    EmployeeStatement statementFor(int row, const QDate &today) const;

    // How many old rows match an employee already stored, by personal number,
    // first name and surname (a second transfer would add them twice).
    int countExisting(Connection &company) const;

    // Inserts every row in one transaction and commits once. `progress` gets
    // (rows done, rows in all) as it goes. Throws TrelvoError naming the row
    // when one fails; nothing is then stored.
    TransferResult run(Connection &company, const QDate &today,
                       const std::function<void(int, int)> &progress = {}) const;

private:
    const DbfTable &m_table;
};
