#pragma once

// Shared fixtures: a private temporary data folder per test case, and a data
// module opened on a fresh company made from the real templates.

#include "UrazData.h"

#include <QList>
#include <QMap>
#include <QPair>
#include <QString>
#include <QTemporaryDir>

#include <functional>
#include <memory>

class TempDataFolder
{
public:
    TempDataFolder();
    ~TempDataFolder();
    // Ends with a separator.
    QString path() const;
    QString file(const QString &relative) const { return path() + relative; }

private:
    QTemporaryDir m_dir;
    QByteArray m_previous;
};

// A data module with both databases of company folder "Firm1\" open.
struct OpenCompany
{
    TempDataFolder folder;
    std::unique_ptr<TUrazData> data;
    OpenCompany();
    Connection &company() { return data->ZUserDataConnection; }
    Connection &common() { return data->ZCommonConnection; }
};

// Writes bytes to a file, creating parent folders.
void WriteFile(const QString &path, const QByteArray &bytes);
QByteArray ReadFile(const QString &path);

// A backup file as versions before encryption and compression wrote it
// (format 1): the header and the entries in the clear, each with its SHA-256.
void WriteFormat1Backup(const QString &path, const QMap<QString, QString> &header,
                        const QList<std::pair<QString, QByteArray>> &entries);
// The sentence that fails a test whose program is not installed. Tests never
// skip for a missing program, so that a machine without it fails instead of
// passing; `scripts/setup --test` installs every program the tests run.
QByteArray MissingProgram(const QString &program, const QString &package);

// The message of the TrelvoError thrown by `action`, empty when none was.
QString ErrorOf(const std::function<void()> &action);
// The number of rows of a table.
int CountRows(Connection &connection, const QString &table);

// One cell of a workbook read back.
struct WorkbookCell
{
    QString text;           // a text cell's text, or the number as stored
    bool isNumber = false;  // stored as a number (dates too)
    bool isDate = false;    // a number shown in a date format
    double number = 0;
};

// The first sheet of an .xlsx file read back with unzip: cells by (row,
// column), both from 0, shared strings resolved, number formats of dates
// recognised. `available` is false when unzip is not installed.
struct Workbook
{
    bool available = false;
    QMap<QPair<int, int>, WorkbookCell> cells;
    QString dateFormat;  // the format code of the dates, when there are any
    int rowCount() const;
    WorkbookCell cell(int row, int column) const { return cells.value({row, column}); }
    // The texts of a row, left to right, empty cells left out.
    QStringList rowTexts(int row) const;
};
Workbook ReadWorkbook(const QString &path);

class QLineEdit;
// True when `edit` shows the limit of a `size`-character column instead of
// cutting: a text one character longer stays whole and marks the box with a
// reason that names the size, and a text of `size` characters is taken
// unmarked. The box's text is put back afterwards.
bool ShowsLengthLimit(QLineEdit *edit, int size);
