#include "ListColumns.h"

#include "SqlLiteral.h"

#include <QStringList>

QString ListColumn::fetchedColumn() const
{
    switch (rule) {
    case CellRule::Memo: return sortBy;
    case CellRule::Derived: return QString();
    case CellRule::Caption: return key.isEmpty() ? column : key;
    default: return column;
    }
}

ListColumn FlagColumn(const QString &column, const QString &title, const QString &whenSet,
                      const QString &whenNot, bool nullIsNot)
{
    ListColumn flag(column, title, CellRule::Flag);
    flag.whenSet = whenSet;
    flag.whenNot = whenNot;
    flag.nullIsNot = nullIsNot;
    return flag;
}

ListColumn CaptionColumn(const QString &column, const QString &title, const QString &key,
                         CaptionSource captions)
{
    ListColumn caption(column, title, CellRule::Caption);
    caption.key = key;
    caption.captions = captions;
    return caption;
}

ListColumn MemoColumn(const QString &column, const QString &title, const QString &sortBy)
{
    ListColumn memo(column, title, CellRule::Memo);
    memo.sortBy = sortBy;
    return memo;
}

DerivedCell DateCell(const QDate &date, const QString &tip)
{
    if (!date.isValid())
        return {QString(), tip};
    return {date.toString(QStringLiteral("d.M.yyyy")), tip, date.toJulianDay()};
}

QString DerivedColumnCells::tip(int row) const
{
    if (row < 0 || row >= cells.size())
        return QString();
    return tipOf ? tipOf(row) : cells.at(row).tip;
}

ListColumn DerivedColumn(const QString &name, const QString &title, DerivedCells derive)
{
    ListColumn derived(name, title, CellRule::Derived);
    derived.derive = derive;
    return derived;
}

SqlFragment ListDefinition::statement(const SqlFragment &condition) const
{
    QStringList fetched;
    for (const ListColumn &column : columns) {
        const QString name = column.fetchedColumn();
        if (!name.isEmpty() && !fetched.contains(name))
            fetched << name;
    }
    if (!fetched.contains(idColumn))
        fetched << idColumn;
    return SqlFormat("SELECT %s FROM %s", {SqlValue::names(fetched), SqlValue::name(table)}) + condition + ";";
}

QList<ListColumn> ListDefinition::shownColumns() const
{
    QList<ListColumn> shown;
    for (const ListColumn &column : columns)
        if (column.shown())
            shown << column;
    return shown;
}
