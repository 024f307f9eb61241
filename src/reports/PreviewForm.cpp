/*
 * Builds the preview dialog around a preview pane, and the progress window of long work.
 * TPreparationProgress measures time from its construction and creates its dialog only once
 * ShowAfter has passed. After that, every report through step or the page callback sets the text
 * and range and processes events, so that Přerušit can be pressed. PrepareWithProgress and
 * ShowPreview tie these pieces together for callers.
 */
#include "PreviewForm.h"

#include "Error.h"
#include "MessageBoxes.h"
#include "Printout.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QProgressDialog>
#include <QScreen>
#include <QVBoxLayout>

TPreviewForm::TPreviewForm(const PreparedDocument &document, QWidget *parent) : QDialog(parent)
{
    setWindowTitle(PreviewCaption(document.title));
    setWindowFlags(windowFlags() | Qt::WindowMinMaxButtonsHint);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_pane = new TPreviewPane(this, true);
    layout->addWidget(m_pane);
    connect(m_pane, &TPreviewPane::closeRequested, this, &QDialog::close);
    // The window starts at 960 by 1000 pixels but never exceeds 90 % of the primary screen's free
    // area in either direction.
    QSize size(960, 1000);
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        size = size.boundedTo(screen->availableSize() * 0.9);
    resize(size);
    // The document is set last, after the pane and the window size exist; the pane's resize filter
    // recomputes a fitting zoom when the window later takes its real size.
    m_pane->setDocument(document);
}

TPreparationProgress::TPreparationProgress(QWidget *parent, const QString &what) : m_parent(parent), m_what(what)
{
    m_clock.start();
}

TPreparationProgress::~TPreparationProgress()
{
    // The arrow cursor is pushed only when the dialog is created, so it is popped only in that
    // case too, which keeps the application's cursor stack balanced.
    if (m_dialog)
        QGuiApplication::restoreOverrideCursor();
}

bool TPreparationProgress::stopped() const
{
    // This is false until the dialog exists, so work shorter than ShowAfter can never be stopped.
    return m_dialog && m_dialog->wasCanceled();
}

bool TPreparationProgress::update(const QString &text, int value, int maximum)
{
    if (!m_dialog) {
        // Before the delay, every report answers that work goes on, without any window or event
        // processing.
        if (m_clock.elapsed() < ShowAfter.count())
            return true;
        m_dialog = std::make_unique<QProgressDialog>(QString(), QStringLiteral("Přerušit"), 0, 0, m_parent);
        m_dialog->setWindowTitle(ApplicationTitle);
        m_dialog->setWindowModality(Qt::ApplicationModal);
        // Without these two settings the dialog would reset and hide itself once value reaches
        // maximum, for example on the last of 10 pages, while work may still follow. The minimum
        // duration is 0 because m_clock already counts the delay.
        m_dialog->setAutoReset(false);
        m_dialog->setAutoClose(false);
        m_dialog->setMinimumDuration(0);
        m_dialog->setMinimumWidth(360);
        // An ordinary pointer over the window, whatever busy cursor the
        // caller has set, so that "Přerušit" looks pressable.
        QGuiApplication::setOverrideCursor(Qt::ArrowCursor);
        m_dialog->show();
    }
    m_dialog->setLabelText(text);
    // A 0..0 range shows a busy indicator, which is used while the total is unknown.
    m_dialog->setRange(0, maximum);
    m_dialog->setValue(value);
    // Paints the window and lets "Přerušit" be pressed.
    QCoreApplication::processEvents();
    return !m_dialog->wasCanceled();
}

bool TPreparationProgress::step(const QString &text)
{
    return update(m_what + QStringLiteral(": ") + text, 0, 0);
}

PreparationProgress TPreparationProgress::callback()
{
    // The callback captures this, so it must not be called after the progress object is gone. With
    // 3 of 10 pages it shows "strana 3 z 10" at 3/10. With no total it shows value qMin(3, 0) = 0
    // on a 0..0 busy range.
    return [this](int pagesDone, int pagesInAll) {
        const QString pages = pagesInAll > 0 ? QStringLiteral("strana %1 z %2").arg(pagesDone).arg(pagesInAll)
                                             : QStringLiteral("strana %1").arg(pagesDone);
        return update(m_what + QStringLiteral(": ") + pages, qMin(pagesDone, pagesInAll), pagesInAll);
    };
}

std::optional<PreparedDocument>
PrepareWithProgress(QWidget *parent, const std::function<PreparedDocument(const PreparationProgress &)> &prepare)
{
    TPreparationProgress progress(parent);
    // The progress object is destroyed on return, which closes the dialog and restores the cursor.
    // Only PreparationStopped is caught; other errors reach the caller.
    try {
        return prepare(progress.callback());
    } catch (const PreparationStopped &) {
        return std::nullopt;
    }
}

TPreviewForm *ShowPreview(const PreparedDocument &document, bool modal, QWidget *parent, bool pageSetupAllowed)
{
    auto *form = new TPreviewForm(document, parent);
    form->pane()->setPageSetupAllowed(pageSetupAllowed);
    // A modal form is freed here after exec. A non-modal one deletes itself on close, so the
    // returned pointer is valid only while that window is open.
    if (modal) {
        form->exec();
        delete form;
        return nullptr;
    }
    form->setAttribute(Qt::WA_DeleteOnClose);
    form->setModal(false);
    form->show();
    return form;
}
