#pragma once

// What a list page shows: one table of columns, each with its heading and the
// rule by which its cells are written. The statement of the list is built from
// the same table, so a list never names its columns twice.
//
//     const ListDefinition Book{"URAZEVIDOVANY", {
//         {"DATUMURAZ", "Datum úrazu", CellRule::Date},
//         FlagColumn("LEKAR", "Lékařem", "Ošetřen", "Neošetřen"),
//         CaptionColumn("STREDISKO", "Středisko", "STRED_ID", DepartmentCaptions),
//         {"PRVPOMOC", "První pomoc", CellRule::Memo},
//         {"ID"},                                  // no heading: fetched, not shown
//     }};

#include "SqlLiteral.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>

#include <functional>
#include <limits>

class Connection;
class ListRows;

enum class CellRule {
    Text,     // a text column, shown unescaped
    Number,   // an integer as it stands
    Date,     // d.M.yyyy; the no-date value and NULL show empty
    Time,     // hh:mm
    Flag,     // `whenSet` for 1, `whenNot` for any other value; NULL empty unless `nullIsNot`
    Caption,  // the caption of the integer in `key`, from a map built once per refresh
    Memo,     // a long text: never in the list's statement, read for the rows on screen
    Derived,  // worked out from the fetched rows by `derive`, once per refresh
};

// Captions by integer key (department captions by ID), read in one statement.
using CaptionSource = QHash<int, QString> (*)(Connection &);
// A cell worked out from its row: the text shown, a tooltip, and the key it
// sorts by (a date sorts by its day; rows without a value sort first).
struct DerivedCell
{
    QString text;
    QString tip;
    qint64 sortKey = std::numeric_limits<qint64>::min();
};
// A date cell: d.M.yyyy, sorted by its day; an invalid date shows empty.
DerivedCell DateCell(const QDate &date, const QString &tip = QString());
// The cells of a derived column, one per fetched row. A tooltip that takes
// work to write is left out of the cells: `tipOf` writes it for one fetched
// row when the view asks, so that a long list never writes them all.
struct DerivedColumnCells
{
    DerivedColumnCells(QList<DerivedCell> rowCells = {}, std::function<QString(int row)> rowTip = nullptr)
        : cells(std::move(rowCells)), tipOf(std::move(rowTip))
    {
    }
    QList<DerivedCell> cells;
    std::function<QString(int row)> tipOf;

    // The tooltip of a fetched row: `tipOf`'s when there is one, else the cell's.
    QString tip(int row) const;
};
// The cells of each fetched row, worked out from the rows' other columns. It
// may read what the rows need from `connection`, in a few statements for all
// rows, never one per row.
using DerivedCells = std::function<DerivedColumnCells(Connection &connection, const ListRows &rows)>;

struct ListColumn
{
    ListColumn(const QString &columnName, const QString &columnTitle = QString(), CellRule cellRule = CellRule::Text)
        : column(columnName), title(columnTitle), rule(cellRule)
    {
    }

    QString column;         // the database column
    QString title;          // the heading; empty: fetched for the program, not shown
    CellRule rule = CellRule::Text;
    QString whenSet;        // Flag
    QString whenNot;        // Flag
    QString key;            // Caption: the integer column that picks the caption
    CaptionSource captions = nullptr;  // Caption
    DerivedCells derive = nullptr;     // Derived
    bool nullIsNot = false; // Flag: an empty value reads as `whenNot` too
    // Memo: a plain column the database keeps with the memo's beginning. It
    // is fetched with the rows, and the list sorts by it without reading a memo.
    QString sortBy;

    bool shown() const { return !title.isEmpty(); }
    // The column this one reads from the database ("" for a memo, which the
    // list statement leaves out, unless it sorts by a column of its own).
    QString fetchedColumn() const;
};

// A yes/no column: `whenSet` for 1, `whenNot` otherwise (and for NULL when `nullIsNot`).
ListColumn FlagColumn(const QString &column, const QString &title, const QString &whenSet,
                      const QString &whenNot, bool nullIsNot = false);
// A column whose integer `key` (the column itself when empty) picks a caption from `captions`.
ListColumn CaptionColumn(const QString &column, const QString &title, const QString &key,
                         CaptionSource captions);

// A memo column; `sortBy` names the plain column of its beginning, when the table keeps one.
ListColumn MemoColumn(const QString &column, const QString &title, const QString &sortBy = QString());
// A column shown under `title` whose cells `derive` works out; `name` only
// identifies it (it is no database column).
ListColumn DerivedColumn(const QString &name, const QString &title, DerivedCells derive);

struct ListDefinition
{
    QString table;
    QList<ListColumn> columns;  // in the order shown; hidden ones anywhere
    QString idColumn = QStringLiteral("ID");

    // "SELECT <fetched columns> FROM <table>" followed by `condition` (already
    // built by the literal rule, e.g. " WHERE IDREG=5 ORDER BY DATUMZAPISU") and ";".
    SqlFragment statement(const SqlFragment &condition = {}) const;
    QList<ListColumn> shownColumns() const;
};
