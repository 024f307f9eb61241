#pragma once

// Records: one row of a table read into typed values and written back by one
// generic reader and writer.
//
// A record type is a column table: each column's name, the kind of its value
// and, for a memo, the name of the large-object parameter it travels in. The
// writer builds from it
//   INSERT INTO <table> (<columns in table order>) VALUES (<values>);
//   UPDATE <table> SET <column>=<value>, ... WHERE ID=<id>;
// with every value written by the literal rule (SqlValue) and each memo as its
// parameter (":Poznamka") whose text goes along in MemoParams. The reader reads
// "SELECT * FROM <table> WHERE ID=<id>;" and gives texts unescaped, memos as
// stored, dates with the no-date value recognised and flags as bool, so a
// record read and saved again is stored unchanged.

#include "Connection.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QTime>
#include <QVariant>

#include <optional>

enum class ColumnKind
{
    Text,          // a quoted literal, escaped; read back unescaped
    Memo,          // a named large-object parameter, stored and read as it is
    Date,          // 'dd.mm.yyyy'
    OptionalDate,  // 'dd.mm.yyyy', or '01.01.0001' when not set
    Time,          // 'hh:mm'
    Flag,          // bare 1 or 0
    Integer,       // bare decimal number
};

// Which statements write a column.
enum class ColumnWrite
{
    Always,    // INSERT and UPDATE
    OnInsert,  // INSERT only; UPDATE leaves the stored value (ID, links set once)
    Never,     // read with the record, never written by its writer
};

struct RecordColumn
{
    QString name;
    ColumnKind kind = ColumnKind::Text;
    // The parameter a memo travels in, without the colon ("Poznamka").
    QString parameter = {};
    ColumnWrite write = ColumnWrite::Always;
};

struct RecordTable
{
    QString table;
    // In the order of the INSERT's column list; UPDATE sets them in the same order.
    QList<RecordColumn> columns;
};

// The values of one record by column name (case does not matter). Texts and
// memos are held as typed; an optional date that is not set is nullopt.
// Reading a column that holds no value, or one of another kind, throws
// TrelvoError: a misspelt column must not turn into an empty field.
class RecordValues
{
public:
    void setText(const QString &column, const QString &text);  // text and memo columns
    void setInteger(const QString &column, int value);
    void setFlag(const QString &column, bool value);
    void setDate(const QString &column, const QDate &date);
    void setOptionalDate(const QString &column, const std::optional<QDate> &date);
    void setTime(const QString &column, const QTime &time);

    // Takes every value of `other`, replacing the ones held for the same columns.
    void update(const RecordValues &other);

    bool contains(const QString &column) const;
    QString text(const QString &column) const;
    int integer(const QString &column) const;
    bool flag(const QString &column) const;
    QDate date(const QString &column) const;
    std::optional<QDate> optionalDate(const QString &column) const;
    QTime time(const QString &column) const;

    bool operator==(const RecordValues &other) const { return m_values == other.m_values; }

private:
    QVariant take(const QString &column, QMetaType::Type type) const;
    QHash<QString, QVariant> m_values;
};

// A statement and the memo parameters it names. The statement records the
// texts it writes into each column.
struct RecordStatement
{
    SqlFragment sql;
    MemoParams memos;
};

// A value for every column of `table`: texts and memos empty, dates `today`,
// optional dates not set, times `time`, flags off, integers 0. Record types
// start their new records from it and set what differs.
RecordValues EmptyRecord(const RecordTable &table, const QDate &today, const QTime &time = QTime(0, 0));

// "SELECT * FROM <table> WHERE ID=<id>;"
SqlFragment SelectRecordSql(const RecordTable &table, int id);
// The writer's statements. Every column the statement writes must have a value
// of its kind; a date column needs a valid date. Throws TrelvoError otherwise,
// and for a column or parameter name that is not a plain identifier.
RecordStatement InsertRecordSql(const RecordTable &table, const RecordValues &values);
RecordStatement UpdateRecordSql(const RecordTable &table, const RecordValues &values, int id);

// The values of row `row` of a result that holds every column of the table.
RecordValues RecordFromRow(const RecordTable &table, const ResultSet &result, int row = 0);

// Reads the record with that ID; nothing when there is no such row.
std::optional<RecordValues> ReadRecord(Connection &connection, const RecordTable &table, int id);
// Run the writer's statement; the caller commits (Connection::change).
void InsertRecord(Connection &connection, const RecordTable &table, const RecordValues &values);
// Throws TrelvoError with RecordGoneText() when no row has that ID (another
// user deleted it meanwhile): an UPDATE that changes nothing is no save.
void UpdateRecord(Connection &connection, const RecordTable &table, const RecordValues &values, int id);

// What the user reads when a record to be saved is gone.
QString RecordGoneText();

// The names of the table's memo columns (in upper case): they print as
// stored, where every other text is unescaped.
QSet<QString> MemoColumnNames(const RecordTable &table);
