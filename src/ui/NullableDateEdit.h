#pragma once

// A date that may be "not set": a date field the user empties by deleting its
// text. value() gives no date for an empty field; the database stores that as
// the no-date value 1.1.0001, which setValue() takes back as "not set".

#include "DateEdit.h"

#include <optional>

class NullableDateEdit : public DateEdit
{
    Q_OBJECT

public:
    explicit NullableDateEdit(QWidget *parent = nullptr);

    // The date typed; nothing when the field is empty or holds no whole date
    // (problem() then says why).
    std::optional<QDate> value() const;
    // Nothing, an invalid date or the no-date value empty the field.
    void setValue(const std::optional<QDate> &date);
    void clear() { setValue(std::nullopt); }
    // True when the field holds a whole date.
    bool isSet() const { return value().has_value(); }
    // The field itself, for code written for a date edit beside a tick box.
    DateEdit *dateEdit() { return this; }

signals:
    // The date was set, changed or emptied.
    void valueChanged();
};
