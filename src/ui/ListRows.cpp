/*
 * Builds ListRows from one statement through Connection::readRows and reads its cells back. The
 * record callback names each column in upper case and picks its kind from the field's type. The
 * row callback then appends every value to its column: integers, dates as Julian days and times as
 * milliseconds since midnight go into qint32 with the Null sentinel for missing values, and texts
 * are unescaped and, while worthwhile, shared. The accessors convert a stored cell back by its
 * kind, and bytesHeld estimates memory, counting each shared text buffer once.
 */
#include "ListRows.h"

#include "Connection.h"
#include "SqlLiteral.h"

#include <QHash>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>

namespace {

// Any type not listed here, such as 64-bit integers or floating-point values, is kept as Text.
ListRows::Kind kindOf(const QSqlField &field)
{
    switch (field.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::UInt:
        return ListRows::Kind::Integer;
    case QMetaType::QDate:
        return ListRows::Kind::Date;
    case QMetaType::QTime:
        return ListRows::Kind::Time;
    default:
        return ListRows::Kind::Text;
    }
}

// A text the literal rule escaped contains a backslash; most texts do not, and
// are kept as the driver gave them.
QString storedText(const QVariant &value)
{
    // A driver may hand a text over as bytes; those are decoded as UTF-8.
    QString text = value.typeId() == QMetaType::QByteArray ? QString::fromUtf8(value.toByteArray()) : value.toString();
    if (text.contains(QLatin1Char('\\')))
        text = UnescapeSqlText(text);
    return text;
}

} // namespace

ListRows ListRows::fetch(Connection &connection, const SqlFragment &sql)
{
    ListRows rows;
    // Rows of one list repeat their texts (department, kind of injury, town):
    // each distinct text of a column is kept once and shared. A column whose
    // texts hardly repeat (evidence numbers) is not worth the lookups: after a
    // sample of rows it keeps the driver's texts as they come.
    constexpr int SampleRows = 2000;
    QList<QHash<QString, QString>> seen;
    QList<bool> sharing;
    // The row callback indexes seen and sharing by column, so it relies on the record callback
    // having sized them before the first row.
    connection.readRows(
        sql,
        [&](const QSqlRecord &record) {
            for (int i = 0; i < record.count(); ++i) {
                Column column;
                column.name = record.fieldName(i).toUpper();
                column.kind = kindOf(record.field(i));
                rows.m_columns << column;
            }
            seen.resize(rows.m_columns.size());
            sharing.fill(true, rows.m_columns.size());
        },
        [&](const QSqlQuery &query) {
            for (int i = 0; i < rows.m_columns.size(); ++i) {
                Column &column = rows.m_columns[i];
                const QVariant value = query.value(i);
                switch (column.kind) {
                case Kind::Integer:
                    column.numbers << (value.isNull() ? Null : value.toInt());
                    break;
                case Kind::Date: {
                    const QDate date = value.toDate();
                    // A value the driver gives as an unparsable date is stored as Null too, so
                    // date() returns an invalid date for it just as for NULL.
                    column.numbers << (value.isNull() || !date.isValid() ? Null : qint32(date.toJulianDay()));
                    break;
                }
                case Kind::Time: {
                    const QTime time = value.toTime();
                    column.numbers << (value.isNull() || !time.isValid() ? Null : time.msecsSinceStartOfDay());
                    break;
                }
                case Kind::Text: {
                    if (value.isNull()) {
                        column.texts << QString();
                        break;
                    }
                    const QString text = storedText(value);
                    if (!sharing[i]) {
                        column.texts << text;
                        break;
                    }
                    auto known = seen[i].constFind(text);
                    if (known == seen[i].cend())
                        known = seen[i].insert(text, text);
                    column.texts << known.value();
                    // The test is met only on the row after the sample, when m_rowCount is exactly
                    // 2000: with 1001 or more distinct texts the column stops sharing and frees
                    // its hash, while rows already stored keep their shared texts.
                    if (rows.m_rowCount == SampleRows && seen[i].size() > SampleRows / 2) {
                        sharing[i] = false;
                        seen[i].clear();
                    }
                    break;
                }
                }
            }
            // Counted after all columns so that the sampling test above sees the number of rows
            // finished before this one.
            ++rows.m_rowCount;
        });
    return rows;
}

int ListRows::columnIndex(const QString &name) const
{
    // Linear search; with duplicate names the first column wins.
    for (int i = 0; i < m_columns.size(); ++i)
        if (m_columns.at(i).name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

bool ListRows::isNull(int row, int column) const
{
    const Column &c = m_columns.at(column);
    return c.kind == Kind::Text ? c.texts.at(row).isNull() : c.numbers.at(row) == Null;
}

int ListRows::integer(int row, int column) const
{
    const Column &c = m_columns.at(column);
    if (c.kind == Kind::Text)
        return c.texts.at(row).toInt();
    const qint32 value = c.numbers.at(row);
    return value == Null ? 0 : value;
}

QDate ListRows::date(int row, int column) const
{
    const Column &c = m_columns.at(column);
    // Asking a non-date column for a date gives an invalid date rather than reading its numbers as
    // Julian days.
    if (c.kind != Kind::Date || c.numbers.at(row) == Null)
        return QDate();
    return QDate::fromJulianDay(c.numbers.at(row));
}

QTime ListRows::time(int row, int column) const
{
    const Column &c = m_columns.at(column);
    if (c.kind != Kind::Time || c.numbers.at(row) == Null)
        return QTime();
    return QTime::fromMSecsSinceStartOfDay(c.numbers.at(row));
}

QString ListRows::text(int row, int column) const
{
    const Column &c = m_columns.at(column);
    switch (c.kind) {
    case Kind::Text: return c.texts.at(row);
    case Kind::Integer: return isNull(row, column) ? QString() : QString::number(c.numbers.at(row));
    case Kind::Date: return DisplayDate(date(row, column));
    case Kind::Time: return isNull(row, column) ? QString() : SqlTime(time(row, column));
    }
    return QString();
}

int ListRows::rowOf(int idColumn, int id) const
{
    if (idColumn < 0)
        return -1;
    const QList<qint32> &ids = m_columns.at(idColumn).numbers;
    const qsizetype at = ids.indexOf(id);
    return at < 0 ? -1 : int(at);
}

std::size_t ListRows::bytesHeld() const
{
    std::size_t bytes = sizeof(ListRows);
    for (const Column &column : m_columns) {
        bytes += sizeof(Column) + std::size_t(column.numbers.capacity()) * sizeof(qint32)
                 + std::size_t(column.texts.capacity()) * sizeof(QString);
        // Each distinct text once: shared copies point at the same characters.
        QHash<const QChar *, qsizetype> distinct;
        // Texts are keyed by their character pointer, so rows sharing one buffer add it once; for
        // example, a text of capacity 3 held by 500 rows adds 16 + 4 × 2 = 24 bytes a single time.
        for (const QString &text : column.texts)
            if (!text.isEmpty())
                distinct.insert(text.constData(), text.capacity());
        for (qsizetype capacity : distinct)
            bytes += 16 + std::size_t(capacity + 1) * sizeof(QChar);
    }
    return bytes;
}
