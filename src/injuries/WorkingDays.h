#pragma once

// The Czech working-day calendar that every deadline counts with: Monday to
// Friday without the public holidays and days off of zákon č. 245/2000 Sb.
// (1 January, Good Friday, Easter Monday, 1 and 8 May, 5 and 6 July,
// 28 September, 28 October, 17 November, 24 to 26 December; Easter by the
// Gregorian computus).

#include <QDate>

bool IsCzechPublicHoliday(const QDate &date);
// Monday to Friday and not a public holiday.
bool IsCzechWorkingDay(const QDate &date);
// Easter Sunday of a Gregorian year.
QDate EasterSunday(int year);
// The working day that is `days` working days after `date`, counted from the
// day after it (so the last day is always a working day).
QDate AddCzechWorkingDays(const QDate &date, int days);
// `date` itself when it is a working day, else the next working day: a last
// day of a time limit that falls on a day off moves so.
QDate WorkingDayOnOrAfter(const QDate &date);
