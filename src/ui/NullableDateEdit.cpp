#include "NullableDateEdit.h"

#include "SqlLiteral.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QHBoxLayout>

NullableDateEdit::NullableDateEdit(QWidget *parent) : QWidget(parent)
{
    m_check = new QCheckBox(this);
    m_date = new QDateEdit(QDate::currentDate(), this);
    m_date->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    m_date->setCalendarPopup(true);
    m_date->setEnabled(false);
    setFocusProxy(m_date);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_check);
    layout->addWidget(m_date, 1);
    connect(m_check, &QCheckBox::toggled, this, [this](bool on) {
        m_date->setEnabled(on);
        emit valueChanged();
    });
    connect(m_date, &QDateEdit::dateChanged, this, [this] {
        if (isSet())
            emit valueChanged();
    });
}

bool NullableDateEdit::isSet() const
{
    return m_check->isChecked();
}

std::optional<QDate> NullableDateEdit::value() const
{
    if (!isSet())
        return std::nullopt;
    return m_date->date();
}

void NullableDateEdit::setValue(const std::optional<QDate> &date)
{
    const bool set = date && date->isValid() && !IsNoDate(*date);
    if (set)
        m_date->setDate(*date);
    m_check->setChecked(set);
    m_date->setEnabled(set);
}
