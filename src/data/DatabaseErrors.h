#pragma once

// Turns what the database engine reports into Czech sentences that tell the
// user what happened and what to do. The engine's own message is kept by the
// caller and shown below these sentences.

#include "SqlLiteral.h"

#include <QString>
#include <QStringList>

#include <functional>

// The most characters a column holds, or -1 when unknown.
using ColumnSizeLookup = std::function<int(const QString &table, const QString &column)>;

// Why a statement was refused: a Czech sentence that says what to do, and the
// column it is about where that is known (the sentence names it „COLUMN“, so
// that a window can put its field's label there).
struct StatementFailure
{
    StatementFailure() = default;
    StatementFailure(const QString &sentence, const QString &columnName = QString())
        : message(sentence), column(columnName)
    {
    }
    QString message;  // empty for an error not recognised
    QString column;
};

// Describes the refusals a user meets and can act on: a text too long for its
// column (naming the column and how many characters fit), a character the
// code page cannot store (naming the character and, where it can be found,
// the column), a value that must be unique and is taken, a record another
// program is changing at the same time, a rule of the database (a trigger's
// exception, with the rule's own words), and a database file that can not be
// read. Nothing for any other error.
//
// `nativeCode` is what the driver reports as the error's code (Qt's Firebird
// driver gives the SQLCODE, e.g. "-803"); it decides the kind of error where
// it separates the kinds. The column comes from the texts `statement` records
// writing; `memoTexts` are the large texts sent beside it.
StatementFailure DescribeStatementFailure(const QString &nativeCode, const QString &engineText,
                                          const SqlFragment &statement, const QStringList &memoTexts,
                                          const ColumnSizeLookup &columnSize);

// Why the database file could not be opened, in Czech: locked by another
// program, damaged or not a database at all, of another engine version, or
// not readable. Names the file. Empty when the engine's text says nothing we
// recognise.
QString DescribeOpenFailure(const QString &file, const QString &engineText);
