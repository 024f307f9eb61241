#pragma once

// The report of changes to a registered injury record (table URAZZMENY)
// without widgets: its column table, the values a new report copies from its
// registered record, and reading, saving and deleting one. The report window
// (THlZmenForm) only moves values between its widgets and these functions.
//
// A report belongs to one registered record (IDREG) for its whole life. It
// copies the employer, the injured person and the injury from that record
// when it is created, so that it prints on its own, and stays readable and
// editable after the record itself has been deleted.

#include "Record.h"

#include <QDate>
#include <QString>

#include <optional>

class Connection;

// URAZZMENY in the order of the INSERT's column list. ID and IDREG are
// written by the INSERT only: a report keeps the record it was made for. NAROZEN is read-only on the form and kept as the record had
// it, the no-date value included, so it is an optional date; PNOD, PNDO and
// DATUMUMRTI are optional dates ("01.01.0001" when not set). HOSPITALIZACE is
// a bare 1 or 0. JINEZMENY travels as the memo parameter :JineZmeny.
const RecordTable &ChangeReportTable();

// The value of RecordValues that carries the injured person's personal
// number. It is not a column of URAZZMENY: the writer ignores it.
inline const char *PersonalNumberValue = "OSOBNICISLO";

// A new report for the registered record `registeredId`, read with
// "SELECT * FROM URAZREGISTROVANY WHERE ID=%d;": IDREG is the record's ID;
// the employer (EVIDCISLO, ZAMEST, ICO, address), the person (JMENO,
// PRIJMENI, NAROZEN), the injury (DATUMURAZ, MISTOURAZU), the incapacity
// (PNOD, PNDO), the date of death and the signatory (ZAMJMENO, ZAMFUNKCE)
// are the record's; titles, JINEZMENY empty; HOSPITALIZACE 0; DATUMZAPISU
// `today`. ID is 0. Also holds the record's OSOBNICISLO under
// PersonalNumberValue. Throws TrelvoError, with a Czech sentence when the
// record is gone.
RecordValues ChangeReportFromRecord(Connection &connection, int registeredId, const QDate &today);

// The registered record's personal number; nothing when the record is gone.
// Throws TrelvoError.
std::optional<QString> RegisteredPersonalNumber(Connection &connection, int registeredId);

// Writes the report and commits once: a new row with an ID drawn from
// GEN_URAZZMENY_ID when `id` is nothing, otherwise the row with that ID.
// A new report needs its registered record to exist; an update keeps the
// IDREG stored in the row, whatever `values` hold. Answers the row's ID.
// Throws TrelvoError, storing nothing, when the incapacity ends before it
// begins (CheckIncapacityPeriod), when the registered record of a new report
// is gone, when the row to update is gone (RecordGoneText) or when the
// database refuses.
int SaveChangeReport(Connection &connection, RecordValues values, std::optional<int> id);

// The stored report; nothing when the row is gone. Throws TrelvoError.
std::optional<RecordValues> ReadChangeReport(Connection &connection, int id);

// "DELETE FROM URAZZMENY WHERE ID=%d;" and one commit. Throws TrelvoError.
void DeleteChangeReport(Connection &connection, int id);
