#pragma once

// The fields of a record window: each ties the widgets that show one value of
// a record to its column, and knows how the value goes in and comes out. A
// window lists its fields once, one line each,
//
//     setFields(connection, BookEntryTable(), {
//         Fields::text(u.JmenoEdit, "JMENO", "Jméno zraněného"),
//         Fields::memo(u.UkonMemo, "UKON", "Jaký úkon prováděl"),
//         Fields::date(u.DatumUrazEdit, "DATUMURAZ", "Datum úrazu"),
//         Fields::number(u.HospitPSpin, "HOSPITP", 0, 1000),
//         Fields::yesNo(u.LekarAnoCheck, u.LekarNeCheck, "LEKAR", NewRecord::Unanswered),
//         Fields::oneOf(kindButtons, "DRUHURAZU", 1),
//         Fields::bits(sourceChecks, "ZDROJURAZU"),
//         Fields::picker(u.PojistovnaButton, {u.PojistovnaKodEdit, u.PojistovnaTextEdit}, InsurerPicker()),
//     });
//
// and the record dialog binds, shows, checks and takes them all from that
// list. Binding looks each column up in the record's column table, so a
// misspelt column or a field of the wrong kind fails when the window is built.
//
// Rules every field keeps: a value the widget cannot show (a number outside a
// spin box's range, a choice
// that none of the buttons stands for, bits the check list does not show) is
// kept and written back unchanged until the user changes the field.

#include "Error.h"
#include "Record.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTime>

#include <functional>
#include <memory>
#include <optional>

class NullableDateEdit;
class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class DateEdit;
class QLineEdit;
class QPlainTextEdit;
class QSpinBox;
class TimeEdit;
class QWidget;

// Whether the record shown is stored already or is being made.
enum class RecordState
{
    New,
    Stored,
};

// How a yes/no question shows the answer "no" of a record being made.
enum class NewRecord
{
    Answered,    // ticks "no"
    Unanswered,  // ticks neither box until the user answers
};

// A picker opened from a button beside some text boxes: it gets their texts
// and gives the new ones, or nothing when the user chose nothing.
using Picker = std::function<std::optional<QStringList>(QWidget *parent, const QStringList &current)>;

class RecordField
{
public:
    virtual ~RecordField() = default;

    // The record column the field shows; empty for a field that shows none
    // (a picker button).
    virtual QString column() const { return QString(); }
    // The field's label, as messages name it; empty when it has none.
    virtual QString caption() const { return QString(); }
    // Ties the field to its column of `table`: limits what its widget takes
    // to the column's size (`sizes` by column in upper case). Throws
    // TrelvoError when the table has no such column or its kind does not
    // suit the field.
    virtual void bind(const RecordTable &table, const QHash<QString, int> &sizes) = 0;
    // Shows the field's value of `values`.
    virtual void show(const RecordValues &values, RecordState state) = 0;
    // Puts the field's value into `values`.
    virtual void take(RecordValues &values) const = 0;
    // Throws TrelvoError, naming the field, when its value cannot be stored.
    virtual void check() const {}
    // The widget that gets the focus when check() refuses.
    virtual QWidget *widget() const = 0;
};
using Field = std::shared_ptr<RecordField>;

namespace Fields {

// A line edit with a text column. A text that takes more characters once
// stored than the column holds, or a character the code page cannot store,
// marks the field at once (nothing is cut) and OK refuses it, naming the
// field by `caption`.
Field text(QLineEdit *edit, const char *column, const char *caption);
// A long text: shown and written back exactly as stored while the user
// leaves it as it was (the edit itself turns "\r\n" into "\n").
Field memo(QPlainTextEdit *edit, const char *column, const char *caption);
// A date. A date column that holds no date shows today; an optional date that
// is not set shows empty, and the user empties it to unset it. OK refuses a
// text that is no whole date, naming the field by `caption`.
Field date(DateEdit *edit, const char *column, const char *caption);
// An optional date: an empty field is "not set".
Field optionalDate(NullableDateEdit *edit, const char *column, const char *caption);
// A date and its flag in two columns: a date in the field sets the flag in
// `flagColumn` and goes to `dateColumn`; an emptied field clears the flag
// and leaves the stored date as it was.
Field flaggedDate(NullableDateEdit *edit, const char *flagColumn, const char *dateColumn, const char *caption);
// A date shown read-only as dd.MM.yyyy; the value is kept as it was shown.
Field shownDate(QLineEdit *edit, const char *column);
// A time of day in hours and minutes; a time that is not stored shows `unset`
// (now, when `unset` is invalid). OK refuses a text that is no whole time.
Field time(TimeEdit *edit, const char *column, const char *caption, const QTime &unset = QTime(12, 0));
// A whole number. The range is `minimum` to `maximum` when given, else the
// box's own; a box the user emptied counts as its lowest value.
Field number(QSpinBox *box, const char *column);
Field number(QSpinBox *box, const char *column, int minimum, int maximum);
// A tick box for a flag column: ticked is 1.
Field flag(QCheckBox *box, const char *column);
// A yes/no question asked with two boxes (two tick boxes, or two radio
// buttons that the field makes one exclusive pair); the column holds 1 for
// yes and 0 for no, and "yes" ticked decides. A value other than 1 or 0
// ticks neither and is kept while neither is ticked.
Field yesNo(QAbstractButton *yes, QAbstractButton *no, const char *column,
            NewRecord answer = NewRecord::Answered);
// One of several buttons: button k stands for the value `first` + k. Radio
// buttons keep one ticked once the user chose; tick boxes exclude each other
// and may all be unticked, which stores `none`.
Field oneOf(const QList<QAbstractButton *> &buttons, const char *column, int first,
            std::optional<int> none = std::nullopt);
// A check list stored as a bit set: box k is bit k.
Field bits(const QList<QCheckBox *> &boxes, const char *column);
// A button that fills `boxes` from `pick`; a pick closed without a choice
// changes nothing. The boxes are fields of their own.
Field picker(QAbstractButton *button, const QList<QLineEdit *> &boxes, Picker pick);
// A field with a rule of its own: `show` and `take` move the value of
// `column` between the record and whatever widget `widget` stands for.
Field custom(QWidget *widget, const char *column,
             std::function<void(const RecordValues &values, RecordState state)> show,
             std::function<void(RecordValues &values)> take);

} // namespace Fields

// The fields of one record window, bound to the column table of its record.
class RecordFields
{
public:
    // Binds every field to its column of `table`, with the text sizes read
    // from `connection`. Throws TrelvoError for a column the table has not, a
    // field of another kind than its column, or sizes that cannot be read.
    void bind(Connection &connection, const RecordTable &table, QList<Field> fields);
    // The same with the sizes given by column (upper case), for tests and
    // windows whose sizes are known.
    void bind(const RecordTable &table, QList<Field> fields, const QHash<QString, int> &sizes);

    // Shows every field's value and keeps `values`: the columns no field
    // shows are written back as they were.
    void show(const RecordValues &values, RecordState state);
    // Shows only the columns `values` holds (as for a stored record), and
    // keeps them.
    void showSome(const RecordValues &values);
    // The record as shown: the kept values with every field's value put in.
    RecordValues take() const;
    // The values the fields do not show, as last shown; a window changes the
    // ones it works out itself here.
    RecordValues &kept() { return m_kept; }
    const RecordValues &kept() const { return m_kept; }

    // Checks every field in order; the first refusal throws TrelvoError and
    // gives its widget the focus.
    void check() const;
    // The database's refusal `error` with the column it is about named by
    // its field's label; that field gets the focus.
    TrelvoError naming(const TrelvoError &error) const;

    // True while values are being shown: reactions of a window to its own
    // widgets wait until every value is in place.
    bool showing() const { return m_showing; }

private:
    QList<Field> m_fields;
    RecordValues m_kept;
    bool m_showing = false;
};
