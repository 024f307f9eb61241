#pragma once

// The window "Odeslání záznamu o úrazu" (a registered record), "Ohlášení
// úrazu" (a book entry) or "Hlášení úrazu žáka a zaslání záznamu" (a pupil's
// injury): every recipient the rules give, its legal basis, its
// deadline, when it was sent and the portal's reference; marking a recipient
// done or taking the mark back; for a record the day it was signed and the
// day it is kept until. The sheet (SendingSheet.h) does the work.

#include "SendingSheet.h"

#include <QDialog>

class NullableDateEdit;
class QLabel;
class QTableWidget;

class TSendingForm : public QDialog
{
    Q_OBJECT

public:
    // `openPortal` opens the portal view of the same injury.
    TSendingForm(SendingSheet &sheet, const QString &subtitle, std::function<void()> openPortal,
                 QWidget *parent = nullptr);

    QTableWidget *table() const { return m_table; }
    NullableDateEdit *signedEdit() const { return m_signed; }
    QLabel *retainLabel() const { return m_retain; }

    // Marks the recipient of `row` sent on `day` with `reference`; a refusal
    // is shown in a box and nothing changes.
    void markRow(int row, const QDate &day, const QString &reference);
    // Takes back the mark of `row` (after the question).
    void undoRow(int row);

private:
    void fill();
    void askAndMark();
    void storeSigned();

    SendingSheet &m_sheet;
    QTableWidget *m_table = nullptr;
    NullableDateEdit *m_signed = nullptr;
    QLabel *m_retain = nullptr;
};

// The window for registered record `recordId` or for the report at once of
// book entry `bookId` on the open company; a failure to read is shown as an
// error box.
void ShowRecordSending(int recordId, const TFirm &firm, QWidget *parent);
void ShowReportSending(int bookId, const TFirm &firm, QWidget *parent);
// The window "Hlášení úrazu žáka a zaslání záznamu" for a pupil's injury.
void ShowSchoolSending(int schoolRecordId, const TFirm &firm, QWidget *parent);
