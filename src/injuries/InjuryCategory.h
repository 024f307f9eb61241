#pragma once

// The categories of a work injury by § 2 of nařízení vlády č. 322/2025 Sb.,
// and how the kind of injury chosen in the book (DRUHURAZU) and the days of
// hospitalisation and incapacity point to them.
//
//   a) smrtelný                          – DRUHURAZU 1
//   b) závažný (hospitalizace > 5 dnů)   – DRUHURAZU 3
//   c) pracovní neschopnost > 3 dny      – DRUHURAZU 2
//   d) bez neschopnosti nebo do 3 dnů    – DRUHURAZU 4 and 5
//
// A record is made for a, b and c (§ 6); a and b are also reported at once
// (§ 5). The days can only make an injury more serious than its kind says:
// a serious injury may be expected to keep the employee in hospital before
// the days are known, so fewer days never contradict the kind.

#include <QString>

#include <optional>

enum class InjuryCategory { A, B, C, D };

// The category of a book entry's kind 1 to 5; nothing for another value.
std::optional<InjuryCategory> CategoryOfKind(int kind);
// The category the days alone point to: more than 5 days in hospital b, more
// than 3 days of incapacity c, else d.
InjuryCategory CategoryOfDays(int hospitalDays, int incapacityDays);
// The more serious of the kind's and the days' categories.
InjuryCategory EffectiveCategory(int kind, int hospitalDays, int incapacityDays);

// "a", "b", "c", "d".
QString CategoryLetter(InjuryCategory category);
// The category's wording of § 2, e.g. "b) závažný pracovní úraz".
QString CategoryCaption(InjuryCategory category);
// § 6: a record is made (a, b, c).
bool CategoryNeedsRecord(InjuryCategory category);
// § 5: reported at once to the labour inspection (a, b).
bool CategoryNeedsReportAtOnce(InjuryCategory category);

// The sentence shown beside the kind when the entered days point to a more
// serious category than the kind chosen; empty when they agree. It informs
// and never blocks the save.
QString CategoryContradiction(int kind, int hospitalDays, int incapacityDays);
