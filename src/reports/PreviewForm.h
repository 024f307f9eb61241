#pragma once

// The preview window ("Náhled", or "Náhled - <title>") around a preview pane,
// and the calls that prepare and show a document.

#include "PreviewPane.h"
#include "ReportEngine.h"

#include <QDialog>
#include <QElapsedTimer>

#include <chrono>
#include <functional>
#include <memory>

class QAction;
class QProgressDialog;

class TPreviewForm : public QDialog
{
    Q_OBJECT

public:
    explicit TPreviewForm(const PreparedDocument &document, QWidget *parent = nullptr);
    TPreviewPane *pane() const { return m_pane; }

private:
    TPreviewPane *m_pane;
};

// The progress window of long work: it appears once the work has run for
// `ShowAfter`, says how many pages are done (of how many, once known) and
// offers "Přerušit". While it is up, the window repaints and answers the
// button between pages; the rest of the program waits (it is modal).
class TPreparationProgress
{
public:
    // How long work runs before the window appears (tests make it 0).
    static inline std::chrono::milliseconds ShowAfter{500};

    explicit TPreparationProgress(QWidget *parent, const QString &what = QStringLiteral("Příprava sestavy"));
    ~TPreparationProgress();
    TPreparationProgress(const TPreparationProgress &) = delete;
    TPreparationProgress &operator=(const TPreparationProgress &) = delete;

    // A step of work other than a page ("Čtení údajů"); false once stopped.
    bool step(const QString &text);
    // The callback for preparing; false once "Přerušit" was pressed.
    PreparationProgress callback();
    bool stopped() const;

private:
    bool update(const QString &text, int value, int maximum);

    QWidget *m_parent;
    QString m_what;
    QElapsedTimer m_clock;
    std::unique_ptr<QProgressDialog> m_dialog;
};

// Runs `prepare` with a progress window, handing it the callback to pass on
// to the engine. Nothing when the user pressed "Přerušit" (whatever was shown
// stays as it was); throws TrelvoError as `prepare` does.
std::optional<PreparedDocument>
PrepareWithProgress(QWidget *parent, const std::function<PreparedDocument(const PreparationProgress &)> &prepare);

// Shows a prepared document in a preview window: a modal one waits until it is
// closed; a non-modal one stays open beside the main window and frees itself
// when closed. Answers the window (for a modal one, already closed: nullptr).
TPreviewForm *ShowPreview(const PreparedDocument &document, bool modal, QWidget *parent,
                          bool pageSetupAllowed = false);
