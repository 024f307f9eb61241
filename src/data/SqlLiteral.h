#pragma once

// How values are written into statement text and read back.
//
// Statements are built from printf-like patterns filled with typed values
// (SqlValue): "%d" takes an integer, "%s" any value. A text, a date or a time
// goes into a quoted literal that the pattern writes as '%s'; the value
// escapes the text itself, and SqlFormat refuses it anywhere else, so a text
// can neither reach SQL unescaped nor stand outside its quotes. Dates are
// "dd.mm.yyyy", times "hh:mm", flags a bare 1 or 0, and an optional date that
// is not set is the no-date value 1.1.0001.

#include <QDate>
#include <QString>
#include <QList>
#include <QStringList>
#include <QTime>
#include <QVariant>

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

    // True for the kinds that stand inside quotes (text, dates, time).
    bool quoted() const { return m_quoted; }
    // The value as it stands in the statement, without the quotes.
    const QString &piece() const { return m_piece; }
    // The whole literal: the piece, inside single quotes where its kind needs them.
    QString literal() const;

private:
    friend QString SqlFormat(const QString &pattern, const QList<SqlValue> &values);

    SqlValue(QString piece, bool quoted, bool integer, const char *kind)
        : m_piece(std::move(piece)), m_quoted(quoted), m_integer(integer), m_kind(kind)
    {
    }

    QString m_piece;
    bool m_quoted;
    bool m_integer;      // may stand at "%d"
    const char *m_kind;  // the kind in Czech, for error messages
};

// Fills a printf-like pattern: each "%d" takes the next value, which must be an
// integer or a flag; each "%s" takes the next value, which must stand inside
// quotes ('%s') exactly when its kind is quoted; "%%" gives one "%". Throws
// TrelvoError when the pattern and the values do not match, so a broken
// statement never runs.
QString SqlFormat(const QString &pattern, const QList<SqlValue> &values);
inline QString SqlFormat(const QString &pattern, std::initializer_list<SqlValue> values)
{
    return SqlFormat(pattern, QList<SqlValue>(values));
}
