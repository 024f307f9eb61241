/*
 * Turns DateEdit into an optional date: an invalid typed date reads as no value, while no value,
 * an invalid date or the no-date value empty the field.
 */
#include "NullableDateEdit.h"

#include "SqlLiteral.h"

NullableDateEdit::NullableDateEdit(QWidget *parent) : DateEdit(parent)
{
    setOptional(true);
    connect(this, &DateEdit::valueEdited, this, &NullableDateEdit::valueChanged);
}

std::optional<QDate> NullableDateEdit::value() const
{
    const QDate typed = date();
    if (!typed.isValid())
        return std::nullopt;
    return typed;
}

void NullableDateEdit::setValue(const std::optional<QDate> &date)
{
    const bool set = date && date->isValid() && !IsNoDate(*date);
    setDate(set ? *date : QDate());
}
