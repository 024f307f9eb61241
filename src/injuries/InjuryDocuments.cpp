#include "InjuryDocuments.h"

#include "Error.h"

#include <algorithm>

static void initTemplateResources()
{
    Q_INIT_RESOURCE(injury_templates);
}

void RegisterInjuryTemplates()
{
    // The templates are compiled into this static library; registering them
    // here makes sure the linker keeps them.
    static const bool done = (initTemplateResources(), true);
    Q_UNUSED(done);
}

namespace {

struct Document
{
    InjuryDocument document;
    const char *templateName;
    const char *table;
    const char *queryName;
    const char *statement;  // "%d" takes the record's ID
    QSet<QString> memoColumns;
    bool modal;             // the filled document's preview; blank forms are always modal
    bool pageSetupAllowed;
};

InjuryPrintoutRow row(const Document &d)
{
    Printout printout;
    printout.templateName = QLatin1String(d.templateName);
    printout.blankName = printout.templateName + QStringLiteral("Empty");
    printout.data = {{QLatin1String(d.queryName), QLatin1String(d.statement), d.memoColumns}};
    printout.modal = d.modal;
    printout.pageSetupAllowed = d.pageSetupAllowed;
    // The row has every column of the table, so a name that is none of them
    // is a fault of the template, not a missing value.
    printout.strictNames = true;
    return {d.document, QLatin1String(d.table), printout};
}

const InjuryPrintoutRow &rowOf(InjuryDocument document)
{
    const QList<InjuryPrintoutRow> &rows = InjuryPrintouts();
    const auto found = std::find_if(rows.begin(), rows.end(),
                                    [document](const InjuryPrintoutRow &r) { return r.document == document; });
    if (found == rows.end())
        throw TrelvoError(QStringLiteral("Neznámý tiskový doklad úrazu %1.").arg(int(document)));
    return *found;
}

} // namespace

const QList<InjuryPrintoutRow> &InjuryPrintouts()
{
    // Document, template, table, query, statement, memo columns, modal
    // preview of the filled document, page setup.
    static const QList<InjuryPrintoutRow> rows = [] {
        RegisterInjuryTemplates();
        return QList<InjuryPrintoutRow>{
            row({InjuryDocument::BookEntry, "frReportUrazE", "URAZEVIDOVANY", "EvidovanyUrazQuery",
                 "SELECT * FROM URAZEVIDOVANY WHERE ID=%d;",
                 {"UKON", "POPISDEJE", "PRVPOMOC", "OPATRENI", "PORUSENO", "POZNAMKA"}, true, false}),
            row({InjuryDocument::RegisteredRecord, "frReportUrazR", "URAZREGISTROVANY", "RegistrovanyUrazQuery",
                 "SELECT * FROM URAZREGISTROVANY WHERE ID=%d;",
                 {"POPISDEJE", "OPATRENI", "VYJADRENIZAMESTNANCE", "PORUSENO"}, false, true}),
            row({InjuryDocument::SchoolRecord, "frReportUrazS", "URAZZAKA", "SkolniUrazQuery",
                 "SELECT * FROM URAZZAKA WHERE ID=%d;",
                 {"POPISDEJE", "JINAOSOBA", "DALSI"}, true, false}),
            row({InjuryDocument::ChangeReport, "frReportHlaseniZmen", "URAZZMENY", "HlaseniZmenQuery",
                 "SELECT * FROM URAZZMENY WHERE ID=%d;",
                 {"JINEZMENY"}, true, false}),
        };
    }();
    return rows;
}

const Printout &InjuryPrintout(InjuryDocument document)
{
    return rowOf(document).printout;
}

ReportTemplate LoadInjuryTemplate(InjuryDocument document)
{
    return LoadTemplate(TemplateName(document));
}

QString TemplateName(InjuryDocument document)
{
    return InjuryPrintout(document).templateName;
}

QString BlankTemplateName(InjuryDocument document)
{
    return InjuryPrintout(document).blankName;
}

QString DocumentTable(InjuryDocument document)
{
    return rowOf(document).table;
}

QString QueryName(InjuryDocument document)
{
    return InjuryPrintout(document).data.first().source;
}

QSet<QString> MemoColumns(InjuryDocument document)
{
    return InjuryPrintout(document).data.first().memoColumns;
}

QString SingleRowSql(InjuryDocument document, int id)
{
    return PrintoutStatement(InjuryPrintout(document).data.first(), id);
}

ResultSet InjuryDocumentQuery(InjuryDocument document, Connection &connection, int id)
{
    return connection.select(SingleRowSql(document, id));
}

ResultSet EvidovanyUrazQuery(Connection &connection, int id)
{
    return InjuryDocumentQuery(InjuryDocument::BookEntry, connection, id);
}

ResultSet RegistrovanyUrazQuery(Connection &connection, int id)
{
    return InjuryDocumentQuery(InjuryDocument::RegisteredRecord, connection, id);
}

ResultSet SkolniUrazQuery(Connection &connection, int id)
{
    return InjuryDocumentQuery(InjuryDocument::SchoolRecord, connection, id);
}

ResultSet HlaseniZmenQuery(Connection &connection, int id)
{
    return InjuryDocumentQuery(InjuryDocument::ChangeReport, connection, id);
}

PreparedDocument PrepareInjuryDocument(InjuryDocument document, const ResultSet &rows)
{
    return PreparePrintout(InjuryPrintout(document), {rows});
}

PreparedDocument PrepareStoredInjuryDocument(InjuryDocument document, Connection &connection, int id)
{
    return PrepareStoredPrintout(InjuryPrintout(document), connection, id);
}

PreparedDocument PrepareBlankForm(InjuryDocument document)
{
    return PrepareBlankPrintout(InjuryPrintout(document));
}

bool PreviewIsModal(InjuryDocument document, bool blank)
{
    return blank || InjuryPrintout(document).modal;
}
