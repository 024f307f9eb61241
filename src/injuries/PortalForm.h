#pragma once

// The window "Podklad pro portál SÚIP": the content of an injury record
// (annex 3) or of the report at once (annex 2) in the annex's order and
// words, every line with a button that copies its value, "Kopírovat vše",
// the lines still missing at the top, and for a record already sent the lines
// changed since. It moves values only: what it shows comes from PortalView.

#include "PortalContent.h"

#include <QDialog>

class QLabel;
class QToolButton;

class TPortalForm : public QDialog
{
    Q_OBJECT

public:
    explicit TPortalForm(PortalView view, QWidget *parent = nullptr);

    // The copy button of a line ("III d)", "IV"); nullptr for none.
    QToolButton *copyButton(const QString &label) const;
    QLabel *missingLabel() const { return m_missing; }
    QLabel *changesLabel() const { return m_changes; }

    // Copies a value to the clipboard and says so under the lines.
    void copy(const QString &label, const QString &value);
    void copyAll();
    void print();

private:
    PortalView m_view;
    QLabel *m_missing = nullptr;
    QLabel *m_changes = nullptr;
    QLabel *m_status = nullptr;
    QHash<QString, QToolButton *> m_copyButtons;
};

// The window of registered record `recordId` (annex 3) or of the report at
// once of book entry `bookId` (annex 2) on the open company; a failure to read
// is shown as an error box.
void ShowRecordPortalView(int recordId, const TFirm &firm, QWidget *parent);
void ShowReportPortalView(int bookId, const TFirm &firm, QWidget *parent);
