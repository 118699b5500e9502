// How many different combinations a set of tickets covers, counted exactly
// without walking the combinations.
#pragma once

#include <atomic>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "calc/ticket.h"
#include "calc/wager.h"

namespace tallyhorn {

/*
 * The number of combinations covered by at least one of the tickets. Two
 * combinations are the same when the bet type and the horse in every row
 * are; the unit price plays no part. Tickets of different bet types, or on
 * different races, share nothing. Those of one type are counted depth first over their rows, the
 * tickets still live in a part kept as a set, with shortcuts for parts
 * covered whole, parts met before and the last rows (see distinct.cpp). The
 * time depends on the tickets and the rows, never on the number of
 * combinations; the figures for hard sets are in README.md.
 */
CombinationCount CountDistinct(std::span<const Ticket> tickets);

/*
 * The same, given up when cancelled becomes true: the count looks at the
 * flag at every part it splits off (microseconds apart) and answers
 * nothing once it has seen it set.
 * A count that ends before it looks again is whole and is answered. For a
 * count on a worker thread that a newer request makes useless.
 */
std::optional<CombinationCount> CountDistinct(std::span<const Ticket> tickets, const std::atomic<bool>& cancelled);

// The distinct count of each bet type the tickets hold (the sum over its
// races), in bet-type order;
// a bet type whose tickets all cover nothing has its entry, with 0.
// The distinct count of one pool: the tickets of one bet type on one race
// (race 0 holds the tickets of the type that name no race).
struct PoolCount {
  BetType betType = kTrifecta;
  int race = 0;
  CombinationCount count = 0;
  bool operator==(const PoolCount&) const = default;
};
using DistinctByPool = std::vector<PoolCount>;

// The distinct count of all the tickets from their counts by bet type,
// which share no combination: the sum.
CombinationCount DistinctTotal(const DistinctByPool& byPool);

// The counts by bet type, given up as CountDistinct gives up.
// Each pool's count, in bet-type order, then by race; nothing once
// cancelled.
std::optional<DistinctByPool> CountDistinctByPool(std::span<const Ticket> tickets, const std::atomic<bool>& cancelled);

}  // namespace tallyhorn
