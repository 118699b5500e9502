/*
 * Walks every combination of one ticket and judges each against the card's scratches, building
 * per-horse scratch tallies, a count of standing combinations, and the outcomes those combinations
 * pay on. step recurses over the rows, choosing ticked horses. At each full combination, judge
 * finds its scratched horses and tallies them, then either refunds the combination or maps it to
 * its paying outcome.
 */
#include "tests/reference/reference_scratches.h"

#include <optional>
#include <vector>

#include "calc/chances.h"

namespace tallyhorn::reference {

ScratchWalk WalkScratches(const Ticket& ticket, const Card& card) {
  ScratchWalk walk;
  const bool oneRace = IsPositionBet(ticket.betType);
  const int rows = RowCountOf(ticket.betType);
  std::vector<int> horses;

  const auto judge = [&] {
    // The scratched horses of the combination, with whether their race
    // knows its favourite.
    struct Scratch {
      int race;
      int horse;
      std::optional<int> favourite;
    };
    std::vector<Scratch> scratches;
    for (int r = 0; r < rows; ++r) {
      // All of a position bet's rows lie in ticket.race; a Pick-N's row r lies in race ticket.race
      // + r.
      const int race = ticket.race + (oneRace ? 0 : r);
      const RaceLine* line = card.Find(race);
      const int horse = horses[static_cast<std::size_t>(r)];
      if (line == nullptr || ((line->scratched >> (horse - 1)) & 1u) == 0) continue;
      scratches.push_back(Scratch{race, horse, FavouriteOf(*line)});
    }
    for (const Scratch& s : scratches) {
      // Every combination writes the same race, horse and favourite into a given tally, so
      // rewriting them leaves the tally unchanged; tickets is 1 because only one ticket is walked.
      ScratchTally& tally = walk.tallies[{s.race, s.horse}];
      tally.race = s.race;
      tally.horse = s.horse;
      tally.favourite = s.favourite.value_or(0);
      tally.tickets = 1;
      tally.waitsForFavourite = !oneRace && !s.favourite;
    }
    const Scratch* refundedFor = nullptr;
    for (const Scratch& s : scratches) {
      // In a one-race bet, the lowest scratched horse wins: scratches 7 and 3 in one combination
      // refund on 3. In a Pick-N, the first scratched horse in leg order whose race has no
      // favourite wins.
      if (oneRace ? (refundedFor == nullptr || s.horse < refundedFor->horse) : (!s.favourite && refundedFor == nullptr)) {
        refundedFor = &s;
      }
    }
    if (refundedFor != nullptr) {
      ScratchTally& tally = walk.tallies[{refundedFor->race, refundedFor->horse}];
      ++tally.refundedBets;
      tally.refundedCents.Add(ticket.unitCents);
      // A refunded combination neither stands nor pays on any outcome.
      return;
    }
    ++walk.standing;
    std::vector<int> outcome = horses;
    for (int r = 0; r < rows; ++r) {
      const RaceLine* line = card.Find(ticket.race + (oneRace ? 0 : r));
      int& horse = outcome[static_cast<std::size_t>(r)];
      // Reached only when nothing was refunded: a one-race combination here has no scratched
      // horse, and every Pick-N scratch here has a race with a favourite, so the optional holds a
      // value.
      if (line != nullptr && ((line->scratched >> (horse - 1)) & 1u) != 0) horse = *FavouriteOf(*line);
    }
    walk.paysOn[outcome] += ticket.unitCents;
    for (const Scratch& s : scratches) ++walk.tallies[{s.race, s.horse}].favouriteBets;
  };

  const auto step = [&](auto& self, int row) -> void {
    if (row == rows) {
      judge();
      return;
    }
    // Horses of the row's mask in ascending order; in a one-race bet, a horse already used in an
    // earlier place is skipped.
    for (int horse = 1; horse <= kMaxFieldSize; ++horse) {
      if (((ticket.rows[static_cast<std::size_t>(row)] >> (horse - 1)) & 1u) == 0) continue;
      bool taken = false;
      for (const int h : horses) taken = taken || (oneRace && h == horse);
      if (taken) continue;
      horses.push_back(horse);
      self(self, row + 1);
      horses.pop_back();
    }
  };
  step(step, 0);
  return walk;
}

}  // namespace tallyhorn::reference
