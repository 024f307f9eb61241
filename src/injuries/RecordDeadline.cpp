/*
 * Applies the record rules twice, once over InjuryFacts in C++ and once as SQL over the book's
 * columns, and derives the SQL day thresholds from the same category functions so that both give
 * the same answer. The deadline is the start day plus InjuryRecordWorkingDays Czech working days,
 * and the start day depends on the injury's regime.
 */
#include "RecordDeadline.h"

#include "InjuryCategory.h"
#include "InjuryRegime.h"
#include "WorkingDays.h"

#include "SqlLiteral.h"

namespace {

// The fewest days in hospital, or of incapacity, that need a record by
// themselves, as the categories decide.
int fewestDaysNeedingRecord(bool hospital)
{
    // Counts up from 0 until that many days gives a category needing a record; with the header's
    // more than 5 days in hospital this stops at 6, with more than 3 days of incapacity at 4. It
    // ends only if some count needs a record.
    int days = 0;
    while (!CategoryNeedsRecord(hospital ? CategoryOfDays(days, 0) : CategoryOfDays(0, days)))
        ++days;
    return days;
}

// The first day a stored date may be: the no-date value lies before it.
QDate FirstStoredDate()
{
    return QDate(2, 1, 1);
}

} // namespace

bool NeedsInjuryRecord(const InjuryFacts &facts)
{
    return CategoryNeedsRecord(EffectiveCategory(facts.kind, facts.hospitalDays, facts.incapacityDays));
}

SqlFragment WaitingForRecordCondition()
{
    // The kinds that need a record by themselves.
    QList<int> kindNumbers;
    // Kinds 1 to 5 are the DRUHURAZU values; a kind with no category of its own is judged as
    // category D.
    for (int kind = 1; kind <= 5; ++kind)
        if (CategoryNeedsRecord(CategoryOfKind(kind).value_or(InjuryCategory::D)))
            kindNumbers << kind;
    // Each day threshold is compared with both columns of its pair joined by OR, which is the same
    // as comparing their larger value, as InjuryFacts holds it; e.g. with 6, HOSPITP 2 and HOSPITS
    // 7 match.
    const int hospital = fewestDaysNeedingRecord(true);
    const int incapacity = fewestDaysNeedingRecord(false);
    // NULL counts as the book's list reads it: no kind, no days, not registered.
    return SqlFormat("DATUMURAZ >= '%s' AND COALESCE(REGISTROVANY, 0) <> 1 AND COALESCE(IDREG, 0) <= 0 "
                     "AND (DRUHURAZU IN (%s) OR HOSPITP >= %d OR HOSPITS >= %d "
                     "OR PRACNP >= %d OR PRACNS >= %d)",
                     {SqlValue::date(FirstStoredDate()), SqlValue::integers(kindNumbers), SqlValue::integer(hospital),
                      SqlValue::integer(hospital), SqlValue::integer(incapacity), SqlValue::integer(incapacity)});
}

SqlFragment RecordStartExpression()
{
    // Takes DOZVEDELDNE only for an injury from the Nv322 start date and only when it is a stored
    // date, not lying before FirstStoredDate; otherwise DATUMURAZ, the same choice
    // InjuryRecordStart makes in C++.
    return SqlFormat("IIF(DATUMURAZ >= '%s' AND DOZVEDELDNE >= '%s', DOZVEDELDNE, DATUMURAZ)",
                     {SqlValue::date(Nv322StartDate()), SqlValue::date(FirstStoredDate())});
}

QDate InjuryRecordStart(const InjuryFacts &facts)
{
    // A learned date counts only when it is valid and later than year 1; otherwise the date of
    // injury is used.
    const bool learned = facts.learnedDate.isValid() && facts.learnedDate.year() > 1;
    return RegimeOf(facts.injuryDate) == InjuryRegime::Nv322_2025 && learned ? facts.learnedDate : facts.injuryDate;
}

std::optional<QDate> InjuryRecordDeadline(const InjuryFacts &facts)
{
    // Nothing for a registered entry, an entry without a usable date of injury, or one whose kind
    // and days need no record.
    if (facts.registered || !facts.injuryDate.isValid() || facts.injuryDate.year() <= 1 || !NeedsInjuryRecord(facts))
        return std::nullopt;
    return AddCzechWorkingDays(InjuryRecordStart(facts), InjuryRecordWorkingDays);
}

QString PendingRecordsMessage(int count, const QDate &nearest, const QDate &today)
{
    if (count <= 0)
        return QString();
    // Czech plural forms: 1 úraz čeká, 2 to 4 úrazy čekají, 5 and more úrazů čeká.
    const QString entries = count == 1   ? QStringLiteral("1 úraz čeká")
                            : count < 5  ? QStringLiteral("%1 úrazy čekají").arg(count)
                                         : QStringLiteral("%1 úrazů čeká").arg(count);
    const QString date = nearest.toString(QStringLiteral("d.M.yyyy"));
    // Only a date before today has passed; on the due day itself it is still the nearest time
    // limit.
    const QString due = nearest < today ? QStringLiteral("nejstarší lhůta uplynula %1").arg(date)
                                        : QStringLiteral("nejbližší lhůta %1").arg(date);
    return QStringLiteral("%1 na záznam o úrazu (%2).").arg(entries, due);
}
