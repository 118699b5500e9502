// What a pool of tickets of one bet type holds on every outcome of its races,
// outcome by outcome gathered by the grades of the horses that make it: for
// each pattern of grades ("A/A/B/X"), how many outcomes there are, how many
// the pool covers, and the least and the most the pool holds on one of them.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "calc/card.h"
#include "calc/counting.h"
#include "calc/figures.h"
#include "calc/ticket.h"
#include "calc/wager.h"

namespace tallyhorn {

// A ticket as the table needs it: the horses of each row (a leg of a
// Pick-N, a position of a one-race bet), bit 0 for horse 1, and its base,
// the cents it holds on each combination it covers (a ticket's unit price,
// or a multiple of it where scratches make combinations pay on one
// outcome: PoolTicketsOf in scratches.h).
struct PoolTicket {
  std::array<HorseMask, kRowCount> rows{};
  std::uint64_t baseCents = 100;
};

// A pattern of grades, one for each leg or position, first leg first.
struct GradePattern {
  std::array<Grade, kRowCount> grades{};
  int length = 0;

  bool operator==(const GradePattern&) const = default;
};

// "A/A/B/X".
std::string PatternText(const GradePattern& pattern);

struct PatternFigures {
  GradePattern pattern;
  std::uint64_t outcomes = 0;     // outcomes of the pattern, at least 1
  std::uint64_t covered = 0;      // those at least one ticket covers
  std::uint64_t leastCents = 0;   // the least the pool holds on a covered one
  std::uint64_t mostCents = 0;    // and the most; both 0 when none is covered
  // When every race has odds (WinChancesOf): the chance that the result is
  // an outcome of the pattern, and that it is one the pool covers.
  std::optional<double> chance;
  std::optional<double> coveredChance;
};

struct OutcomeTable {
  BetType betType = kPick4;
  int firstRace = kFirstRace;
  // Every pattern with at least one outcome, in pattern order: first leg
  // first, A before B before C before X.
  std::vector<PatternFigures> patterns;
  // When every race has odds: the chance that at least one ticket of the
  // pool hits, the covered chances of the patterns added up.
  std::optional<double> chance;
  // What the pool's tickets cost: each ticket's combinations within the
  // fields at its base, tickets with the same rows each counted.
  WideNumber cents;
};

inline constexpr std::size_t kMaxPoolTickets = 4096;

/*
 * The table of a pool. For a Pick-N, races holds one race per leg, in leg
 * order; for a one-race bet, the one race all positions are run in. An
 * outcome is one horse from each leg's field, or for a one-race bet an
 * ordered choice of different horses of the field, one per position; a
 * scratched horse is no outcome. A ticket covers an outcome when each
 * leg's (position's) horse is in the ticket's row for it; the pool holds on
 * an outcome the sum of the bases of the tickets covering it. Horses of a
 * row beyond its race's field, and scratched ones, play no part. The tickets are all of the bet type. Tickets with the same
 * rows count as one; nothing when more than kMaxPoolTickets differ, or when
 * the races do not fit the bet type (their count, or a field outside 1 to
 * 20). Exact: counts and cents are whole numbers, every count below 20^8.
 *   When every race has odds for its whole field, the table has chances as
 * TicketChance (chances.h) weighs outcomes: a Pick-N outcome's is the
 * product of its winners' win chances, a one-race bet's follows the
 * finish place by place. Otherwise it has none.
 */
std::optional<OutcomeTable> TableOfOutcomes(BetType betType, std::span<const RaceLine> races,
                                            std::span<const PoolTicket> tickets);
// The same, given up (nothing) once cancelled is seen set: the walk looks
// at the flag before every step into a leg, so it stops within
// microseconds. For a table on a worker thread that a newer request makes
// useless.
std::optional<OutcomeTable> TableOfOutcomes(BetType betType, std::span<const RaceLine> races,
                                            std::span<const PoolTicket> tickets, const std::atomic<bool>& cancelled);

/*
 * The table as tallyhorn-cli prints it:
 *   Pick-4 R5 by grades:
 *   A/A/A/A  12 of 12  $1.50
 *   A/A/A/X  0 of 36
 *   A/A/B/B  16 of 48  $0.50 to $1
 * one line per pattern, each ended by "\n": covered "of" all outcomes, in
 * grouped digits, then the amount on one covered outcome, or the least
 * "to" the most when they differ.
 *   A table with chances says after the header's colon the pool's chance
 * of a hit and what a hit must pay to give back the pool's cost
 * (BreakEvenText), the latter left out when the chance is none, and ends
 * each pattern line with its covered chance "of" the pattern's:
 *   Pick-4 R5 by grades: chance 18.20%, a hit must pay $527.47
 *   A/A/A/A  12 of 12  $1.50  chance 3.10% of 3.10%
 * (ChanceText).
 */
std::string OutcomeTableText(const OutcomeTable& table);

/*
 * A pool on the card: the tickets of one bet type on one race (tickets
 * share combinations only within a pool), with the race line of each race
 * it runs over (one per leg of a Pick-N, the one race of a one-race bet).
 */
struct CardPool {
  BetType betType = kPick4;
  int race = kFirstRace;
  std::vector<RaceLine> races;
  std::vector<PoolTicket> tickets;
};

// The pools of the tickets on a race whose races all have race lines, in
// bet-type order (Exacta first, Pick-8 last), then by race, each ticket as
// it runs after the card's scratches (PoolTicketsOf). Tickets without a
// race, and pools running over a race the card lacks, have no table.
std::vector<CardPool> PoolsOnCard(std::span<const Ticket> tickets, const Card& card);

// The chance that a pool on the card hits, when its races have odds, and
// what its tickets cost, taken from its outcome table.
struct PoolChance {
  BetType betType = kPick4;
  int race = 0;
  double chance = 0;
  WideNumber cents;
};

// The tables of the pools on the card as OutcomeTablesText writes them,
// with the chance of each pool whose races have odds.
struct PoolTables {
  std::string text;
  std::vector<PoolChance> chances;
};

// Every pool's table and chance; nothing once cancelled (TableOfOutcomes).
std::optional<PoolTables> OutcomeTablesOf(std::span<const Ticket> tickets, const Card& card,
                                          const std::atomic<bool>& cancelled);

/*
 * Every pool's table as tallyhorn-cli prints it after the summary line:
 * OutcomeTableText for each of PoolsOnCard in turn, or TooManyForTableText
 * for a pool of too many different tickets; "" when no pool is on the
 * card. The tickets are resolved (their rows hold horses).
 */
std::string OutcomeTablesText(std::span<const Ticket> tickets, const Card& card);
// The same, nothing once cancelled (TableOfOutcomes).
std::optional<std::string> OutcomeTablesText(std::span<const Ticket> tickets, const Card& card,
                                             const std::atomic<bool>& cancelled);

// The header written when a pool holds too many different tickets for a
// table: "Pick-4 R5 by grades: more than 4,096 different tickets".
std::string TooManyForTableText(BetType betType, int firstRace);

// Whether the line is one OutcomeTableText or TooManyForTableText writes:
// a header "BETNAME RN by grades:..." or a pattern line "A/B/X  3 of 8 ...",
// blanks around allowed. Such lines hold no ticket, so a reader that takes
// tallyhorn-cli's output back skips them.
bool IsOutcomeTableLine(std::string_view line);

}  // namespace tallyhorn
