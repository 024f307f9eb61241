#pragma once

// The injury book entry (table URAZEVIDOVANY) without widgets: its column
// table, the values of a new entry, reading and saving one, what choosing an
// employee copies into it, and the fixed item lists of the form (kinds of
// injury, sources and causes). The entry form (TZaznamUraz2Form) only moves
// values between its widgets and these functions.

#include "InjuryRules.h"
#include "Record.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <optional>

class Connection;

// The employee ID of an entry saved without an employee.
inline constexpr int NoEmployeeId = 147483647;
// The kind of injury of a new entry: "Bez pracovní neschopnosti".
inline constexpr int NewEntryInjuryKind = 5;

// The fixed item lists below are the one wording of each item: the entry's
// window shows them and its printout prints them (InjuryDocuments).

// The kinds of injury in the order of DRUHURAZU: item k is the value k + 1.
const QStringList &InjuryKinds();
// The check list of sources (ZDROJURAZU, 10 items) and of causes
// (PRICINAURAZU, 7 items): item k is bit k of the stored number. The
// statistics select entries by these bits, so the order is fixed.
const QStringList &InjurySources();
const QStringList &InjuryCauses();

// URAZEVIDOVANY in the order of the INSERT's column list; the UPDATE sets the
// same columns except ID and IDREG, which only the INSERT writes (IDREG is
// owned by the registration). REGISTROVANY and REGISTDNE are written as the
// values carry them. NAROZEN, DATUMURAZ, REGISTDNE and DATUM are optional
// dates: a stored no-date value (or none) reads as unset and is written back
// as the no-date value. UKON, POPISDEJE, PRVPOMOC, OPATRENI, PORUSENO and
// POZNAMKA travel as the memo parameters :Ukon, :PopisDeje, :PrvniPomoc,
// :Opatreni, :Poruseno and :Poznamka. PRAVIDELNEPRACOVISTE is read, never
// written.
const RecordTable &BookEntryTable();

// A new entry: every text and memo empty, every number and flag 0, no
// employee (IDZAMESTNANCE NoEmployeeId, no date of birth), the kind of injury
// 5, the time of injury 12:00, the date of injury, of writing and the day the
// employer learned of it `today`, not registered (REGISTROVANY 0, no
// REGISTDNE), no department (STRED_ID 0).
RecordValues NewBookEntry(const QDate &today = QDate::currentDate());

// Who recorded the newest entry that names its recorder (ZAPSAL,
// ZAPSALZARAZENI): a new entry starts with them. Empty when none does.
// Throws TrelvoError.
struct BookRecorder
{
    QString name;
    QString job;
};
BookRecorder LastBookRecorder(Connection &connection);

// The entry's own rules, checked before anything is written: for an injury
// from 2026 the day the employer learned of it can not precede it. Throws
// TrelvoError naming both dates.
void CheckBookEntry(const RecordValues &entry);

// The line shown under the kind of injury for an injury from 2026: the
// category of § 2 the kind stands for, e.g. "Druh pracovního úrazu podle § 2:
// c) pracovní úraz s dočasnou pracovní neschopností delší než 3 kalendářní dny".
QString BookEntryCategoryLine(int kind);

// Writes the entry and commits once: a new row with ID drawn from
// GEN_URAZEVIDOVANY_ID and IDREG 0 when `id` is nothing, otherwise the row
// with that ID (ID and IDREG stay as stored). OSOBNICISLO is written as the
// text of IDZAMESTNANCE; RODNECISLO, MISTONAROZENI, TITULPRED and TITULZA are
// written empty. Answers the row's ID. Throws TrelvoError (after rolling
// back) when the database refuses, when the row to update is gone (it was
// deleted meanwhile) and when CheckBookEntry refuses; nothing is stored then.
int SaveBookEntry(Connection &connection, RecordValues values, std::optional<int> id);
// The stored entry; nothing when the row is gone. Throws TrelvoError.
std::optional<RecordValues> ReadBookEntry(Connection &connection, int id);

// A department as an entry shows and stores it: its ID (STREDISKA.ID), its
// code (STRED_ID) and the caption "code  name" (two blanks).
struct BookDepartment
{
    int id = 0;
    QString code;
    QString caption;
};
// The department with that ID; nothing for an ID below 1 or a department
// that is gone. Throws TrelvoError.
std::optional<BookDepartment> ReadBookDepartment(Connection &connection, int departmentId);

// What choosing an employee copies into an entry.
struct BookEmployee
{
    int id = 0;
    QString firstName;
    QString surname;
    QString street;
    QString town;
    QString postcode;
    std::optional<QDate> born;
    EmploymentLength employment;
    // No department (ID 0, empty code and caption) when the employee has
    // none or it is gone.
    BookDepartment department;
};
// The employee with that ID, the length of employment counted from the start
// date to `today`; nothing when the employee is gone. Throws TrelvoError.
std::optional<BookEmployee> ReadBookEmployee(Connection &connection, int employeeId,
                                             const QDate &today = QDate::currentDate());
// Puts the employee into the entry: IDZAMESTNANCE, JMENO, PRIJMENI, NAROZEN,
// the address, the length of employment, STRED_ID and STREDISKO.
void SetBookEmployee(RecordValues &entry, const BookEmployee &employee);

// The injured person as the box "Zraněného:" shows it: the surname, a blank
// and the first name; empty when both are.
QString InjuredName(const QString &surname, const QString &firstName);
