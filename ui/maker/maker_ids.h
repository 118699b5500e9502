// The maker's controls by ID: the window finds its controls by them, and
// so does whoever drives it from outside (the tests).
#pragma once

#include "calc/families.h"

namespace tallyhorn {

inline constexpr int kMakerBetTypeId = 100;
inline constexpr int kMakerFirstRaceId = 101;
inline constexpr int kMakerGridId = 102;
inline constexpr int kMakerFieldId = 110;  // one per leg: 110 to 117
inline constexpr int kMakerCheckId = 120;  // one per family, in FamilyKind order: 120 to 125
inline constexpr int kMakerBaseId = 130;   // 130 to 135
inline constexpr int kMakerWeightId = 140;  // 140 to 145
inline constexpr int kMakerFiguresId = 150;  // 150 to 155
inline constexpr int kMakerPatternId = 160;
inline constexpr int kMakerTotalId = 161;
inline constexpr int kMakerOddsId = 162;   // the odds of the cursor's race
inline constexpr int kMakerHorseId = 163;  // what the cursor's horse is: grade, odds, chance, scratched
inline constexpr int kMakerBudgetId = 170;
inline constexpr int kMakerStepId = 171;
inline constexpr int kMakerFitId = 172;
inline constexpr int kMakerAddId = 173;
inline constexpr int kMakerStatusId = 174;
inline constexpr int kMakerOutcomesId = 175;

constexpr int FamilyControl(int firstId, FamilyKind kind) { return firstId + static_cast<int>(kind); }

}  // namespace tallyhorn
