/*
 * Works out a pupil's injury deadlines and record reasons from plain dates and yes/no facts, with
 * no state of its own. The helper known() treats an invalid date, or one in year 1 or earlier, as
 * absent. In that case the deadline functions give an invalid QDate, and the checks give false or
 * an empty string. Working days are counted through AddCzechWorkingDays and WorkingDayOnOrAfter.
 * Three facts become one SchoolRecordReason, and that reason picks the Czech wording.
 */
#include "SchoolRules.h"

#include "InjuryRules.h"
#include "WorkingDays.h"

namespace {

bool known(const QDate &date)
{
    return date.isValid() && date.year() > 1;
}

} // namespace

QDate SchoolDecreeStartDate()
{
    return QDate(2026, 9, 1);
}

bool UnderSchoolDecree(const QDate &injury)
{
    return injury.isValid() && injury >= SchoolDecreeStartDate();
}

bool IsMinorOn(const QDate &birth, const QDate &day)
{
    // An unknown or future birth gives true. Otherwise the pupil stops being a minor on the 18th
    // birthday itself: for someone born on 10 May, addYears(18) is still after day on 9 May
    // eighteen years later, but not on 10 May.
    if (!known(birth) || !day.isValid() || birth > day)
        return true;
    return birth.addYears(18) > day;
}

QDate BookEntryDue(const QDate &learned, const std::optional<QDate> &tripEnd)
{
    if (!known(learned))
        return QDate();
    const QDate due = AddCzechWorkingDays(learned, 1);
    // The trip moves the deadline only when it ends on or after the ordinary due day. A trip that
    // ended earlier leaves the day after `learned` in place.
    if (tripEnd && known(*tripEnd) && *tripEnd >= due)
        return AddCzechWorkingDays(*tripEnd, 1);
    return due;
}

bool BookEntryLate(const QDate &entered, const QDate &learned, const std::optional<QDate> &tripEnd)
{
    const QDate due = BookEntryDue(learned, tripEnd);
    // An entry made on the due day itself is not late; only a later day is.
    return known(entered) && due.isValid() && entered > due;
}

SchoolRecordReason SchoolRecordReasonOf(bool absenceTwoDays, bool fatal, bool compensationLikely)
{
    // Fatal outranks absence, and both outrank the compensation claim, so a single reason comes
    // out even when all three facts hold.
    if (fatal)
        return SchoolRecordReason::Fatal;
    if (absenceTwoDays)
        return SchoolRecordReason::Absence;
    return compensationLikely ? SchoolRecordReason::Compensation : SchoolRecordReason::None;
}

QString SchoolRecordNeedText(SchoolRecordReason reason)
{
    return reason == SchoolRecordReason::None ? QString() : QStringLiteral("Záznam nutný");
}

QString SchoolRecordNeedCaption(SchoolRecordReason reason)
{
    switch (reason) {
    case SchoolRecordReason::Absence:
        return QStringLiteral("Záznam nutný: nepřítomnost ve vyučování alespoň 2 vyučovací dny (§ 2 odst. 1 písm. a).");
    case SchoolRecordReason::Fatal: return QStringLiteral("Záznam nutný: smrtelný úraz (§ 2 odst. 1 písm. b).");
    case SchoolRecordReason::Compensation:
        return QStringLiteral("Záznam nutný: pravděpodobný nárok na náhradu za bolest nebo za ztížení společenského "
                              "uplatnění (§ 2 odst. 1 písm. c).");
    case SchoolRecordReason::None: break;
    }
    return QStringLiteral("Záznam se nevyhotovuje, úraz se pouze zapisuje do knihy úrazů (§ 2 odst. 1).");
}

QDate FifthOfNextMonth(const QDate &day)
{
    if (!known(day))
        return QDate();
    // The first of the month, plus one month, plus four days. An injury on 20 December gives 5
    // January of the next year, which is then moved forward to a working day.
    return WorkingDayOnOrAfter(QDate(day.year(), day.month(), 1).addMonths(1).addDays(4));
}

QDate FatalRecordDue(const QDate &reported)
{
    return known(reported) ? AddCzechWorkingDays(reported, 5) : QDate();
}

void CheckSchoolRecordDates(const QDate &injury, const std::optional<QDate> &learned,
                            const std::optional<QDate> &entered, const std::optional<QDate> &death,
                            const std::optional<QDate> &update)
{
    CheckDayNotBeforeInjury(injury, learned, QStringLiteral("Den, kdy se škola o úrazu dozvěděla"));
    CheckDayNotBeforeInjury(injury, entered, QStringLiteral("Datum zápisu do knihy úrazů"));
    CheckDayNotBeforeInjury(injury, death, QStringLiteral("Datum úmrtí"));
    CheckDayNotBeforeInjury(injury, update, QStringLiteral("Aktualizace záznamu dne"));
}

QString SchoolRecordWarning(bool fatal, const std::optional<QDate> &death)
{
    // A non-fatal injury never warns. A fatal one warns when the death date is missing or not
    // known.
    if (fatal && (!death || !known(*death)))
        return QStringLiteral("Záznam o smrtelném úrazu nemá vyplněné datum úmrtí. Záznam byl uložen; "
                              "datum úmrtí doplňte, jakmile je znáte.");
    return QString();
}
