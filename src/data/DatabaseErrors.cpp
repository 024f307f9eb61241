/*
 * Turns a refused statement's SQLCODE and the engine's message into a StatementFailure: a Czech
 * sentence and, where it can be found, the column it concerns. DescribeStatementFailure parses the
 * code and switches on it. Where one code covers several errors, it searches the engine's text for
 * known phrases. It then hands off to helpers that pull the size, character or key value out of
 * that text or out of the statement's recorded assignments. An empty result means the error is not
 * recognised. DescribeOpenFailure matches the phrases of an open failure in the same way and
 * returns an empty string when none match.
 */
#include "DatabaseErrors.h"

#include "SqlLiteral.h"
#include "TextChecks.h"
#include "Windows1250.h"

#include <QRegularExpression>

#include <initializer_list>

namespace {

// The first assignment longer than its column's size wins; when the engine gave "expected length
// N", only a column of size N counts. Example: N is 10, KOD (size 5) holds 7 characters and NAZEV
// (size 10) holds 12, so KOD is skipped and NAZEV is reported. The last argument says whether
// UnescapeSqlText changes the value's length.
StatementFailure tooLong(const QString &engineText, const QList<TextAssignment> &assignments,
                         const ColumnSizeLookup &columnSize)
{
    static const QRegularExpression expected(QStringLiteral("expected length (\\d+)"), QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = expected.match(engineText);
    const int expectedSize = match.hasMatch() ? match.captured(1).toInt() : -1;
    // Without a size lookup no column can be named, so only the sentences below remain.
    if (columnSize) {
        for (const TextAssignment &a : assignments) {
            const int size = columnSize(a.table, a.column);
            // An unknown size (-1) never matches.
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

// The written values are checked first so that the column can be named; assignments are tried in
// order and the first hit wins.
StatementFailure unstorable(const SqlFragment &statement, const QStringList &memoTexts)
{
    for (const TextAssignment &a : statement.assignments()) {
        const QString character = FirstCharacterOutsideWindows1250(a.value);
        if (!character.isEmpty())
            return {UnstorableCharacterMessage(a.column, character), a.column};
    }
    // A text the statement does not record writing (a condition's, say):
    // the character is still worth naming.
    QString character = FirstCharacterOutsideWindows1250(statement.text());
    // The memo texts are tried in order, and only while nothing has been found yet.
    for (auto memo = memoTexts.cbegin(); character.isEmpty() && memo != memoTexts.cend(); ++memo)
        character = FirstCharacterOutsideWindows1250(*memo);
    if (!character.isEmpty())
        return {UnstorableCharacterMessage(QString(), character)};
    return {QStringLiteral("Text obsahuje znak, který databáze neumí uložit (ukládá texty v kódové stránce WIN1250). "
                           "Odstraňte ho nebo ho nahraďte jiným a uložte znovu.")};
}

// A value that must be unique is taken: the engine names the key's column
// and value ("Problematic key value is ("KOD" = '12')").
StatementFailure duplicate(const QString &engineText)
{
    // Group 1 is the column and group 2 the value up to the first ')': ("KOD" = '12') gives KOD
    // and '12'.
    static const QRegularExpression key(QStringLiteral("Problematic key value is \\(\"([^\"]+)\" = (.*?)\\)"),
                                        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = key.match(engineText);
    // No match, or a column name that holds a quote, gives the generic sentence with no column.
    if (!match.hasMatch() || match.captured(1).contains(QLatin1Char('"')))
        return {QStringLiteral("Takový záznam už v databázi je: některá hodnota, která se nesmí opakovat, patří "
                               "jinému záznamu. Změňte ji a uložte znovu.")};
    const QString column = match.captured(1).toUpper();
    QString value = match.captured(2).trimmed();
    // One pair of outer quotes is stripped and doubled quotes are undone, so 'O''Hara' gives
    // O'Hara; an unquoted number stays as it is.
    if (value.size() >= 2 && value.startsWith(QLatin1Char('\'')) && value.endsWith(QLatin1Char('\'')))
        value = value.mid(1, value.size() - 2).replace(QLatin1String("''"), QLatin1String("'"));
    // The column is upper-cased, matching the „COLUMN“ form that TrelvoError::namingField replaces
    // with a field's label.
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
    // Group 1 takes the exception's name and group 2 its words, and a trailing "At
    // trigger/procedure/block" part is left out. DotMatchesEverything lets the words span lines:
    // "exception 5\n-E_NEG\n-Amount too low\n-At trigger 'T'" gives "Amount too low".
    static const QRegularExpression exception(
        QStringLiteral("exception \\d+\\s*[-\\s]*([A-Z0-9_$]+)\\s*[-\\s]*(.*?)\\s*(?:[-\\s]*At (?:trigger|procedure|block).*)?$"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch match = exception.match(engineText);
    QString words = match.hasMatch() ? match.captured(2).trimmed() : QString();
    // A trailing "Unable to execute query/statement" is cut from the words.
    words.remove(QRegularExpression(QStringLiteral("\\s*Unable to execute (?:query|statement)\\s*$"),
                                    QRegularExpression::CaseInsensitiveOption));
    // No match, or nothing left after the cut, gives the generic sentence.
    if (words.isEmpty())
        return {QStringLiteral("Databáze záznam odmítla podle svého pravidla. Zkontrolujte zapsané údaje "
                               "a uložte znovu.")};
    // A full stop is added when missing, so that the following sentence starts cleanly.
    return {QStringLiteral("Databáze záznam odmítla: %1 Opravte údaje podle toho a uložte znovu.")
                .arg(words.endsWith(QLatin1Char('.')) ? words : words + QLatin1Char('.'))};
}

// Case-insensitive substring search that returns true at the first part found.
bool containsAny(const QString &text, std::initializer_list<const char *> parts)
{
    for (const char *part : parts)
        if (text.contains(QLatin1String(part), Qt::CaseInsensitive))
            return true;
    return false;
}

} // namespace

StatementFailure DescribeStatementFailure(const QString &nativeCode, const QString &engineText,
                                          const SqlFragment &statement, const QStringList &memoTexts,
                                          const ColumnSizeLookup &columnSize)
{
    const auto textSays = [&engineText](std::initializer_list<const char *> parts) { return containsAny(engineText, parts); };
    // The two messages shared by several codes are built once, before the switch.
    const StatementFailure busy(QStringLiteral("Tento záznam právě mění jiný program nebo jiný uživatel téže databáze na "
                                               "serveru. Počkejte, až práci dokončí, a uložte znovu; co jste zapsali, "
                                               "v okně zůstalo."));
    const StatementFailure unreadable(QStringLiteral("Soubor databáze nelze číst: je poškozený, nebo byl odstraněn či "
                                                     "přesunut. Ukončete práci a obnovte firmu ze zálohy (Soubor → "
                                                     "Obnovit firmu ze zálohy…); co jste zapsali naposledy, uloženo "
                                                     "není."));
    bool numeric = false;
    // An empty or non-numeric code becomes 0 and falls to the default, so it is never recognised.
    const int sqlCode = nativeCode.trimmed().toInt(&numeric);
    switch (numeric ? sqlCode : 0) {
    case -802:
        // Arithmetic errors share this code: a text too long for its column,
        // a character the code page has not, a number out of range. Only the
        // engine's text tells them apart.
        if (textSays({"string right truncation"}))
            return tooLong(engineText, statement.assignments(), columnSize);
        if (textSays({"Cannot transliterate"}))
            return unstorable(statement, memoTexts);
        // A -802 with neither phrase, such as a number out of range, is left unrecognised.
        return {};
    case -314:  // a large text with a character the code page has not
        return unstorable(statement, memoTexts);
    case -803:  // a primary or unique key taken
        return duplicate(engineText);
    case -836:  // an exception raised by a trigger or procedure
        return ruleRefused(engineText);
    case -913:  // a deadlock or an update conflict
        return busy;
    case -901:
    case -902:
        // These codes stand for many errors each ("unsuccessful database
        // operation", "internal error"): among them a lock conflict of a
        // transaction that does not wait, and a file that can not be read.
        // The engine's text tells which.
        if (textSays({"lock conflict", "deadlock", "update conflicts with concurrent update", "concurrent transaction"}))
            return busy;
        // Busy phrases are tried before unreadable ones, so a text containing both reads as busy.
        if (textSays({"I/O error", "database file appears corrupt", "wrong page type", "checksum error",
                      "Error while trying to open file", "No such file or directory", "is not a valid database",
                      "file size is less than expected"}))
            return unreadable;
        return {};
    default: return {};
    }
}

QString DescribeOpenFailure(const QString &file, const QString &engineText)
{
    // The text is lowercased once, so the lowercase phrases below match it in any case.
    const QString text = engineText.toLower();
    const auto any = [&text](std::initializer_list<const char *> parts) {
        for (const char *part : parts) {
            if (text.contains(QLatin1String(part)))
                return true;
        }
        return false;
    };
    // The checks run in order and the first match wins; "in use" and "shutdown" are broad, so a
    // text containing them reads as locked even if it also says "corrupt".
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
    // An empty string tells the caller that no phrase was recognised.
    return QString();
}
