#pragma once

// Printouts as data. A printout is a descriptor: its template, the data sets
// it reads (each a statement narrowed to the printout's ID, with the memo
// columns that print as stored) and how its preview behaves. The subsystem
// that owns the data keeps a table of its printouts; the calls below prepare,
// show and export any of them, so nothing here knows a table or a document of
// the program.
//
// Order of work for a stored record: fetch each data set with the ID, bind the
// rows as query-bound sources under their names, prepare the whole document,
// then show it (modal or beside the main window) or export it.

#include "Connection.h"
#include "Exporters.h"
#include "PreparedDocument.h"
#include "ReportTemplate.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>

class QWidget;
class ReportEngine;
class TPreviewForm;

// One data set of a printout.
struct PrintoutData
{
    // The source name the template's bands use.
    QString source;
    // The statement that fills it: a pattern whose every "%d" takes the
    // printout's ID, e.g. "SELECT * FROM <table> WHERE ID=%d;".
    SqlPattern statement;
    // Columns that print as stored; every other text column goes through
    // UnescapeSqlText.
    QSet<QString> memoColumns;
    // Optional: adds values computed from each fetched row as further columns
    // (appended to `columns` and to every row) before the document is
    // prepared, so that rules of the program stay with its descriptor and out
    // of the templates. The texts it adds print as given: they are not stored
    // texts, so nothing is unescaped.
    std::function<void(ResultSet &rows)> completeRows = nullptr;
};

struct Printout
{
    // Loaded by LoadTemplate: a resource name or a path.
    QString templateName;
    QList<PrintoutData> data;
    // The name of the blank version (the paper form printed without a record);
    // empty when the printout has none.
    QString blankName;
    // Whether the preview window waits until it is closed. Blank forms always do.
    bool modal = true;
    // Whether the preview offers page setup.
    bool pageSetupAllowed = false;
    // A name that no column and no variable knows is a fault of the template
    // (printouts filled from whole rows), not an empty value.
    bool strictNames = false;
    // Fixed texts that the template names in braces ("{PRICINA1}"): the
    // captions of a form's items, kept where the form takes them from, so that
    // the printout words each item as the form does. They print on the blank
    // form too. A name in braces that is missing here is a fault of the template.
    QHash<QString, QString> texts;
};

// Lets the caller add what a descriptor can not hold (program-driven sources,
// variables, a before-print callback) to the engine before it prepares.
using PrintoutBinding = std::function<void(ReportEngine &engine)>;

// The printout's template with its fixed texts filled in. Throws TrelvoError.
ReportTemplate LoadPrintoutTemplate(const Printout &printout);

// The statement of a data set narrowed to `id`.
SqlFragment PrintoutStatement(const PrintoutData &data, int id);

// The rows of every data set for `id`, in the descriptor's order. An ID that
// no longer exists gives empty results. Throws TrelvoError on a database
// failure.
QList<ResultSet> FetchPrintoutRows(const Printout &printout, Connection &connection, int id);

// Prepares the filled document from fetched rows (one ResultSet per data set,
// in order), telling `progress` after every page. Throws TrelvoError, also
// when `rows` does not match the data sets, and PreparationStopped.
PreparedDocument PreparePrintout(const Printout &printout, const QList<ResultSet> &rows,
                                 const PrintoutBinding &bind = {}, const PreparationProgress &progress = {});
// Fetches the rows of `id` and prepares the document. Throws TrelvoError
// and PreparationStopped.
PreparedDocument PrepareStoredPrintout(const Printout &printout, Connection &connection, int id,
                                       const PrintoutBinding &bind = {}, const PreparationProgress &progress = {});
// The blank paper form: every band once, no values, no title; touches no
// database. Throws TrelvoError (also for a printout without a blank version).
PreparedDocument PrepareBlankPrintout(const Printout &printout);

// Shows a prepared document of the printout in its preview window. Answers the
// window of a non-modal preview; nullptr for a modal one (already closed).
TPreviewForm *ShowPrintout(const Printout &printout, const PreparedDocument &document, QWidget *parent);
// The document of a stored record (on the open company's database) in its
// preview, prepared with a progress window. A failure is shown as an error
// box and nothing else happens; then, when the user stopped preparing, and for
// a modal preview, the answer is nullptr.
TPreviewForm *PreviewPrintout(const Printout &printout, int id, QWidget *parent);
// The blank paper form in its modal preview; a failure is shown as an error box.
void PreviewBlankPrintout(const Printout &printout, QWidget *parent);

// Prepares the document of a stored record and writes it in `format` (see
// ExportDocument). Answers the files written. Throws TrelvoError.
QStringList ExportPrintout(const Printout &printout, Connection &connection, int id, ExportFormat format,
                           const QString &path);
