#include "RecordDeadline.h"

#include "InjuryCategory.h"
#include "InjuryRegime.h"
#include "WorkingDays.h"

bool NeedsInjuryRecord(const InjuryFacts &facts)
{
    return CategoryNeedsRecord(EffectiveCategory(facts.kind, facts.hospitalDays, facts.incapacityDays));
}

QDate InjuryRecordStart(const InjuryFacts &facts)
{
    const bool learned = facts.learnedDate.isValid() && facts.learnedDate.year() > 1;
    return RegimeOf(facts.injuryDate) == InjuryRegime::Nv322_2025 && learned ? facts.learnedDate : facts.injuryDate;
}

std::optional<QDate> InjuryRecordDeadline(const InjuryFacts &facts)
{
    if (facts.registered || !facts.injuryDate.isValid() || facts.injuryDate.year() <= 1 || !NeedsInjuryRecord(facts))
        return std::nullopt;
    return AddCzechWorkingDays(InjuryRecordStart(facts), InjuryRecordWorkingDays);
}

QString PendingRecordsMessage(int count, const QDate &nearest, const QDate &today)
{
    if (count <= 0)
        return QString();
    const QString entries = count == 1   ? QStringLiteral("1 úraz čeká")
                            : count < 5  ? QStringLiteral("%1 úrazy čekají").arg(count)
                                         : QStringLiteral("%1 úrazů čeká").arg(count);
    const QString date = nearest.toString(QStringLiteral("d.M.yyyy"));
    const QString due = nearest < today ? QStringLiteral("nejstarší lhůta uplynula %1").arg(date)
                                        : QStringLiteral("nejbližší lhůta %1").arg(date);
    return QStringLiteral("%1 na záznam o úrazu (%2).").arg(entries, due);
}
