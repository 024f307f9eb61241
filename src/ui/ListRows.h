#pragma once

// The rows of a list, fetched once and kept column by column in typed form:
// integers, dates and times as numbers, texts unescaped by the literal rule and
// shared between rows that hold the same text. A list of 100,000 book entries
// stays small and every cell is ready to show without further work.

#include "SqlLiteral.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTime>

#include <cstddef>
#include <limits>

class Connection;

class ListRows
{
public:
    enum class Kind { Integer, Date, Time, Text };

    // Runs `sql` on `connection` and keeps every row. Texts are unescaped
    // (memo columns are never in a list's statement). Throws TrelvoError.
    static ListRows fetch(Connection &connection, const SqlFragment &sql);

    int rowCount() const { return m_rowCount; }
    int columnCount() const { return int(m_columns.size()); }
    // -1 when the result has no such column (names compare case-insensitively).
    int columnIndex(const QString &name) const;
    Kind kind(int column) const { return m_columns.at(column).kind; }

    bool isNull(int row, int column) const;
    int integer(int row, int column) const;   // NULL gives 0
    QDate date(int row, int column) const;    // NULL gives an invalid date
    QTime time(int row, int column) const;    // NULL gives an invalid time
    QString text(int row, int column) const;  // any kind, as plain text; NULL gives ""

    // The row holding `id` in the integer column `idColumn`; -1 when none.
    int rowOf(int idColumn, int id) const;

    // Roughly the memory the rows hold, for measuring.
    std::size_t bytesHeld() const;

private:
    static constexpr qint32 Null = std::numeric_limits<qint32>::min();
    struct Column
    {
        QString name;
        Kind kind = Kind::Text;
        QList<qint32> numbers;  // Integer: the value; Date: Julian day; Time: ms since midnight
        QStringList texts;
    };
    QList<Column> m_columns;
    int m_rowCount = 0;
};
