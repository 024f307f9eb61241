/*
 * Decides Czech working days: Monday to Friday, except fixed public holidays and Good Friday and
 * Easter Monday, with Easter found by the Gregorian computus. AddCzechWorkingDays counts forward
 * over such days and caches the results per thread. WorkingDayOnOrAfter moves a day on to the
 * nearest working one.
 */
#include "WorkingDays.h"

#include <QHash>
#include <QList>

QDate EasterSunday(int year)
{
    // The anonymous Gregorian computus.
    const int a = year % 19;
    const int b = year / 100;
    const int c = year % 100;
    const int d = b / 4;
    const int e = b % 4;
    const int f = (b + 8) / 25;
    const int g = (b - f + 1) / 3;
    const int h = (19 * a + b - d - g + 15) % 30;
    const int i = c / 4;
    const int k = c % 4;
    const int l = (32 + 2 * e + 2 * i - h - k) % 7;
    const int m = (a + 11 * h + 22 * l) / 451;
    // For 2026: a 12, b 20, h 12, l 2, m 0, so 12 + 2 + 114 = 128 gives month 4 and day 128 % 31 +
    // 1 = 5, which is 5 April.
    const int month = (h + l - 7 * m + 114) / 31;
    const int day = (h + l - 7 * m + 114) % 31 + 1;
    return QDate(year, month, day);
}

bool IsCzechPublicHoliday(const QDate &date)
{
    // Pairs are (month, day).
    static const QList<std::pair<int, int>> fixed{{1, 1},  {5, 1},   {5, 8},   {7, 5},   {7, 6},  {9, 28},
                                                  {10, 28}, {11, 17}, {12, 24}, {12, 25}, {12, 26}};
    if (fixed.contains({date.month(), date.day()}))
        return true;
    // Good Friday and Easter Monday fall between 20 March and 26 April.
    if (date.month() < 3 || date.month() > 4)
        return false;
    const QDate easter = EasterSunday(date.year());
    return date == easter.addDays(-2) || date == easter.addDays(1);
}

bool IsCzechWorkingDay(const QDate &date)
{
    return date.dayOfWeek() <= 5 && !IsCzechPublicHoliday(date);
}

QDate AddCzechWorkingDays(const QDate &date, int days)
{
    // A list works out the same few hundred days again and again: each
    // thread keeps what it has counted.
    thread_local QHash<std::pair<qint64, int>, QDate> counted;
    const std::pair<qint64, int> key{date.toJulianDay(), days};
    const auto known = counted.constFind(key);
    if (known != counted.cend())
        return *known;
    QDate day = date;
    // The start day never counts: a Friday plus 1 gives the next working Monday, and 0 or fewer
    // days give the date itself.
    for (int n = 0; n < days;) {
        day = day.addDays(1);
        if (IsCzechWorkingDay(day))
            ++n;
    }
    counted.insert(key, day);
    return day;
}

QDate WorkingDayOnOrAfter(const QDate &date)
{
    QDate day = date;
    // A working day comes back unchanged; a Saturday moves to Monday, or further when that Monday
    // is a holiday.
    while (!IsCzechWorkingDay(day))
        day = day.addDays(1);
    return day;
}
