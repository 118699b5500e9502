/*
 * Works out what the card's scratches do to tickets. ApplyScratches sends a one-race bet to
 * ScratchOneRace, which strips the scratched horses and refunds their combinations, and a Pick-N
 * to ScratchPick, which strips only the legs waiting for a favourite; each records a ScratchTally
 * per scratched horse. SubstitutionsOf and RowsAsTheyRun then take that standing ticket and put
 * each known favourite in its scratched horses' place, for TicketAsItRuns and PoolTicketsOf.
 * AddUpScratches merges tallies across tickets, and ScratchedLines and ScratchLine write them out.
 */
#include "calc/scratches.h"

#include <array>
#include <bit>
#include <map>
#include <optional>
#include <utility>

#include "calc/chances.h"
#include "calc/counting.h"
#include "calc/summary.h"

namespace tallyhorn {
namespace {

// Horses count from 1: horse 1 is bit 0, and horse n is bit n - 1.
HorseMask Bit(int horse) { return HorseMask{1} << (horse - 1); }

std::uint64_t Horses(HorseMask mask) { return static_cast<std::uint64_t>(std::popcount(mask)); }

ScratchTally TallyFor(int race, int horse) {
  ScratchTally tally;
  tally.race = race;
  tally.horse = horse;
  return tally;
}

void Refund(ScratchTally& tally, std::uint64_t bets, UnitCents unit) {
  tally.refundedBets += bets;
  tally.refundedCents.AddProduct(bets, unit);
}

// A one-race bet: every combination with a scratched horse is refunded, on
// account of its lowest scratched horse. Taking the scratched horses out of
// the rows one at a time, what each step removes is the combinations with
// that horse and no lower scratched one.
void ScratchOneRace(ScratchedTicket& result, const RaceLine& line) {
  Ticket& ticket = result.ticket;
  const auto rowCount = static_cast<std::size_t>(RowCountOf(ticket.betType));
  const std::span<const HorseMask> rows(ticket.rows.data(), rowCount);
  const auto count = [](std::span<const HorseMask> r) { return static_cast<std::uint64_t>(CountOrderedDistinct(r)); };
  const std::uint64_t whole = count(rows);
  std::array<HorseMask, kRowCount> left = ticket.rows;
  const int favourite = FavouriteOf(line).value_or(0);
  HorseMask inRows = 0;
  for (std::size_t r = 0; r < rowCount; ++r) inRows |= ticket.rows[r];
  // Takes the lowest scratched horse first: countr_zero finds it and scratched &= scratched - 1
  // clears it.
  for (HorseMask scratched = line.scratched & inRows; scratched != 0; scratched &= scratched - 1) {
    const int horse = std::countr_zero(scratched) + 1;
    // Tested on the written rows, not on left, so a horse whose combinations all went to a lower
    // scratched horse still gets a tally, with no refund.
    std::array<HorseMask, kRowCount> without = ticket.rows;
    for (std::size_t r = 0; r < rowCount; ++r) without[r] &= ~Bit(horse);
    if (whole == count(std::span<const HorseMask>(without.data(), rowCount))) continue;  // no combination holds it
    ScratchTally tally = TallyFor(line.race, horse);
    tally.favourite = favourite;
    tally.tickets = 1;
    // left loses one scratched horse each step, so the drop in its count is the combinations with
    // this horse and no lower scratched one. Example: counts of 6 with all horses, 2 without horse
    // 1, and 0 without horses 1 and 2 refund 4 for horse 1 and 2 for horse 2, the whole 6.
    const std::uint64_t before = count(std::span<const HorseMask>(left.data(), rowCount));
    for (std::size_t r = 0; r < rowCount; ++r) left[r] &= ~Bit(horse);
    Refund(tally, before - count(std::span<const HorseMask>(left.data(), rowCount)), ticket.unitCents);
    result.tallies.push_back(tally);
  }
  // Only now are the rows cut, by every scratched horse of the race.
  for (std::size_t r = 0; r < rowCount; ++r) ticket.rows[r] &= ~line.scratched;
}

// A Pick-N: a leg's scratched horse stands for its race's favourite, or,
// when none is known, its combinations are refunded on account of the
// earliest such leg.
void ScratchPick(ScratchedTicket& result, const Card& card) {
  Ticket& ticket = result.ticket;
  const auto legs = static_cast<std::size_t>(RowCountOf(ticket.betType));
  struct Leg {
    const RaceLine* line = nullptr;
    HorseMask scratched = 0;  // the row's scratched horses
    std::optional<int> favourite;
    std::uint64_t horses = 0;       // as written
    std::uint64_t standing = 0;     // the horses whose combinations stand
  };
  std::array<Leg, kRowCount> leg{};
  for (std::size_t j = 0; j < legs; ++j) {
    Leg& l = leg[j];
    // Leg j runs in race ticket.race + j; a race missing from the card keeps its horses and has
    // nothing scratched.
    l.line = card.Find(ticket.race + static_cast<int>(j));
    l.horses = Horses(ticket.rows[j]);
    l.standing = l.horses;
    if (l.line == nullptr) continue;
    l.scratched = ticket.rows[j] & l.line->scratched;
    if (l.scratched == 0) continue;
    l.favourite = FavouriteOf(*l.line);
    // A waiting leg's standing horses leave out the scratched ones; with a favourite all of them
    // stand, since the favourite runs for them.
    if (!l.favourite) l.standing -= Horses(l.scratched);
  }
  for (std::size_t j = 0; j < legs; ++j) {
    for (HorseMask scratched = leg[j].scratched; scratched != 0; scratched &= scratched - 1) {
      ScratchTally tally = TallyFor(leg[j].line->race, std::countr_zero(scratched) + 1);
      tally.favourite = leg[j].favourite.value_or(0);
      std::uint64_t holding = 1;   // the combinations with the horse
      std::uint64_t share = 1;     // those of them refunded on its account, or standing
      for (std::size_t i = 0; i < legs; ++i) {
        if (i == j) continue;
        holding *= leg[i].horses;
        // Legs before j count only standing horses, so a combination already refunded for an
        // earlier waiting leg is not counted again; with a favourite every leg counts standing
        // horses, as only combinations no waiting leg refunds move to it. Example: with legs of 3,
        // 4 and 2 horses and one waiting scratch in each of the first two, 4 x 2 = 8 are refunded
        // for the first and 2 x 2 = 4 for the second, 12 in all: the 24 combinations less the 2 x
        // 3 x 2 that stand.
        share *= (i < j || leg[j].favourite) ? leg[i].standing : leg[i].horses;
      }
      // A leg with no horse leaves no combination with this one, so it gets no tally.
      if (holding == 0) continue;
      tally.tickets = 1;
      if (leg[j].favourite) {
        tally.favouriteBets = share;
      } else {
        Refund(tally, share, ticket.unitCents);
        tally.waitsForFavourite = true;
      }
      result.tallies.push_back(tally);
    }
  }
  for (std::size_t j = 0; j < legs; ++j) {
    // Legs with a favourite keep their scratched horses; RowsAsTheyRun swaps them for the
    // favourite.
    if (!leg[j].favourite) ticket.rows[j] &= ~leg[j].scratched;
  }
}

}  // namespace

ScratchedTicket ApplyScratches(const Ticket& ticket, const Card& card) {
  ScratchedTicket result{ticket, {}};
  // With no race or an unknown bet type, the ticket comes back untouched, with no tallies.
  if (ticket.race == 0 || !IsValidBetType(ticket.betType)) return result;
  if (IsPositionBet(ticket.betType)) {
    if (const RaceLine* line = card.Find(ticket.race); line != nullptr) ScratchOneRace(result, *line);
  } else {
    ScratchPick(result, card);
  }
  return result;
}

namespace {

// For each leg of a Pick-N whose scratched horses run as the favourite:
// the favourite, and how many of the ticket's horses now run as it.
struct Substitution {
  int favourite = 0;
  std::uint64_t runningAsIt = 0;
};

std::array<Substitution, kRowCount> SubstitutionsOf(const Ticket& ticket, const Card& card) {
  std::array<Substitution, kRowCount> legs{};
  // Meant for the standing ticket: its waiting legs have already lost their scratched horses, so
  // the scratched == 0 test skips them.
  if (ticket.race == 0 || !IsValidBetType(ticket.betType) || IsPositionBet(ticket.betType)) return legs;
  for (std::size_t j = 0; j < static_cast<std::size_t>(RowCountOf(ticket.betType)); ++j) {
    const RaceLine* line = card.Find(ticket.race + static_cast<int>(j));
    if (line == nullptr) continue;
    const HorseMask scratched = ticket.rows[j] & line->scratched;
    if (scratched == 0) continue;
    const std::optional<int> favourite = FavouriteOf(*line);
    if (!favourite) continue;
    legs[j].favourite = *favourite;
    // Example: row {2, 4, 7} with 4 and 7 scratched and favourite 2 gives three horses running as
    // it; row {4, 7} gives two.
    legs[j].runningAsIt = Horses(scratched) + ((ticket.rows[j] & Bit(*favourite)) != 0 ? 1 : 0);
  }
  return legs;
}

// The standing ticket's rows with each substituted leg's scratched horses
// given over to the favourite.
std::array<HorseMask, kRowCount> RowsAsTheyRun(const Ticket& standing, const Card& card,
                                               const std::array<Substitution, kRowCount>& legs) {
  std::array<HorseMask, kRowCount> rows = standing.rows;
  for (std::size_t j = 0; j < kRowCount; ++j) {
    if (legs[j].favourite == 0) continue;
    // Find returns a line here as long as legs came from SubstitutionsOf for this ticket and card,
    // which names a favourite only for a race it found.
    rows[j] = (rows[j] & ~card.Find(standing.race + static_cast<int>(j))->scratched) | Bit(legs[j].favourite);
  }
  return rows;
}

}  // namespace

Ticket TicketAsItRuns(const Ticket& ticket, const Card& card) {
  Ticket runs = ApplyScratches(ticket, card).ticket;
  runs.rows = RowsAsTheyRun(runs, card, SubstitutionsOf(runs, card));
  return runs;
}

std::vector<Ticket> TicketsAsTheyRun(std::span<const Ticket> tickets, const Card& card) {
  std::vector<Ticket> run;
  run.reserve(tickets.size());
  for (const Ticket& ticket : tickets) run.push_back(card.Empty() ? ticket : TicketAsItRuns(ticket, card));
  return run;
}

std::vector<PoolTicket> PoolTicketsOf(const Ticket& ticket, const Card& card) {
  const Ticket standing = ApplyScratches(ticket, card).ticket;
  const std::array<Substitution, kRowCount> legs = SubstitutionsOf(standing, card);
  std::vector<PoolTicket> pieces{PoolTicket{RowsAsTheyRun(standing, card, legs), standing.unitCents}};
  for (std::size_t j = 0; j < kRowCount; ++j) {
    // With one horse running as the favourite, the as-run rows already pay it once; only two or
    // more need extra pieces.
    if (legs[j].runningAsIt < 2) continue;
    const std::size_t before = pieces.size();
    // Each such leg doubles the pieces: every piece so far is copied, narrowed to the favourite,
    // at (m - 1) times its base. Example: with m = 3 and base 100, 100 on the as-run rows plus 200
    // on the favourite alone puts 300 on its outcomes.
    for (std::size_t p = 0; p < before; ++p) {
      PoolTicket onFavourite = pieces[p];
      onFavourite.rows[j] = Bit(legs[j].favourite);
      onFavourite.baseCents *= legs[j].runningAsIt - 1;
      pieces.push_back(onFavourite);
    }
  }
  return pieces;
}

std::vector<ScratchTally> AddUpScratches(std::span<const ScratchedTicket> tickets) {
  std::map<std::pair<int, int>, ScratchTally> byHorse;
  for (const ScratchedTicket& scratched : tickets) {
    for (const ScratchTally& tally : scratched.tallies) {
      // Keyed by race then horse for the promised order; try_emplace starts a horse's sum at zero.
      auto [at, added] = byHorse.try_emplace({tally.race, tally.horse}, TallyFor(tally.race, tally.horse));
      ScratchTally& sum = at->second;
      // The favourite comes from the latest tally; waiting stays set once any ticket waited.
      sum.favourite = tally.favourite;
      sum.tickets += tally.tickets;
      sum.refundedBets += tally.refundedBets;
      sum.refundedCents.Add(tally.refundedCents);
      sum.favouriteBets += tally.favouriteBets;
      sum.waitsForFavourite = sum.waitsForFavourite || tally.waitsForFavourite;
    }
  }
  std::vector<ScratchTally> tallies;
  for (const auto& [key, tally] : byHorse) tallies.push_back(tally);
  return tallies;
}

std::string ScratchedLines(const Ticket& written, const Ticket& standing, const Card& card) {
  std::string lines = PrintedLines(standing, card);
  bool rowLeftEmpty = false;
  for (std::size_t r = 0; r < static_cast<std::size_t>(RowCountOf(standing.betType)); ++r) {
    rowLeftEmpty = rowLeftEmpty || (standing.rows[r] == 0 && written.rows[r] != 0);
  }
  if (!rowLeftEmpty) return lines;
  const std::string first = PrintedLines(written);
  // The written ticket's first line, printed without the card, replaces the standing one; the
  // standing figures follow from its first newline.
  return first.substr(0, first.find('\n')) + lines.substr(lines.find('\n'));
}

std::string ScratchLine(const ScratchTally& tally) {
  const auto counted = [](std::uint64_t count, const char* one, const char* many) {
    return GroupedDigits(WideNumber(count)) + " " + (count == 1 ? one : many);
  };
  std::string line = "Scratched R" + std::to_string(tally.race) + " #" + std::to_string(tally.horse) + ": " +
                     counted(tally.tickets, "ticket", "tickets") + " changed";
  if (tally.refundedBets != 0) {
    line += ", " + counted(tally.refundedBets, "bet", "bets") + " refunded ($" + GroupedDollars(tally.refundedCents) + ")";
  }
  if (tally.favouriteBets != 0) {
    line += ", " + counted(tally.favouriteBets, "bet", "bets") + " now on #" + std::to_string(tally.favourite) +
            " (favourite)";
  }
  if (tally.waitsForFavourite) line += "; R" + std::to_string(tally.race) + " waits for its favourite";
  return line + "\n";
}

}  // namespace tallyhorn
