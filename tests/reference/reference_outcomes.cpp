#include "tests/reference/reference_outcomes.h"

#include <algorithm>
#include <cstddef>

namespace tallyhorn::reference {

std::map<std::string, Walked> WalkEveryOutcome(BetType betType, const std::vector<RaceLine>& races,
                                               const std::vector<PoolTicket>& tickets) {
  std::map<std::string, Walked> table;
  const auto legs = static_cast<std::size_t>(RowCountOf(betType));
  const bool oneRace = IsPositionBet(betType);
  std::vector<int> horses;
  auto walk = [&](auto& self) -> void {
    const std::size_t leg = horses.size();
    if (leg == legs) {
      std::string pattern;
      std::uint64_t cents = 0;
      bool covered = false;
      for (std::size_t l = 0; l < legs; ++l) {
        if (l > 0) pattern += '/';
        pattern += GradeLetter(GradeOf(races[oneRace ? 0 : l], horses[l]));
      }
      for (const PoolTicket& ticket : tickets) {
        bool holds = true;
        for (std::size_t l = 0; l < legs; ++l) holds = holds && ((ticket.rows[l] >> (horses[l] - 1)) & 1u) != 0;
        if (holds) {
          covered = true;
          cents += static_cast<std::uint64_t>(ticket.baseCents);
        }
      }
      Walked& w = table[pattern];
      ++w.outcomes;
      if (covered) {
        w.least = w.covered == 0 ? cents : std::min(w.least, cents);
        w.most = std::max(w.most, cents);
        ++w.covered;
      }
      return;
    }
    const RaceLine& race = races[oneRace ? 0 : leg];
    for (int horse = 1; horse <= race.field; ++horse) {
      if (oneRace && std::find(horses.begin(), horses.end(), horse) != horses.end()) continue;
      horses.push_back(horse);
      self(self);
      horses.pop_back();
    }
  };
  walk(walk);
  return table;
}

}  // namespace tallyhorn::reference
