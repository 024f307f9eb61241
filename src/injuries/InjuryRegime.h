#pragma once

// Which rules an injury falls under, decided by its date alone: an injury
// before 1 January 2026 keeps the rules of nařízení vlády č. 201/2010 Sb.
// (the printed form "ZÁZNAM O ÚRAZU" and reports of changes); from that day
// nařízení vlády č. 322/2025 Sb. applies (its § 10).

#include <QDate>
#include <QString>

enum class InjuryRegime { Nv201_2010, Nv322_2025 };

// The first day of nařízení vlády č. 322/2025 Sb.
QDate Nv322StartDate();

// The regime of an injury of `injuryDate`; an unset date (or the no-date
// value) counts as before 2026, so nothing of an undated entry changes.
InjuryRegime RegimeOf(const QDate &injuryDate);

// "nařízení vlády č. 201/2010 Sb." / "nařízení vlády č. 322/2025 Sb."
QString RegimeName(InjuryRegime regime);
// "Úraz se řídí nařízením vlády č. 322/2025 Sb." – a record window's heading line.
QString RegimeSentence(InjuryRegime regime);
