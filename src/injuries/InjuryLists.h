#pragma once

// The injury lists of the main window, as column tables.

#include "ListColumns.h"
#include "SendingRules.h"

#include <QDate>

class Connection;
struct TFirm;

const ListDefinition &InjuryBookList();         // "Kniha úrazů"
// "Registrované úrazy"; `toBeSent` works out the column "K odeslání".
ListDefinition RegisteredInjuryList(DerivedCells toBeSent);
// "Školní úrazy"; `toBeSent` works out the column "K odeslání".
ListDefinition SchoolInjuryList(DerivedCells toBeSent);
const ListDefinition &ChangeReportList();       // "Hlášení změn" of one registered record

// The name of the book's "Záznam o úrazu do" column, worked out by
// InjuryRecordDeadlines.
inline const QString RecordDeadlineColumn = QStringLiteral("LHUTAZAZNAMU");

// The book's "Záznam o úrazu do" column: for each fetched entry that needs an
// injury record and has none yet, the day it is due; an invalid date for the
// others.
QList<QDate> InjuryRecordDeadlines(const ListRows &rows);

// "K odeslání" of registered records: for each record of an injury from 2026,
// what is still to be sent and by when (the recipients in its tooltip), from
// the rows' own facts and one read of the sending log.
DerivedColumnCells RecordSendingCells(Connection &connection, const TFirm &firm, const ListRows &rows);
// The same for the injuries of any subject (school records: of pupils'
// injuries from the day the school decree's rules apply).
DerivedColumnCells SendingCells(Connection &connection, const TFirm &firm, SendingSubject subject, const ListRows &rows);

// The school list's columns "Záznam o úrazu" ("Záznam nutný" or "jen kniha
// úrazů", for injuries under the school decree) and "Zápis do knihy"
// ("zapsáno pozdě" for an entry made after its time limit).
QList<DerivedCell> SchoolRecordNeedCells(Connection &connection, const ListRows &rows);
QList<DerivedCell> SchoolLateEntryCells(Connection &connection, const ListRows &rows);

// How many book entries wait for their injury record and the nearest day one
// is due (invalid when none waits), read with one statement that counts them.
// Throws TrelvoError.
struct WaitingRecords
{
    int count = 0;
    QDate nearest;
};
WaitingRecords ReadWaitingRecords(Connection &connection);

// The status bar's sentence of the book: how many entries wait for their
// injury record and by when, then what is still to be sent (reports at once
// and records, of pupils' injuries too where the company keeps them); empty
// when nothing waits. Reads only `company`, so it may run on a connection of
// its own. Throws TrelvoError.
QString ReadPendingStatus(Connection &company, const TFirm &firm, const QDate &today);
