/*
 * Puts together the preview pane: a tool bar, a yellow warning strip and a scroll area holding a
 * page widget that paints the current page. The pane owns a copy of the document and shares some
 * state with the page widget: the current page, the zoom step and its resulting factor, and the
 * search hits. Navigation, zoom and search all end in applyZoom or updateState, which size and
 * repaint the page widget. Saving, opening, printing and page setup go through dialogs and the
 * export, load and print calls, and their errors are shown in message boxes.
 */
#include "PreviewPane.h"

#include "Error.h"
#include "MessageBoxes.h"
#include "PageRenderer.h"
#include "PreviewForm.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

// Paints the current page at the current zoom.
class TPreviewPage : public QWidget
{
public:
    explicit TPreviewPage(TPreviewPane *pane) : QWidget(pane), m_pane(pane) {}

    // The size is the page in layout units times dpi/96 times zoom, plus a 12-pixel dark border on
    // each side; paintEvent places the page with the same 12-pixel top offset.
    QSize sizeFor(double zoom) const
    {
        const double scale = logicalDpiX() / 96.0 * zoom;
        const QSizeF page = m_pane->pageSize();
        return QSize(int(page.width() * scale) + 24, int(page.height() * scale) + 24);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        // The background is filled even when there is no document, so an empty pane shows a plain
        // dark area.
        painter.fillRect(rect(), palette().color(QPalette::Dark));
        const PreparedDocument &document = m_pane->document();
        if (document.isEmpty())
            return;
        const PreparedPage &page = document.pages.at(m_pane->currentPage());
        const double scale = logicalDpiX() / 96.0 * m_pane->zoom();
        const QSize pageSize(int(page.size.width() * scale), int(page.size.height() * scale));
        // The page is centred horizontally, 12 pixels from the top; the shadow is the same
        // rectangle moved 3 pixels right and down.
        const QPoint origin((width() - pageSize.width()) / 2, 12);
        painter.fillRect(QRect(origin + QPoint(3, 3), pageSize), QColor(0, 0, 0, 90));
        painter.fillRect(QRect(origin, pageSize), Qt::white);
        // Translation comes before scaling, so the page origin is set in pixels and everything
        // afterwards is in layout units, as PaintPage requires.
        painter.translate(origin);
        ScaleToLayoutUnits(painter, m_pane->zoom());
        QList<QRectF> highlights;
        // Only the hits on the shown page are drawn.
        for (const TextHit &hit : m_pane->highlighted())
            highlights << hit.rect;
        PaintPage(painter, page, highlights);
    }

private:
    TPreviewPane *m_pane;
};

TPreviewPane::TPreviewPane(QWidget *parent, bool inWindow)
    : QWidget(parent), m_pageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF())
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_toolBar = new ActionBar(this);
    layout->addWidget(m_toolBar);

    m_toolBar->addAction(QStringLiteral("Otevřít"), this, &TPreviewPane::open)->setToolTip(
        QStringLiteral("Otevřít uloženou sestavu"));
    m_toolBar->addAction(QStringLiteral("Uložit"), this, &TPreviewPane::save)->setToolTip(
        QStringLiteral("Uložit nebo exportovat sestavu"));
    m_toolBar->addAction(QStringLiteral("Tisk"), this, &TPreviewPane::print)->setToolTip(
        QStringLiteral("Vytisknout sestavu"));
    m_pageSetupAction = m_toolBar->addAction(QStringLiteral("Vzhled stránky"), this, &TPreviewPane::pageSetup);
    // This action stays hidden until setPageSetupAllowed turns it on.
    m_pageSetupAction->setVisible(false);
    m_toolBar->addSeparator();
    m_firstAction = m_toolBar->addAction(QStringLiteral("|<"), this, [this] { showPage(0); });
    m_firstAction->setToolTip(QStringLiteral("První strana"));
    // showPage clamps any out-of-range page number these buttons produce.
    m_priorAction = m_toolBar->addAction(QStringLiteral("<"), this, [this] { showPage(m_page - 1); });
    m_priorAction->setToolTip(QStringLiteral("Předchozí strana"));
    m_priorAction->setShortcut(QKeySequence::MoveToPreviousPage);
    m_pageLabel = new QLabel(this);
    m_pageLabel->setContentsMargins(6, 0, 6, 0);
    m_toolBar->addWidget(m_pageLabel);
    m_nextAction = m_toolBar->addAction(QStringLiteral(">"), this, [this] { showPage(m_page + 1); });
    m_nextAction->setToolTip(QStringLiteral("Další strana"));
    m_nextAction->setShortcut(QKeySequence::MoveToNextPage);
    m_lastAction = m_toolBar->addAction(QStringLiteral(">|"), this, [this] { showPage(m_document.pageCount() - 1); });
    m_lastAction->setToolTip(QStringLiteral("Poslední strana"));
    m_toolBar->addSeparator();
    m_zoomBox = new QComboBox(this);
    for (const ZoomStep &step : ZoomSteps())
        m_zoomBox->addItem(step.caption);
    m_zoomBox->setToolTip(QStringLiteral("Zvětšení"));
    m_toolBar->addWidget(m_zoomBox);
    // activated fires only on a user choice, so the setCurrentIndex call in setZoomStep does not
    // lead back into this slot.
    connect(m_zoomBox, &QComboBox::activated, this, &TPreviewPane::setZoomStep);
    m_toolBar->addSeparator();
    m_searchEdit = new QLineEdit(this);
    m_searchEdit->setPlaceholderText(QStringLiteral("Hledat text"));
    m_searchEdit->setMaximumWidth(180);
    m_toolBar->addWidget(m_searchEdit);
    // Enter in the field and the Najít button share one handler, so pressing either again steps to
    // the next hit.
    auto find = [this] { findNext(m_searchEdit->text()); };
    connect(m_searchEdit, &QLineEdit::returnPressed, this, find);
    m_toolBar->addAction(QStringLiteral("Najít"), this, find);
    // Only a pane in a window gets Zavřít, and it only emits closeRequested for the window to act
    // on.
    if (inWindow) {
        m_toolBar->addSeparator();
        m_toolBar->addAction(QStringLiteral("Zavřít"), this, &TPreviewPane::closeRequested);
    }

    m_status = new QLabel(this);
    m_status->setWordWrap(true);
    m_status->setVisible(false);
    // The strip stays hidden until a document with warnings is set.
    m_status->setStyleSheet(QStringLiteral("QLabel { background: #fff4c2; padding: 3px; }"));
    layout->addWidget(m_status);

    m_scroll = new QScrollArea(this);
    m_scroll->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_scroll->setBackgroundRole(QPalette::Dark);
    m_view = new TPreviewPage(this);
    m_scroll->setWidget(m_view);
    // The viewport's resize events are watched so that the fitting zoom steps follow the visible
    // area.
    m_scroll->viewport()->installEventFilter(this);
    layout->addWidget(m_scroll, 1);
    // This call comes last because applyZoom needs the scroll area and the page widget. A window
    // starts at page width and an embedded pane at whole page.
    setZoomStep(inWindow ? 1 : 0);
}

void TPreviewPane::setDocument(const PreparedDocument &document)
{
    // The document is copied, and the page, hits and current hit start over, so no hit from the
    // old document stays highlighted.
    m_document = document;
    m_page = 0;
    m_hits.clear();
    m_hit = -1;
    // Warnings are shown one per line in the yellow strip, which stays hidden when there are none.
    m_status->setText(document.warnings.join('\n'));
    m_status->setVisible(!document.warnings.isEmpty());
    applyZoom();
    updateState();
}

void TPreviewPane::setPageSetupAllowed(bool allowed)
{
    m_pageSetupAction->setVisible(allowed);
}

void TPreviewPane::showPage(int page)
{
    if (m_document.isEmpty())
        return;
    // Clamping keeps -1 from the first page, or pageCount from the last page, where it is.
    m_page = qBound(0, page, m_document.pageCount() - 1);
    m_scroll->verticalScrollBar()->setValue(0);
    applyZoom();  // a sheet on its side may follow an upright one
    updateState();
}

void TPreviewPane::setZoomStep(int index)
{
    const QList<ZoomStep> steps = ZoomSteps();
    // An out-of-range index is clamped, so the combo box and m_zoomStep always agree.
    m_zoomStep = qBound(0, index, int(steps.size()) - 1);
    m_zoomBox->setCurrentIndex(m_zoomStep);
    applyZoom();
}

QSizeF TPreviewPane::pageSize() const
{
    // With no document, the view keeps an A4 size.
    return m_document.isEmpty() ? QSizeF(A4Width, A4Height) : m_document.pages.at(m_page).size;
}

void TPreviewPane::applyZoom()
{
    const ZoomStep step = ZoomSteps().at(m_zoomStep);
    // ZoomFactor gets the viewport size in pixels and the screen's logical dpi. The page widget is
    // then resized so that the scroll bars match the zoomed page.
    m_zoom = ZoomFactor(step, m_scroll->viewport()->size(), logicalDpiX(), pageSize());
    m_view->resize(m_view->sizeFor(m_zoom));
    m_view->update();
}

bool TPreviewPane::eventFilter(QObject *watched, QEvent *event)
{
    // The fitting zoom steps follow the size of the visible area.
    if (watched == m_scroll->viewport() && event->type() == QEvent::Resize && ZoomSteps().at(m_zoomStep).factor <= 0)
        applyZoom();
    // The event is never consumed, so the viewport still handles its own resize.
    return QWidget::eventFilter(watched, event);
}

void TPreviewPane::updateState()
{
    const int count = m_document.pageCount();
    // The label is empty when there are no pages; on the second of 3 pages it reads Strana 2 z 3.
    m_pageLabel->setText(count ? QStringLiteral("Strana %1 z %2").arg(m_page + 1).arg(count) : QString());
    m_firstAction->setEnabled(m_page > 0);
    m_priorAction->setEnabled(m_page > 0);
    // With no pages, 0 + 1 < 0 is false and all four buttons are disabled.
    m_nextAction->setEnabled(m_page + 1 < count);
    m_lastAction->setEnabled(m_page + 1 < count);
    m_view->update();
}

QList<TextHit> TPreviewPane::highlighted() const
{
    QList<TextHit> onPage;
    for (const TextHit &hit : m_hits)
        if (hit.page == m_page)
            onPage << hit;
    return onPage;
}

bool TPreviewPane::findNext(const QString &text)
{
    if (text.isEmpty())
        return false;
    // A new search text reruns FindText over the whole document; the same text steps on from the
    // last hit.
    if (text != m_searchText) {
        m_searchText = text;
        m_hits = FindText(m_document, text);
        m_hit = -1;
    }
    if (m_hits.isEmpty()) {
        updateState();
        Notice(this, QStringLiteral("Text „%1“ nebyl nalezen.").arg(text));
        return false;
    }
    // Hits are visited in a cycle: with 3 hits, the one after index 2 is (2 + 1) % 3 = 0, the
    // first again. A fresh search starts from m_hit -1 and lands on 0.
    m_hit = (m_hit + 1) % int(m_hits.size());
    showPage(m_hits.at(m_hit).page);
    // The hit's centre is turned into pixels the same way the page widget scales. The +12 adds the
    // widget's top border, and 50 and 80 keep some space around the hit.
    const double scale = logicalDpiX() / 96.0 * m_zoom;
    m_scroll->ensureVisible(int(m_hits.at(m_hit).rect.center().x() * scale),
                            int(m_hits.at(m_hit).rect.center().y() * scale) + 12, 50, 80);
    return true;
}

bool TPreviewPane::saveAs(const QString &path, ExportFormat format)
{
    // PreparationStopped derives from TrelvoError, so it is caught first; a cancelled save returns
    // false without an error message.
    try {
        TPreparationProgress progress(this, QStringLiteral("Ukládání sestavy"));
        ExportDocument(m_document, format, path, progress.callback());
        return true;
    } catch (const PreparationStopped &) {
        return false;
    } catch (const TrelvoError &error) {
        ShowError(this, error);
        return false;
    }
}

bool TPreviewPane::openFile(const QString &path)
{
    try {
        // load throws before setDocument runs, so on failure the shown document stays as it was.
        setDocument(PreparedDocument::load(path));
        return true;
    } catch (const TrelvoError &error) {
        ShowError(this, error);
        return false;
    }
}

std::optional<ExportTarget> ChooseExportTarget(QWidget *parent, const QString &caption,
                                               const QList<ExportFilter> &filters, ExportFormat preselected)
{
    const QStringList names = ExportFilterNames(filters);
    QString filter;
    // The filter whose format matches is preselected; getSaveFileName writes the filter the user
    // ended with back into filter.
    for (int i = 0; i < filters.size(); ++i)
        if (filters.at(i).format == preselected)
            filter = names.at(i);
    const QString path = QFileDialog::getSaveFileName(parent, caption, QString(), names.join(QStringLiteral(";;")),
                                                      &filter);
    if (path.isEmpty())
        return std::nullopt;
    // The typed path and the chosen filter's format decide the final path and format, and that
    // path may differ from the typed one.
    const ExportTarget target = ResolveExportTarget(path, ExportFormatOfFilter(filter, filters), filters);
    // The dialog asked about the name as typed, not about the one with the
    // extension added.
    if (target.path != path && QFileInfo::exists(target.path)
        && !Confirm(
            parent,
            QStringLiteral("Soubor „%1“ už existuje. Chcete ho nahradit?").arg(QDir::toNativeSeparators(target.path))))
        return std::nullopt;
    return target;
}

void TPreviewPane::save()
{
    // PDF is preselected; a cancelled or declined dialog saves nothing.
    if (const auto target = ChooseExportTarget(this, QStringLiteral("Uložit sestavu"), ExportFilters(),
                                               ExportFormat::Pdf))
        saveAs(target->path, target->format);
}

void TPreviewPane::open()
{
    const QString path = QFileDialog::getOpenFileName(
        this, QStringLiteral("Otevřít sestavu"), QString(),
        QStringLiteral("Dokument sestavy (*.%1)").arg(QLatin1String(PreparedDocumentExtension)));
    if (!path.isEmpty())
        openFile(path);
}

void TPreviewPane::print()
{
    // Without a printer, the print dialog is not opened and a notice says why.
    if (!PrinterInstalled()) {
        Notice(this, QString::fromUtf8(NoPrinterMessage));
        return;
    }
    try {
        QPrinter printer(QPrinter::HighResolution);
        // The layout chosen in page setup is applied to each job, and the range defaults to all
        // pages.
        printer.setPageLayout(m_pageLayout);
        printer.setFromTo(1, m_document.pageCount());
        QPrintDialog dialog(&printer, this);
        dialog.setMinMax(1, m_document.pageCount());
        if (dialog.exec() != QDialog::Accepted)
            return;
        // Any other choice in the dialog prints all pages, passed as 0 to 0.
        const bool range = printer.printRange() == QPrinter::PageRange;
        TPreparationProgress progress(this, QStringLiteral("Tisk sestavy"));
        PrintDocument(printer, m_document, range ? printer.fromPage() : 0, range ? printer.toPage() : 0,
                      progress.callback());
    } catch (const PreparationStopped &) {
        // Stopped by the user: the pages printed so far are the printer's.
    } catch (const TrelvoError &error) {
        ShowError(this, error);
    }
}

void TPreviewPane::pageSetup()
{
    if (!PrinterInstalled()) {
        Notice(this, QString::fromUtf8(NoPrinterMessage));
        return;
    }
    QPrinter printer(QPrinter::HighResolution);
    // Each dialog starts from the stored layout; only an accepted dialog replaces it, for use in
    // the next print.
    printer.setPageLayout(m_pageLayout);
    QPageSetupDialog dialog(&printer, this);
    if (dialog.exec() == QDialog::Accepted)
        m_pageLayout = printer.pageLayout();
}
