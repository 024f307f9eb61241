/*
 * Maps a book entry's kind of injury and its hospital and incapacity days to one of four
 * categories. It also turns a category into its letter, its wording and the duties it brings. The
 * enum's order A to D doubles as severity, so comparing the integer values picks the more serious
 * category; EffectiveCategory and CategoryContradiction both depend on this.
 */
#include "InjuryCategory.h"

namespace {

// Both thresholds are strict: 5 hospital days stay below b, 6 reach it.
constexpr int HospitalDaysOver = 5;
constexpr int IncapacityDaysOver = 3;

// Lower is more serious.
int severity(InjuryCategory category)
{
    // Correct only while the enum keeps its A, B, C, D declaration order.
    return int(category);
}

} // namespace

std::optional<InjuryCategory> CategoryOfKind(int kind)
{
    switch (kind) {
    // The kinds are not in category order: kind 2 is c and kind 3 is b.
    case 1: return InjuryCategory::A;
    case 2: return InjuryCategory::C;
    case 3: return InjuryCategory::B;
    case 4:
    case 5: return InjuryCategory::D;
    default: return std::nullopt;
    }
}

InjuryCategory CategoryOfDays(int hospitalDays, int incapacityDays)
{
    // Hospital days are tested first, so 6 hospital days with 10 incapacity days give B. Days
    // never give A; only kind 1 does.
    if (hospitalDays > HospitalDaysOver)
        return InjuryCategory::B;
    if (incapacityDays > IncapacityDaysOver)
        return InjuryCategory::C;
    return InjuryCategory::D;
}

InjuryCategory EffectiveCategory(int kind, int hospitalDays, int incapacityDays)
{
    const InjuryCategory byDays = CategoryOfDays(hospitalDays, incapacityDays);
    const std::optional<InjuryCategory> byKind = CategoryOfKind(kind);
    // For example, kind 5 (D) with 6 hospital days gives B; kind 1 gives A whatever the days; an
    // unknown kind such as 0 falls back to the days alone.
    return byKind && severity(*byKind) < severity(byDays) ? *byKind : byDays;
}

QString CategoryLetter(InjuryCategory category)
{
    // Relies on the enum order: A gives "a" and D gives "d".
    return QString(QChar(u'a' + int(category)));
}

QString CategoryCaption(InjuryCategory category)
{
    switch (category) {
    case InjuryCategory::A: return QStringLiteral("a) smrtelný pracovní úraz");
    case InjuryCategory::B: return QStringLiteral("b) závažný pracovní úraz");
    case InjuryCategory::C:
        return QStringLiteral("c) pracovní úraz s dočasnou pracovní neschopností delší než 3 kalendářní dny");
    case InjuryCategory::D:
        return QStringLiteral("d) pracovní úraz bez dočasné pracovní neschopnosti nebo s dočasnou pracovní "
                              "neschopností nepřesahující 3 kalendářní dny");
    }
    // Reached only for a value outside the four enumerators.
    return QString();
}

bool CategoryNeedsRecord(InjuryCategory category)
{
    return category != InjuryCategory::D;
}

bool CategoryNeedsReportAtOnce(InjuryCategory category)
{
    return category == InjuryCategory::A || category == InjuryCategory::B;
}

QString CategoryContradiction(int kind, int hospitalDays, int incapacityDays)
{
    const std::optional<InjuryCategory> byKind = CategoryOfKind(kind);
    if (!byKind)
        return QString();
    const InjuryCategory byDays = CategoryOfDays(hospitalDays, incapacityDays);
    // Days that are equally or less serious give no sentence, so fewer days never contradict the
    // kind.
    if (severity(byDays) >= severity(*byKind))
        return QString();
    // Here byDays can only be B or C, since days never give A. B names the hospital days; C names
    // the incapacity days. For example, kind 4 with 7 incapacity days ends with "…odpovídá druhu
    // úrazu c) … zvolený druh úrazu odpovídá d).".
    const QString days = byDays == InjuryCategory::B
                             ? QStringLiteral("Hospitalizace %1 dnů").arg(hospitalDays)
                             : QStringLiteral("Pracovní neschopnost %1 dnů").arg(incapacityDays);
    return QStringLiteral("%1 odpovídá druhu úrazu %2 podle § 2, zvolený druh úrazu odpovídá %3.")
        .arg(days, CategoryCaption(byDays), CategoryLetter(*byKind) + QLatin1Char(')'));
}
