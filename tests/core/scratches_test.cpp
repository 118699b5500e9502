// What scratches do to tickets: worked examples, and random tickets on
// random cards against the plain walk of every combination.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <map>
#include <ostream>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "calc/card.h"
#include "calc/chances.h"
#include "calc/distinct.h"
#include "calc/outcomes.h"
#include "calc/scratches.h"
#include "calc/summary.h"
#include "calc/ticket_read.h"
#include "tests/reference/reference_outcomes.h"
#include "tests/reference/reference_scratches.h"

namespace tallyhorn {
namespace {

// Race 6's favourite is horse 1 by its odds, race 7 names horse 3, and
// race 8 has neither odds nor a named favourite, so it waits for one.
Card WorkedCard() {
  // Race 6 has the lowest odds on horse 1, so horse 1 is its favourite; every race also scratches
  // at least one horse the worked tickets use.
  Card card;
  for (const char* line : {"Race 6: field 6  scratched 4  odds 2 3 4 5 6 7",
                           "Race 7: field 8  scratched 2,5  favourite 3", "Race 8: field 5  scratched 1"}) {
    EXPECT_EQ(card.Add(1, line), "") << line;
  }
  return card;
}

// Reads under kFixed in the graded notation and resolves on the card. A refused text still returns
// an empty Ticket, so the failure shows as an expectation rather than a crash.
Ticket ResolvedTicket(const char* text, const Card& card) {
  FieldSizes fields{};
  fields.fill(kDefaultFieldSize);
  TicketReading reading = ReadTicket(text, fields, FieldRule::kFixed, TicketNotation::kRacesAndGrades);
  EXPECT_TRUE(reading.ticket.has_value()) << text << ": " << reading.error;
  Ticket ticket = reading.ticket.value_or(Ticket{});
  const Resolution resolution = ResolveTicket(ticket, card, fields, FieldRule::kFixed);
  EXPECT_EQ(resolution.error, "") << text;
  return ticket;
}

// One ticket's expected tally at a $1 unit, so the refunded cents are the refunded bets times 100;
// for example, 5 refunded bets give 500 cents.
ScratchTally Tally(int race, int horse, int favourite, std::uint64_t refunded, std::uint64_t onFavourite) {
  ScratchTally tally;
  tally.race = race;
  tally.horse = horse;
  tally.favourite = favourite;
  tally.tickets = 1;
  tally.refundedBets = refunded;
  tally.refundedCents = WideNumber(refunded * 100);
  tally.favouriteBets = onFavourite;
  return tally;
}

// Marks a tally whose race has no favourite yet, as race 8 of WorkedCard.
ScratchTally Waiting(ScratchTally tally) {
  tally.waitsForFavourite = true;
  return tally;
}

struct WorkedCase {
  const char* name;
  const char* ticket;
  const char* standing;  // the first printed line of the ticket that stands
  std::uint64_t bets;    // its bets
  std::vector<ScratchTally> tallies;
};

// Names each case in gtest output by its ticket text.
void PrintTo(const WorkedCase& c, std::ostream* out) { *out << c.ticket; }

class Scratches : public testing::TestWithParam<WorkedCase> {};

TEST_P(Scratches, RefundOrMoveToTheFavourite) {
  const WorkedCase& c = GetParam();
  const Card card = WorkedCard();
  // Scratches apply to an already resolved ticket; the ticket that stands comes back together with
  // one tally per scratched horse it touched.
  const ScratchedTicket scratched = ApplyScratches(ResolvedTicket(c.ticket, card), card);
  const std::string lines = PrintedLines(scratched.ticket);
  EXPECT_EQ(lines.substr(0, lines.find('\n')), c.standing);
  EXPECT_EQ(FiguresOfTicket(scratched.ticket).bets, c.bets);
  EXPECT_EQ(scratched.tallies, c.tallies);
}

INSTANTIATE_TEST_SUITE_P(
    Worked, Scratches,
    testing::Values(
        // (1,2,3) (1,2,5) stand; the 5 combinations with horse 4 are refunded.
        WorkedCase{"OneRaceDropsTheHorse", "$1 Trifecta R6: 1,4 / 2,4 / 3,4,5", "$1 Trifecta R6: 1 / 2 / 3,5", 2,
                   {Tally(6, 4, 1, 5, 0)}},
        // Both combinations hold horse 2, the lower scratch, which takes the
        // refunds; horse 5 still changed the ticket, which is left with none.
        WorkedCase{"OneRaceRefundedWhole", "$1 Exacta R7: 2,5 / 2,5", "$1 Exacta R7:  / ", 0,
                   {Tally(7, 2, 3, 2, 0), Tally(7, 5, 3, 0, 0)}},
        WorkedCase{"OneRaceWithoutScratches", "$1 Exacta R6: 1,2 / 3", "$1 Exacta R6: 1,2 / 3", 2, {}},
        // Four of the eight combinations hold horse 4; they run on horse 1.
        WorkedCase{"PickStandsOnTheFavourite", "$1 Pick-3 R6: 1,4 / 3,4 / 2-3", "$1 Pick-3 R6: 1,4 / 3,4 / 2,3", 8,
                   {Tally(6, 4, 1, 0, 4)}},
        // Race 8 waits: the two combinations with its horse 1 are refunded;
        // of the two that stand, each runs on a favourite in races 6 and 7.
        WorkedCase{"PickWaitsForAFavourite", "$1 Pick-3 R6: 4 / 2,5 / 1,2", "$1 Pick-3 R6: 4 / 2,5 / 2", 2,
                   {Tally(6, 4, 1, 0, 2), Tally(7, 2, 3, 0, 1), Tally(7, 5, 3, 0, 1), Waiting(Tally(8, 1, 0, 2, 0))}},
        WorkedCase{"PickOffTheCard", "$1 Pick-3 R8: 2 / 1 / 1", "$1 Pick-3 R8: 2 / 1 / 1", 1, {}}),
    [](const testing::TestParamInfo<WorkedCase>& param) { return std::string(param.param.name); });

// Tallies merge by race and horse: race 6 horse 4 gets 5 refunds from the Trifecta and 2 moves
// onto the favourite from the Pick-3, over 2 tickets. The Exacta touches no scratch and adds
// nothing, and the result is ordered by race, then horse.
TEST(Scratches, AddUpByHorseInRaceOrder) {
  const Card card = WorkedCard();
  const std::vector<ScratchedTicket> tickets = {
      ApplyScratches(ResolvedTicket("$1 Pick-3 R6: 4 / 2,5 / 1,2", card), card),
      ApplyScratches(ResolvedTicket("$1 Trifecta R6: 1,4 / 2,4 / 3,4,5", card), card),
      ApplyScratches(ResolvedTicket("$1 Exacta R6: 1,2 / 3", card), card)};
  ScratchTally six = Tally(6, 4, 1, 5, 2);
  six.tickets = 2;
  EXPECT_EQ(AddUpScratches(tickets),
            (std::vector<ScratchTally>{six, Tally(7, 2, 3, 0, 1), Tally(7, 5, 3, 0, 1), Waiting(Tally(8, 1, 0, 2, 0))}));
}

// A random graded card of races 1 to 10 on fields of 2 to 5, each horse
// scratched one time in four; a race has full odds (sometimes a named
// favourite besides), a named favourite alone, or neither.
Card RandomGradedCard(std::mt19937& random) {
  // Ten races are always added, so any ticket built below finds a line for every leg.
  Card card;
  for (int r = 1; r <= 10; ++r) {
    RaceLine race;
    race.race = r;
    // 2 + random() % 4 gives a field from 2 to 5.
    race.field = static_cast<FieldSize>(2 + random() % 4);
    for (int h = 0; h < race.field; ++h) {
      const HorseMask horse = HorseMask{1} << h;
      if (random() % 4 == 0) race.scratched |= horse;
      // Values 0 to 2 grade the horse A, B or C, and 3 leaves it ungraded.
      if (const auto grade = random() % 4; grade < 3) race.graded[grade] |= horse;
    }
    const auto mode = random() % 3;
    if (mode == 0) {
      for (int h = 0; h < race.field; ++h) {
        race.odds[static_cast<std::size_t>(h)] =
            random() % 3 == 0 ? HorseOdds{OddsKind::kPercent, 5 + static_cast<std::uint32_t>(random() % 40), 1}
                              : HorseOdds{OddsKind::kToOne, 1 + static_cast<std::uint32_t>(random() % 9), 1 + static_cast<std::uint32_t>(random() % 2)};
      }
    }
    // Every horse in turn takes the favourite when it is unscratched and either no favourite is
    // set yet or a coin says so. If every horse is scratched, favourite stays 0. random() is
    // called only when the left side allows it, so a seed always gives the same cards.
    if (mode == 1 || (mode == 0 && random() % 3 == 0)) {
      for (int h = 1; h <= race.field; ++h) {
        if ((race.scratched >> (h - 1) & 1u) == 0 && (race.favourite == 0 || random() % 2 == 0)) race.favourite = h;
      }
    }
    EXPECT_EQ(card.Add(static_cast<std::size_t>(r), race), "");
  }
  return card;
}

TEST(Scratches, MatchThePlainWalkOnRandomTickets) {
  // A fixed seed makes every round, and so any failure, come out the same on each run.
  std::mt19937 random(11);
  for (int round = 0; round < 400; ++round) {
    const Card card = RandomGradedCard(random);
    Ticket ticket;
    ticket.betType = static_cast<BetType>(random() % kBetTypeCount);
    ticket.unitCents = static_cast<UnitCents>(1 + random() % 500);
    const int rows = RowCountOf(ticket.betType);
    // A one-race bet picks any of races 1 to 10. A multi-race bet starts early enough for its last
    // leg to land on race 10 at most; for a Pick-3, 11 - 3 = 8 gives starts 1 to 8.
    ticket.race = 1 + static_cast<int>(random() % static_cast<unsigned>(IsPositionBet(ticket.betType) ? 10 : 11 - rows));
    for (int r = 0; r < rows; ++r) {
      const FieldSize field = card.FieldOf(ticket.race + (IsPositionBet(ticket.betType) ? 0 : r));
      ticket.fieldSize[static_cast<std::size_t>(r)] = field;
      // Each horse goes in with chance one half, so a row may be empty; the ticket is built
      // unresolved, with field sizes from the card.
      for (int h = 0; h < field; ++h) {
        if (random() % 2 == 0) ticket.rows[static_cast<std::size_t>(r)] |= HorseMask{1} << h;
      }
    }
    const reference::ScratchWalk walk = reference::WalkScratches(ticket, card);
    const ScratchedTicket scratched = ApplyScratches(ticket, card);
    EXPECT_EQ(FiguresOfTicket(scratched.ticket).bets, walk.standing) << PrintedLines(ticket) << card.Text();
    std::vector<ScratchTally> expected;
    // The reference keeps its tallies in a map, and its key order is the order ApplyScratches must
    // give.
    for (const auto& [key, tally] : walk.tallies) expected.push_back(tally);
    EXPECT_EQ(scratched.tallies, expected) << PrintedLines(ticket) << card.Text();
  }
}

// Relative tolerance of 1e-9, plus 1e-15 absolute so that two chances of zero, or nearly zero,
// also compare equal.
bool Near(double a, double b) { return std::abs(a - b) <= 1e-9 * std::max(std::abs(a), std::abs(b)) + 1e-15; }

// A pool of one to four tickets after the scratches, against the plain
// walk of every combination of the tickets as written: the outcome table
// (what is held on each outcome, the field without its scratched horses),
// the distinct count, each ticket's chance and the pool's.
TEST(Scratches, PoolsAfterScratchesMatchThePlainWalk) {
  // All tickets of a round share one bet type and race, so they must form a single pool; only unit
  // sizes and rows differ.
  std::mt19937 random(29);
  for (int round = 0; round < 300; ++round) {
    const Card card = RandomGradedCard(random);
    const auto betType = static_cast<BetType>(random() % kBetTypeCount);
    const int rows = RowCountOf(betType);
    const int race = 1 + static_cast<int>(random() % static_cast<unsigned>(IsPositionBet(betType) ? 10 : 11 - rows));
    std::vector<Ticket> standing;
    reference::Holdings held;
    std::string written;
    WideNumber cost;
    for (int t = 0, count = 1 + static_cast<int>(random() % 4); t < count; ++t) {
      Ticket ticket;
      ticket.betType = betType;
      ticket.race = race;
      ticket.unitCents = static_cast<UnitCents>(1 + random() % 300);
      for (int r = 0; r < rows; ++r) {
        const FieldSize field = card.FieldOf(race + (IsPositionBet(betType) ? 0 : r));
        ticket.fieldSize[static_cast<std::size_t>(r)] = field;
        for (int h = 0; h < field; ++h) {
          if (random() % 2 == 0) ticket.rows[static_cast<std::size_t>(r)] |= HorseMask{1} << h;
        }
      }
      written += PrintedLines(ticket);
      const reference::ScratchWalk walk = reference::WalkScratches(ticket, card);
      // held sums, per outcome, the cents each ticket as written still pays on after scratches;
      // cost adds each ticket's standing bets times its unit.
      for (const auto& [outcome, cents] : walk.paysOn) held[outcome] += cents;
      standing.push_back(ApplyScratches(ticket, card).ticket);
      cost.AddProduct(walk.standing, ticket.unitCents);

      const std::optional<double> chance = TicketChance(standing.back(), card);
      // A pool of just this ticket gives the races its chance is walked over; when the reference
      // has no chance for them, TicketChance must give none either.
      const std::vector<CardPool> own = PoolsOnCard(std::span<const Ticket>(&standing.back(), 1), card);
      ASSERT_EQ(own.size(), 1u) << written << card.Text();
      if (const auto walked = reference::WalkEveryOutcomeChance(betType, own[0].races, walk.paysOn)) {
        double sum = 0;
        for (const auto& [pattern, w] : *walked) sum += w.covered;
        ASSERT_TRUE(chance.has_value()) << written << card.Text();
        EXPECT_PRED2(Near, *chance, sum) << written << card.Text();
      } else {
        EXPECT_FALSE(chance.has_value()) << written << card.Text();
      }
    }
    // The distinct count is the number of outcomes that any ticket still pays on.
    EXPECT_EQ(CountDistinct(TicketsAsTheyRun(standing, card)), held.size()) << written << card.Text();

    const std::vector<CardPool> pools = PoolsOnCard(standing, card);
    ASSERT_EQ(pools.size(), 1u);
    const std::optional<OutcomeTable> table = TableOfOutcomes(betType, pools[0].races, pools[0].tickets);
    ASSERT_TRUE(table.has_value());
    EXPECT_EQ(table->cents, cost) << written << card.Text();
    std::map<std::string, reference::Walked> walked = reference::WalkEveryOutcome(betType, pools[0].races, held);
    const auto walkedChances = reference::WalkEveryOutcomeChance(betType, pools[0].races, held);
    EXPECT_EQ(table->chance.has_value(), walkedChances.has_value()) << written << card.Text();
    double poolChance = 0;
    // Each table pattern is matched against the walk and erased from it, so a pattern the table
    // lacks is left over and fails below. The covered chances of the patterns add up to the pool's
    // chance.
    for (const PatternFigures& figures : table->patterns) {
      const std::string pattern = PatternText(figures.pattern);
      const reference::Walked expected = walked[pattern];
      walked.erase(pattern);
      EXPECT_EQ((reference::Walked{figures.outcomes, figures.covered, figures.leastCents, figures.mostCents}), expected)
          << pattern << "\n" << written << card.Text();
      if (walkedChances && figures.chance) {
        const reference::WalkedChance& w = walkedChances->at(pattern);
        EXPECT_PRED2(Near, *figures.chance, w.chance) << pattern << "\n" << written << card.Text();
        EXPECT_PRED2(Near, *figures.coveredChance, w.covered) << pattern << "\n" << written << card.Text();
        poolChance += w.covered;
      }
    }
    EXPECT_TRUE(walked.empty()) << walked.begin()->first << " is missing\n" << written << card.Text();
    if (table->chance) {
      EXPECT_PRED2(Near, *table->chance, poolChance) << written << card.Text();
    }
  }
}

}  // namespace
}  // namespace tallyhorn
