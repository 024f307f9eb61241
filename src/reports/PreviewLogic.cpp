/*
 * Holds the widget-free parts of the preview: the caption, text search, zoom arithmetic and
 * printing. FindText and ZoomFactor produce values that the pane only displays. PrintDocument
 * paints pages through the same PageRenderer calls as the screen does.
 */
#include "PreviewLogic.h"

#include "Error.h"
#include "PageRenderer.h"

#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>

#include <algorithm>

QString PreviewCaption(const QString &title)
{
    return title.isEmpty() ? QStringLiteral("Náhled") : QStringLiteral("Náhled - ") + title;
}

QList<TextHit> FindText(const PreparedDocument &document, const QString &text)
{
    QList<TextHit> hits;
    if (text.isEmpty())
        return hits;
    for (int p = 0; p < document.pageCount(); ++p) {
        QList<TextHit> pageHits;
        const QList<PreparedItem> &items = document.pages.at(p).items;
        // The item of each hit is its index in page.items before sorting, so it still addresses
        // the stored item.
        for (int i = 0; i < items.size(); ++i)
            if (items.at(i).kind == BoxKind::Text && items.at(i).text.contains(text, Qt::CaseInsensitive))
                pageHits << TextHit{p, i, items.at(i).rect};
        // This uses the same reading order as PreparedDocument::pageTexts: tops within 0.5 unit
        // form one line, read left to right. The pages themselves stay in order.
        std::stable_sort(pageHits.begin(), pageHits.end(), [](const TextHit &a, const TextHit &b) {
            if (qAbs(a.rect.top() - b.rect.top()) > 0.5)
                return a.rect.top() < b.rect.top();
            return a.rect.left() < b.rect.left();
        });
        hits += pageHits;
    }
    return hits;
}

QList<ZoomStep> ZoomSteps()
{
    // Index order matters: the pane uses 0 (whole page) when embedded and 1 (page width) in a
    // window.
    return {{QStringLiteral("Celá stránka"), 0},   {QStringLiteral("Šířka stránky"), -1},
            {QStringLiteral("50 %"), 0.5},         {QStringLiteral("75 %"), 0.75},
            {QStringLiteral("100 %"), 1.0},        {QStringLiteral("150 %"), 1.5},
            {QStringLiteral("200 %"), 2.0}};
}

double ZoomFactor(const ZoomStep &step, const QSizeF &viewport, double dpi, const QSizeF &page)
{
    // A fixed factor is returned unchanged, and the caller multiplies it by dpi/96 when drawing.
    if (step.factor > 0)
        return step.factor;
    const double scale = dpi / 96.0;
    // The 24 pixels leave room for the 12-pixel border the page view keeps on each side. A page
    // 794 units wide at 96 dpi in an 818-pixel viewport gives (818 - 24) / 794 = 1.0.
    const double byWidth = (viewport.width() - 24) / (page.width() * scale);
    if (step.factor < 0)
        return qMax(0.1, byWidth);
    const double byHeight = (viewport.height() - 24) / (page.height() * scale);
    // Whole page takes the smaller of the two fits, so the page fits in both directions; 0.1 is
    // the floor for tiny viewports.
    return qMax(0.1, qMin(byWidth, byHeight));
}

bool PrinterInstalled()
{
    return !QPrinterInfo::availablePrinterNames().isEmpty();
}

void PrintDocument(QPrinter &printer, const PreparedDocument &document, int fromPage, int toPage,
                   const PreparationProgress &progress)
{
    if (document.isEmpty())
        return;
    // A value of 0 or less means from the first page or to the last page; the upper end is cut to
    // the page count.
    const int first = fromPage > 0 ? fromPage : 1;
    const int last = toPage > 0 ? qMin(toPage, document.pageCount()) : document.pageCount();
    // Positions are measured from the paper's corner, not from the printable area.
    printer.setFullPage(true);
    const QSizeF size = document.pages.at(first - 1).size;
    // The orientation is chosen once for the whole job, from the first printed page.
    printer.setPageOrientation(size.width() > size.height() ? QPageLayout::Landscape : QPageLayout::Portrait);
    printer.setDocName(document.title.isEmpty() ? QStringLiteral("Sestava") : document.title);
    QPainter painter;
    if (!painter.begin(&printer))
        throw TrelvoError(QStringLiteral("Tisk na tiskárnu „%1“ nelze zahájit.").arg(printer.printerName()));
    for (int p = first; p <= last; ++p) {
        // Every page but the first starts a new sheet. Painter state is saved and restored so that
        // the scaling does not add up across pages.
        if (p > first)
            printer.newPage();
        painter.save();
        ScaleToLayoutUnits(painter);
        PaintPage(painter, document.pages.at(p - 1));
        painter.restore();
        // Progress is counted within the range, so printing pages 3 to 5 reports 1/3, 2/3 and 3/3.
        // The painter is ended before throwing so that the job finishes with the pages already
        // painted.
        if (progress && !progress(p - first + 1, last - first + 1)) {
            painter.end();
            throw PreparationStopped();
        }
    }
    painter.end();
}
