#pragma once

// The four injury documents, each filled from one stored row or printed blank.
// Each is one row of InjuryPrintouts(): the document, its table, the name of
// its single-row query and the printout descriptor (template, statement, memo
// columns, preview). One template serves both versions; the blank one runs
// the engine in blank mode (every band once, no values, every mark empty, no
// database access).
//
// Values computed from the row are added to it as columns of their own before
// the document is prepared, so the templates only print them:
//   PNDNU     the calendar days of incapacity from PNOD to PNDO, both counted
//             (IncapacityDays); empty when either is unset or PNDO lies
//             before PNOD (registered record, report of changes);
//   PODPIS... each signature line: the date, ", " and the names joined by
//             blanks, an empty part leaving its separator out (so an undated
//             line prints the name alone).

#include "Connection.h"
#include "PreparedDocument.h"
#include "Printout.h"
#include "ReportTemplate.h"

#include <QList>
#include <QSet>
#include <QString>

enum class InjuryDocument { BookEntry, RegisteredRecord, SchoolRecord, ChangeReport };

struct InjuryPrintoutRow
{
    InjuryDocument document;
    QString table;      // "URAZEVIDOVANY", ...
    Printout printout;  // its one data set is the single-row query of the table
};

// One row per document.
const QList<InjuryPrintoutRow> &InjuryPrintouts();
const Printout &InjuryPrintout(InjuryDocument document);

// Makes the documents' templates known to the template loader by name.
void RegisterInjuryTemplates();
ReportTemplate LoadInjuryTemplate(InjuryDocument document);

QString TemplateName(InjuryDocument document);   // "frReportUrazE", ...
QString BlankTemplateName(InjuryDocument document);  // "frReportUrazEEmpty", ...
QString DocumentTable(InjuryDocument document);  // "URAZEVIDOVANY", ...
QString QueryName(InjuryDocument document);      // "EvidovanyUrazQuery", ...
// The memo columns of the document's table: they print as stored, every other
// text column goes through UnescapeSqlText.
QSet<QString> MemoColumns(InjuryDocument document);

// "SELECT * FROM <table> WHERE ID=<id>;"
SqlFragment SingleRowSql(InjuryDocument document, int id);

// The single-row queries narrowed to one ID. An ID that no longer exists gives
// an empty result (with its columns). Throw TrelvoError on a database failure.
ResultSet EvidovanyUrazQuery(Connection &connection, int id);
ResultSet RegistrovanyUrazQuery(Connection &connection, int id);
ResultSet SkolniUrazQuery(Connection &connection, int id);
ResultSet HlaseniZmenQuery(Connection &connection, int id);
ResultSet InjuryDocumentQuery(InjuryDocument document, Connection &connection, int id);

// Prepares the filled document from the rows of its query (normally one; none
// prints only the title and page sections). Throws TrelvoError.
PreparedDocument PrepareInjuryDocument(InjuryDocument document, const ResultSet &rows);
// Narrows the query to `id` and prepares the document.
PreparedDocument PrepareStoredInjuryDocument(InjuryDocument document, Connection &connection, int id);
// The blank paper form; touches no database.
PreparedDocument PrepareBlankForm(InjuryDocument document);

// Whether the preview of the document waits until it is closed: every one
// does except the filled registered record.
bool PreviewIsModal(InjuryDocument document, bool blank);
