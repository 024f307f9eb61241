#pragma once

// The employee register without widgets: the record of ZAMESTNANCI, the
// automatic personal number, the birth-number prefix, the departments an
// employee can belong to, the card-index entries and the deletion check.
// The card (TForm4) and the two employee pages only move values between
// their widgets and these functions.

#include "Record.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class Connection;

// ZAMESTNANCI as the card reads and writes it, in the order of the INSERT;
// ID is read and never written (the database assigns it). NAROZEN and NASTUP may be unset (stored as the no-date
// value); POZNAMKA and FOTOGRAFIE travel as the memo parameters :Poznamka and
// :Fotografie.
const RecordTable &EmployeeTable();

// The label of an employee column as the card shows it and messages name it
// ("Příjmení" for PRIJMENI); the column's name for a column the card has no
// label for. Every window that shows employee columns takes its headings here.
const char *EmployeeLabel(const char *column);
QString EmployeeLabel(const QString &column);

// Values for every column of EmployeeTable(): texts empty, numbers and flags
// 0, dates unset, the termination date `today`.
RecordValues EmptyEmployee(const QDate &today = QDate::currentDate());

// Writes an employee and commits once: a new row when `id` is nothing,
// otherwise the row with that ID. TITULZA and EADRKRAJ are written empty and
// DATUMPORIZENI gets `today`, the date of the last save. Throws TrelvoError
// (after rolling back) when the database refuses or the row to update is gone.
void SaveEmployee(Connection &connection, RecordValues values, std::optional<int> id,
                  const QDate &today = QDate::currentDate());
// The stored employee; nothing when the row is gone. Throws TrelvoError.
std::optional<RecordValues> ReadEmployee(Connection &connection, int id);

// The next automatic personal number: `prefix` followed by the largest number
// among the stored ones that are exactly `prefix` followed by digits, plus
// one, written with at least `digits` digits (zeros in front, never cut). A
// stored number of any other shape ("X9", an imported one) takes no part, so
// it cannot stop new cards from opening. An empty register gives 1. Throws
// TrelvoError on a database failure.
QString NextPersonalNumber(Connection &connection, const QString &prefix, int digits);
// The same rule over given numbers, for the part that needs no database.
QString NextPersonalNumber(const QStringList &storedNumbers, const QString &prefix, int digits);

// The start of a birth number from the date of birth: YYMMDD/ for a man and
// YY(MM+50)DD/ for a woman (3.3.1990 gives 900303/ and 905303/).
QString BirthNumberPrefix(const QDate &born, bool woman);
// The "Stav:" choices that follow the sex (the female ones also when no sex is chosen).
QStringList MaritalStatusChoices(bool man);

// A department an employee can be put in: "Není" (ID 0) first, then the
// company's departments in the database's order, "STRED_ID NAME".
struct DepartmentChoice
{
    int id = 0;
    QString caption;
};
inline const QString NoDepartmentCaption = QStringLiteral("Není");
QList<DepartmentChoice> DepartmentChoices(Connection &connection);
// The position of the department with `id` among `choices`; -1 when there is
// none (a deleted department, or -1 stored), so nothing is chosen.
int DepartmentChoiceIndex(const QList<DepartmentChoice> &choices, int id);
// The ID stored for the choice at `index`: 0 for "Není" and for no choice.
int DepartmentChoiceId(const QList<DepartmentChoice> &choices, int index);

// One line of the card index.
struct CardEntry
{
    QString firstName;  // at most 30 characters
    QString surname;    // at most 30 characters
    QString number;     // personal number, at most 20 characters
    int id = 0;
    // "number  surname firstname", capped at 22, 52, 53 and 83 characters.
    QString line() const;
};

// The 42 letter tabs: "Vše", "A", "Á", ..., "Ž" (no "CH").
const QStringList &LetterTabs();
inline const QString AllLettersTab = QStringLiteral("Vše");
// The statement that fills the card index for a tab: every employee for
// "Vše", otherwise those whose surname, upper-cased by the database, begins
// with the tab's letter.
SqlFragment CardIndexStatement(const QString &tab);
// The entries of a tab, sorted by their lines. Throws TrelvoError.
QList<CardEntry> CardIndexEntries(Connection &connection, const QString &tab);

// How many injury book entries the employee has; an employee with any can not
// be deleted. Throws TrelvoError.
int InjuryEntryCount(Connection &connection, int employeeId);
inline const QString EmployeeHasEntriesText = QStringLiteral("U zaměstnance jsou vytvořeny záznamy, nelze odstranit");
// Deletes the employee's row and commits; nothing else is touched. Throws
// TrelvoError (after rolling back).
void DeleteEmployeeRow(Connection &connection, int employeeId);
