#include "DatabaseErrors.h"

#include "SqlLiteral.h"
#include "TextChecks.h"
#include "Windows1250.h"

#include <QRegularExpression>

#include <initializer_list>

namespace {

// Splits at `separator` where it stands outside quoted literals and parentheses.
QStringList splitTopLevel(const QString &text, QChar separator)
{
    QStringList parts;
    QString part;
    bool quoted = false;
    int depth = 0;
    for (const QChar c : text) {
        if (c == QLatin1Char('\'')) {
            quoted = !quoted;  // a doubled quote toggles twice and stays inside
        } else if (!quoted) {
            if (c == QLatin1Char('('))
                ++depth;
            else if (c == QLatin1Char(')'))
                --depth;
            else if (c == separator && depth == 0) {
                parts << part;
                part.clear();
                continue;
            }
        }
        part += c;
    }
    parts << part;
    return parts;
}

// Where the word WHERE begins outside quoted literals, or -1.
qsizetype whereClause(const QString &text)
{
    const QLatin1String where("WHERE");
    bool quoted = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i) == QLatin1Char('\'')) {
            quoted = !quoted;
            continue;
        }
        if (quoted || QStringView(text).mid(i, where.size()).compare(where, Qt::CaseInsensitive) != 0)
            continue;
        const bool startsWord = i == 0 || !text.at(i - 1).isLetterOrNumber();
        const qsizetype after = i + where.size();
        const bool endsWord = after >= text.size() || !text.at(after).isLetterOrNumber();
        if (startsWord && endsWord)
            return i;
    }
    return -1;
}

QString bareName(QString name)
{
    name = name.trimmed();
    if (name.startsWith(QLatin1Char('"')) && name.endsWith(QLatin1Char('"')) && name.size() >= 2)
        return name.mid(1, name.size() - 2);
    return name.toUpper();
}

// The stored text of a value token, when it is a text literal or a memo parameter.
bool textOf(const QString &token, const QHash<QString, QString> &memos, QString &value)
{
    const QString t = token.trimmed();
    if (t.size() >= 2 && t.startsWith(QLatin1Char('\'')) && t.endsWith(QLatin1Char('\''))) {
        value = t.mid(1, t.size() - 2).replace(QLatin1String("''"), QLatin1String("'"));
        return true;
    }
    if (t.startsWith(QLatin1Char(':'))) {
        const auto memo = memos.constFind(t.mid(1));
        if (memo != memos.constEnd()) {
            value = memo.value();
            return true;
        }
    }
    return false;
}

StatementFailure tooLong(const QString &engineText, const QList<TextAssignment> &assignments,
                         const ColumnSizeLookup &columnSize)
{
    static const QRegularExpression expected(QStringLiteral("expected length (\\d+)"), QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = expected.match(engineText);
    const int expectedSize = match.hasMatch() ? match.captured(1).toInt() : -1;
    if (columnSize) {
        for (const TextAssignment &a : assignments) {
            const int size = columnSize(a.table, a.column);
            if (size >= 0 && a.value.size() > size && (expectedSize < 0 || expectedSize == size))
                return {TooLongTextMessage(a.column, size, int(a.value.size()),
                                           UnescapeSqlText(a.value).size() != a.value.size()),
                        a.column};
        }
    }
    if (expectedSize >= 0)
        return {QStringLiteral("Některý text je delší, než kolik pojme jeho pole v databázi (nejvýše %1 znaků). "
                               "Zkraťte ho a uložte znovu.")
                    .arg(expectedSize)};
    return {QStringLiteral("Některý text je delší, než kolik pojme jeho pole v databázi. Zkraťte ho a uložte znovu.")};
}

StatementFailure unstorable(const QString &sql, const QHash<QString, QString> &memos,
                            const QList<TextAssignment> &assignments)
{
    for (const TextAssignment &a : assignments) {
        const QString character = FirstCharacterOutsideWindows1250(a.value);
        if (!character.isEmpty())
            return {UnstorableCharacterMessage(a.column, character), a.column};
    }
    QString character = FirstCharacterOutsideWindows1250(sql);
    for (auto memo = memos.constBegin(); character.isEmpty() && memo != memos.constEnd(); ++memo)
        character = FirstCharacterOutsideWindows1250(memo.value());
    if (!character.isEmpty())
        return {UnstorableCharacterMessage(QString(), character)};
    return {QStringLiteral("Text obsahuje znak, který databáze neumí uložit (ukládá texty v kódové stránce WIN1250). "
                           "Odstraňte ho nebo ho nahraďte jiným a uložte znovu.")};
}

// A value that must be unique is taken: the engine names the key's column
// and value ("Problematic key value is ("KOD" = '12')").
StatementFailure duplicate(const QString &engineText)
{
    static const QRegularExpression key(QStringLiteral("Problematic key value is \\(\"([^\"]+)\" = (.*?)\\)"),
                                        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = key.match(engineText);
    if (!match.hasMatch() || match.captured(1).contains(QLatin1Char('"')))
        return {QStringLiteral("Takový záznam už v databázi je: některá hodnota, která se nesmí opakovat, patří "
                               "jinému záznamu. Změňte ji a uložte znovu.")};
    const QString column = match.captured(1).toUpper();
    QString value = match.captured(2).trimmed();
    if (value.size() >= 2 && value.startsWith(QLatin1Char('\'')) && value.endsWith(QLatin1Char('\'')))
        value = value.mid(1, value.size() - 2).replace(QLatin1String("''"), QLatin1String("'"));
    return {QStringLiteral("Hodnotu „%1“ v poli „%2“ už má jiný záznam a v tomto poli se nesmí opakovat. "
                           "Napište jinou a uložte znovu.")
                .arg(UnescapeSqlText(value), column),
            column};
}

// The words a rule of the database gives with its exception: the lines after
// "exception N" and the exception's name, up to where the engine says in
// which trigger it stood.
StatementFailure ruleRefused(const QString &engineText)
{
    static const QRegularExpression exception(
        QStringLiteral("exception \\d+\\s*[-\\s]*([A-Z0-9_$]+)\\s*[-\\s]*(.*?)\\s*(?:[-\\s]*At (?:trigger|procedure|block).*)?$"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch match = exception.match(engineText);
    QString words = match.hasMatch() ? match.captured(2).trimmed() : QString();
    words.remove(QRegularExpression(QStringLiteral("\\s*Unable to execute (?:query|statement)\\s*$"),
                                    QRegularExpression::CaseInsensitiveOption));
    if (words.isEmpty())
        return {QStringLiteral("Databáze záznam odmítla podle svého pravidla. Zkontrolujte zapsané údaje "
                               "a uložte znovu.")};
    return {QStringLiteral("Databáze záznam odmítla: %1 Opravte údaje podle toho a uložte znovu.")
                .arg(words.endsWith(QLatin1Char('.')) ? words : words + QLatin1Char('.'))};
}

bool containsAny(const QString &text, std::initializer_list<const char *> parts)
{
    for (const char *part : parts)
        if (text.contains(QLatin1String(part), Qt::CaseInsensitive))
            return true;
    return false;
}

} // namespace

QList<TextAssignment> TextAssignments(const QString &sql, const QHash<QString, QString> &memos)
{
    static const QRegularExpression insert(
        QStringLiteral("^\\s*INSERT\\s+INTO\\s+(\"[^\"]+\"|[\\w$]+)\\s*\\(([^)]*)\\)\\s*VALUES\\s*\\((.*)\\)\\s*;?\\s*$"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression update(QStringLiteral("^\\s*UPDATE\\s+(\"[^\"]+\"|[\\w$]+)\\s+SET\\s+(.*)$"),
                                           QRegularExpression::CaseInsensitiveOption
                                               | QRegularExpression::DotMatchesEverythingOption);
    QList<TextAssignment> assignments;
    QString value;
    if (const QRegularExpressionMatch m = insert.match(sql); m.hasMatch()) {
        const QString table = bareName(m.captured(1));
        const QStringList columns = m.captured(2).split(QLatin1Char(','));
        const QStringList values = splitTopLevel(m.captured(3), QLatin1Char(','));
        for (qsizetype i = 0; i < columns.size() && i < values.size(); ++i) {
            if (textOf(values.at(i), memos, value))
                assignments.append({table, bareName(columns.at(i)), value});
        }
    } else if (const QRegularExpressionMatch u = update.match(sql); u.hasMatch()) {
        const QString table = bareName(u.captured(1));
        QString set = u.captured(2);
        const qsizetype where = whereClause(set);
        if (where >= 0)
            set.truncate(where);
        for (const QString &item : splitTopLevel(set, QLatin1Char(','))) {
            const qsizetype equals = item.indexOf(QLatin1Char('='));
            if (equals > 0 && textOf(item.mid(equals + 1), memos, value))
                assignments.append({table, bareName(item.left(equals)), value});
        }
    }
    return assignments;
}

StatementFailure DescribeStatementFailure(const QString &engineText, const QString &sql,
                                          const QHash<QString, QString> &memos, const ColumnSizeLookup &columnSize)
{
    if (engineText.contains(QLatin1String("string right truncation"), Qt::CaseInsensitive))
        return tooLong(engineText, TextAssignments(sql, memos), columnSize);
    if (engineText.contains(QLatin1String("Cannot transliterate"), Qt::CaseInsensitive))
        return unstorable(sql, memos, TextAssignments(sql, memos));
    if (containsAny(engineText, {"violation of PRIMARY or UNIQUE KEY", "attempt to store duplicate value"}))
        return duplicate(engineText);
    if (containsAny(engineText, {"lock conflict", "deadlock", "update conflicts with concurrent update",
                                 "concurrent transaction"}))
        return {QStringLiteral("Tento záznam právě mění jiný program nebo jiný uživatel téže databáze na serveru. "
                               "Počkejte, až práci dokončí, a uložte znovu; co jste zapsali, v okně zůstalo.")};
    if (engineText.contains(QRegularExpression(QStringLiteral("\\bexception \\d+"), QRegularExpression::CaseInsensitiveOption)))
        return ruleRefused(engineText);
    if (containsAny(engineText, {"I/O error", "database file appears corrupt", "wrong page type", "checksum error",
                                 "Error while trying to open file", "No such file or directory",
                                 "is not a valid database", "file size is less than expected"}))
        return {QStringLiteral("Soubor databáze nelze číst: je poškozený, nebo byl odstraněn či přesunut. "
                               "Ukončete práci a obnovte firmu ze zálohy (Soubor → Obnovit firmu ze zálohy…); "
                               "co jste zapsali naposledy, uloženo není.")};
    return {};
}

QString DescribeOpenFailure(const QString &file, const QString &engineText)
{
    const QString text = engineText.toLower();
    const auto any = [&text](std::initializer_list<const char *> parts) {
        for (const char *part : parts) {
            if (text.contains(QLatin1String(part)))
                return true;
        }
        return false;
    };
    if (any({"\"lock\" operation", "already opened", "lock time-out", "object in use", "in use", "shutdown"}))
        return QStringLiteral("Databázový soubor „%1“ právě používá jiný program (nebo jiné okno tohoto programu). "
                              "Zavřete ho a zkuste to znovu.")
            .arg(file);
    if (any({"unsupported on-disk structure"}))
        return QStringLiteral("Soubor „%1“ je databáze jiné verze Firebirdu, kterou tento program neotevře. "
                              "Převeďte ji zálohou a obnovou na tuto verzi.")
            .arg(file);
    if (any({"not a valid database", "file size is less than expected", "corrupt", "wrong page type", "checksum",
             "is a directory", "database file appears"}))
        return QStringLiteral("Soubor „%1“ není platná databáze nebo je poškozený. Obnovte ho ze zálohy "
                              "a zkuste to znovu.")
            .arg(file);
    if (any({"permission denied", "access is denied"}))
        return QStringLiteral("K souboru „%1“ nemáte potřebná oprávnění. Zkontrolujte práva ke složce a k souboru "
                              "a zkuste to znovu.")
            .arg(file);
    return QString();
}
