#include "InjuryRules.h"

#include "Error.h"

EmploymentLength EmploymentLengthOf(const QDate &start, const QDate &today)
{
    if (!start.isValid() || start.year() <= 1 || start > today)
        return {};
    if (start.month() <= today.month())
        return {today.year() - start.year(), today.month() - start.month()};
    return {today.year() - start.year() - 1, today.month() + 12 - start.month()};
}

QTime ShiftStart(const QTime &injury, int hoursWorked)
{
    if (!injury.isValid())
        return {};
    const int hour = ((injury.hour() - hoursWorked) % 24 + 24) % 24;
    return QTime(hour, injury.minute(), injury.second());
}

std::optional<int> IncapacityDays(const std::optional<QDate> &from, const std::optional<QDate> &to)
{
    if (!from || !to || !from->isValid() || !to->isValid() || *to < *from)
        return std::nullopt;
    return int(from->daysTo(*to)) + 1;
}

void CheckIncapacityPeriod(const std::optional<QDate> &from, const std::optional<QDate> &to)
{
    if (from && to && from->isValid() && to->isValid() && *to < *from)
        throw TrelvoError(QStringLiteral("Pracovní neschopnost nemůže skončit (%1) dříve, než začala (%2). "
                                         "Opravte datum „od:“ nebo „do:“.")
                              .arg(to->toString(QStringLiteral("dd.MM.yyyy")), from->toString(QStringLiteral("dd.MM.yyyy"))));
}

void CheckDayNotBeforeInjury(const std::optional<QDate> &injury, const std::optional<QDate> &day,
                             const QString &caption)
{
    if (injury && day && injury->isValid() && day->isValid() && injury->year() > 1 && day->year() > 1 && *day < *injury)
        throw TrelvoError(QStringLiteral("Datum v poli „%1“ (%2) nemůže předcházet datu úrazu (%3). Opravte jedno z nich.")
                              .arg(caption, day->toString(QStringLiteral("dd.MM.yyyy")),
                                   injury->toString(QStringLiteral("dd.MM.yyyy"))));
}
