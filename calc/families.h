// Families of tickets made from the card's grades. A family of b B-legs and
// c C-legs is every ticket with exactly b legs (positions, for a one-race
// bet) graded B, c graded C and the rest A, so no two such families share a
// ticket. Five of them are fixed; the sixth is one ticket of a pattern the
// player types ("A/AB/AB/ABC"). Each ticket is written in grades, as
// ReadTicket reads "$0.50 Pick-4 R5: A / B / A / A", and the card makes it
// whole (ResolveTicket). Fitting sets every checked family's base from its
// weight so the whole comes within a budget.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "calc/card.h"
#include "calc/figures.h"
#include "calc/summary.h"
#include "calc/ticket.h"
#include "calc/wager.h"

namespace tallyhorn {

enum class FamilyKind : std::uint8_t { kAllA, kOneB, kTwoB, kOneC, kOneBOneC, kPattern };
inline constexpr int kFamilyCount = 6;

// "All A", "One B", "Two B", "One C", "One B, one C", "Pattern".
const char* FamilyCaption(FamilyKind kind);

// The legs a fixed family grades B and C; both 0 for the pattern.
struct GradeCounts {
  int bLegs = 0;
  int cLegs = 0;
};
GradeCounts GradeCountsOf(FamilyKind kind);

// Every ticket of the bet type on the race with exactly bLegs legs graded B,
// cLegs graded C and the rest A, at the base: written in grades (rows 0,
// one grade per row), in pattern order (first leg first, A before B before
// C). None when the bet has fewer legs than bLegs + cLegs.
std::vector<Ticket> TicketsOfGradeCounts(BetType betType, int race, int bLegs, int cLegs, UnitCents baseCents);

// A typed pattern's grade sets, one per leg, or the reason the text is not
// one: a sentence, first letter in capitals, full stop at the end.
struct LegPatternReading {
  std::array<GradeSet, kRowCount> grades{};
  std::string error;
};

/*
 * Reads "A/AB/AB/ABC": one grade set per leg (position) of the bet type,
 * separated by "/", each set made of the letters A, B and C, each at most
 * once, in any order and case; blanks around the sets are allowed.
 */
LegPatternReading ReadLegPattern(std::string_view text, BetType betType);

// What one family is set to.
struct FamilySetting {
  FamilyKind kind = FamilyKind::kAllA;
  bool checked = false;
  UnitCents baseCents = 100;
  int weight = 1;
  std::string pattern;  // the typed pattern; read only for kPattern
};

// The tickets a family writes, or the reason it writes none (a pattern that
// does not read).
struct FamilyTickets {
  std::vector<Ticket> tickets;
  std::string error;
};

FamilyTickets TicketsOfFamily(const FamilySetting& family, BetType betType, int race);

// A family against the card: the tickets of it that cover anything, written
// in grades as they were (the ones a plan takes), and what they come to once
// resolved. `why` says, in a sentence, why no ticket covers anything ("No
// horse of race 6 is graded B."), and is empty when some ticket does.
struct FamilyFigures {
  std::vector<Ticket> kept;
  TicketTotals totals;
  std::string why;
};

FamilyFigures FiguresOfFamily(std::span<const Ticket> written, const Card& card);

// The same for a family's setting; a pattern that does not read gives its
// reason as `why`.
FamilyFigures FiguresOfFamily(const FamilySetting& family, BetType betType, int race, const Card& card);

// An amount of money typed in dollars, as the maker's base, budget and step
// are: an optional "$", whole dollars (commas between groups of three
// allowed) and at most two digits of cents, blanks around allowed ("1",
// "$0.50", "1,250.5"); nothing for any other text or past $10^13.
std::optional<std::uint64_t> ReadDollars(std::string_view text);

// One checked family as the fit sees it: its weight and the bets of its
// tickets that cover anything.
struct FitFamily {
  int weight = 1;
  std::uint64_t bets = 0;
};

inline constexpr UnitCents kDefaultFitStepCents = 10;

// What fitting came to. When fitted, every family's base is its weight
// times unitCents and the whole costs totalCents, within the budget. When
// not, error says why; leastBudgetCents is the least budget that fits
// (one step each weight) when that is the reason, else 0.
struct FitResult {
  bool fitted = false;
  UnitCents unitCents = 0;
  std::vector<UnitCents> bases;  // one per family, in the order given
  std::uint64_t totalCents = 0;
  WideNumber leastBudgetCents;
  std::string error;
};

/*
 * The largest multiple u of the step such that every base weight × u lies
 * within the unit prices (kLowestUnitCents to kHighestUnitCents) and the
 * bets of all the families at those bases cost no more than the budget.
 * Weights are whole numbers from 1; the step is from 1 cent to the highest
 * unit. Exact: sums and products are of whole cents.
 */
FitResult FitToBudget(std::span<const FitFamily> families, std::uint64_t budgetCents, UnitCents stepCents);

}  // namespace tallyhorn
