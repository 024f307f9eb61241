#pragma once

// A page that shows one list of the open company: a read-only grid over all
// rows of the list's statement, fetched once per refresh.
//
//  - Cells follow the rules of the list's column table (ListColumns.h):
//    unescaped texts, "Ano"/"Ne"-like flags, no-date shown empty, captions from
//    a map read once per refresh.
//  - A click on a heading sorts by that column, ascending first, again the
//    other way; the heading shows an upward marker for ascending. Texts sort in
//    Czech order; the order of each column is worked out once per refresh.
//  - Memo columns are never part of the statement: their texts are read for
//    the rows on screen, in batches. A memo sorts by the plain column of its
//    beginning where the table keeps one (`sortBy`), else all its texts are
//    read once to sort.
//  - Actions act on the stored ID of the row the user sees (`currentId()`);
//    a refresh keeps the sort and the current record.

#include "Actions.h"
#include "ListColumns.h"
#include "ListRows.h"
#include "Page.h"

#include <QAbstractTableModel>
#include <QHeaderView>
#include <QSet>
#include <QWidget>

#include <optional>

class QTableView;
class ActionBar;

// The rows of a list as the grid shows them: in the user's sort order.
class ListPageModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    explicit ListPageModel(ListDefinition definition, QObject *parent = nullptr);

    const ListDefinition &definition() const { return m_definition; }
    // Reads the list from `connection` (kept for reading memos later) and
    // shows it in the current sort order. Throws TrelvoError; the old rows
    // stay then.
    void refresh(Connection &connection, const SqlFragment &condition = {});
    // No rows, no connection.
    void clear();

    const ListRows &rows() const { return m_rows; }
    // The stored row shown at `viewRow`, and its ID; -1 outside the rows.
    int storedRow(int viewRow) const;
    int idAt(int viewRow) const;
    // The row showing `id`; -1 when it is not in the list.
    int viewRowOf(int id) const;
    // The text a cell shows (a memo not read yet is read first).
    QString cellText(int viewRow, const QString &column);
    // The cells of a derived column by stored row; empty for another column.
    QList<DerivedCell> derivedCells(const QString &column) const;

    int sortColumn() const { return m_sortColumn; }
    Qt::SortOrder sortOrder() const { return m_sortOrder; }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

    // Reads the memos of the rows asked for since the last call; the grid
    // calls it after painting. Counts the statements for tests and benchmarks.
    void readPendingMemos();
    int memoStatements() const { return m_memoStatements; }

private:
    QString textOf(int storedRow, int shownColumn) const;
    const QList<int> &ascendingOrder(int shownColumn);
    // True when sorting by the column reads all its memos (it has no column
    // of its beginning to sort by).
    bool readsEveryMemo(int shownColumn) const;
    // Reads the memos of `ids` and keeps them; throws TrelvoError, keeping nothing.
    void readMemos(const QList<int> &ids);
    // Every memo column's texts for `ids` (no IDs: all rows) by shown column
    // and ID, read in one statement without changing the model.
    QList<QHash<int, QString>> fetchMemos(Connection &connection, const QList<int> &ids);
    // Adds what was read to `kept`; each of `ids` not read shows empty.
    void keepMemos(QList<QHash<int, QString>> &kept, const QList<QHash<int, QString>> &read,
                   const QList<int> &ids) const;
    void applyOrder();

    ListDefinition m_definition;
    QList<ListColumn> m_shown;
    QList<int> m_fetchedIndex;               // per shown column: its column in m_rows (-1 for memos)
    QList<QHash<int, QString>> m_captions;   // per shown column (Caption only)
    QList<QHash<int, QString>> m_memos;      // per shown column (Memo only): text by ID
    QList<DerivedColumnCells> m_derived;     // per shown column (Derived only): cells by stored row
    QHash<int, QList<int>> m_ascending;      // per shown column, worked out on first sort
    ListRows m_rows;
    int m_idIndex = -1;
    QList<int> m_order;                      // stored row of each shown row
    int m_sortColumn = -1;
    Qt::SortOrder m_sortOrder = Qt::AscendingOrder;
    Connection *m_connection = nullptr;
    mutable QSet<int> m_pendingMemoIds;
    int m_memoStatements = 0;
};

// Headings that show the sort direction: an upward marker for ascending.
class ListHeader : public QHeaderView
{
    Q_OBJECT

public:
    enum class Marker { None, Up, Down };
    explicit ListHeader(QWidget *parent = nullptr);
    void setMarker(int section, Qt::SortOrder order);
    void clearMarker();
    Marker marker(int section) const;

protected:
    // The marker is drawn over the finished headings: a style may leave the
    // painter of a single heading clipped to its text.
    void paintEvent(QPaintEvent *event) override;

private:
    int m_section = -1;
    Qt::SortOrder m_order = Qt::AscendingOrder;
};

class ListPage : public QWidget, public CompanyPage
{
    Q_OBJECT

public:
    explicit ListPage(ListDefinition definition, QWidget *parent = nullptr);

    ActionBar *toolBar() const { return m_toolBar; }
    // Puts the actions on the page's toolbar in this order (nullopt is a
    // separator) and into the list's context menu.
    void putOnToolBar(const ActionList &actions, const QList<std::optional<ActionId>> &items);
    QTableView *grid() const { return m_grid; }
    ListHeader *header() const { return m_header; }
    ListPageModel *model() const { return m_model; }

    // Every column gets this width after each opening of a company (0: as the
    // grid sizes them).
    void setColumnWidthOnOpen(int width) { m_widthOnOpen = width; }

    // Reads the list now, keeping the sort and the current record. Throws TrelvoError.
    void refresh();
    // Reads the list again when the page is shown, at once when it is shown
    // now; `current` becomes the current record when given. A failure is
    // shown in Czech and the list keeps its rows.
    void reload(int current = -1);
    // The stored ID of the row the user sees as current; -1 when none.
    int currentId() const;
    // Makes the row of `id` current; false when it is not in the list.
    bool selectId(int id);
    // The current row's texts of `columns`, separated by single blanks: how
    // a question names the record it is about. Empty without a current row.
    QString currentRowText(std::initializer_list<const char *> columns);
    // The record that takes the current one's place when it is deleted: the
    // next one shown, or the one before when the last row goes; -1 for none.
    int neighbourOfCurrent() const;
    // Sorts as a click on the heading of `column` does.
    void sortByHeading(int shownColumn);

    // A company opened reads the list once the page is shown.
    void companyOpened(TUrazData &data, const TFirm &firm) override;
    void companyClosed() override;
    void pageShown() override;
    void pageLeft() override;
    bool isShown() const { return m_content.isShown(); }

signals:
    // The current record changed (by mouse, keyboard, sort or refresh).
    void currentIdChanged(int id);

protected:
    // A condition appended to the statement (" WHERE ...", built by the literal rule).
    virtual SqlFragment condition() const { return {}; }
    Connection *connection() const { return m_connection; }

private:
    void emitCurrent();

    ActionBar *m_toolBar;
    QTableView *m_grid;
    ListHeader *m_header;
    ListPageModel *m_model;
    Connection *m_connection = nullptr;
    int m_widthOnOpen = 0;
    bool m_fitDerivedColumns = false;  // worked-out columns wait for their first rows to be sized
    int m_lastId = -1;
    // The record to make current once the list is read again; -1 for none.
    int m_pendingCurrent = -1;
    PageContent m_content;
};
