/*
 * Builds SQL text from patterns and typed values. Each SqlValue factory escapes or validates one
 * value and records whether it stands quoted and whether it fits a %d place. For texts and memos
 * it also records the text the column will end up holding. SqlFormat checks each value against the
 * place it fills and concatenates them, while SqlFragment carries the text and those per-column
 * assignments through joins and nesting. UnescapeSqlText decodes the backslash escapes that
 * EscapeSqlText writes, and the date helpers write and display dates.
 */
#include "SqlLiteral.h"

#include "Error.h"

namespace {

bool isAsciiLetter(QChar c)
{
    return (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) || (c >= QLatin1Char('a') && c <= QLatin1Char('z'));
}

QString replaceAll(QString text, const QList<QPair<QString, QString>> &pairs)
{
    for (const auto &[from, to] : pairs)
        text.replace(from, to);
    return text;
}

// A plain identifier starts with an ASCII letter and has at most 63 ASCII letters, digits, "_" or
// "$": "RDB$RELATIONS" passes, while "1A", "A-B" and an empty name fail.
bool isPlainIdentifier(const QString &name)
{
    if (name.isEmpty() || name.size() > 63 || !isAsciiLetter(name.front()))
        return false;
    for (const QChar c : name)
        if (!isAsciiLetter(c) && !(c >= QLatin1Char('0') && c <= QLatin1Char('9')) && c != QLatin1Char('_')
            && c != QLatin1Char('$'))
            return false;
    return true;
}

} // namespace

// For example, a'b becomes a''b, and a line break becomes a backslash followed by n.
QString EscapeSqlText(const QString &text)
{
    // The order matters: backslashes first, so the ones added later stay single.
    return replaceAll(text, {
        {QStringLiteral("\\"), QStringLiteral("\\\\")},
        {QStringLiteral("'"), QStringLiteral("''")},
        {QStringLiteral("\""), QStringLiteral("\\\"")},
        {QStringLiteral("\r"), QStringLiteral("\\r")},
        {QStringLiteral("\n"), QStringLiteral("\\n")},
        {QStringLiteral("\t"), QStringLiteral("\\t")},
        {QString(QChar(0)), QStringLiteral("\\0")},
    });
}

QString UnescapeSqlText(const QString &stored)
{
    // One pass from left to right, each escape pair decoded once. Replacing
    // pattern by pattern would turn a typed backslash followed by "n" (stored
    // as two backslashes and "n") into a line break.
    QString text;
    text.reserve(stored.size());
    // Example: a typed backslash and n were stored as two backslashes and n; the pair decodes to
    // one backslash, and the n is then copied, which gives back the typed text. A doubled quote is
    // not undone here, because SqlValue::text expects the engine to store a single one.
    for (qsizetype i = 0; i < stored.size(); ++i) {
        const QChar c = stored.at(i);
        // A backslash as the last character has no pair and is copied as it is.
        if (c != QLatin1Char('\\') || i + 1 >= stored.size()) {
            text += c;
            continue;
        }
        switch (stored.at(i + 1).unicode()) {
        case '0': text += QChar(0); break;
        case 't': text += QLatin1Char('\t'); break;
        case 'n': text += QLatin1Char('\n'); break;
        case 'r': text += QLatin1Char('\r'); break;
        case '"': text += QLatin1Char('"'); break;
        case '\'': text += QLatin1Char('\''); break;
        case '\\': text += QLatin1Char('\\'); break;
        default:
            // continue skips the ++i below, so the character after an unknown escape is read on
            // the next pass: a stored backslash and x come back as both characters.
            text += c;  // a lone backslash stays as it is
            continue;
        }
        ++i;
    }
    return text;
}

QString IfThenStr(bool condition, const QString &whenTrue, const QString &whenFalse)
{
    return condition ? whenTrue : whenFalse;
}

QDate NoDate()
{
    return QDate(1, 1, 1);
}

bool IsNoDate(const QDate &date)
{
    return date == NoDate();
}

QString SqlDate(const QDate &date)
{
    // QDate::toString pads years below 1000 with zeros only with "yyyy"; build it
    // by hand so that year 1 is written as 0001 like the no-date text.
    return QStringLiteral("%1.%2.%3")
        .arg(date.day(), 2, 10, QLatin1Char('0'))
        .arg(date.month(), 2, 10, QLatin1Char('0'))
        .arg(date.year(), 4, 10, QLatin1Char('0'));
}

// Seconds are dropped.
QString SqlTime(const QTime &time)
{
    return time.toString(QStringLiteral("hh:mm"));
}

QString SqlFlag(bool flag)
{
    return IfThenStr(flag, QStringLiteral("1"), QStringLiteral("0"));
}

QString SqlOptionalDate(bool isSet, const QDate &date)
{
    return IfThenStr(isSet, SqlDate(date), QString::fromLatin1(NoDateText));
}

QString DisplayDate(const QVariant &value)
{
    if (value.isNull())
        return {};
    const QDate date = value.toDate();
    if (!date.isValid() || IsNoDate(date))
        return {};
    // Unlike SqlDate, this uses no zero padding, so a single-digit day or month is written with
    // one digit. A null value, an invalid date and the no-date value all display as empty.
    return QStringLiteral("%1.%2.%3").arg(date.day()).arg(date.month()).arg(date.year());
}

SqlValue SqlValue::text(const QString &text)
{
    // The constructor takes the piece, whether literal() and a '%s' place quote it, whether a %d
    // place takes it, and a kind name for error messages.
    SqlValue value(EscapeSqlText(text), true, false, "text");
    // The engine takes the doubled quote back; the other escapes are stored.
    value.m_stored = QString(value.m_piece).replace(QLatin1String("''"), QLatin1String("'"));
    // For example, it's gives the piece it''s and the stored text it's, which into() records for
    // the column.
    return value;
}

SqlValue SqlValue::date(const QDate &date)
{
    if (!date.isValid())
        throw TrelvoError(QStringLiteral("Do příkazu se má zapsat neplatné datum."));
    return SqlValue(SqlDate(date), true, false, "datum");
}

SqlValue SqlValue::optionalDate(const std::optional<QDate> &date)
{
    const bool isSet = date.has_value() && date->isValid();
    // nullopt and an invalid date both give the not-set text.
    return SqlValue(SqlOptionalDate(isSet, isSet ? *date : QDate()), true, false, "datum");
}

SqlValue SqlValue::time(const QTime &time)
{
    if (!time.isValid())
        throw TrelvoError(QStringLiteral("Do příkazu se má zapsat neplatný čas."));
    return SqlValue(SqlTime(time), true, false, "čas");
}

SqlValue SqlValue::integer(qint64 number)
{
    return SqlValue(QString::number(number), false, true, "celé číslo");
}

SqlValue SqlValue::flag(bool flag)
{
    return SqlValue(SqlFlag(flag), false, true, "příznak");
}

SqlValue SqlValue::integers(const QList<int> &numbers)
{
    if (numbers.isEmpty())
        throw TrelvoError(QStringLiteral("Do příkazu se má zapsat prázdný seznam čísel."));
    QStringList pieces;
    pieces.reserve(numbers.size());
    for (int number : numbers)
        pieces << QString::number(number);
    // Comma-joined and neither quoted nor integer, so it fits only a bare %s, as in IN (%s).
    return SqlValue(pieces.join(QLatin1Char(',')), false, false, "seznam čísel");
}

SqlValue SqlValue::name(const QString &identifier)
{
    if (!isPlainIdentifier(identifier))
        throw TrelvoError(QStringLiteral("\"%1\" není platný název tabulky ani sloupce.").arg(identifier));
    return SqlValue(identifier, false, false, "název");
}

SqlValue SqlValue::names(const QStringList &identifiers)
{
    if (identifiers.isEmpty())
        throw TrelvoError(QStringLiteral("Do příkazu se má zapsat prázdný seznam sloupců."));
    // Each name is checked only for its exception; the first bad one throws.
    for (const QString &identifier : identifiers)
        name(identifier);
    return SqlValue(identifiers.join(QStringLiteral(", ")), false, false, "název");
}

SqlValue SqlValue::memo(const QString &parameter, const QString &text)
{
    // Checked like a column name: Qt takes ":" and the letters after it as the parameter.
    SqlValue value(QLatin1Char(':') + name(parameter).m_piece, false, false, "parametr");
    // The raw text, not escaped: it travels as the parameter's value, so into() records exactly
    // what the column will hold.
    value.m_stored = text;
    return value;
}

SqlValue SqlValue::fragment(const SqlFragment &fragment)
{
    SqlValue value(fragment.text(), false, false, "část příkazu");
    // Keeps the inner fragment's assignments, so text and memo records survive when one SqlFormat
    // result is nested in another.
    value.m_assignments = fragment.assignments();
    return value;
}

SqlValue SqlValue::into(const QString &table, const QString &column) const
{
    SqlValue value = *this;
    // Only texts and memos set m_stored, so numbers, dates, flags and names add no assignment;
    // table and column are upper-cased like the keys of RecordValues.
    if (!m_stored.isNull())
        value.m_assignments.append({table.toUpper(), column.toUpper(), m_stored});
    return value;
}

QString SqlValue::literal() const
{
    return m_quoted ? QLatin1Char('\'') + m_piece + QLatin1Char('\'') : m_piece;
}

SqlFragment &SqlFragment::operator+=(const SqlFragment &other)
{
    m_text += other.m_text;
    m_assignments += other.m_assignments;
    return *this;
}

SqlFragment SqlFragment::join(const QList<SqlFragment> &parts, const SqlFragment &separator)
{
    // The separator goes only between parts, and an empty list gives an empty fragment.
    SqlFragment joined;
    for (qsizetype i = 0; i < parts.size(); ++i) {
        if (i > 0)
            joined += separator;
        joined += parts.at(i);
    }
    return joined;
}

SqlFragment SqlFragment::literal(const SqlValue &value)
{
    SqlFragment fragment;
    fragment.m_text = value.literal();
    fragment.m_assignments = value.m_assignments;
    return fragment;
}

SqlFragment SqlFormat(const SqlPattern &sqlPattern, const QList<SqlValue> &values)
{
    const QString &pattern = sqlPattern.text();
    SqlFragment fragment;
    QString &out = fragment.m_text;
    out.reserve(pattern.size() + 64);
    auto next = values.begin();
    // Example: "A=%d AND B='%s'" with integer(5) and text("x") gives "A=5 AND B='x'"; "%%" writes
    // one %, and a % at the very end is copied as it is.
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern.at(i);
        if (c != QLatin1Char('%') || i + 1 >= pattern.size()) {
            out += c;
            continue;
        }
        const qsizetype at = i;
        const QChar kind = pattern.at(++i);
        if (kind == QLatin1Char('%')) {
            out += kind;
            continue;
        }
        if (kind != QLatin1Char('d') && kind != QLatin1Char('s'))
            throw TrelvoError(QStringLiteral("Neznámý zástupný znak \"%%1\" v příkazu: %2").arg(kind).arg(pattern));
        if (next == values.end())
            throw TrelvoError(QStringLiteral("Příkazu chybí hodnota pro \"%%1\": %2").arg(kind).arg(pattern));
        // The place decides what may stand there: '%s' is a quoted literal,
        // %d and a bare %s are not.
        const bool quotedPlace = kind == QLatin1Char('s') && at > 0 && pattern.at(at - 1) == QLatin1Char('\'')
                                 && i + 1 < pattern.size() && pattern.at(i + 1) == QLatin1Char('\'');
        // %d takes only integer and flag values. A %s takes a quoted kind (text, date, time,
        // optional date) exactly when it stands between quotes, and every other kind only when
        // bare. The piece goes in without quotes, because a quoted place already has them.
        const bool fits = kind == QLatin1Char('d') ? next->m_integer : next->m_quoted == quotedPlace;
        if (!fits) {
            const QString place = quotedPlace ? QStringLiteral("'%s'") : QLatin1Char('%') + kind;
            throw TrelvoError(QStringLiteral("Hodnota (%1) nepatří na místo %2 v příkazu: %3")
                                  .arg(QString::fromUtf8(next->m_kind), place, pattern));
        }
        out += next->m_piece;
        fragment.m_assignments += next->m_assignments;
        ++next;
    }
    // Leftover values mean the pattern and its arguments do not match.
    if (next != values.end())
        throw TrelvoError(QStringLiteral("Příkaz má více hodnot než zástupných znaků: %1").arg(pattern));
    return fragment;
}
