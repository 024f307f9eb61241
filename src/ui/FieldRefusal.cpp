#include "FieldRefusal.h"

#include "TextChecks.h"
#include "Windows1250.h"

#include <QLineEdit>
#include <QPalette>
#include <QToolTip>
#include <QVariant>
#include <QWidget>

namespace {

const char *ReasonProperty = "refusalReason";
const char *ToolTipProperty = "toolTipBeforeRefusal";
const char *PaletteProperty = "paletteBeforeRefusal";

} // namespace

void MarkRefused(QWidget *field, const QString &reason)
{
    if (!field)
        return;
    if (RefusalOf(field) == reason)
        return;
    if (RefusalOf(field).isEmpty()) {
        field->setProperty(ToolTipProperty, field->toolTip());
        field->setProperty(PaletteProperty, QVariant::fromValue(field->palette()));
    }
    field->setProperty(ReasonProperty, reason);
    QPalette refused = field->property(PaletteProperty).value<QPalette>();
    refused.setColor(QPalette::Base, QColor(255, 205, 205));
    refused.setColor(QPalette::Text, QColor(120, 0, 0));
    field->setPalette(refused);
    field->setToolTip(reason);
    if (field->isVisible())
        QToolTip::showText(field->mapToGlobal(QPoint(0, field->height())), reason, field);
}

void ClearRefused(QWidget *field)
{
    if (!field || RefusalOf(field).isEmpty())
        return;
    field->setPalette(field->property(PaletteProperty).value<QPalette>());
    field->setToolTip(field->property(ToolTipProperty).toString());
    field->setProperty(ReasonProperty, QVariant());
    if (QToolTip::isVisible())
        QToolTip::hideText();
}

QString RefusalOf(const QWidget *field)
{
    return field ? field->property(ReasonProperty).toString() : QString();
}

QString TooLongForField(int size, int storedLength)
{
    return QStringLiteral("Pole pojme nejvýše %1 znaků, vložený text má %2. Zkraťte ho, jinak ho nelze uložit.")
        .arg(size)
        .arg(storedLength);
}

void WatchStoredText(QLineEdit *edit, int size)
{
    // A stock line edit cuts a pasted text at its maximum length without a
    // word; the limit is shown instead. Setting the length puts the cursor
    // at the end of the text: it stays where it was (a long value shows its start).
    const int cursor = edit->cursorPosition();
    edit->setMaxLength(32767);
    edit->setCursorPosition(cursor);
    const auto watch = [edit, size] {
        const QString text = edit->text();
        const int stored = StoredLength(text);
        const QString character = FirstCharacterOutsideWindows1250(text);
        if (size >= 0 && stored > size)
            MarkRefused(edit, TooLongForField(size, stored));
        else if (!character.isEmpty())
            MarkRefused(edit, UnstorableCharacterMessage(QString(), character));
        else
            ClearRefused(edit);
    };
    QObject::connect(edit, &QLineEdit::textChanged, edit, watch);
    watch();
}
