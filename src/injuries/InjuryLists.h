#pragma once

// The injury lists of the main window, as column tables.

#include "ListColumns.h"

#include <QDate>

class Connection;
struct TFirm;

const ListDefinition &InjuryBookList();         // "Kniha úrazů"
const ListDefinition &RegisteredInjuryList();   // "Registrované úrazy"
// "Školní úrazy". Its columns of what is still to be reported or sent follow
// the company settings `firm` points at when the list is read (none: the
// defaults).
ListDefinition SchoolInjuryList(const TFirm *firm = nullptr);
const ListDefinition &ChangeReportList();       // "Hlášení změn" of one registered record

// The name of the book's "Záznam o úrazu do" column, worked out by
// InjuryRecordDeadlines.
inline const QString RecordDeadlineColumn = QStringLiteral("LHUTAZAZNAMU");

// The book's "Záznam o úrazu do" column: for each fetched entry that needs an
// injury record and has none yet, the day it is due; an invalid date for the
// others.
QList<QDate> InjuryRecordDeadlines(const ListRows &rows);

// How many book entries wait for their injury record and the nearest day one
// is due (invalid when none waits), read with one statement that counts them.
// Throws TrelvoError.
struct WaitingRecords
{
    int count = 0;
    QDate nearest;
};
WaitingRecords ReadWaitingRecords(Connection &connection);

// The school list's own columns, worked out per fetched row: "Záznam nutný"
// or "jen kniha úrazů"; the entry in the book made too late; and what is
// still to be reported or sent (with the sending log read in one statement).
QStringList SchoolRecordNeedTexts(const ListRows &rows);
QStringList SchoolLateEntryTexts(const ListRows &rows);
QStringList SchoolSendingTexts(Connection &connection, const ListRows &rows, const TFirm &firm, const QDate &today);
