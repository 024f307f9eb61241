#pragma once

// Which book entries wait for an injury record, and by when it is due.
//
// The employer writes the record of an injury ("Záznam o úrazu") when the
// injury caused death, hospitalisation of more than 5 days or incapacity for
// work of more than 3 calendar days (categories a to c of § 2, see
// InjuryCategory.h), within 15 working days. For an injury from 2026 they run
// from the day after the employer learned of it (§ 6 of nařízení vlády
// č. 322/2025 Sb.); an earlier injury keeps counting from its date, as the
// program always did. The rule lives here alone so that it can follow the law
// when it changes.

#include "WorkingDays.h"

#include "SqlLiteral.h"

#include <QDate>
#include <QString>

#include <optional>

// What the rule looks at in a book entry.
struct InjuryFacts
{
    QDate injuryDate;
    int kind = 5;             // DRUHURAZU: 1 fatal, 2 incapacity over 3 days, 3 hospital over 5 days, 4, 5
    int hospitalDays = 0;     // the larger of the expected and the actual
    int incapacityDays = 0;   // the larger of the expected and the actual
    bool registered = false;  // a record was already made
    QDate learnedDate;        // the day the employer learned of it; unset: the date of injury
};

// Working days the employer has for the record.
constexpr int InjuryRecordWorkingDays = 15;

// Whether the injury needs a record: a fatal injury or one of the two kinds
// that say so, or more than 5 days in hospital or more than 3 days of
// incapacity, whatever kind was chosen.
bool NeedsInjuryRecord(const InjuryFacts &facts);
// The day the time limit runs from: for an injury from 2026 the day the
// employer learned of it (when set), else the date of injury.
QDate InjuryRecordStart(const InjuryFacts &facts);
// The day by which the record is due, for an entry that needs one and has
// none yet; nothing otherwise (also without a valid date of injury).
std::optional<QDate> InjuryRecordDeadline(const InjuryFacts &facts);

// The same rules over the rows of the book (URAZEVIDOVANY), for a statement
// that counts the waiting entries: the condition of an entry that needs a
// record, has none yet (REGISTROVANY 1 or a record in IDREG) and has a date of
// injury, and the expression of the day its time limit runs from.
SqlFragment WaitingForRecordCondition();
SqlFragment RecordStartExpression();

// The status-bar sentence for `count` entries waiting, the nearest due on
// `nearest`, seen on `today`; empty for none.
QString PendingRecordsMessage(int count, const QDate &nearest, const QDate &today);
