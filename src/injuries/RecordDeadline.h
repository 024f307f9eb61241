#pragma once

// Which book entries wait for an injury record, and by when it is due.
//
// The employer writes the record of an injury ("Záznam o úrazu") when the
// injury caused death, hospitalisation of more than 5 days or incapacity for
// work of more than 3 calendar days, within 15 working days of learning of
// it. Working days skip weekends and the Czech public holidays (Easter
// computed). The rule lives here alone so that it can follow the law when it
// changes.

#include <QDate>
#include <QString>

#include <optional>

// Czech public holidays and days off: New Year, Good Friday, Easter Monday,
// 1 and 8 May, 5 and 6 July, 28 September, 28 October, 17 November and
// 24 to 26 December.
bool IsCzechPublicHoliday(const QDate &date);
// Monday to Friday and not a public holiday.
bool IsCzechWorkingDay(const QDate &date);
// Easter Sunday of a Gregorian year.
QDate EasterSunday(int year);
// The working day that is `days` working days after `date` (the day itself
// not counted).
QDate AddCzechWorkingDays(const QDate &date, int days);

// What the rule looks at in a book entry.
struct InjuryFacts
{
    QDate injuryDate;
    int kind = 5;             // DRUHURAZU: 1 fatal, 2 incapacity over 3 days, 3 hospital over 5 days, 4, 5
    int hospitalDays = 0;     // the larger of the expected and the actual
    int incapacityDays = 0;   // the larger of the expected and the actual
    bool registered = false;  // a record was already made
};

// Working days the employer has for the record.
constexpr int InjuryRecordWorkingDays = 15;

// Whether the injury needs a record: a fatal injury or one of the two kinds
// that say so, or more than 5 days in hospital or more than 3 days of
// incapacity, whatever kind was chosen.
bool NeedsInjuryRecord(const InjuryFacts &facts);
// The day by which the record is due, for an entry that needs one and has
// none yet; nothing otherwise (also without a valid date of injury).
std::optional<QDate> InjuryRecordDeadline(const InjuryFacts &facts);

// The same rule as a condition on the rows of the book (URAZEVIDOVANY): the
// entries that need a record, have none yet (REGISTROVANY 1 or a record in
// IDREG) and have a date of injury; the pattern of a WHERE clause.
QString WaitingForRecordCondition();

// The status-bar sentence for `count` entries waiting, the nearest due on
// `nearest`, seen on `today`; empty for none.
QString PendingRecordsMessage(int count, const QDate &nearest, const QDate &today);
