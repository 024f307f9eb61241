#pragma once

// The injury lists of the main window, as column tables.

#include "ListColumns.h"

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
