/*
 * Parses and evaluates the bracketed expressions in report texts. The Evaluator is a
 * recursive-descent parser that computes values while it reads, with precedence from loosest to
 * tightest: OR, AND, NOT, comparison, + and -, unary minus, then literals, names and function
 * calls. Values are QVariants, and integer arithmetic goes through toLongLong. ExpandText,
 * StripExpressions and ExpandPageNumbersOnly share ReplaceExpressions, which uses closingBracket
 * to find each "[...]" span, and FormatValue turns results into display text. Every parse or
 * evaluation error throws TrelvoError with a Czech message quoting the expression.
 */
#include "Expression.h"

#include "Error.h"
#include "SqlLiteral.h"

#include <QTime>

namespace {

// Bool counts as a number, so TRUE and FALSE take the integer paths below, while QDate, QDateTime
// and text do not.
bool isNumber(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Short:
    case QMetaType::Bool:
        return true;
    default:
        return false;
    }
}

// An invalid or null QVariant is "empty". Comparison and subtraction accept it as a number, and
// toLongLong gives it 0.
bool isEmptyValue(const QVariant &v)
{
    return !v.isValid() || v.isNull();
}

// Numbers are true when nonzero and empty values are false. Any other value is true when its text
// is non-empty, so the text '0' is true.
bool truth(const QVariant &v)
{
    if (v.typeId() == QMetaType::Bool)
        return v.toBool();
    if (isNumber(v))
        return v.toLongLong() != 0;
    if (isEmptyValue(v))
        return false;
    return !v.toString().isEmpty();
}

// Text is tried as day.month.year first, then ISO year-month-day. Anything unparseable, or of
// another kind, gives an invalid QDate.
QDate dateOf(const QVariant &v)
{
    if (v.typeId() == QMetaType::QDate)
        return v.toDate();
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime().date();
    if (v.typeId() == QMetaType::QString) {
        const QString s = v.toString().trimmed();
        for (const char *format : {"d.M.yyyy", "yyyy-MM-dd"}) {
            const QDate d = QDate::fromString(s, QLatin1String(format));
            if (d.isValid())
                return d;
        }
    }
    return QDate();
}

// A value counts as unset when it yields no valid date or when IsNoDate accepts it.
bool dateUnset(const QVariant &v)
{
    const QDate d = dateOf(v);
    return !d.isValid() || IsNoDate(d);
}

// Holds references to the expression text and the context, so it must not outlive either. m_pos is
// the single read cursor, shared by every parsing method.
class Evaluator
{
public:
    Evaluator(const QString &text, const ExpressionContext &context) : m_text(text), m_context(context) {}

    QVariant run()
    {
        const QVariant value = orExpression();
        skipSpace();
        // Trailing input is an error, for example "1 2" fails at the "2", and so does a chained "a
        // < b < c".
        if (m_pos < m_text.size())
            fail(QStringLiteral("nečekaný znak „%1“").arg(m_text.at(m_pos)));
        return value;
    }

private:
    [[noreturn]] void fail(const QString &problem) const
    {
        throw TrelvoError(QStringLiteral("Chybný výraz [%1]: %2.").arg(m_text, problem));
    }

    void skipSpace()
    {
        while (m_pos < m_text.size() && m_text.at(m_pos).isSpace())
            ++m_pos;
    }

    // Matches case-insensitively and refuses a match followed by a letter, digit or underscore, so
    // a name like ORDER is not read as OR.
    bool keyword(const char *word)
    {
        skipSpace();
        const QLatin1String w(word);
        if (m_text.mid(m_pos, w.size()).compare(w, Qt::CaseInsensitive) != 0)
            return false;
        const int end = m_pos + int(w.size());
        if (end < m_text.size() && (m_text.at(end).isLetterOrNumber() || m_text.at(end) == '_'))
            return false;
        m_pos = end;
        return true;
    }

    // Matching is exact and case-sensitive. On a miss only leading spaces are consumed.
    bool symbol(const char *s)
    {
        skipSpace();
        const QLatin1String w(s);
        if (m_text.mid(m_pos, w.size()) != w)
            return false;
        m_pos += int(w.size());
        return true;
    }

    void expect(const char *s)
    {
        if (!symbol(s))
            fail(QStringLiteral("chybí „%1“").arg(QLatin1String(s)));
    }

    // When the left side is a non-Bool number and the right side is a number, OR is bitwise, so 4
    // OR 1 gives 5. Otherwise it is logical, so TRUE OR 0 gives true.
    QVariant orExpression()
    {
        QVariant left = andExpression();
        while (keyword("OR")) {
            const QVariant right = andExpression();
            if (isNumber(left) && isNumber(right) && left.typeId() != QMetaType::Bool)
                left = left.toLongLong() | right.toLongLong();
            else
                left = truth(left) || truth(right);
        }
        return left;
    }

    // Bitwise only when neither side is Bool, so 6 AND 3 gives 2, while 6 AND TRUE gives true.
    QVariant andExpression()
    {
        QVariant left = notExpression();
        while (keyword("AND")) {
            const QVariant right = notExpression();
            if (isNumber(left) && isNumber(right) && left.typeId() != QMetaType::Bool
                && right.typeId() != QMetaType::Bool)
                left = left.toLongLong() & right.toLongLong();
            else
                left = truth(left) && truth(right);
        }
        return left;
    }

    // NOT always yields a Bool and binds looser than comparison, so NOT a = b negates the whole
    // comparison.
    QVariant notExpression()
    {
        if (keyword("NOT"))
            return !truth(notExpression());
        return comparison();
    }

    QVariant comparison()
    {
        const QVariant left = additive();
        // Two-character operators are tried first, so that "<=" is not read as "<" followed by a
        // stray "=".
        for (const char *op : {"<>", "<=", ">=", "=", "<", ">"}) {
            if (symbol(op)) {
                const QVariant right = additive();
                int order;
                // Numbers and empty values compare as integers, with empty as 0. A QDate on either
                // side compares as dates, with the other side parsed by dateOf. Everything else
                // compares the formatted text case-sensitively, so 10 > 9 is true but '10' > '9'
                // is false.
                if ((isNumber(left) || isEmptyValue(left)) && (isNumber(right) || isEmptyValue(right))) {
                    const qlonglong a = left.toLongLong(), b = right.toLongLong();
                    order = a < b ? -1 : (a > b ? 1 : 0);
                } else if (left.typeId() == QMetaType::QDate || right.typeId() == QMetaType::QDate) {
                    const QDate a = dateOf(left), b = dateOf(right);
                    order = a < b ? -1 : (a > b ? 1 : 0);
                } else {
                    order = QString::compare(FormatValue(left), FormatValue(right));
                    // QString::compare may return any magnitude, so the result is reduced to -1, 0
                    // or 1.
                    order = order < 0 ? -1 : (order > 0 ? 1 : 0);
                }
                const QString o = QLatin1String(op);
                if (o == "=") return order == 0;
                if (o == "<>") return order != 0;
                if (o == "<") return order < 0;
                if (o == ">") return order > 0;
                if (o == "<=") return order <= 0;
                return order >= 0;
            }
        }
        return left;
    }

    // Left-associative, so 5 - 2 - 1 gives 2. + adds only two numbers and otherwise concatenates
    // formatted text, so 'A' + 1 gives "A1", and an empty value + 1 gives the text "1".
    QVariant additive()
    {
        QVariant left = unary();
        for (;;) {
            if (symbol("+")) {
                const QVariant right = unary();
                if (isNumber(left) && isNumber(right))
                    left = left.toLongLong() + right.toLongLong();
                else
                    left = FormatValue(left) + FormatValue(right);
            } else if (symbol("-")) {
                const QVariant right = unary();
                // Subtraction, unlike addition, treats empty as 0 and rejects text.
                if (!(isNumber(left) || isEmptyValue(left)) || !(isNumber(right) || isEmptyValue(right)))
                    fail(QStringLiteral("odčítat lze jen čísla"));
                left = left.toLongLong() - right.toLongLong();
            } else {
                return left;
            }
        }
    }

    QVariant unary()
    {
        // Negation converts its operand with toLongLong without checking its kind.
        if (symbol("-")) {
            const QVariant v = unary();
            return -v.toLongLong();
        }
        return primary();
    }

    // Each argument is a full expression and "()" gives zero arguments. Any count other than
    // `count` fails.
    QList<QVariant> arguments(int count, const QString &function)
    {
        expect("(");
        QList<QVariant> args;
        skipSpace();
        if (!symbol(")")) {
            do
                args << orExpression();
            while (symbol(","));
            expect(")");
        }
        if (args.size() != count)
            fail(QStringLiteral("funkce %1 má %2 parametry").arg(function).arg(count));
        return args;
    }

    QVariant primary()
    {
        skipSpace();
        if (m_pos >= m_text.size())
            fail(QStringLiteral("výraz je neúplný"));
        const QChar c = m_text.at(m_pos);
        if (c == '(') {
            ++m_pos;
            const QVariant v = orExpression();
            expect(")");
            return v;
        }
        // A doubled apostrophe inside quotes stands for one apostrophe, so 'it''s' reads as it's.
        if (c == '\'') {
            QString s;
            ++m_pos;
            for (;;) {
                if (m_pos >= m_text.size())
                    fail(QStringLiteral("neukončený text"));
                if (m_text.at(m_pos) == '\'') {
                    if (m_pos + 1 < m_text.size() && m_text.at(m_pos + 1) == '\'') {
                        s += '\'';
                        m_pos += 2;
                        continue;
                    }
                    ++m_pos;
                    return s;
                }
                s += m_text.at(m_pos++);
            }
        }
        // Only digit runs are read, with no decimal point, so "1.5" stops at the "." and fails. A
        // run too long for qlonglong makes QString::toLongLong return 0.
        if (c.isDigit()) {
            const int start = m_pos;
            while (m_pos < m_text.size() && m_text.at(m_pos).isDigit())
                ++m_pos;
            return m_text.mid(start, m_pos - start).toLongLong();
        }
        if (!(c.isLetter() || c == '_'))
            fail(QStringLiteral("nečekaný znak „%1“").arg(c));
        const int start = m_pos;
        // '#' is allowed inside names so that PAGE# reads as one name.
        while (m_pos < m_text.size()
               && (m_text.at(m_pos).isLetterOrNumber() || m_text.at(m_pos) == '_' || m_text.at(m_pos) == '#'))
            ++m_pos;
        const QString name = m_text.mid(start, m_pos - start);
        const QString upper = name.toUpper();
        skipSpace();
        // A name followed by "(" is a call, even with spaces between.
        if (m_pos < m_text.size() && m_text.at(m_pos) == '(')
            return function(upper);
        // Built-in names are checked before lookup, so a field called DATE or TRUE can never be
        // reached by name.
        if (upper == "PAGE#")
            return m_context.page;
        if (upper == "TOTALPAGES")
            return m_context.totalPages;
        if (upper == "DATE")
            return m_context.printDate;
        if (upper == "TRUE")
            return true;
        if (upper == "FALSE")
            return false;
        if (m_context.lookup) {
            if (const std::optional<QVariant> value = m_context.lookup(name))
                return *value;
        }
        // Unknown names fail only in strict mode. Otherwise they become an empty value.
        if (m_context.strictNames)
            fail(QStringLiteral("neznámý údaj „%1“").arg(name));
        return QVariant();
    }

    QVariant function(const QString &name)
    {
        // Both branches are evaluated, so an error in either shows up on every row.
        if (name == "IF") {
            // Both branches are evaluated (they are plain values here), so an
            // error in either shows up on every row, not only on some.
            const QList<QVariant> a = arguments(3, name);
            return truth(a[0]) ? a[1] : a[2];
        }
        if (name == "BIT") {
            const QList<QVariant> a = arguments(2, name);
            // True when the two integers share any set bit, so BIT(6, 2) is true.
            return (a[0].toLongLong() & a[1].toLongLong()) != 0;
        }
        if (name == "DAY" || name == "MONTH" || name == "YEAR") {
            const QVariant v = arguments(1, name)[0];
            if (dateUnset(v))
                return QVariant();
            const QDate d = dateOf(v);
            return name == "DAY" ? d.day() : (name == "MONTH" ? d.month() : d.year());
        }
        if (name == "DAYS") {
            const QList<QVariant> a = arguments(2, name);
            if (dateUnset(a[0]) || dateUnset(a[1]))
                return QVariant();
            // Counts from the first date to the second, so the result is negative when the second
            // is earlier.
            return dateOf(a[0]).daysTo(dateOf(a[1]));
        }
        if (name == "ISNODATE")
            return dateUnset(arguments(1, name)[0]);
        if (name == "TEXT")
            return FormatValue(arguments(1, name)[0]);
        fail(QStringLiteral("neznámá funkce %1").arg(name));
    }

    // References, not copies: EvaluateExpression keeps the Evaluator temporary so they stay valid.
    const QString &m_text;
    const ExpressionContext &m_context;
    int m_pos = 0;
};

// Finds the end of a bracketed expression starting after '[' at `from`;
// quoted texts may hold brackets. Returns -1 when it never closes.
int closingBracket(const QString &text, int from)
{
    // Each apostrophe toggles quoting, so a doubled '' inside quotes toggles twice and leaves the
    // state unchanged. Nested brackets raise the depth, and the ']' that brings it back to 0 is
    // the match.
    int depth = 1;
    bool quoted = false;
    for (int i = from; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == '\'')
            quoted = !quoted;
        else if (!quoted && c == '[')
            ++depth;
        else if (!quoted && c == ']' && --depth == 0)
            return i;
    }
    return -1;
}

} // namespace

QVariant EvaluateExpression(const QString &expression, const ExpressionContext &context)
{
    return Evaluator(expression, context).run();
}

QString FormatValue(const QVariant &value)
{
    // Empty values format as empty text and Bool as "1" or "0", so TRUE + 'x' gives "1x". A
    // QDateTime loses its time, and other kinds use QVariant::toString.
    if (isEmptyValue(value))
        return QString();
    switch (value.typeId()) {
    case QMetaType::QDate:
    case QMetaType::QDateTime:
        return DisplayDate(QVariant(dateOf(value)));
    case QMetaType::QTime:
        return value.toTime().toString(QStringLiteral("hh:mm"));
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    default:
        return value.toString();
    }
}

namespace {

// Copies `text` with each bracketed expression replaced by what `replace`
// gives for its inside. An unclosed bracket is handed to `unclosed`, which
// either throws or answers the rest to keep.
template <typename Replace, typename Unclosed>
QString ReplaceExpressions(const QString &text, Replace &&replace, Unclosed &&unclosed)
{
    // Text outside brackets, including a stray ']', is copied unchanged. After an unclosed '['
    // only what `unclosed` returns is kept.
    QString result;
    int pos = 0;
    while (pos < text.size()) {
        const int open = text.indexOf('[', pos);
        if (open < 0) {
            result += QStringView(text).mid(pos);
            break;
        }
        result += QStringView(text).mid(pos, open - pos);
        const int close = closingBracket(text, open + 1);
        if (close < 0)
            return result + unclosed();
        result += replace(text.mid(open + 1, close - open - 1));
        pos = close + 1;
    }
    return result;
}

} // namespace

QString ExpandText(const QString &text, const ExpressionContext &context)
{
    // Text without '[' is returned as it is, without parsing.
    if (!text.contains('['))
        return text;
    // Errors from evaluation propagate unchanged, and an unclosed bracket throws with the whole
    // text.
    return ReplaceExpressions(
        text, [&](const QString &expression) { return FormatValue(EvaluateExpression(expression, context)); },
        [&]() -> QString {
            throw TrelvoError(QStringLiteral("Chybný výraz v textu „%1“: neuzavřená hranatá závorka.").arg(text));
        });
}

QString StripExpressions(const QString &text)
{
    // Drops every bracketed part, and an unclosed '[' drops everything from it on.
    return ReplaceExpressions(text, [](const QString &) { return QString(); }, [] { return QString(); });
}

QString ExpandPageNumbersOnly(const QString &text, const ExpressionContext &context)
{
    return ReplaceExpressions(
        text,
        [&](const QString &expression) {
            // Only a bracket holding exactly PAGE# or TOTALPAGES, in any case and with spaces
            // around, is evaluated. Every other expression disappears.
            const QString name = expression.trimmed().toUpper();
            if (name == QLatin1String("PAGE#") || name == QLatin1String("TOTALPAGES"))
                return FormatValue(EvaluateExpression(name, context));
            return QString();
        },
        [] { return QString(); });
}

std::optional<SoleExpression> FindSoleExpression(const QString &text)
{
    const int open = int(text.indexOf('['));
    // Succeeds only when the first bracketed expression has just whitespace around it. The prefix
    // and suffix keep that whitespace, for example "  [x] " gives "  ", "x", " ", while "[a][b]"
    // fails because of the suffix "[b]".
    if (open < 0 || !text.left(open).trimmed().isEmpty())
        return std::nullopt;
    const int close = closingBracket(text, open + 1);
    if (close < 0 || !text.mid(close + 1).trimmed().isEmpty())
        return std::nullopt;
    return SoleExpression{text.left(open), text.mid(open + 1, close - open - 1), text.mid(close + 1)};
}

QVariant NumberOrDate(const QVariant &value)
{
    // Keeps only typed values: Double stays double, and other numbers become qlonglong. Bool, text
    // and unset dates give an empty value, and QDateTime becomes QDate.
    if (isEmptyValue(value) || value.typeId() == QMetaType::Bool)
        return QVariant();
    if (isNumber(value))
        return value.typeId() == QMetaType::Double ? QVariant(value.toDouble()) : QVariant(value.toLongLong());
    if (value.typeId() == QMetaType::QDate || value.typeId() == QMetaType::QDateTime)
        return dateUnset(value) ? QVariant() : QVariant(dateOf(value));
    return QVariant();
}

bool UsesTotalPages(const QString &text)
{
    // A plain case-insensitive substring test, so it also answers true for the word inside quoted
    // text, outside brackets or within a longer name.
    return text.contains(QLatin1String("TOTALPAGES"), Qt::CaseInsensitive);
}
