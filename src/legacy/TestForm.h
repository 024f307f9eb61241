#pragma once

// The window that brings the employees of an earlier program version's
// dBASE table into the open company: the company's employees above, the old
// table below, "Presyp do SQL" to transfer every row and "Dotaz?" to show the
// statement for the current old row. It is modal, so it always works on the
// company it was opened for.

#include "DbfTable.h"

#include <QDialog>

#include <optional>

class QAbstractTableModel;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTableView;
class Connection;

class TTestForm : public QDialog
{
    Q_OBJECT

public:
    // `companyFolder` is where the file chooser starts (the old register kept
    // Zamest.dbf in the company's folder).
    TTestForm(Connection &company, const QString &companyFolder, QWidget *parent = nullptr);
    ~TTestForm() override;

    // Reads the old table; a bad file is reported and the window keeps what
    // it showed. True when the table was read.
    bool openTable(const QString &path);
    // The number of employees added while the window was open.
    int addedEmployees() const { return m_added; }

    QTableView *employeeGrid() const { return m_employeeGrid; }
    QTableView *oldGrid() const { return m_oldGrid; }
    QPlainTextEdit *queryBox() const { return m_queryBox; }
    QPushButton *transferButton() const { return m_transferButton; }
    QPushButton *queryButton() const { return m_queryButton; }

public slots:
    void OpenTableClick();
    // "Presyp do SQL"
    void PresypClick();
    // "Dotaz?"
    void DotazClick();

private:
    void refreshEmployees();

    Connection &m_company;
    QString m_companyFolder;
    std::optional<DbfTable> m_table;
    int m_added = 0;
    QLabel *m_fileLabel = nullptr;
    QTableView *m_employeeGrid = nullptr;
    QTableView *m_oldGrid = nullptr;
    QAbstractTableModel *m_employeeModel = nullptr;
    QAbstractTableModel *m_oldModel = nullptr;
    QPushButton *m_transferButton = nullptr;
    QPushButton *m_queryButton = nullptr;
    QPlainTextEdit *m_queryBox = nullptr;
};
