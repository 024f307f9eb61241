#include "TextChecks.h"

#include "Error.h"
#include "Windows1250.h"

#include <QList>

int StoredLength(const QString &text)
{
    int length = 0;
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '\\':
        case '"':
        case '\r':
        case '\n':
        case '\t':
        case 0:
            length += 2;
            break;
        default:
            length += 1;
        }
    }
    return length;
}

QString TooLongTextMessage(const QString &field, int columnSize, int storedLength, bool escapesCounted)
{
    QString message = QStringLiteral("Text v poli „%1“ je příliš dlouhý: pole pojme nejvýše %2 znaků, text jich zabírá %3.")
                          .arg(field)
                          .arg(columnSize)
                          .arg(storedLength);
    if (escapesCounted)
        message += QStringLiteral(" Uvozovky, zpětná lomítka, tabulátory a konce řádků se ukládají jako dva znaky.");
    return message + QStringLiteral(" Zkraťte text a uložte znovu.");
}

QString UnstorableCharacterMessage(const QString &field, const QString &character)
{
    const uint code = character.isEmpty() ? 0 : character.toUcs4().value(0);
    const QString name = QStringLiteral("„%1“ (U+%2)").arg(character, QString::number(code, 16).toUpper().rightJustified(4, QLatin1Char('0')));
    const QString where = field.isEmpty() ? QStringLiteral("Text obsahuje") : QStringLiteral("Text v poli „%1“ obsahuje").arg(field);
    return QStringLiteral("%1 znak %2, který databáze neumí uložit (ukládá texty v kódové stránce WIN1250). "
                          "Odstraňte ho nebo ho nahraďte jiným a uložte znovu.")
        .arg(where, name);
}

void CheckTextFits(const QString &field, const QString &text, int columnSize)
{
    if (columnSize < 0)
        return;
    const int stored = StoredLength(text);
    if (stored > columnSize)
        throw TrelvoError(TooLongTextMessage(field, columnSize, stored, stored != text.size()));
}

void CheckTextStorable(const QString &field, const QString &text)
{
    const QString character = FirstCharacterOutsideWindows1250(text);
    if (!character.isEmpty())
        throw TrelvoError(UnstorableCharacterMessage(field, character));
}
