#pragma once

// The preview window ("Náhled", or "Náhled - <title>") around a preview pane,
// and the calls that prepare and show a document.

#include "PreviewPane.h"
#include "ReportEngine.h"

#include <QDialog>

class QAction;

class TPreviewForm : public QDialog
{
    Q_OBJECT

public:
    explicit TPreviewForm(const PreparedDocument &document, QWidget *parent = nullptr);
    TPreviewPane *pane() const { return m_pane; }

private:
    TPreviewPane *m_pane;
};

// Prepares a document with a progress window that appears when preparing takes
// a while; its "Storno" cancels (then nothing is shown: nullopt).
std::optional<PreparedDocument> PrepareWithProgress(ReportEngine &engine, QWidget *parent);

// Shows a prepared document in a preview window: a modal one waits until it is
// closed; a non-modal one stays open beside the main window and frees itself
// when closed. Answers the window (for a modal one, already closed: nullptr).
TPreviewForm *ShowPreview(const PreparedDocument &document, bool modal, QWidget *parent,
                          bool pageSetupAllowed = false);
