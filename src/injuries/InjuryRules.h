#pragma once

// Small rules the injury forms share, kept free of widgets and databases.

#include <QDate>
#include <QString>
#include <QTime>

#include <optional>

// Completed years and months of employment from `start` to `today`, days
// ignored: 15.3.2010 → 1.3.2012 is 2 years 0 months, → 1.2.2012 is 1 year
// 11 months. No start date, the no-date value (year 1) or a start after
// today give 0 years 0 months.
struct EmploymentLength
{
    int years = 0;
    int months = 0;
    bool operator==(const EmploymentLength &) const = default;
};
EmploymentLength EmploymentLengthOf(const QDate &start, const QDate &today = QDate::currentDate());

// When the shift began: the hour of the injury less the hours worked before
// it, minutes kept, on a 24-hour clock (02:30 after 6 hours → 20:30, a shift
// begun the day before). An invalid time gives an invalid time.
QTime ShiftStart(const QTime &injury, int hoursWorked);

// The printed length of an incapacity for work: the calendar days from its
// first to its last day, both counted (1. to 11. March is 11, one day is 1).
// Nothing when either date is unset or the end lies before the start.
std::optional<int> IncapacityDays(const std::optional<QDate> &from, const std::optional<QDate> &to);

// Refuses an incapacity that ends before it begins: throws TrelvoError with a
// Czech sentence naming both dates. Unset dates pass.
void CheckIncapacityPeriod(const std::optional<QDate> &from, const std::optional<QDate> &to);

// Refuses a day that can not precede the injury (the day the employer or the
// school learned of it, the day a record was signed) when it does: throws
// TrelvoError naming the field as the form shows it and both dates. Unset
// dates pass.
void CheckDayNotBeforeInjury(const std::optional<QDate> &injury, const std::optional<QDate> &day,
                             const QString &caption);
