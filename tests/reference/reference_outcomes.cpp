/*
 * Enumerates every outcome of a bet's races by brute force and tallies them by grade pattern: how
 * many outcomes there are, how many are covered, and the least and most held on one covered
 * outcome, or else the summed chance of all outcomes and of the covered ones. ForEveryOutcome
 * drives the walk and PatternOf names each outcome. A holding lambda, built from pool tickets or
 * from a Holdings map, says what is held, and WalkHeld or WalkHeldChance folds the results into a
 * table keyed by pattern.
 */
#include "tests/reference/reference_outcomes.h"

#include <algorithm>
#include <cstddef>
#include <optional>

#include "calc/chances.h"

namespace tallyhorn::reference {
namespace {

// Calls visit(horses) for every outcome: one horse of each leg's field, or
// an ordered choice of different horses of the one race.
template <typename Visit>
void ForEveryOutcome(BetType betType, const std::vector<RaceLine>& races, Visit&& visit) {
  // A position bet has one row per place, all drawn from races[0]; a Pick-N has one row per leg,
  // with leg l drawn from races[l].
  const auto legs = static_cast<std::size_t>(RowCountOf(betType));
  const bool oneRace = IsPositionBet(betType);
  std::vector<int> horses;
  // The lambda takes itself as an argument so it can recurse; horses is the shared path, pushed
  // before each descent and popped after, so it holds exactly the choices of the levels above.
  auto walk = [&](auto& self) -> void {
    const std::size_t leg = horses.size();
    if (leg == legs) {
      visit(horses);
      return;
    }
    const RaceLine& race = races[oneRace ? 0 : leg];
    for (int horse = 1; horse <= race.field; ++horse) {
      if (((race.scratched >> (horse - 1)) & 1u) != 0) continue;  // a scratched horse is no outcome
      // A horse finishes in only one place, so one already on the path is skipped: a field of 3
      // gives a two-place bet 6 ordered outcomes, not 9.
      if (oneRace && std::find(horses.begin(), horses.end(), horse) != horses.end()) continue;
      horses.push_back(horse);
      self(self);
      horses.pop_back();
    }
  };
  walk(walk);
}

std::string PatternOf(BetType betType, const std::vector<RaceLine>& races, const std::vector<int>& horses) {
  std::string pattern;
  for (std::size_t l = 0; l < horses.size(); ++l) {
    if (l > 0) pattern += '/';
    pattern += GradeLetter(GradeOf(races[IsPositionBet(betType) ? 0 : l], horses[l]));
  }
  return pattern;
}

bool Holds(const PoolTicket& ticket, const std::vector<int>& horses) {
  for (std::size_t l = 0; l < horses.size(); ++l) {
    if (((ticket.rows[l] >> (horses[l] - 1)) & 1u) == 0) return false;
  }
  return true;
}

// The walks over what is held on an outcome, nothing for one not covered.
template <typename HeldOn>
std::map<std::string, Walked> WalkHeld(BetType betType, const std::vector<RaceLine>& races, HeldOn&& heldOn) {
  std::map<std::string, Walked> table;
  ForEveryOutcome(betType, races, [&](const std::vector<int>& horses) {
    const std::optional<std::uint64_t> cents = heldOn(horses);
    // operator[] creates a zeroed Walked the first time a pattern is seen, so a pattern with no
    // covered outcome still appears with its outcomes counted.
    Walked& w = table[PatternOf(betType, races, horses)];
    ++w.outcomes;
    if (cents) {
      // least starts at 0, so the first covered outcome sets it outright; taking min against that
      // 0 would keep it at 0.
      w.least = w.covered == 0 ? *cents : std::min(w.least, *cents);
      w.most = std::max(w.most, *cents);
      ++w.covered;
    }
  });
  return table;
}

template <typename HeldOn>
std::optional<std::map<std::string, WalkedChance>> WalkHeldChance(BetType betType, const std::vector<RaceLine>& races,
                                                                  HeldOn&& heldOn) {
  // Win chances for every race are gathered first; a race without them makes the whole result
  // nothing rather than a partial table.
  std::vector<HorseChances> chances;
  for (const RaceLine& race : races) {
    const WinChances win = WinChancesOf(race);
    if (!win.chances) return std::nullopt;
    chances.push_back(*win.chances);
  }
  std::map<std::string, WalkedChance> table;
  ForEveryOutcome(betType, races, [&](const std::vector<int>& horses) {
    WalkedChance& w = table[PatternOf(betType, races, horses)];
    const double chance = OutcomeChance(betType, chances, horses);
    w.chance += chance;
    // Only whether the optional has a value matters here, not the cents it holds.
    if (heldOn(horses)) w.covered += chance;
  });
  return table;
}

// What the pool tickets hold on an outcome: the sum of the bases of those
// whose rows hold its horses.
auto PoolHolding(const std::vector<PoolTicket>& tickets) {
  // Captures tickets by reference, so the vector must outlive the lambda; the public walks use it
  // only within their own call.
  return [&tickets](const std::vector<int>& horses) -> std::optional<std::uint64_t> {
    std::optional<std::uint64_t> cents;
    for (const PoolTicket& ticket : tickets) {
      // cents stays empty until some ticket holds the outcome, so an outcome no ticket holds
      // counts as not covered rather than covered with 0.
      if (Holds(ticket, horses)) cents = cents.value_or(0) + ticket.baseCents;
    }
    return cents;
  };
}

auto GivenHolding(const Holdings& held) {
  return [&held](const std::vector<int>& horses) -> std::optional<std::uint64_t> {
    const auto at = held.find(horses);
    if (at == held.end()) return std::nullopt;
    return at->second;
  };
}

}  // namespace

double OutcomeChance(BetType betType, const std::vector<HorseChances>& chances, const std::vector<int>& horses) {
  double chance = 1;
  if (IsPositionBet(betType)) {
    // p1 * p2 / (1 - p1) * p3 / (1 - p1 - p2) ...
    double placed = 0;
    for (const int horse : horses) {
      const double p = chances[0][static_cast<std::size_t>(horse - 1)];
      // Each place is taken from the horses not yet placed: with p1 = 0.5 and p2 = 0.2, the second
      // factor is 0.2 / (1 - 0.5) = 0.4, giving 0.5 * 0.4 = 0.2.
      chance *= p / (1 - placed);
      placed += p;
    }
  } else {
    // Legs are independent, so the chance is the product of each leg winner's chance: 0.5 and 0.4
    // give 0.2.
    for (std::size_t l = 0; l < horses.size(); ++l) chance *= chances[l][static_cast<std::size_t>(horses[l] - 1)];
  }
  return chance;
}

std::map<std::string, Walked> WalkEveryOutcome(BetType betType, const std::vector<RaceLine>& races,
                                               const std::vector<PoolTicket>& tickets) {
  return WalkHeld(betType, races, PoolHolding(tickets));
}

std::map<std::string, Walked> WalkEveryOutcome(BetType betType, const std::vector<RaceLine>& races,
                                               const Holdings& held) {
  return WalkHeld(betType, races, GivenHolding(held));
}

std::optional<std::map<std::string, WalkedChance>> WalkEveryOutcomeChance(BetType betType,
                                                                         const std::vector<RaceLine>& races,
                                                                         const std::vector<PoolTicket>& tickets) {
  return WalkHeldChance(betType, races, PoolHolding(tickets));
}

std::optional<std::map<std::string, WalkedChance>> WalkEveryOutcomeChance(BetType betType,
                                                                         const std::vector<RaceLine>& races,
                                                                         const Holdings& held) {
  return WalkHeldChance(betType, races, GivenHolding(held));
}

}  // namespace tallyhorn::reference
