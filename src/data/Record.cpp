/*
 * Maps records between RecordTable column lists and SQL. RecordValues holds one record in a hash
 * keyed by upper-cased column name, and its typed getters throw when a value is absent or of
 * another type. The statement builders walk the table's columns in order and turn each value into
 * a literal through valueOf and SqlValue, while memo texts collect in the RecordStatement beside
 * the SQL. RecordFromRow does the reverse from a result row, and ReadRecord, InsertRecord and
 * UpdateRecord tie the builders and the reader to a Connection.
 */
#include "Record.h"

#include "Error.h"
#include "SqlLiteral.h"

#include <QStringList>

namespace {

// Every column name that is stored or looked up passes through here, so "Poznamka" and "POZNAMKA"
// name the same slot; MemoColumnNames upper-cases the same way.
QString key(const QString &column)
{
    return column.toUpper();
}

// The column's value as it stands in the statement: a literal, or the memo's
// parameter (whose text goes into `memos`). Texts and memos record which
// column they are written into.
SqlFragment valueOf(const RecordTable &table, const RecordColumn &column, const RecordValues &values,
                    MemoParams &memos)
{
    // into attaches this table and column to the value; only texts and memos carry a stored text,
    // so only they add an assignment to the fragment.
    const auto into = [&](const SqlValue &value) { return SqlFragment::literal(value.into(table.table, column.name)); };
    switch (column.kind) {
    case ColumnKind::Text: return into(SqlValue::text(values.text(column.name)));
    case ColumnKind::Memo: {
        const QString text = values.text(column.name);
        // The statement holds only ":parameter"; the text itself is appended to memos in column
        // order, so each parameter and its text travel together.
        const SqlFragment parameter = into(SqlValue::memo(column.parameter, text));
        memos.append({column.parameter, text});
        return parameter;
    }
    case ColumnKind::Date: {
        const QDate date = values.date(column.name);
        // A Date column refuses an invalid date here with a message naming the column and table,
        // before SqlValue::date could throw one without them.
        if (!date.isValid())
            throw TrelvoError(
                QStringLiteral("Sloupec %1 tabulky %2 nemá platné datum.").arg(column.name, table.table));
        return into(SqlValue::date(date));
    }
    case ColumnKind::OptionalDate: return into(SqlValue::optionalDate(values.optionalDate(column.name)));
    case ColumnKind::Time: {
        const QTime time = values.time(column.name);
        if (!time.isValid())
            throw TrelvoError(QStringLiteral("Sloupec %1 tabulky %2 nemá platný čas.").arg(column.name, table.table));
        return into(SqlValue::time(time));
    }
    case ColumnKind::Flag: return into(SqlValue::flag(values.flag(column.name)));
    case ColumnKind::Integer: return into(SqlValue::integer(values.integer(column.name)));
    }
    return {};
}

} // namespace

// ------------------------------------------------------------ RecordValues

void RecordValues::setText(const QString &column, const QString &text)
{
    m_values.insert(key(column), text);
}

void RecordValues::setInteger(const QString &column, int value)
{
    m_values.insert(key(column), value);
}

void RecordValues::setFlag(const QString &column, bool value)
{
    m_values.insert(key(column), value);
}

void RecordValues::setDate(const QString &column, const QDate &date)
{
    m_values.insert(key(column), date);
}

void RecordValues::setOptionalDate(const QString &column, const std::optional<QDate> &date)
{
    // Not set is stored as an invalid QDate under the QDate type, so optionalDate reads it back as
    // nullopt and two unset records compare equal.
    m_values.insert(key(column), date.value_or(QDate()));
}

void RecordValues::setTime(const QString &column, const QTime &time)
{
    m_values.insert(key(column), time);
}

void RecordValues::update(const RecordValues &other)
{
    // QHash::insert of a whole hash overwrites equal keys; because keys are already upper-cased, a
    // column set in another case in `other` still replaces the held value.
    m_values.insert(other.m_values);
}

bool RecordValues::contains(const QString &column) const
{
    return m_values.contains(key(column));
}

// Both checks compare exact metatypes, so nothing is converted: a value set with setInteger and
// read with flag() throws, because Int is not Bool.
QVariant RecordValues::take(const QString &column, QMetaType::Type type) const
{
    const auto found = m_values.constFind(key(column));
    if (found == m_values.cend())
        throw TrelvoError(QStringLiteral("Záznam nemá hodnotu sloupce %1.").arg(column));
    if (found->typeId() != type)
        throw TrelvoError(QStringLiteral("Hodnota sloupce %1 je jiného druhu (%2), než sloupec potřebuje (%3).")
                              .arg(column, QString::fromLatin1(found->typeName()),
                                   QString::fromLatin1(QMetaType(type).name())));
    return *found;
}

QString RecordValues::text(const QString &column) const
{
    return take(column, QMetaType::QString).toString();
}

int RecordValues::integer(const QString &column) const
{
    return take(column, QMetaType::Int).toInt();
}

bool RecordValues::flag(const QString &column) const
{
    return take(column, QMetaType::Bool).toBool();
}

QDate RecordValues::date(const QString &column) const
{
    return take(column, QMetaType::QDate).toDate();
}

std::optional<QDate> RecordValues::optionalDate(const QString &column) const
{
    // An invalid stored date, which setOptionalDate writes for nullopt, reads back as nullopt.
    const QDate date = take(column, QMetaType::QDate).toDate();
    if (!date.isValid())
        return std::nullopt;
    return date;
}

QTime RecordValues::time(const QString &column) const
{
    return take(column, QMetaType::QTime).toTime();
}

// ------------------------------------------------------------ statements

SqlFragment SelectRecordSql(const RecordTable &table, int id)
{
    return SqlFormat("SELECT * FROM %s WHERE ID=%d;", {SqlValue::name(table.table), SqlValue::integer(id)});
}

// Never columns are left out; Always and OnInsert columns are listed in table order, each value in
// the same position as its name. With no writable column, SqlValue::names throws on the empty
// list.
RecordStatement InsertRecordSql(const RecordTable &table, const RecordValues &values)
{
    RecordStatement statement;
    QStringList columns;
    QList<SqlFragment> literals;
    for (const RecordColumn &column : table.columns) {
        if (column.write == ColumnWrite::Never)
            continue;
        columns << column.name;
        literals << valueOf(table, column, values, statement.memos);
    }
    statement.sql = SqlFormat("INSERT INTO %s (%s) VALUES (%s);",
                              {SqlValue::name(table.table), SqlValue::names(columns),
                               SqlValue::fragment(SqlFragment::join(literals, ", "))});
    return statement;
}

RecordStatement UpdateRecordSql(const RecordTable &table, const RecordValues &values, int id)
{
    RecordStatement statement;
    QList<SqlFragment> assignments;
    // Only Always columns are assigned, so OnInsert columns keep their stored value.
    for (const RecordColumn &column : table.columns)
        if (column.write == ColumnWrite::Always)
            assignments << SqlFormat("%s=%s", {SqlValue::name(column.name),
                                               SqlValue::fragment(valueOf(table, column, values, statement.memos))});
    statement.sql = SqlFormat("UPDATE %s SET %s WHERE ID=%d;",
                              {SqlValue::name(table.table), SqlValue::fragment(SqlFragment::join(assignments, ", ")),
                               SqlValue::integer(id)});
    return statement;
}

// ------------------------------------------------------------ reading

RecordValues RecordFromRow(const RecordTable &table, const ResultSet &result, int row)
{
    // Each kind is read back in the form the writer produced: texts are unescaped, because a text
    // literal's backslash escapes are stored as written, while memos travel as parameters and
    // arrive as they were.
    RecordValues values;
    for (const RecordColumn &column : table.columns) {
        const QString &name = column.name;
        switch (column.kind) {
        case ColumnKind::Text: values.setText(name, UnescapeSqlText(result.text(row, name))); break;
        case ColumnKind::Memo: values.setText(name, result.text(row, name)); break;
        case ColumnKind::Date: values.setDate(name, result.date(row, name)); break;
        case ColumnKind::OptionalDate: {
            const QDate date = result.date(row, name);
            // An invalid date and the no-date value both become nullopt, so an unset optional date
            // that is read and saved again writes the no-date text again.
            values.setOptionalDate(name, date.isValid() && !IsNoDate(date) ? std::optional(date) : std::nullopt);
            break;
        }
        case ColumnKind::Time: values.setTime(name, result.time(row, name)); break;
        // Any nonzero integer reads as on; the writer then writes 1.
        case ColumnKind::Flag: values.setFlag(name, result.integer(row, name) != 0); break;
        case ColumnKind::Integer: values.setInteger(name, result.integer(row, name)); break;
        }
    }
    return values;
}

std::optional<RecordValues> ReadRecord(Connection &connection, const RecordTable &table, int id)
{
    const ResultSet result = connection.select(SelectRecordSql(table, id));
    // No row means no record; otherwise the first row is read.
    if (result.isEmpty())
        return std::nullopt;
    return RecordFromRow(table, result);
}

void InsertRecord(Connection &connection, const RecordTable &table, const RecordValues &values)
{
    const RecordStatement statement = InsertRecordSql(table, values);
    connection.execute(statement.sql, statement.memos);
}

void UpdateRecord(Connection &connection, const RecordTable &table, const RecordValues &values, int id)
{
    const RecordStatement statement = UpdateRecordSql(table, values, id);
    // A zero result from execute is taken to mean the row was deleted, so the save is refused
    // instead of passing silently.
    if (connection.execute(statement.sql, statement.memos) == 0)
        throw TrelvoError(RecordGoneText());
}

QString RecordGoneText()
{
    return QStringLiteral("Záznam mezitím smazal jiný uživatel, změny proto nelze uložit. "
                          "Zavřete okno tlačítkem Storno a záznam vyhledejte znovu.");
}

QSet<QString> MemoColumnNames(const RecordTable &table)
{
    QSet<QString> names;
    // Upper-cased like the keys of RecordValues, so the set matches the same spelling of a column
    // name.
    for (const RecordColumn &column : table.columns)
        if (column.kind == ColumnKind::Memo)
            names.insert(column.name.toUpper());
    return names;
}

RecordValues EmptyRecord(const RecordTable &table, const QDate &today, const QTime &time)
{
    RecordValues values;
    for (const RecordColumn &column : table.columns) {
        switch (column.kind) {
        case ColumnKind::Text:
        // Text and memo both get a null QString through setText. Every kind gets a value of the
        // type its getter checks, so writing a fresh record does not fail in take.
        case ColumnKind::Memo: values.setText(column.name, QString()); break;
        case ColumnKind::Date: values.setDate(column.name, today); break;
        case ColumnKind::OptionalDate: values.setOptionalDate(column.name, std::nullopt); break;
        case ColumnKind::Time: values.setTime(column.name, time); break;
        case ColumnKind::Flag: values.setFlag(column.name, false); break;
        case ColumnKind::Integer: values.setInteger(column.name, 0); break;
        }
    }
    return values;
}
