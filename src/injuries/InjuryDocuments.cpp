#include "InjuryDocuments.h"

#include "BookEntry.h"
#include "ChangeReport.h"
#include "Error.h"
#include "InjuryRules.h"
#include "RegisteredRecord.h"
#include "SchoolRecord.h"
#include "SqlLiteral.h"

#include <algorithm>
#include <functional>
#include <optional>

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

// A signature line: the date, a comma and a blank, then the names joined by
// blanks. A part that is empty leaves its separator out, so an undated line
// prints the name alone and an unnamed one the date alone.
struct SignatureLine
{
    const char *column;  // the computed column the template prints
    const char *date;
    QList<const char *> names;
};

// The length of an incapacity for work, as IncapacityDays counts it.
struct DayCount
{
    const char *column;  // the computed column the template prints
    const char *from;
    const char *to;
};

// A check list printed as the texts of its ticked items, one after another.
struct TickedItems
{
    const char *column;  // the computed column the template prints
    const char *bits;    // the stored bit set
    const QStringList &(*items)();
};

struct Document
{
    InjuryDocument document;
    const char *templateName;
    const char *table;
    const char *queryName;
    SqlPattern statement;   // "%d" takes the record's ID
    QSet<QString> memoColumns;
    bool modal;             // the filled document's preview; blank forms are always modal
    bool pageSetupAllowed;
    QList<SignatureLine> signatures;
    QList<DayCount> dayCounts;
    QList<TickedItems> tickedItems;
    // The fixed texts the template names in braces: the items of the form.
    QHash<QString, QString> (*texts)() = nullptr;
};

// An item as a printout runs it on after a mark or a dash: the form's
// wording with a small first letter.
QString printedItem(const QString &item)
{
    return item.left(1).toLower() + item.mid(1);
}

// "- " and the printed item for every ticked bit, in bit order, with nothing between.
QString tickedText(const QStringList &items, int bits)
{
    QString text;
    for (int k = 0; k < items.size(); ++k)
        if (bits & (1 << k))
            text += QStringLiteral("- ") + printedItem(items.at(k));
    return text;
}

// The items of a list under the names "<column><value>", the value being
// `valueOf(k)` for item k (a kind's number, a bit's value).
void nameItems(QHash<QString, QString> &texts, const char *column, const QStringList &items,
               const std::function<int(int)> &valueOf, const std::function<QString(int)> &text)
{
    for (int k = 0; k < items.size(); ++k)
        texts.insert(QLatin1String(column) + QString::number(valueOf(k)), text(k));
}

QHash<QString, QString> bookEntryTexts()
{
    QHash<QString, QString> texts;
    nameItems(texts, "DRUHURAZU", InjuryKinds(), [](int k) { return k + 1; },
              [](int k) { return InjuryKinds().at(k); });
    return texts;
}

QHash<QString, QString> registeredRecordTexts()
{
    QHash<QString, QString> texts;
    const auto bit = [](int k) { return 1 << k; };
    nameItems(texts, "DRUHURAZU", RegisteredRecordKinds(), [](int k) { return k; },
              [](int k) { return printedItem(RegisteredRecordKinds().at(k)); });
    nameItems(texts, "EXTERNI", RegisteredRelations(), [](int k) { return k + 1; },
              [](int k) { return printedItem(RegisteredRelationText(k)); });
    nameItems(texts, "ZDROJURAZU", RegisteredSources(), bit,
              [](int k) { return printedItem(RegisteredSources().at(k)); });
    nameItems(texts, "PRICINAURAZU", RegisteredCauses(), bit,
              [](int k) { return printedItem(RegisteredCauses().at(k)); });
    return texts;
}

// A stored date, nothing for NULL or the no-date value.
std::optional<QDate> storedDate(const ResultSet &rows, int row, const char *column)
{
    const QDate date = rows.date(row, QLatin1String(column));
    if (!date.isValid() || IsNoDate(date))
        return std::nullopt;
    return date;
}

QString joinFilled(const QStringList &parts, const QString &separator)
{
    QStringList filled;
    for (const QString &part : parts)
        if (!part.trimmed().isEmpty())
            filled << part.trimmed();
    return filled.join(separator);
}

QString signatureText(const ResultSet &rows, int row, const SignatureLine &line)
{
    QStringList names;
    for (const char *name : line.names)
        names << UnescapeSqlText(rows.text(row, QLatin1String(name)));
    const std::optional<QDate> date = storedDate(rows, row, line.date);
    return joinFilled({date ? DisplayDate(*date) : QString(), joinFilled(names, QStringLiteral(" "))},
                      QStringLiteral(", "));
}

// Adds the document's computed columns to its fetched rows.
void completeRows(const Document &d, ResultSet &rows)
{
    for (const SignatureLine &line : d.signatures)
        rows.columns << QLatin1String(line.column);
    for (const DayCount &count : d.dayCounts)
        rows.columns << QLatin1String(count.column);
    for (const TickedItems &list : d.tickedItems)
        rows.columns << QLatin1String(list.column);
    for (int r = 0; r < rows.rowCount(); ++r) {
        QVariantList computed;
        for (const SignatureLine &line : d.signatures)
            computed << signatureText(rows, r, line);
        for (const DayCount &count : d.dayCounts) {
            const std::optional<int> days =
                IncapacityDays(storedDate(rows, r, count.from), storedDate(rows, r, count.to));
            computed << (days ? QVariant(*days) : QVariant());
        }
        for (const TickedItems &list : d.tickedItems)
            computed << tickedText(list.items(), rows.integer(r, QLatin1String(list.bits)));
        rows.rows[r] << computed;
    }
}

InjuryPrintoutRow row(const Document &d)
{
    Printout printout;
    printout.templateName = QLatin1String(d.templateName);
    printout.blankName = printout.templateName + QStringLiteral("Empty");
    printout.data = {{QLatin1String(d.queryName), d.statement, d.memoColumns,
                      [d](ResultSet &rows) { completeRows(d, rows); }}};
    printout.modal = d.modal;
    printout.pageSetupAllowed = d.pageSetupAllowed;
    // The row has every column of the table, so a name that is none of them
    // is a fault of the template, not a missing value.
    printout.strictNames = true;
    if (d.texts)
        printout.texts = d.texts();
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
    // preview of the filled document, page setup, signature lines (computed
    // column, date, names), days of incapacity (computed column, from, to),
    // ticked items (computed column, bit set, items), the form's item texts.
    static const QList<InjuryPrintoutRow> rows = [] {
        RegisterInjuryTemplates();
        return QList<InjuryPrintoutRow>{
            row({InjuryDocument::BookEntry, "frReportUrazE", "URAZEVIDOVANY", "EvidovanyUrazQuery",
                 "SELECT * FROM URAZEVIDOVANY WHERE ID=%d;",
                 MemoColumnNames(BookEntryTable()), true, false,
                 {{"PODPISPOSTIZENY", "DATUM", {"PRIJMENI", "JMENO"}},
                  {"PODPISSVEDEK", "DATUM", {"SVEDEK"}},
                  {"PODPISODBORY", "DATUM", {"ZASTODBOR"}},
                  {"PODPISPROSETRIL", "DATUM", {"PROSETRIL"}}},
                 {},
                 {{"PRICINYTEXT", "PRICINAURAZU", InjuryCauses}, {"ZDROJETEXT", "ZDROJURAZU", InjurySources}},
                 bookEntryTexts}),
            row({InjuryDocument::RegisteredRecord, "frReportUrazR", "URAZREGISTROVANY", "RegistrovanyUrazQuery",
                 "SELECT * FROM URAZREGISTROVANY WHERE ID=%d;",
                 MemoColumnNames(RegisteredRecordTable()), false, true,
                 {{"PODPISPOSTIZENY", "DATUMZAPISU", {"PRIJMENI", "JMENO"}},
                  {"PODPISSVEDEK", "DATUMZAPISU", {"SVEDEK"}},
                  {"PODPISBOZP", "DATUMZAPISU", {"ZASTBOZP"}},
                  {"PODPISODBORY", "DATUMZAPISU", {"ZASTODBOR"}},
                  {"PODPISZAMESTNAVATEL", "DATUMZAPISU", {"ZAMJMENO"}}},
                 {{"PNDNU", "PNOD", "PNDO"}},
                 {},
                 registeredRecordTexts}),
            row({InjuryDocument::SchoolRecord, "frReportUrazS", "URAZZAKA", "SkolniUrazQuery",
                 "SELECT * FROM URAZZAKA WHERE ID=%d;",
                 MemoColumnNames(SchoolRecordTable()), true, false, {}, {}, {}, nullptr}),
            row({InjuryDocument::ChangeReport, "frReportHlaseniZmen", "URAZZMENY", "HlaseniZmenQuery",
                 "SELECT * FROM URAZZMENY WHERE ID=%d;",
                 MemoColumnNames(ChangeReportTable()), true, false,
                 {{"PODPISPOSTIZENY", "DATUMZAPISU", {"PRIJMENI", "JMENO"}},
                  {"PODPISZAMESTNAVATEL", "DATUMZAPISU", {"ZAMJMENO"}}},
                 {{"PNDNU", "PNOD", "PNDO"}},
                 {},
                 nullptr}),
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
    return LoadPrintoutTemplate(InjuryPrintout(document));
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

SqlFragment SingleRowSql(InjuryDocument document, int id)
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
