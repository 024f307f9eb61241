#include "RecordFields.h"

#include "BitSetChecks.h"
#include "Connection.h"
#include "Error.h"
#include "DateEdit.h"
#include "FieldRefusal.h"
#include "NullableDateEdit.h"
#include "SqlLiteral.h"
#include "TextChecks.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScopeGuard>
#include <QSignalBlocker>
#include <QSpinBox>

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
        WatchStoredText(m_edit, m_size);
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
    QString caption() const override { return m_caption; }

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
    QString caption() const override { return m_caption; }

private:
    QPointer<QPlainTextEdit> m_edit;
    QString m_caption;
    QString m_stored;
};

// Refuses the text of a date or time field that holds no whole value,
// naming the field.
void checkTyped(const TypedEdit *edit, const QString &caption)
{
    if (!edit || !edit->isEnabled() || edit->isReadOnly() || edit->isHidden())
        return;
    const QString why = edit->problem();
    if (!why.isEmpty())
        throw TrelvoError(QStringLiteral("Pole „%1“: %2").arg(caption, why));
}

class DateField : public ColumnField
{
public:
    DateField(DateEdit *edit, const char *columnName, const char *caption,
              std::optional<ColumnKind> kind = std::nullopt)
        : ColumnField(columnName), m_edit(edit), m_caption(QString::fromUtf8(caption)), m_kind(kind)
    {
    }
    void bind(const RecordTable &table, const QHash<QString, int> &) override
    {
        if (m_kind)
            requireKind(table, m_column, {*m_kind});
        else
            requireKind(table, m_column, {ColumnKind::Date, ColumnKind::OptionalDate});
        m_optional = columnOf(table, m_column).kind == ColumnKind::OptionalDate;
        m_edit->setOptional(m_optional);
    }
    void show(const RecordValues &values, RecordState) override
    {
        // A required date that holds nothing shows today; the no-date value
        // and an optional date not set show empty. Any stored date is shown
        // as it is, whatever its year.
        const QDate date = values.date(m_column);
        if (!date.isValid())
            m_edit->setDate(m_optional ? QDate() : QDate::currentDate());
        else
            m_edit->setDate(IsNoDate(date) ? QDate() : date);
        m_stored = date;
        m_shown = m_edit->text();
    }
    void take(RecordValues &values) const override
    {
        const QDate date = asStored() ? m_stored : m_edit->date();
        if (m_optional)
            values.setOptionalDate(m_column, date.isValid() && !IsNoDate(date) ? std::optional(date) : std::nullopt);
        else
            values.setDate(m_column, date);
    }
    void check() const override
    {
        if (!asStored())
            checkTyped(m_edit, m_caption);
    }
    QWidget *widget() const override { return m_edit; }
    QString caption() const override { return m_caption; }

private:
    QPointer<DateEdit> m_edit;
    QString m_caption;
    std::optional<ColumnKind> m_kind;
    bool m_optional = false;
    QDate m_stored;
    QString m_shown;

    // The field still shows the stored date as it was shown: it goes back
    // unchanged (the no-date value too, and a date outside the years the
    // field takes when typed).
    bool asStored() const { return m_stored.isValid() && m_edit->text() == m_shown; }
};

class FlaggedDateField : public ColumnField
{
public:
    FlaggedDateField(NullableDateEdit *edit, const char *flagColumn, const char *dateColumn, const char *caption)
        : ColumnField(flagColumn), m_edit(edit), m_dateColumn(QLatin1String(dateColumn)),
          m_caption(QString::fromUtf8(caption))
    {
    }
    void bind(const RecordTable &table, const QHash<QString, int> &) override
    {
        requireKind(table, m_column, {ColumnKind::Flag});
        requireKind(table, m_dateColumn, {ColumnKind::Date});
    }
    void show(const RecordValues &values, RecordState) override
    {
        m_stored = values.date(m_dateColumn);
        m_edit->setValue(values.flag(m_column) ? std::optional(m_stored) : std::nullopt);
    }
    void take(RecordValues &values) const override
    {
        // An emptied field clears the flag and leaves the stored date as it was.
        const std::optional<QDate> date = m_edit->value();
        values.setFlag(m_column, date.has_value());
        values.setDate(m_dateColumn, date.value_or(m_stored));
    }
    void check() const override { checkTyped(m_edit, m_caption); }
    QWidget *widget() const override { return m_edit; }

private:
    QPointer<NullableDateEdit> m_edit;
    QString m_dateColumn;
    QString m_caption;
    QDate m_stored;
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
    TimeField(TimeEdit *edit, const char *columnName, const char *caption, const QTime &unset)
        : ColumnField(columnName), m_edit(edit), m_caption(QString::fromUtf8(caption)), m_unset(unset)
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
        values.setTime(m_column, time.isValid() ? QTime(time.hour(), time.minute()) : QTime());
    }
    void check() const override { checkTyped(m_edit, m_caption); }
    QWidget *widget() const override { return m_edit; }

private:
    QPointer<TimeEdit> m_edit;
    QString m_caption;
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

Field date(DateEdit *edit, const char *column, const char *caption)
{
    return std::make_shared<DateField>(edit, column, caption);
}

Field optionalDate(NullableDateEdit *edit, const char *column, const char *caption)
{
    // An optional date is a date field over an optional-date column.
    return std::make_shared<DateField>(edit, column, caption, ColumnKind::OptionalDate);
}

Field flaggedDate(NullableDateEdit *edit, const char *flagColumn, const char *dateColumn, const char *caption)
{
    return std::make_shared<FlaggedDateField>(edit, flagColumn, dateColumn, caption);
}

Field shownDate(QLineEdit *edit, const char *column)
{
    return std::make_shared<ShownDateField>(edit, column);
}

Field time(TimeEdit *edit, const char *column, const char *caption, const QTime &unset)
{
    return std::make_shared<TimeField>(edit, column, caption, unset);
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

TrelvoError RecordFields::naming(const TrelvoError &error) const
{
    if (error.column().isEmpty())
        return error;
    for (const Field &field : m_fields) {
        if (field->column().compare(error.column(), Qt::CaseInsensitive) != 0 || field->caption().isEmpty())
            continue;
        if (QWidget *widget = field->widget())
            widget->setFocus();
        return error.namingField(field->caption());
    }
    return error;
}
