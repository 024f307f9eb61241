#pragma once

// The school injury record (table URAZZAKA) without widgets: its column
// table, the values of a new record, reading, saving and deleting one, and
// what the operator pick fills in from the company's details. The record
// window (TSKForm) only moves values between its widgets and these functions.

#include "Record.h"
#include "SendingRules.h"

#include <QDateTime>
#include <QString>

#include <optional>

class Connection;
struct TFirm;

// URAZZAKA in the order of the INSERT's column list. ID and IDZAM are written
// by both statements; DATUMUMRT is an optional date (the no-date value unless
// the injury was fatal); POPISDEJE, JINAOSOBA and DALSI travel as the memo
// parameters :PopisDeje, :DruhaOsoba and :Dalsi.
const RecordTable &SchoolRecordTable();

// A new record: every text and memo empty, both flags off, no date of death,
// the date of birth, of the injury and of writing `now`'s date, the time of
// the injury `now`'s hours and minutes. ID and IDZAM are 0.
RecordValues NewSchoolRecord(const QDateTime &now = QDateTime::currentDateTime());

// Refuses (TrelvoError, in Czech, naming both dates) a day the school learned
// of the injury, an entry in the book, a death or an update before the injury.
void CheckSchoolRecord(const RecordValues &values);
// After a save that went through: what the user should still be told (a
// fatal injury without a date of death); empty when nothing.
QString SchoolRecordSavedWarning(const RecordValues &values);

// Writes the record (checked first) and commits once: a new row with an ID drawn from
// GEN_URAZZAKA_ID when `id` is nothing, otherwise the row with that ID. IDZAM
// is always written as 0. Answers the row's ID. Throws TrelvoError (after
// rolling back) when the database refuses or the row to update is gone;
// nothing is stored then.
int SaveSchoolRecord(Connection &connection, RecordValues values, std::optional<int> id);
// The stored record; nothing when the row is gone. Throws TrelvoError.
std::optional<RecordValues> ReadSchoolRecord(Connection &connection, int id);
// "DELETE FROM URAZZAKA WHERE ID=%d;" with the record's sending log, and one
// commit. Throws TrelvoError.
void DeleteSchoolRecord(Connection &connection, int id);

// What the "Název" pick button puts into the operator's fields: the company's
// name, IČO and DIČ, and its registered address (street and house number on
// one line, then postcode and town).
struct SchoolOperator
{
    QString name;
    QString street;
    QString postcode;
    QString town;
    QString ico;
    QString dic;
};
SchoolOperator SchoolOperatorOf(const TFirm &firm);

// ------------------------------------------------------------ rules

// "Jan Novák, 5.B, úraz dne 2.10.2026" for the sending window's heading.
QString SchoolRecordSubtitle(const RecordValues &record);

// The columns the school's rules look at, with ID: what the list and the
// count of what is due read for every record.
const RecordTable &SchoolFactsTable();

// The facts of a pupil's injury for the recipients' rules (SendingRules.h),
// from a record holding at least the columns of SchoolFactsTable, with the
// company's settings (the school's insurer, its founder).
SendingFacts SchoolSendingFacts(const RecordValues &record, const TFirm &firm);

// The entry in the book of injuries was made later than the decree allows
// (for an injury under the decree's rules).
bool SchoolEntryLate(const RecordValues &record);
// "Záznam nutný" when a record is needed, else empty.
QString SchoolRecordNeed(const RecordValues &record);
