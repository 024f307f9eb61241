/*
 * Turns printout descriptors into prepared documents and hands them to the preview or an export.
 * For a stored record, PrintoutStatement puts the ID into each data set's pattern, and
 * FetchPrintoutRows runs those statements in descriptor order. PreparePrintout then binds each
 * result, after the optional completeRows, as a QuerySource under its source name. It does this on
 * a ReportEngine built from the template with its brace texts filled. The blank form skips all
 * data and switches the engine to blank. The preview calls catch TrelvoError and show it;
 * ExportPrintout lets it propagate.
 */
#include "Printout.h"

#include "Error.h"
#include "MessageBoxes.h"
#include "PreviewForm.h"
#include "ReportEngine.h"
#include "SqlLiteral.h"
#include "UrazData.h"

#include <QRegularExpression>

#include <memory>
#include <optional>
#include <vector>

namespace {

// The engine answers nothing when the user stopped it; turning that into PreparationStopped gives
// every caller a plain PreparedDocument.
PreparedDocument prepared(ReportEngine &engine)
{
    std::optional<PreparedDocument> document = engine.prepare();
    if (!document)
        throw PreparationStopped();
    return *document;
}

} // namespace

SqlFragment PrintoutStatement(const PrintoutData &data, int id)
{
    // Every "%d" takes the ID ("%%" is a percent sign, no placeholder).
    QList<SqlValue> args;
    const QString &pattern = data.statement.text();
    // Each '%' consumes the character after it, so "%%" adds no argument and "%d" adds the ID. For
    // example, "ID=%d OR P=%d" gives two arguments and "50%% %d" gives one. The bound stops before
    // the last character, so a '%' at the very end adds nothing.
    for (qsizetype i = 0; i + 1 < pattern.size(); ++i) {
        if (pattern.at(i) != QLatin1Char('%'))
            continue;
        if (pattern.at(i + 1) == QLatin1Char('d'))
            args << SqlValue::integer(id);
        ++i;
    }
    // The arguments are in the order the placeholders appear.
    return SqlFormat(data.statement, args);
}

QList<ResultSet> FetchPrintoutRows(const Printout &printout, Connection &connection, int id)
{
    QList<ResultSet> rows;
    for (const PrintoutData &data : printout.data)
        rows << connection.select(PrintoutStatement(data, id));
    return rows;
}

ReportTemplate LoadPrintoutTemplate(const Printout &printout)
{
    ReportTemplate report = LoadTemplate(printout.templateName);
    // Compiled once. Only a name of letters, digits and underscores in braces is replaced; any
    // other brace stays as text.
    static const QRegularExpression name(QStringLiteral("\\{([A-Za-z0-9_]+)\\}"));
    const auto fill = [&](QString &text) {
        if (!text.contains(QLatin1Char('{')))
            return;
        QString filled;
        qsizetype from = 0;
        for (const QRegularExpressionMatch &match : name.globalMatch(text)) {
            const auto found = printout.texts.constFind(match.captured(1));
            if (found == printout.texts.constEnd())
                throw TrelvoError(QStringLiteral("Šablona „%1“: text „%2“ program nezná.")
                                      .arg(printout.templateName, match.captured(0)));
            filled += text.mid(from, match.capturedStart() - from) + *found;
            from = match.capturedEnd();
        }
        text = filled + text.mid(from);
    };
    for (TemplatePage &page : report.pages)
        for (TemplateBand &band : page.bands)
            for (TemplateBox &box : band.boxes) {
                // Both texts are filled, so the blank form shows the same captions.
                fill(box.text);
                fill(box.blankText);
            }
    return report;
}

PreparedDocument PreparePrintout(const Printout &printout, const QList<ResultSet> &rows, const PrintoutBinding &bind,
                                 const PreparationProgress &progress)
{
    // Rows are matched to data sets by position, so a count mismatch is refused before the
    // template is loaded.
    if (rows.size() != printout.data.size())
        throw TrelvoError(QStringLiteral("Tisková sestava „%1“ čte %2 sad dat, dostala %3.")
                              .arg(printout.templateName)
                              .arg(printout.data.size())
                              .arg(rows.size()));
    ReportEngine engine(LoadPrintoutTemplate(printout));
    // The engine keeps only raw pointers to these sources, so this vector must live until
    // prepared(engine) returns, which it does here.
    std::vector<std::unique_ptr<QuerySource>> sources;
    for (int i = 0; i < printout.data.size(); ++i) {
        const PrintoutData &data = printout.data.at(i);
        // This is a copy, so completeRows can add columns without touching the caller's rows.
        ResultSet completed = rows.at(i);
        QSet<QString> asGiven = data.memoColumns;
        if (data.completeRows) {
            // Columns appended after this count are the computed ones. They are upper-cased
            // because QuerySource checks memo names against the upper-cased column name.
            const qsizetype fetched = completed.columns.size();
            data.completeRows(completed);
            for (qsizetype c = fetched; c < completed.columns.size(); ++c)
                asGiven << completed.columns.at(c).toUpper();
        }
        sources.push_back(std::make_unique<QuerySource>(std::move(completed), asGiven));
        engine.setSource(printout.data.at(i).source, sources.back().get());
    }
    engine.strictNames = printout.strictNames;
    engine.progress = progress;
    // bind runs last, so it can add sources or variables, or replace a descriptor source of the
    // same name.
    if (bind)
        bind(engine);
    return prepared(engine);
}

PreparedDocument PrepareStoredPrintout(const Printout &printout, Connection &connection, int id,
                                       const PrintoutBinding &bind, const PreparationProgress &progress)
{
    return PreparePrintout(printout, FetchPrintoutRows(printout, connection, id), bind, progress);
}

PreparedDocument PrepareBlankPrintout(const Printout &printout)
{
    if (printout.blankName.isEmpty())
        throw TrelvoError(
            QStringLiteral("Tisková sestava „%1“ nemá prázdný formulář.").arg(printout.templateName));
    ReportTemplate report = LoadPrintoutTemplate(printout);
    // The blank name becomes the template name, so template errors name the blank form.
    report.name = printout.blankName;
    report.title.clear();  // the blank forms have no title of their own
    ReportEngine engine(report);
    // In blank mode every band gets one row of its own and no expression is evaluated, so no
    // sources are needed.
    engine.blank = true;
    return prepared(engine);
}

TPreviewForm *ShowPrintout(const Printout &printout, const PreparedDocument &document, QWidget *parent)
{
    return ShowPreview(document, printout.modal, parent, printout.pageSetupAllowed);
}

TPreviewForm *PreviewPrintout(const Printout &printout, int id, QWidget *parent)
{
    try {
        const std::optional<PreparedDocument> document = PrepareWithProgress(
            parent, [&](const PreparationProgress &progress) {
                return PrepareStoredPrintout(printout, CompanyConnection(), id, {}, progress);
            });
        // An empty answer from PrepareWithProgress falls through to nullptr, as does a caught
        // error.
        if (document)
            return ShowPrintout(printout, *document, parent);
    } catch (const TrelvoError &error) {
        ShowError(parent, error);
    }
    return nullptr;
}

void PreviewBlankPrintout(const Printout &printout, QWidget *parent)
{
    try {
        // The blank preview is always modal, whatever printout.modal says.
        ShowPreview(PrepareBlankPrintout(printout), true, parent, printout.pageSetupAllowed);
    } catch (const TrelvoError &error) {
        ShowError(parent, error);
    }
}

QStringList ExportPrintout(const Printout &printout, Connection &connection, int id, ExportFormat format,
                           const QString &path)
{
    // No binding and no progress window; errors reach the caller.
    return ExportDocument(PrepareStoredPrintout(printout, connection, id), format, path);
}
