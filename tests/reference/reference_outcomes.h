// The plain walk the outcome table by grades is checked against (tests and
// fuzzers): every outcome of the races, one by one.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "calc/card.h"
#include "calc/chances.h"
#include "calc/outcomes.h"
#include "calc/wager.h"

namespace tallyhorn::reference {

// What the walk finds for a pattern ("A/B/X"): its outcomes, those covered,
// and the least and most the tickets hold on one covered outcome, in cents.
struct Walked {
  std::uint64_t outcomes = 0;
  std::uint64_t covered = 0;
  std::uint64_t least = 0;
  std::uint64_t most = 0;
  bool operator==(const Walked&) const = default;
};

/*
 * Every outcome of the races walked: one horse of each leg's field, or an
 * ordered choice of different horses of the one race, scratched horses
 * left out; for each, its pattern and the sum of the bases of the tickets
 * whose rows hold its horses.
 */
std::map<std::string, Walked> WalkEveryOutcome(BetType betType, const std::vector<RaceLine>& races,
                                               const std::vector<PoolTicket>& tickets);

// What is held on each outcome (its horses, leg by leg or place by place),
// in cents; an outcome not in it is not covered.
using Holdings = std::map<std::vector<int>, std::uint64_t>;

// The same walk over holdings made some other way (scratches).
std::map<std::string, Walked> WalkEveryOutcome(BetType betType, const std::vector<RaceLine>& races,
                                               const Holdings& held);

// The chance of one outcome from its races' win chances (one race for a
// one-race bet, one per leg for a Pick-N).
double OutcomeChance(BetType betType, const std::vector<HorseChances>& chances, const std::vector<int>& horses);

// What the walk finds for a pattern from the races' odds: the chance that
// the result is one of its outcomes, and one a ticket covers.
struct WalkedChance {
  double chance = 0;
  double covered = 0;
};

/*
 * Every outcome walked with its chance, each race's win chances from
 * WinChancesOf: a Pick-N outcome's is the product of its winners' chances,
 * a one-race finish h1, h2, h3 ... has p1 * p2 / (1 - p1) * p3 / (1 - p1 -
 * p2) ... Nothing when a race lacks odds.
 */
std::optional<std::map<std::string, WalkedChance>> WalkEveryOutcomeChance(BetType betType,
                                                                         const std::vector<RaceLine>& races,
                                                                         const std::vector<PoolTicket>& tickets);
std::optional<std::map<std::string, WalkedChance>> WalkEveryOutcomeChance(BetType betType,
                                                                         const std::vector<RaceLine>& races,
                                                                         const Holdings& held);

}  // namespace tallyhorn::reference
