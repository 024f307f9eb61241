#pragma once

// A date that may be "not set": a tick box beside a date field. Unticked,
// the field is disabled and value() gives no date; the database stores that
// as the no-date value 1.1.0001, which setValue() takes back as "not set".

#include <QDate>
#include <QWidget>

#include <optional>

class QCheckBox;
class QDateEdit;

class NullableDateEdit : public QWidget
{
    Q_OBJECT

public:
    explicit NullableDateEdit(QWidget *parent = nullptr);

    std::optional<QDate> value() const;
    // Nothing, an invalid date or the no-date value leave it not set; the
    // date field then keeps the last date shown, ready for the tick.
    void setValue(const std::optional<QDate> &date);
    void clear() { setValue(std::nullopt); }
    bool isSet() const;

    QCheckBox *checkBox() const { return m_check; }
    QDateEdit *dateEdit() const { return m_date; }

signals:
    void valueChanged();

private:
    QCheckBox *m_check;
    QDateEdit *m_date;
};
