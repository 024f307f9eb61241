#pragma once

// Saving a prepared document: the engine's own format and the export formats
// offered by the preview. Every writer builds the whole file first and then
// replaces the target in one step, so a failed export never leaves half a file;
// every failure throws TrelvoError with a Czech message naming the file.

#include "PreparedDocument.h"

#include <QList>
#include <QString>
#include <QStringList>

enum class ExportFormat {
    Native,       // the engine's own document (*.trp)
    Pdf,          // *.pdf
    RtfAdvanced,  // rich text, advanced layout: positioned frames
    RtfSimple,    // rich text: rows of text, horizontal scale 1.3, vertical 1
    Bmp,          // page pictures
    Jpeg,
    Tiff,
    Png,
    Xlsx,          // spreadsheet: one row per printed line, numbers and dates typed, no formatting
    HtmlTable,     // one table per page
    HtmlAdvanced,  // positioned boxes, scale 1, no navigation frame
};

struct ExportFilter
{
    ExportFormat format;
    QString description;  // as the save dialog lists it
    QString extension;    // without the dot
    // Further extensions a file of this content goes by ("jpeg", "htm").
    QStringList otherExtensions = {};
};

// In the order the save dialog offers them.
QList<ExportFilter> ExportFilters();
// "Popis (*.ext)" lines for a file dialog, and the format of such a line
// (the first filter's format for a line that is none of them).
QStringList ExportFilterNames(const QList<ExportFilter> &filters = ExportFilters());
ExportFormat ExportFormatOfFilter(const QString &filterName, const QList<ExportFilter> &filters = ExportFilters());

// Where a save goes and in which format, so that a file's content always is
// what its extension says: a name whose extension the chosen filter writes
// keeps the filter's format; a name with the extension of another of
// `filters` takes that filter's format; any other name gets the chosen
// filter's extension added.
struct ExportTarget
{
    QString path;
    ExportFormat format;
};
ExportTarget ResolveExportTarget(const QString &path, ExportFormat chosen,
                                 const QList<ExportFilter> &filters = ExportFilters());

// Writes the document. Picture formats write one file per page: the first page
// to `path`, page n to the same name with "_n" before the extension. Returns
// the files written. Every format but the engine's own is written page by
// page and tells `progress` after each page; when it answers false, nothing is
// written and PreparationStopped is thrown.
QStringList ExportDocument(const PreparedDocument &document, ExportFormat format, const QString &path,
                           const PreparationProgress &progress = {});

// The separate writers (used by the tests and the benchmark).
QByteArray DocumentToPdf(const PreparedDocument &document, const PreparationProgress &progress = {});
QByteArray DocumentToRtf(const PreparedDocument &document, bool simple, const PreparationProgress &progress = {});
QByteArray DocumentToHtmlTable(const PreparedDocument &document, const PreparationProgress &progress = {});
QByteArray DocumentToHtmlAdvanced(const PreparedDocument &document, const PreparationProgress &progress = {});
QByteArray DocumentToXlsx(const PreparedDocument &document, const PreparationProgress &progress = {});
QImage PageToImage(const PreparedPage &page, double dpi = 150);
