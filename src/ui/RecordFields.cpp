#include "RecordFields.h"

#include "BitSetChecks.h"
#include "Connection.h"
#include "Error.h"
#include "NullableDateEdit.h"
#include "SqlLiteral.h"
#include "TextChecks.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScopeGuard>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTimeEdit>

#include <initializer_list>

namespace {

// The column `name` of `table`; throws when the table has none, so a
// misspelt column fails when the window is built.
const RecordColumn &columnOf(const RecordTable &table, const QString &name)
{
    for (const RecordColumn &c : table.columns)
        if (c.name.compare(name, Qt::CaseInsensitive) == 0)
            return c;
    throw TrelvoError(QStringLiteral("Tabulka %1 nemá sloupec %2, který okno zobrazuje.").arg(table.table, name));
}

void requireKind(const RecordTable &table, const QString &name, std::initializer_list<ColumnKind> kinds)
{
    const RecordColumn &c = columnOf(table, name);
    for (ColumnKind kind : kinds)
        if (c.kind == kind)
            return;
    throw TrelvoError(QStringLiteral("Sloupec %1 tabulky %2 je jiného druhu, než pole okna, které ho zobrazuje.")
                          .arg(name, table.table));
}

// A field that shows one column.
class ColumnField : public RecordField
{
public:
    explicit ColumnField(const char *columnName) : m_column(QLatin1String(columnName)) {}
    QString column() const override { return m_column; }

protected:
    QString m_column;
};

class TextField : public ColumnField
{
public:
    TextField(QLineEdit *edit, const char *columnName, const char *caption)
        : ColumnField(columnName), m_edit(edit), m_caption(QString::fromUtf8(caption))
    {
    }
    void bind(const RecordTable &table, const QHash<QString, int> &sizes) override
    {
        requireKind(table, m_column, {ColumnKind::Text});
        m_size = sizes.value(m_column.toUpper(), -1);
        if (m_size > 0)
            m_edit->setMaxLength(m_size);
    }
    void show(const RecordValues &values, RecordState) override
    {
        m_edit->setText(values.text(m_column));
        m_edit->setCursorPosition(0);
    }
    void take(RecordValues &values) const override { values.setText(m_column, m_edit->text()); }
    void check() const override
    {
        CheckTextStorable(m_caption, m_edit->text());
        CheckTextFits(m_caption, m_edit->text(), m_size);
    }
    QWidget *widget() const override { return m_edit; }

private:
    QPointer<QLineEdit> m_edit;
    QString m_caption;
    int m_size = -1;
};

class MemoField : public ColumnField
{
public:
    MemoField(QPlainTextEdit *edit, const char *columnName, const char *caption)
        : ColumnField(columnName), m_edit(edit), m_caption(QString::fromUtf8(caption))
    {
    }
    void bind(const RecordTable &table, const QHash<QString, int> &) override
    {
        requireKind(table, m_column, {ColumnKind::Memo});
    }
    void show(const RecordValues &values, RecordState) override
    {
        m_stored = values.text(m_column);
        m_edit->setPlainText(m_stored);
    }
    void take(RecordValues &values) const override
    {
        // A memo the user left as it was goes back exactly as stored.
        const QString typed = m_edit->toPlainText();
        QString shown = m_stored;
        shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
        values.setText(m_column, typed == shown ? m_stored : typed);
    }
    void check() const override { CheckTextStorable(m_caption, m_edit->toPlainText()); }
    QWidget *widget() const override { return m_edit; }

private:
    QPointer<QPlainTextEdit> m_edit;
    QString m_caption;
    QString m_stored;
};

class DateField : public ColumnField
{
public:
    DateField(QDateEdit *edit, const char *columnName) : ColumnField(columnName), m_edit(edit)
    {
        // At its lowest date the edit shows blank: a date it cannot show.
        if (m_edit->specialValueText().isEmpty())
            m_edit->setSpecialValueText(QStringLiteral(" "));
        QObject::connect(m_edit, &QDateEdit::dateChanged, m_edit, [this] {
            if (!m_setting)
                m_kept.reset();
        });
    }
    void bind(const RecordTable &table, const QHash<QString, int> &) override
    {
        requireKind(table, m_column, {ColumnKind::Date, ColumnKind::OptionalDate});
        m_optional = columnOf(table, m_column).kind == ColumnKind::OptionalDate;
    }
    void show(const RecordValues &values, RecordState) override
    {
        const QDate date = values.date(m_column);
        const bool notSet = !date.isValid() || (m_optional && IsNoDate(date));
        m_setting = true;
        m_kept.reset();
        if (notSet && !m_optional) {
            m_edit->setDate(QDate::currentDate());
        } else if (!notSet && date > m_edit->minimumDate() && date <= m_edit->maximumDate()) {
            m_edit->setDate(date);
        } else {
            m_edit->setDate(m_edit->minimumDate());
            m_kept = notSet ? std::optional<QDate>(QDate()) : std::optional<QDate>(date);
        }
        m_setting = false;
    }
    void take(RecordValues &values) const override
    {
        const QDate date = m_kept ? *m_kept : m_edit->date();
        if (m_optional)
            values.setOptionalDate(m_column, date.isValid() ? std::optional(date) : std::nullopt);
        else
            values.setDate(m_column, date);
    }
    QWidget *widget() const override { return m_edit; }

private:
    QPointer<QDateEdit> m_edit;
    bool m_optional = false;
    bool m_setting = false;
    // The stored date while the edit shows it blank (invalid: not set).
    std::optional<QDate> m_kept;
};

class OptionalDateField : public ColumnField
{
public:
    OptionalDateField(NullableDateEdit *edit, const char *columnName) : ColumnField(columnName), m_edit(edit)
    {
        QObject::connect(m_edit, &NullableDateEdit::valueChanged, m_edit, [this] {
            if (!m_setting)
                m_kept.reset();
        });
    }
    void bind(const RecordTable &table, const QHash<QString, int> &) override
    {
        requireKind(table, m_column, {ColumnKind::OptionalDate});
    }
    void show(const RecordValues &values, RecordState) override
    {
        const std::optional<QDate> date = values.optionalDate(m_column);
        m_setting = true;
        m_kept.reset();
        m_edit->dateEdit()->setDate(QDate::currentDate());
        if (date && *date < m_edit->dateEdit()->minimumDate()) {
            // Older than the edit can show: kept, shown unticked.
            m_edit->clear();
            m_kept = date;
        } else {
            m_edit->setValue(date);
        }
        m_setting = false;
    }
    void take(RecordValues &values) const override
    {
        values.setOptionalDate(m_column, m_kept ? m_kept : m_edit->value());
    }
    QWidget *widget() const override { return m_edit; }

private:
    QPointer<NullableDateEdit> m_edit;
    bool m_setting = false;
    std::optional<QDate> m_kept;
};

class FlaggedDateField : public ColumnField
{
public:
    FlaggedDateField(NullableDateEdit *edit, const char *flagColumn, const char *dateColumn)
        : ColumnField(flagColumn), m_edit(edit), m_dateColumn(QLatin1String(dateColumn))
    {
    }
    void bind(const RecordTable &table, const QHash<QString, int> &) override
    {
        requireKind(table, m_column, {ColumnKind::Flag});
        requireKind(table, m_dateColumn, {ColumnKind::Date});
    }
    void show(const RecordValues &values, RecordState) override
    {
        if (values.flag(m_column)) {
            m_edit->setValue(values.date(m_dateColumn));
        } else {
            m_edit->clear();
            m_edit->dateEdit()->setDate(QDate::currentDate());
        }
    }
    void take(RecordValues &values) const override
    {
        values.setFlag(m_column, m_edit->isSet());
        values.setDate(m_dateColumn, m_edit->dateEdit()->date());
    }
    QWidget *widget() const override { return m_edit; }

private:
    QPointer<NullableDateEdit> m_edit;
    QString m_dateColumn;
};

class ShownDateField : public ColumnField
{
public:
    ShownDateField(QLineEdit *edit, const char *columnName) : ColumnField(columnName), m_edit(edit) {}
    void bind(const RecordTable &table, const QHash<QString, int> &) override
    {
        requireKind(table, m_column, {ColumnKind::Date, ColumnKind::OptionalDate});
    }
    void show(const RecordValues &values, RecordState) override
    {
        const QDate date = values.date(m_column);
        m_edit->setText(date.isValid() && !IsNoDate(date) ? date.toString(QStringLiteral("dd.MM.yyyy")) : QString());
    }
    // The value stays as it was shown.
    void take(RecordValues &) const override {}
    QWidget *widget() const override { return m_edit; }

private:
    QPointer<QLineEdit> m_edit;
};

class TimeField : public ColumnField
{
public:
    TimeField(QTimeEdit *edit, const char *columnName, const QTime &unset)
        : ColumnField(columnName), m_edit(edit), m_unset(unset)
    {
    }
    void bind(const RecordTable &table, const QHash<QString, int> &) override
    {
        requireKind(table, m_column, {ColumnKind::Time});
    }
    void show(const RecordValues &values, RecordState) override
    {
        const QTime time = values.time(m_column);
        const QTime now = QTime::currentTime();
        const QTime shown = time.isValid() ? time : m_unset.isValid() ? m_unset : now;
        m_edit->setTime(QTime(shown.hour(), shown.minute()));
    }
    void take(RecordValues &values) const override
    {
        const QTime time = m_edit->time();
        values.setTime(m_column, QTime(time.hour(), time.minute()));
    }
    QWidget *widget() const override { return m_edit; }

private:
    QPointer<QTimeEdit> m_edit;
    QTime m_unset;
};

class NumberField : public ColumnField
{
public:
    NumberField(QSpinBox *box, const char *columnName, std::optional<std::pair<int, int>> range)
        : ColumnField(columnName), m_box(box)
    {
        if (range)
            m_box->setRange(range->first, range->second);
    }
    void bind(const RecordTable &table, const QHash<QString, int> &) override
    {
        requireKind(table, m_column, {ColumnKind::Integer});
    }
    void show(const RecordValues &values, RecordState) override
    {
        // A stored number outside the range widens it, so that it is saved unchanged.
        const int value = values.integer(m_column);
        if (value < m_box->minimum())
            m_box->setMinimum(value);
        if (value > m_box->maximum())
            m_box->setMaximum(value);
        m_box->setValue(value);
    }
    void take(RecordValues &values) const override
    {
        values.setInteger(m_column, m_box->cleanText().trimmed().isEmpty() ? m_box->minimum() : m_box->value());
    }
    QWidget *widget() const override { return m_box; }

private:
    QPointer<QSpinBox> m_box;
};

class FlagField : public ColumnField
{
public:
    FlagField(QCheckBox *box, const char *columnName) : ColumnField(columnName), m_box(box) {}
    void bind(const RecordTable &table, const QHash<QString, int> &) override
    {
        requireKind(table, m_column, {ColumnKind::Flag});
    }
    void show(const RecordValues &values, RecordState) override { m_box->setChecked(values.flag(m_column)); }
    void take(RecordValues &values) const override { values.setFlag(m_column, m_box->isChecked()); }
    QWidget *widget() const override { return m_box; }

private:
    QPointer<QCheckBox> m_box;
};

// Ticks exactly `ticked` among `buttons` (none when null), also in an
// exclusive group, whose buttons refuse to untick the last one.
void tickOnly(QButtonGroup *group, const QList<QAbstractButton *> &buttons, QAbstractButton *ticked)
{
    const bool exclusive = group->exclusive();
    group->setExclusive(false);
    for (QAbstractButton *button : buttons)
        button->setChecked(button == ticked);
    group->setExclusive(exclusive);
}

// Buttons of which at most one is ticked. Radio buttons stay ticked once
// chosen; tick boxes may also all be unticked.
QButtonGroup *exclusiveGroup(const QList<QAbstractButton *> &buttons)
{
    auto *group = new QButtonGroup(buttons.first());
    const bool radios = qobject_cast<QRadioButton *>(buttons.first()) != nullptr;
    group->setExclusive(radios);
    for (QAbstractButton *button : buttons) {
        group->addButton(button);
        if (!radios)
            QObject::connect(button, &QAbstractButton::toggled, group, [group, button](bool on) {
                if (!on)
                    return;
                for (QAbstractButton *other : group->buttons())
                    if (other != button) {
                        const QSignalBlocker block(other);
                        other->setChecked(false);
                    }
            });
    }
    return group;
}

class YesNoField : public ColumnField
{
public:
    YesNoField(QAbstractButton *yes, QAbstractButton *no, const char *columnName, NewRecord answer)
        : ColumnField(columnName), m_yes(yes), m_no(no), m_answer(answer)
    {
        // Two radio buttons are one exclusive pair; whether two tick boxes
        // exclude each other is the window's choice (ExcludeEachOther).
        if (qobject_cast<QRadioButton *>(yes))
            m_group = exclusiveGroup({yes, no});
    }
    void bind(const RecordTable &table, const QHash<QString, int> &) override
    {
        requireKind(table, m_column, {ColumnKind::Flag, ColumnKind::Integer});
        m_flag = columnOf(table, m_column).kind == ColumnKind::Flag;
    }
    void show(const RecordValues &values, RecordState state) override
    {
        const int value = m_flag ? int(values.flag(m_column)) : values.integer(m_column);
        m_stored = value;
        const bool unanswered = state == RecordState::New && m_answer == NewRecord::Unanswered;
        QAbstractButton *ticked = value == 1 ? m_yes.data() : value == 0 && !unanswered ? m_no.data() : nullptr;
        // The boxes must not act on each other while the answer is shown.
        const QSignalBlocker blockYes(m_yes);
        const QSignalBlocker blockNo(m_no);
        if (m_group) {
            tickOnly(m_group, {m_yes, m_no}, ticked);
        } else {
            m_yes->setChecked(ticked == m_yes);
            m_no->setChecked(ticked == m_no);
        }
    }
    void take(RecordValues &values) const override
    {
        // Neither box ticked keeps an answer the boxes cannot show.
        const int value = m_yes->isChecked() ? 1 : m_no->isChecked() || m_stored == 1 ? 0 : m_stored;
        if (m_flag)
            values.setFlag(m_column, value == 1);
        else
            values.setInteger(m_column, value);
    }
    QWidget *widget() const override { return m_yes; }

private:
    QPointer<QAbstractButton> m_yes;
    QPointer<QAbstractButton> m_no;
    QButtonGroup *m_group = nullptr;
    NewRecord m_answer;
    bool m_flag = true;
    int m_stored = 0;
};

class OneOfField : public ColumnField
{
public:
    OneOfField(const QList<QAbstractButton *> &buttons, const char *columnName, int first, std::optional<int> none)
        : ColumnField(columnName), m_buttons(buttons), m_first(first), m_none(none),
          m_group(exclusiveGroup(buttons))
    {
    }
    void bind(const RecordTable &table, const QHash<QString, int> &) override
    {
        requireKind(table, m_column, {ColumnKind::Integer});
    }
    void show(const RecordValues &values, RecordState) override
    {
        m_stored = values.integer(m_column);
        tickOnly(m_group, m_buttons, m_buttons.value(m_stored - m_first));
    }
    void take(RecordValues &values) const override
    {
        for (int k = 0; k < m_buttons.size(); ++k)
            if (m_buttons[k]->isChecked()) {
                values.setInteger(m_column, m_first + k);
                return;
            }
        // None ticked: a value no button stands for stays as stored; a
        // choice the user took back stores "none".
        const bool shownChoice = m_stored >= m_first && m_stored < m_first + m_buttons.size();
        values.setInteger(m_column, shownChoice ? m_none.value_or(m_stored) : m_stored);
    }
    QWidget *widget() const override { return m_buttons.first(); }

private:
    QList<QAbstractButton *> m_buttons;
    int m_first;
    std::optional<int> m_none;
    QButtonGroup *m_group;
    int m_stored = 0;
};

class BitsField : public ColumnField
{
public:
    BitsField(const QList<QCheckBox *> &boxes, const char *columnName)
        : ColumnField(columnName), m_boxes(boxes), m_checks(boxes)
    {
    }
    void bind(const RecordTable &table, const QHash<QString, int> &) override
    {
        requireKind(table, m_column, {ColumnKind::Integer});
    }
    void show(const RecordValues &values, RecordState) override { m_checks.load(values.integer(m_column)); }
    void take(RecordValues &values) const override { values.setInteger(m_column, m_checks.value()); }
    QWidget *widget() const override { return m_boxes.first(); }

private:
    QList<QCheckBox *> m_boxes;
    BitSetChecks m_checks;
};

class PickerField : public RecordField
{
public:
    PickerField(QAbstractButton *button, const QList<QLineEdit *> &boxes, Picker pick) : m_button(button)
    {
        QObject::connect(button, &QAbstractButton::clicked, button, [button, boxes, pick] {
            QStringList current;
            for (const QLineEdit *box : boxes)
                current << box->text();
            const std::optional<QStringList> picked = pick(button->window(), current);
            if (!picked)
                return;
            for (int k = 0; k < boxes.size() && k < picked->size(); ++k)
                boxes[k]->setText(picked->at(k));
        });
    }
    void bind(const RecordTable &, const QHash<QString, int> &) override {}
    void show(const RecordValues &, RecordState) override {}
    void take(RecordValues &) const override {}
    QWidget *widget() const override { return m_button; }

private:
    QPointer<QAbstractButton> m_button;
};

class CustomField : public ColumnField
{
public:
    CustomField(QWidget *widget, const char *columnName,
                std::function<void(const RecordValues &, RecordState)> show,
                std::function<void(RecordValues &)> take)
        : ColumnField(columnName), m_widget(widget), m_show(std::move(show)), m_take(std::move(take))
    {
    }
    void bind(const RecordTable &table, const QHash<QString, int> &) override { columnOf(table, m_column); }
    void show(const RecordValues &values, RecordState state) override { m_show(values, state); }
    void take(RecordValues &values) const override { m_take(values); }
    QWidget *widget() const override { return m_widget; }

private:
    QPointer<QWidget> m_widget;
    std::function<void(const RecordValues &, RecordState)> m_show;
    std::function<void(RecordValues &)> m_take;
};

} // namespace

namespace Fields {

Field text(QLineEdit *edit, const char *column, const char *caption)
{
    return std::make_shared<TextField>(edit, column, caption);
}

Field memo(QPlainTextEdit *edit, const char *column, const char *caption)
{
    return std::make_shared<MemoField>(edit, column, caption);
}

Field date(QDateEdit *edit, const char *column)
{
    return std::make_shared<DateField>(edit, column);
}

Field optionalDate(NullableDateEdit *edit, const char *column)
{
    return std::make_shared<OptionalDateField>(edit, column);
}

Field flaggedDate(NullableDateEdit *edit, const char *flagColumn, const char *dateColumn)
{
    return std::make_shared<FlaggedDateField>(edit, flagColumn, dateColumn);
}

Field shownDate(QLineEdit *edit, const char *column)
{
    return std::make_shared<ShownDateField>(edit, column);
}

Field time(QTimeEdit *edit, const char *column, const QTime &unset)
{
    return std::make_shared<TimeField>(edit, column, unset);
}

Field number(QSpinBox *box, const char *column)
{
    return std::make_shared<NumberField>(box, column, std::nullopt);
}

Field number(QSpinBox *box, const char *column, int minimum, int maximum)
{
    return std::make_shared<NumberField>(box, column, std::pair(minimum, maximum));
}

Field flag(QCheckBox *box, const char *column)
{
    return std::make_shared<FlagField>(box, column);
}

Field yesNo(QAbstractButton *yes, QAbstractButton *no, const char *column, NewRecord answer)
{
    return std::make_shared<YesNoField>(yes, no, column, answer);
}

Field oneOf(const QList<QAbstractButton *> &buttons, const char *column, int first, std::optional<int> none)
{
    return std::make_shared<OneOfField>(buttons, column, first, none);
}

Field bits(const QList<QCheckBox *> &boxes, const char *column)
{
    return std::make_shared<BitsField>(boxes, column);
}

Field picker(QAbstractButton *button, const QList<QLineEdit *> &boxes, Picker pick)
{
    return std::make_shared<PickerField>(button, boxes, std::move(pick));
}

Field custom(QWidget *widget, const char *column, std::function<void(const RecordValues &, RecordState)> show,
             std::function<void(RecordValues &)> take)
{
    return std::make_shared<CustomField>(widget, column, std::move(show), std::move(take));
}

} // namespace Fields

// ------------------------------------------------------------ RecordFields

void RecordFields::bind(Connection &connection, const RecordTable &table, QList<Field> fields)
{
    bind(table, std::move(fields), connection.columnSizes(table.table));
}

void RecordFields::bind(const RecordTable &table, QList<Field> fields, const QHash<QString, int> &sizes)
{
    for (const Field &field : fields)
        field->bind(table, sizes);
    m_fields = std::move(fields);
}

void RecordFields::show(const RecordValues &values, RecordState state)
{
    m_showing = true;
    const auto done = qScopeGuard([this] { m_showing = false; });
    m_kept = values;
    for (const Field &field : std::as_const(m_fields))
        field->show(values, state);
}

void RecordFields::showSome(const RecordValues &values)
{
    m_showing = true;
    const auto done = qScopeGuard([this] { m_showing = false; });
    m_kept.update(values);
    for (const Field &field : std::as_const(m_fields))
        if (!field->column().isEmpty() && values.contains(field->column()))
            field->show(m_kept, RecordState::Stored);
}

RecordValues RecordFields::take() const
{
    RecordValues values = m_kept;
    for (const Field &field : m_fields)
        field->take(values);
    return values;
}

void RecordFields::check() const
{
    for (const Field &field : m_fields) {
        try {
            field->check();
        } catch (const TrelvoError &) {
            if (QWidget *widget = field->widget())
                widget->setFocus();
            throw;
        }
    }
}
