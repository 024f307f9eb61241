#pragma once

// How values are written into statement text and read back, and the one type
// that statement text travels in.
//
// Statements are built from printf-like patterns filled with typed values
// (SqlValue): "%d" takes an integer, "%s" any value. A text, a date or a time
// goes into a quoted literal that the pattern writes as '%s'; the value
// escapes the text itself, and SqlFormat refuses it anywhere else, so a text
// can neither reach SQL unescaped nor stand outside its quotes. Dates are
// "dd.mm.yyyy", times "hh:mm", flags a bare 1 or 0, and an optional date that
// is not set is the no-date value 1.1.0001.
//
// The result is an SqlFragment: a piece of SQL or a whole statement. Only
// these helpers make one (a string literal in the code, SqlFormat over a
// literal pattern, joining fragments, the upgrade-script reader), so no text
// put together at run time can reach the database as SQL. One type serves
// conditions, column lists and whole statements alike, so joining needs no
// conversions and the connection runs whichever is complete.

#include <QDate>
#include <QString>
#include <QList>
#include <QMetaType>
#include <QStringList>
#include <QTime>
#include <QVariant>

#include <cstddef>
#include <initializer_list>
#include <optional>
#include <utility>

QString EscapeSqlText(const QString &text);
QString UnescapeSqlText(const QString &stored);
QString IfThenStr(bool condition, const QString &whenTrue, const QString &whenFalse);

// The stored stand-in for "no date".
QDate NoDate();
inline const char *NoDateText = "01.01.0001";
bool IsNoDate(const QDate &date);

QString SqlDate(const QDate &date);  // "dd.mm.yyyy"
QString SqlTime(const QTime &time);  // "hh:mm"
QString SqlFlag(bool flag);          // "1" or "0"
// A date that is set only when `isSet`; otherwise the no-date text.
QString SqlOptionalDate(bool isSet, const QDate &date);

// How lists show a date: empty for the no-date value and for NULL, else d.M.yyyy.
QString DisplayDate(const QVariant &value);

class SqlValue;

// A text a statement writes into a column, as the column will store it (the
// literal's text after the literal rule, or a memo parameter's text).
struct TextAssignment
{
    QString table;
    QString column;
    QString value;

    bool operator==(const TextAssignment &) const = default;
};

class SqlFragment;
struct SqlScriptPhase;
QList<SqlScriptPhase> ParseSqlScript(const QString &script, const QString &scriptName);

// A statement pattern for SqlFormat, written as a string literal in the code.
// Descriptors hold one where the values come later (a printout's "%d" for the
// record's ID).
class SqlPattern
{
public:
    template <std::size_t N>
    SqlPattern(const char (&literal)[N]) : m_text(QString::fromUtf8(literal, qsizetype(qstrnlen(literal, N))))
    {
    }
    template <std::size_t N>
    SqlPattern(char (&)[N]) = delete;

    const QString &text() const { return m_text; }

private:
    QString m_text;
};

SqlFragment SqlFormat(const SqlPattern &pattern, const QList<SqlValue> &values);

// SQL text made by the statement-building helpers only. A statement that
// writes texts carries which text goes into which column, so that a refusal
// can name the column without reading the SQL back.
class SqlFragment
{
public:
    SqlFragment() = default;
    // SQL written as a string literal in the code. An array that can be
    // written to at run time is no literal, and nothing converts a QString.
    template <std::size_t N>
    SqlFragment(const char (&literal)[N]) : m_text(QString::fromUtf8(literal, qsizetype(qstrnlen(literal, N))))
    {
    }
    template <std::size_t N>
    SqlFragment(char (&)[N]) = delete;

    const QString &text() const { return m_text; }
    bool isEmpty() const { return m_text.isEmpty(); }
    // The texts the statement writes, in the order it names them.
    const QList<TextAssignment> &assignments() const { return m_assignments; }

    SqlFragment &operator+=(const SqlFragment &other);
    friend SqlFragment operator+(SqlFragment first, const SqlFragment &second) { return first += second; }
    // The parts with `separator` between them; empty for no parts.
    static SqlFragment join(const QList<SqlFragment> &parts, const SqlFragment &separator);
    // The value as it stands in a statement: inside quotes where its kind
    // needs them, with the texts it records writing.
    static SqlFragment literal(const SqlValue &value);

    bool operator==(const SqlFragment &other) const = default;

private:
    friend SqlFragment SqlFormat(const SqlPattern &pattern, const QList<SqlValue> &values);
    friend QList<SqlScriptPhase> ParseSqlScript(const QString &script, const QString &scriptName);
    // A statement of an upgrade script compiled into the program.
    static SqlFragment fromScript(QString text)
    {
        SqlFragment fragment;
        fragment.m_text = std::move(text);
        return fragment;
    }

    QString m_text;
    QList<TextAssignment> m_assignments;
};

Q_DECLARE_METATYPE(SqlFragment)

// One value for a statement pattern, written by the literal rule of its kind.
// There is no way to make one from an untyped value.
class SqlValue
{
public:
    // A text: escaped with EscapeSqlText; its place in a pattern is '%s'.
    static SqlValue text(const QString &text);
    // A date "dd.mm.yyyy", into '%s'. Throws TrelvoError for an invalid date.
    static SqlValue date(const QDate &date);
    // A date that may be "not set" (nullopt or an invalid date): then the no-date text.
    static SqlValue optionalDate(const std::optional<QDate> &date);
    // A time of day "hh:mm", into '%s'. Throws TrelvoError for an invalid time.
    static SqlValue time(const QTime &time);
    // A bare decimal number, into %d or a bare %s.
    static SqlValue integer(qint64 number);
    // A bare 1 or 0, into %d or a bare %s.
    static SqlValue flag(bool flag);
    // Numbers separated by commas for "IN (%s)". Throws TrelvoError for an
    // empty list, which would make the statement invalid.
    static SqlValue integers(const QList<int> &numbers);
    // A table or column name, into a bare %s. Throws TrelvoError unless it is a
    // plain identifier (letters, digits, "_" and "$", a letter first).
    static SqlValue name(const QString &identifier);
    // Names separated by ", " for a column list; each is checked as by name().
    static SqlValue names(const QStringList &identifiers);
    // A large text's named parameter ":parameter", into a bare %s; the text
    // itself travels beside the statement (MemoParams). Throws TrelvoError
    // unless the name is a plain identifier.
    static SqlValue memo(const QString &parameter, const QString &text);
    // SQL made by the helpers (a condition, a list of literals), into a bare
    // %s; the texts it writes stay recorded.
    static SqlValue fragment(const SqlFragment &fragment);

    // The same value, recorded as what the statement writes into table.column
    // when it is a text or a memo, so that a refusal can name that column.
    SqlValue into(const QString &table, const QString &column) const;

    // True for the kinds that stand inside quotes (text, dates, time).
    bool quoted() const { return m_quoted; }
    // The value as it stands in the statement, without the quotes.
    const QString &piece() const { return m_piece; }
    // The whole literal: the piece, inside single quotes where its kind needs them.
    QString literal() const;

private:
    friend class SqlFragment;
    friend SqlFragment SqlFormat(const SqlPattern &pattern, const QList<SqlValue> &values);

    SqlValue(QString piece, bool quoted, bool integer, const char *kind)
        : m_piece(std::move(piece)), m_quoted(quoted), m_integer(integer), m_kind(kind)
    {
    }

    QString m_piece;
    bool m_quoted;
    bool m_integer;      // may stand at "%d"
    const char *m_kind;  // the kind in Czech, for error messages
    // A text or memo as the column stores it; null for the other kinds.
    QString m_stored;
    // What the value writes: set by into(), or carried by a fragment.
    QList<TextAssignment> m_assignments;
};

// Fills a printf-like pattern written as a string literal: each "%d" takes
// the next value, which must be an integer or a flag; each "%s" takes the next
// value, which must stand inside quotes ('%s') exactly when its kind is
// quoted; "%%" gives one "%". The values' column records go with the result.
// Throws TrelvoError when the pattern and the values do not match, so a
// broken statement never runs.
inline SqlFragment SqlFormat(const SqlPattern &pattern, std::initializer_list<SqlValue> values)
{
    return SqlFormat(pattern, QList<SqlValue>(values));
}
