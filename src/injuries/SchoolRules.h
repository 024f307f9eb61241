#pragma once

// What the school decree (vyhláška č. 64/2005 Sb., o evidenci úrazů dětí,
// žáků a studentů, as in force from 1 September 2026) decides about a pupil's
// injury from the facts alone, without the database or a window:
//
// - the entry in the book of injuries is due by the end of the teaching day
//   after the day the school learned of the injury, or after the end of a
//   trip of several days away from the school when the time would run out
//   during it (§ 1 (1));
// - a record is needed for an absence reaching into at least 2 consecutive
//   teaching days (a), a fatal injury (b), or a probable claim for
//   compensation of pain or of impaired social life (c) (§ 2 (1));
// - the guardian is told of a minor's injury (§ 3 (1));
// - the days the record and its update are due (§ 4).
//
// Teaching days are counted as the Czech working days: the school's own
// holidays are not known to the program.

#include <QDate>
#include <QString>

#include <optional>

// The day from which the decree's wording that these rules follow is in
// force (1 September 2026); injuries before it are left alone.
QDate SchoolDecreeStartDate();
bool UnderSchoolDecree(const QDate &injury);

// Under 18 on `day`. A birth date that is not known (invalid, or after
// `day`) counts as a minor: the guardian's report is then listed rather than
// forgotten.
bool IsMinorOn(const QDate &birth, const QDate &day);

// The last day of the entry in the book of injuries (§ 1 (1)): the teaching
// day after `learned`; when that day falls within a trip of several days
// that ends on `tripEnd`, the teaching day after the trip's end.
QDate BookEntryDue(const QDate &learned, const std::optional<QDate> &tripEnd = std::nullopt);
// The entry made on `entered` came later than BookEntryDue. Nothing to say
// (false) when either date is not known.
bool BookEntryLate(const QDate &entered, const QDate &learned, const std::optional<QDate> &tripEnd = std::nullopt);

// Why a record is needed (§ 2 (1)); letter c) counts only when neither a)
// nor b) does.
enum class SchoolRecordReason { None, Absence, Fatal, Compensation };
SchoolRecordReason SchoolRecordReasonOf(bool absenceTwoDays, bool fatal, bool compensationLikely);
// "Záznam nutný" for a reason, empty for none.
QString SchoolRecordNeedText(SchoolRecordReason reason);
// The record window's line: whether a record is made, and by which letter.
QString SchoolRecordNeedCaption(SchoolRecordReason reason);

// The 5th day of the month after the month of `day`, moved to the next
// working day when it falls on a weekend or a public holiday (§ 4 (1) and
// (4)).
QDate FifthOfNextMonth(const QDate &day);
// 5 working days after `reported` (§ 4 (2)).
QDate FatalRecordDue(const QDate &reported);

// Refusals of a school record before it is saved, in Czech: a day the school
// learned of the injury before the injury, an entry in the book before the
// injury, a death before the injury, an update before the injury. Throws
// TrelvoError naming both dates.
void CheckSchoolRecordDates(const QDate &injury, const std::optional<QDate> &learned,
                            const std::optional<QDate> &entered, const std::optional<QDate> &death,
                            const std::optional<QDate> &update);
// What the user is told after a save that went through: a fatal injury
// without a date of death. Empty when nothing.
QString SchoolRecordWarning(bool fatal, const std::optional<QDate> &death);
