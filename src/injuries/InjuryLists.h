#pragma once

// The injury lists of the main window, as column tables.

#include "ListColumns.h"

#include <QDate>

class Connection;

const ListDefinition &InjuryBookList();         // "Kniha úrazů"
const ListDefinition &RegisteredInjuryList();   // "Registrované úrazy"
const ListDefinition &SchoolInjuryList();       // "Školní úrazy"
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
