#pragma once

// The fields for dates and times of day. People type a date as "10.5.1985",
// "10.05.1985" or "10051985" and a time as "7:30" or "0730", into an empty
// field or over whatever the field shows; the field takes exactly what was
// typed. A text that is no whole date or time ("10.5.", "31.2.2026", "25:00")
// is never completed from today or from what the field showed before: it
// stays as typed, the field is marked red when the user leaves it, and the
// record window refuses to save it, naming the field. An optional field is
// emptied by deleting its text. A date field opens a calendar from the button
// at its right end.
//
// Both are drop-ins for the stock date and time edits the windows were laid
// out with: date()/setDate()/dateChanged, time()/setTime()/timeChanged, and
// the setters Qt Designer writes (display format, calendar popup, button
// symbols), which these fields do not need.

#include <QAbstractSpinBox>
#include <QDate>
#include <QLineEdit>
#include <QTime>

#include <optional>

class QAction;
class QCalendarWidget;

// The date in `text` typed as day, month and full year ("10.5.1985",
// "10. 5. 1985", "10/05/1985", "10051985"); nothing when the text is no
// whole existing date.
std::optional<QDate> ParseTypedDate(const QString &text);
// The time of day in `text` ("7:30", "07.30", "0730", "730"); nothing when
// the text is no whole time.
std::optional<QTime> ParseTypedTime(const QString &text);

// A line edit for a value typed as text. Subclasses say how the text reads.
class TypedEdit : public QLineEdit
{
    Q_OBJECT

public:
    explicit TypedEdit(QWidget *parent = nullptr);

    // An optional field may be left empty; a required one may not.
    void setOptional(bool optional) { m_optional = optional; }
    bool isOptional() const { return m_optional; }
    // True when nothing but blanks is typed.
    bool isBlank() const { return text().trimmed().isEmpty(); }
    // Why the text can not be taken, as a Czech sentence for the user; empty
    // when it holds a value (or nothing, in an optional field).
    virtual QString problem() const = 0;

    // What Qt Designer sets on the stock edits; these fields need none of it.
    void setDisplayFormat(const QString &) {}
    void setCalendarPopup(bool) {}
    virtual void setButtonSymbols(QAbstractSpinBox::ButtonSymbols) {}
    void setSpecialValueText(const QString &) {}

protected:
    void focusOutEvent(QFocusEvent *event) override;
    // Marks the field when its text can not be taken, clears the mark when it can.
    void showProblem();

private:
    bool m_optional = false;
};

class DateEdit : public TypedEdit
{
    Q_OBJECT

public:
    explicit DateEdit(QWidget *parent = nullptr);
    DateEdit(const QDate &date, QWidget *parent = nullptr);

    // The date typed; an invalid date when the text is none (or blank).
    QDate date() const;
    // Shows `date` as dd.MM.yyyy; an invalid date empties the field.
    void setDate(const QDate &date);

    QDate minimumDate() const { return m_minimum; }
    QDate maximumDate() const { return m_maximum; }
    void setMinimumDate(const QDate &date) { m_minimum = date; }
    void setMaximumDate(const QDate &date) { m_maximum = date; }
    void setDateRange(const QDate &minimum, const QDate &maximum);

    QString problem() const override;

    // Opens the calendar under the field, on the date typed (or today).
    void showCalendar();
    // The calendar while it is open (for tests); null when closed.
    QCalendarWidget *calendar() const;
    // Without buttons the field offers no calendar (a date shown read-only).
    void setButtonSymbols(QAbstractSpinBox::ButtonSymbols symbols) override;

signals:
    // A whole date was typed, picked or set. Emitted only for valid dates.
    void dateChanged(const QDate &date);
    // The value changed in any way: a new date, or the field became blank
    // or stopped holding a whole date.
    void valueEdited();

private:
    void textWasChanged();

    QDate m_minimum{1800, 1, 1};
    QDate m_maximum{2199, 12, 31};
    QDate m_last;
    QAction *m_open = nullptr;
    QCalendarWidget *m_calendar = nullptr;
};

class TimeEdit : public TypedEdit
{
    Q_OBJECT

public:
    explicit TimeEdit(QWidget *parent = nullptr);

    // The time typed, in hours and minutes; invalid when the text is none.
    QTime time() const;
    // Shows `time` as hh:mm; an invalid time empties the field.
    void setTime(const QTime &time);

    QString problem() const override;

signals:
    // A whole time was typed or set. Emitted only for valid times.
    void timeChanged(const QTime &time);

private:
    QTime m_last;
};
