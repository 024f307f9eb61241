#include "InjuryRegime.h"

QDate Nv322StartDate()
{
    return QDate(2026, 1, 1);
}

InjuryRegime RegimeOf(const QDate &injuryDate)
{
    return injuryDate.isValid() && injuryDate >= Nv322StartDate() ? InjuryRegime::Nv322_2025 : InjuryRegime::Nv201_2010;
}

QString RegimeName(InjuryRegime regime)
{
    return regime == InjuryRegime::Nv322_2025 ? QStringLiteral("nařízení vlády č. 322/2025 Sb.")
                                              : QStringLiteral("nařízení vlády č. 201/2010 Sb.");
}

QString RegimeSentence(InjuryRegime regime)
{
    return regime == InjuryRegime::Nv322_2025 ? QStringLiteral("Úraz se řídí nařízením vlády č. 322/2025 Sb.")
                                              : QStringLiteral("Úraz se řídí nařízením vlády č. 201/2010 Sb.");
}
