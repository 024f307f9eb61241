#include "ListPage.h"

#include "ActionBar.h"
#include "Connection.h"
#include "CzechCollator.h"
#include "Error.h"
#include "MessageBoxes.h"
#include "SqlLiteral.h"
#include "UrazData.h"

#include <QApplication>
#include <QPainter>
#include <QScopeGuard>
#include <QTabWidget>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <numeric>

namespace {

// Firebird takes at most 1,500 values in an IN list; the rows on screen are
// far fewer.
constexpr int MemoBatch = 500;

} // namespace

// ------------------------------------------------------------ ListPageModel

ListPageModel::ListPageModel(ListDefinition definition, QObject *parent)
    : QAbstractTableModel(parent), m_definition(std::move(definition)), m_shown(m_definition.shownColumns())
{
    m_captions.resize(m_shown.size());
    m_memos.resize(m_shown.size());
    m_derived.resize(m_shown.size());
    m_fetchedIndex.fill(-1, m_shown.size());
}

void ListPageModel::refresh(Connection &connection, const SqlFragment &condition)
{
    ListRows rows = ListRows::fetch(connection, m_definition.statement(condition));
    QList<QHash<int, QString>> captions(m_shown.size());
    QList<DerivedColumnCells> derived(m_shown.size());
    for (int i = 0; i < m_shown.size(); ++i) {
        if (m_shown[i].rule == CellRule::Caption && m_shown[i].captions)
            captions[i] = m_shown[i].captions(connection);
        if (m_shown[i].rule == CellRule::Derived && m_shown[i].derive)
            derived[i] = m_shown[i].derive(connection, rows);
    }
    // A sort by a memo read whole needs every memo: they are read before the
    // view hears of any change, so that a failure leaves it as it was.
    QList<QHash<int, QString>> memos(m_shown.size());
    if (m_sortColumn >= 0 && readsEveryMemo(m_sortColumn)) {
        QList<int> ids;
        const int idIndex = rows.columnIndex(m_definition.idColumn);
        for (int row = 0; row < rows.rowCount(); ++row)
            ids << rows.integer(row, idIndex);
        keepMemos(memos, fetchMemos(connection, {}), ids);
    }

    beginResetModel();
    m_connection = &connection;
    m_rows = std::move(rows);
    m_captions = std::move(captions);
    m_derived = std::move(derived);
    m_memos = std::move(memos);
    m_pendingMemoIds.clear();
    m_ascending.clear();
    m_idIndex = m_rows.columnIndex(m_definition.idColumn);
    for (int i = 0; i < m_shown.size(); ++i)
        m_fetchedIndex[i] = m_shown[i].fetchedColumn().isEmpty() ? -1 : m_rows.columnIndex(m_shown[i].fetchedColumn());
    m_order.resize(m_rows.rowCount());
    std::iota(m_order.begin(), m_order.end(), 0);
    if (m_sortColumn >= 0)
        applyOrder();
    endResetModel();
}

void ListPageModel::clear()
{
    beginResetModel();
    m_connection = nullptr;
    m_rows = ListRows();
    m_order.clear();
    m_ascending.clear();
    m_pendingMemoIds.clear();
    for (QHash<int, QString> &memos : m_memos)
        memos.clear();
    for (QHash<int, QString> &captions : m_captions)
        captions.clear();
    for (DerivedColumnCells &cells : m_derived)
        cells = DerivedColumnCells();
    endResetModel();
}

int ListPageModel::storedRow(int viewRow) const
{
    return viewRow >= 0 && viewRow < m_order.size() ? m_order.at(viewRow) : -1;
}

int ListPageModel::idAt(int viewRow) const
{
    const int row = storedRow(viewRow);
    return row < 0 || m_idIndex < 0 ? -1 : m_rows.integer(row, m_idIndex);
}

int ListPageModel::viewRowOf(int id) const
{
    const int row = m_rows.rowOf(m_idIndex, id);
    return row < 0 ? -1 : int(m_order.indexOf(row));
}

QString ListPageModel::cellText(int viewRow, const QString &column)
{
    for (int i = 0; i < m_shown.size(); ++i) {
        if (m_shown[i].column.compare(column, Qt::CaseInsensitive) != 0)
            continue;
        const int row = storedRow(viewRow);
        if (row < 0)
            return QString();
        if (m_shown[i].rule == CellRule::Memo && !m_memos[i].contains(idAt(viewRow)))
            readMemos({idAt(viewRow)});
        return textOf(row, i);
    }
    const int index = m_rows.columnIndex(column);
    const int row = storedRow(viewRow);
    return index < 0 || row < 0 ? QString() : m_rows.text(row, index);
}

QList<DerivedCell> ListPageModel::derivedCells(const QString &column) const
{
    for (int i = 0; i < m_shown.size(); ++i)
        if (m_shown[i].rule == CellRule::Derived && m_shown[i].column.compare(column, Qt::CaseInsensitive) == 0)
            return m_derived.at(i).cells;
    return {};
}

QString ListPageModel::textOf(int row, int shownColumn) const
{
    const ListColumn &column = m_shown.at(shownColumn);
    if (column.rule == CellRule::Memo) {
        const int id = m_rows.integer(row, m_idIndex);
        const auto memo = m_memos.at(shownColumn).constFind(id);
        if (memo != m_memos.at(shownColumn).cend())
            return memo.value();
        if (m_pendingMemoIds.isEmpty())
            QTimer::singleShot(0, const_cast<ListPageModel *>(this), &ListPageModel::readPendingMemos);
        m_pendingMemoIds.insert(id);
        return QString();
    }
    if (column.rule == CellRule::Derived)
        return m_derived.at(shownColumn).cells.value(row).text;
    const int index = m_fetchedIndex.at(shownColumn);
    if (index < 0)
        return QString();
    switch (column.rule) {
    case CellRule::Flag:
        if (m_rows.isNull(row, index))
            return column.nullIsNot ? column.whenNot : QString();
        return m_rows.integer(row, index) == 1 ? column.whenSet : column.whenNot;
    case CellRule::Caption:
        return m_rows.isNull(row, index) ? QString() : m_captions.at(shownColumn).value(m_rows.integer(row, index));
    default:
        return m_rows.text(row, index);
    }
}

int ListPageModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_order.size());
}

int ListPageModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_shown.size());
}

QVariant ListPageModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return QVariant();
    if (role == Qt::ToolTipRole && m_shown.at(index.column()).rule == CellRule::Derived) {
        const QString tip = m_derived.at(index.column()).tip(m_order.at(index.row()));
        return tip.isEmpty() ? QVariant() : QVariant(tip);
    }
    if (role != Qt::DisplayRole)
        return QVariant();
    return textOf(m_order.at(index.row()), index.column());
}

QVariant ListPageModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= m_shown.size())
        return QVariant();
    return m_shown.at(section).title;
}

const QList<int> &ListPageModel::ascendingOrder(int shownColumn)
{
    auto known = m_ascending.constFind(shownColumn);
    if (known != m_ascending.cend())
        return known.value();

    const ListColumn &column = m_shown.at(shownColumn);
    const int index = m_fetchedIndex.at(shownColumn);
    const int count = m_rows.rowCount();
    QList<qint64> rank(count);
    const bool numeric = index >= 0 && column.rule != CellRule::Flag && column.rule != CellRule::Caption
                         && m_rows.kind(index) != ListRows::Kind::Text;
    if (column.rule == CellRule::Derived) {
        // By the cells' own keys; rows without one first.
        const QList<DerivedCell> &cells = m_derived.at(shownColumn).cells;
        for (int row = 0; row < count; ++row)
            rank[row] = cells.value(row).sortKey;
    } else if (numeric) {
        // Numbers, dates and times by value; empty cells first.
        for (int row = 0; row < count; ++row)
            rank[row] = m_rows.isNull(row, index) ? std::numeric_limits<qint64>::min()
                        : m_rows.kind(index) == ListRows::Kind::Date && IsNoDate(m_rows.date(row, index))
                            ? std::numeric_limits<qint64>::min()
                            : qint64(m_rows.kind(index) == ListRows::Kind::Date ? m_rows.date(row, index).toJulianDay()
                                     : m_rows.kind(index) == ListRows::Kind::Time
                                         ? m_rows.time(row, index).msecsSinceStartOfDay()
                                         : m_rows.integer(row, index));
    } else {
        // Texts in Czech order: each distinct text is placed once, then every
        // row takes the place of its text.
        // A memo with a column of its beginning sorts by that; any other is read whole first.
        const bool bySortColumn = column.rule == CellRule::Memo && index >= 0;
        if (readsEveryMemo(shownColumn)) {
            QList<int> missing;
            for (int row = 0; row < count; ++row)
                if (!m_memos[shownColumn].contains(m_rows.integer(row, m_idIndex)))
                    missing << m_rows.integer(row, m_idIndex);
            if (!missing.isEmpty())
                readMemos({});  // all of them, in one statement
        }
        QHash<QString, int> place;
        QStringList distinct;
        QStringList texts;
        texts.reserve(count);
        for (int row = 0; row < count; ++row) {
            const QString text = bySortColumn ? m_rows.text(row, index) : textOf(row, shownColumn);
            texts << text;
            if (!place.contains(text)) {
                place.insert(text, int(distinct.size()));
                distinct << text;
            }
        }
        const QList<int> order = CzechOrder(distinct, false);
        QList<int> placeOfDistinct(distinct.size());
        for (int i = 0; i < order.size(); ++i)
            placeOfDistinct[order[i]] = i;
        for (int row = 0; row < count; ++row)
            rank[row] = placeOfDistinct[place.value(texts.at(row))];
    }
    QList<int> order(count);
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&rank](int a, int b) { return rank[a] < rank[b]; });
    return m_ascending.insert(shownColumn, order).value();
}

void ListPageModel::applyOrder()
{
    m_order = ascendingOrder(m_sortColumn);
    if (m_sortOrder == Qt::DescendingOrder)
        std::reverse(m_order.begin(), m_order.end());
}

void ListPageModel::sort(int column, Qt::SortOrder order)
{
    if (column < 0 || column >= m_shown.size())
        return;
    // Whatever the order needs (memos read whole) is read before the layout
    // change is announced; a failure throws with the view untouched.
    ascendingOrder(column);
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    const QModelIndexList before = persistentIndexList();
    QList<int> storedBefore;
    for (const QModelIndex &index : before)
        storedBefore << storedRow(index.row());
    m_sortColumn = column;
    m_sortOrder = order;
    applyOrder();
    QList<int> viewOf(m_order.size());
    for (int viewRow = 0; viewRow < m_order.size(); ++viewRow)
        viewOf[m_order[viewRow]] = viewRow;
    QModelIndexList after;
    for (int i = 0; i < before.size(); ++i)
        after << (storedBefore[i] < 0 ? QModelIndex() : index(viewOf[storedBefore[i]], before[i].column()));
    changePersistentIndexList(before, after);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

void ListPageModel::readPendingMemos()
{
    if (m_pendingMemoIds.isEmpty())
        return;
    const QList<int> ids(m_pendingMemoIds.cbegin(), m_pendingMemoIds.cend());
    m_pendingMemoIds.clear();
    try {
        for (int from = 0; from < ids.size(); from += MemoBatch)
            readMemos(ids.mid(from, MemoBatch));
    } catch (const TrelvoError &error) {
        ShowError(nullptr, error);
    }
    int first = -1;
    int last = -1;
    for (int i = 0; i < m_shown.size(); ++i)
        if (m_shown[i].rule == CellRule::Memo) {
            first = first < 0 ? i : first;
            last = i;
        }
    if (first >= 0 && !m_order.isEmpty())
        emit dataChanged(index(0, first), index(int(m_order.size()) - 1, last), {Qt::DisplayRole});
}

bool ListPageModel::readsEveryMemo(int shownColumn) const
{
    return m_shown.at(shownColumn).rule == CellRule::Memo && m_shown.at(shownColumn).fetchedColumn().isEmpty();
}

void ListPageModel::readMemos(const QList<int> &ids)
{
    if (!m_connection)
        return;
    // Read first, kept after: a failed read leaves nothing half kept.
    const QList<QHash<int, QString>> read = fetchMemos(*m_connection, ids);
    keepMemos(m_memos, read, ids);
}

QList<QHash<int, QString>> ListPageModel::fetchMemos(Connection &connection, const QList<int> &ids)
{
    // Every memo column of the list in one statement; no IDs: all rows.
    QList<QHash<int, QString>> memos(m_shown.size());
    QStringList columns{m_definition.idColumn};
    QList<int> memoColumns;
    for (int i = 0; i < m_shown.size(); ++i)
        if (m_shown[i].rule == CellRule::Memo) {
            columns << m_shown[i].column;
            memoColumns << i;
        }
    if (memoColumns.isEmpty())
        return memos;
    const SqlValue names = SqlValue::names(columns);
    const SqlValue table = SqlValue::name(m_definition.table);
    const SqlFragment sql = ids.isEmpty()
        ? SqlFormat("SELECT %s FROM %s;", {names, table})
        : SqlFormat("SELECT %s FROM %s WHERE %s IN (%s);",
                    {names, table, SqlValue::name(m_definition.idColumn), SqlValue::integers(ids)});
    ++m_memoStatements;
    connection.readRows(
        sql, [](const QSqlRecord &) {},
        [&](const QSqlQuery &query) {
            const int id = query.value(0).toInt();
            for (int i = 0; i < memoColumns.size(); ++i) {
                const QVariant value = query.value(i + 1);
                // Memos are shown as stored.
                memos[memoColumns[i]].insert(id, value.typeId() == QMetaType::QByteArray
                                                     ? QString::fromUtf8(value.toByteArray())
                                                     : value.toString());
            }
        });
    return memos;
}

void ListPageModel::keepMemos(QList<QHash<int, QString>> &kept, const QList<QHash<int, QString>> &read,
                              const QList<int> &ids) const
{
    for (int i = 0; i < m_shown.size(); ++i) {
        if (m_shown[i].rule != CellRule::Memo)
            continue;
        QHash<int, QString> texts = read.at(i);
        // An ID whose row is gone meanwhile shows empty instead of being asked again.
        for (int id : ids)
            texts.insert(id, texts.value(id));
        kept[i].insert(texts);
    }
}

// ------------------------------------------------------------ ListHeader

ListHeader::ListHeader(QWidget *parent) : QHeaderView(Qt::Horizontal, parent)
{
    setSectionsClickable(true);
    setSortIndicatorShown(false);
    // Narrow columns cut a heading at its end, never at its start.
    setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    setHighlightSections(false);
}

void ListHeader::setMarker(int section, Qt::SortOrder order)
{
    m_section = section;
    m_order = order;
    viewport()->update();
}

void ListHeader::clearMarker()
{
    m_section = -1;
    viewport()->update();
}

ListHeader::Marker ListHeader::marker(int section) const
{
    if (section != m_section)
        return Marker::None;
    return m_order == Qt::AscendingOrder ? Marker::Up : Marker::Down;
}

void ListHeader::paintEvent(QPaintEvent *event)
{
    QHeaderView::paintEvent(event);
    const Marker shown = marker(m_section);
    if (shown == Marker::None || m_section < 0 || m_section >= count() || isSectionHidden(m_section))
        return;
    const QRect rect(sectionViewportPosition(m_section), 0, sectionSize(m_section), viewport()->height());
    if (rect.width() < 16)
        return;
    // A small filled triangle at the right end of the heading.
    const int size = 4;
    const QPoint centre(rect.right() - 8, rect.center().y());
    QPolygon triangle;
    if (shown == Marker::Up)
        triangle << QPoint(centre.x() - size, centre.y() + size / 2) << QPoint(centre.x() + size, centre.y() + size / 2)
                 << QPoint(centre.x(), centre.y() - size / 2 - 1);
    else
        triangle << QPoint(centre.x() - size, centre.y() - size / 2) << QPoint(centre.x() + size, centre.y() - size / 2)
                 << QPoint(centre.x(), centre.y() + size / 2 + 1);
    QPainter painter(viewport());
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(palette().color(QPalette::ButtonText));
    painter.drawPolygon(triangle);
}

// ------------------------------------------------------------ ListPage

ListPage::ListPage(ListDefinition definition, QWidget *parent)
    : QWidget(parent), m_toolBar(new ActionBar(this)), m_grid(new QTableView(this)), m_header(new ListHeader(m_grid)),
      m_model(new ListPageModel(std::move(definition), this)), m_content(this, [this] {
          refresh();
          if (m_pendingCurrent >= 0)
              selectId(m_pendingCurrent);
          m_pendingCurrent = -1;
      })
{
    m_toolBar->hide();  // shown once a page puts its actions on it
    m_toolBar->offerAsContextMenuOf(m_grid);
    m_grid->setHorizontalHeader(m_header);
    m_grid->setModel(m_model);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectItems);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setSortingEnabled(false);  // the headings sort through sortByHeading
    m_grid->setWordWrap(false);
    m_grid->verticalHeader()->hide();
    m_grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_grid->verticalHeader()->setDefaultSectionSize(m_grid->fontMetrics().height() + 4);
    // The selected cell navy with yellow text, every other cell in the window colour.
    m_grid->setStyleSheet(QStringLiteral(
        "QTableView { background: palette(base); color: black; selection-background-color: rgb(0, 0, 128);"
        " selection-color: yellow; }"));
    connect(m_header, &QHeaderView::sectionClicked, this, &ListPage::sortByHeading);
    connect(m_grid->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] { emitCurrent(); });
    connect(m_model, &QAbstractItemModel::modelReset, this, [this] { emitCurrent(); });
    connect(m_model, &QAbstractItemModel::layoutChanged, this, [this] { emitCurrent(); });

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_toolBar);
    layout->addWidget(m_grid);
}

void ListPage::putOnToolBar(const ActionList &actions, const QList<std::optional<ActionId>> &items)
{
    for (const std::optional<ActionId> &item : items) {
        if (item)
            m_toolBar->addAction(actions[*item]);
        else
            m_toolBar->addSeparator();
    }
    m_toolBar->show();
}

void ListPage::refresh()
{
    if (!m_connection)
        return;
    const int current = currentId();
    const int column = std::max(0, m_grid->currentIndex().column());
    m_model->refresh(*m_connection, condition());
    if (m_fitDerivedColumns && m_model->rowCount() > 0) {
        // A worked-out column's texts are the program's own: the first rows
        // shown after opening size it, never narrower than the others; a
        // width the user sets later is kept.
        m_fitDerivedColumns = false;
        const QList<ListColumn> shown = m_model->definition().shownColumns();
        for (int i = 0; i < shown.size(); ++i)
            if (shown.at(i).rule == CellRule::Derived) {
                m_grid->resizeColumnToContents(i);
                m_grid->setColumnWidth(i, std::max(m_grid->columnWidth(i), m_widthOnOpen));
            }
    }
    if (current < 0 || !selectId(current)) {
        if (m_model->rowCount() > 0)
            m_grid->setCurrentIndex(m_model->index(0, column));
    }
    emitCurrent();
}

QString ListPage::currentRowText(std::initializer_list<const char *> columns)
{
    const int row = m_grid->currentIndex().row();
    if (row < 0)
        return QString();
    QStringList words;
    for (const char *column : columns)
        words << m_model->cellText(row, QLatin1String(column));
    return words.join(QLatin1Char(' '));
}

int ListPage::neighbourOfCurrent() const
{
    const int row = m_grid->currentIndex().row();
    return m_model->idAt(row + 1 < m_model->rowCount() ? row + 1 : row - 1);
}

int ListPage::currentId() const
{
    const QModelIndex current = m_grid->currentIndex();
    return current.isValid() ? m_model->idAt(current.row()) : -1;
}

bool ListPage::selectId(int id)
{
    const int row = m_model->viewRowOf(id);
    if (row < 0)
        return false;
    const int column = std::max(0, m_grid->currentIndex().column());
    m_grid->setCurrentIndex(m_model->index(row, column));
    m_grid->scrollTo(m_model->index(row, column));
    return true;
}

void ListPage::sortByHeading(int shownColumn)
{
    const Qt::SortOrder order = m_model->sortColumn() == shownColumn && m_model->sortOrder() == Qt::AscendingOrder
                                    ? Qt::DescendingOrder
                                    : Qt::AscendingOrder;
    try {
        // The first sort by a memo column reads every memo of the list.
        QApplication::setOverrideCursor(Qt::WaitCursor);
        const auto restore = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
        m_model->sort(shownColumn, order);
    } catch (const TrelvoError &error) {
        // The list stays in its order, and the heading says so.
        ShowError(this, QStringLiteral("Seznam nelze seřadit podle sloupce „%1“. Zkuste to znovu; "
                                       "pokud chyba trvá, zavřete firmu a otevřete ji znovu.\n\n%2")
                            .arg(m_model->headerData(shownColumn, Qt::Horizontal).toString(), error.message()));
        return;
    }
    m_header->setMarker(shownColumn, order);
    const QModelIndex current = m_grid->currentIndex();
    if (current.isValid())
        m_grid->scrollTo(current);
}

void ListPage::reload(int current)
{
    m_pendingCurrent = current;
    m_content.changed();
}

void ListPage::companyOpened(TUrazData &dataModule, const TFirm &)
{
    m_connection = &dataModule.ZUserDataConnection;
    m_model->clear();
    if (m_widthOnOpen > 0)
        for (int column = 0; column < m_model->columnCount(); ++column)
            m_grid->setColumnWidth(column, m_widthOnOpen);
    m_fitDerivedColumns = m_widthOnOpen > 0;
    m_content.companyOpened();
}

void ListPage::companyClosed()
{
    m_connection = nullptr;
    m_content.companyClosed();
    m_model->clear();
    emitCurrent();
}

void ListPage::pageShown()
{
    m_content.shown();
}

void ListPage::pageLeft()
{
    m_content.left();
}

void ListPage::emitCurrent()
{
    const int id = currentId();
    if (id == m_lastId)
        return;
    m_lastId = id;
    emit currentIdChanged(id);
}

void BringPageToFront(QWidget *page)
{
    for (QWidget *widget = page->parentWidget(); widget; widget = widget->parentWidget())
        if (auto *pages = qobject_cast<QTabWidget *>(widget)) {
            pages->setCurrentWidget(page);
            return;
        }
}
