// The table of outcomes by grades against a plain walk over every outcome of
// random small cards and pools, and one worked example in full.
#include <gtest/gtest.h>

#include <atomic>

#include <algorithm>
#include <cmath>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "calc/card.h"
#include "calc/chances.h"
#include "calc/outcomes.h"
#include "tests/reference/reference_outcomes.h"

namespace tallyhorn {
namespace {

using reference::Walked;
using reference::WalkEveryOutcome;

// Keyed by pattern text so a table can be set beside the walker's map or beside another table; a
// pattern listed twice collapses to one key, which the size check in EveryPatternMatches catches.
std::map<std::string, Walked> AsMap(const OutcomeTable& table) {
  std::map<std::string, Walked> map;
  for (const PatternFigures& f : table.patterns) {
    map[PatternText(f.pattern)] = Walked{f.outcomes, f.covered, f.leastCents, f.mostCents};
  }
  return map;
}

// Failure text that rebuilds a random trial by hand: the bet type, each race line, then each
// ticket's base in cents and its rows in hex.
std::string Describe(BetType betType, const std::vector<RaceLine>& races, const std::vector<PoolTicket>& tickets) {
  std::ostringstream text;
  text << BetTypeTable[static_cast<std::size_t>(betType)].name << "\n";
  for (const RaceLine& race : races) text << RaceLineText(race) << "\n";
  for (const PoolTicket& ticket : tickets) {
    text << ticket.baseCents << "c:";
    // std::dec is set back after each row so that the next ticket's base prints in decimal.
    for (int r = 0; r < RowCountOf(betType); ++r) text << " " << std::hex << ticket.rows[static_cast<std::size_t>(r)] << std::dec;
    text << "\n";
  }
  return text.str();
}

RaceLine RandomRace(std::mt19937& random, int number, int maxField) {
  RaceLine race;
  race.race = number;
  // A field of 1 to maxField horses; each horse goes into one of the three graded masks with
  // chance 3/4 and otherwise into none.
  race.field = static_cast<FieldSize>(1 + random() % static_cast<unsigned>(maxField));
  for (int h = 0; h < race.field; ++h) {
    const auto grade = random() % 4;
    if (grade < 3) race.graded[grade] |= HorseMask{1} << h;
  }
  return race;
}

// Rows over eight horses, so some lie beyond a small field; a ticket now and
// then repeats an earlier one's rows at another base, or shares all but one.
std::vector<PoolTicket> RandomPool(std::mt19937& random, int legs, int minTickets, int maxTickets) {
  // Bases from one cent to $1,000, with odd ones such as 1234, so that sums over mixed tickets are
  // unlikely to match by chance.
  constexpr std::array<UnitCents, 6> kBases{1, 50, 100, 250, 1234, 100'000};
  const int count = minTickets + static_cast<int>(random() % static_cast<unsigned>(maxTickets - minTickets + 1));
  std::vector<PoolTicket> tickets;
  for (int t = 0; t < count; ++t) {
    PoolTicket ticket;
    ticket.baseCents = kBases[random() % kBases.size()];
    // Kind 0 repeats an earlier ticket's rows at a new base, kind 1 copies them and redraws one
    // leg, and the other four kinds draw every row afresh; only the low eight bits are drawn, so
    // horses 1 to 8.
    const auto kind = random() % 6;
    if (kind == 0 && !tickets.empty()) {
      ticket.rows = tickets[random() % tickets.size()].rows;
    } else if (kind == 1 && !tickets.empty()) {
      ticket.rows = tickets[random() % tickets.size()].rows;
      ticket.rows[random() % static_cast<unsigned>(legs)] = static_cast<HorseMask>(random() & 0xFF);
    } else {
      for (int r = 0; r < legs; ++r) {
        // Dense rows as often as sparse ones, so that outcomes stay covered.
        HorseMask row = static_cast<HorseMask>(random() & 0xFF);
        // ORing a second random byte raises each bit's chance from 1/2 to 3/4.
        if (random() % 2 == 0) row |= static_cast<HorseMask>(random() & 0xFF);
        ticket.rows[static_cast<std::size_t>(r)] = row;
      }
    }
    tickets.push_back(ticket);
  }
  return tickets;
}

// One suite row: the bet type, the largest field, the range of tickets per pool and how many
// random trials to run.
struct RandomCase {
  const char* name;
  BetType betType;
  int maxField;
  int minTickets;
  int maxTickets;
  int trials;
};

void PrintTo(const RandomCase& c, std::ostream* out) { *out << c.name; }

class OutcomesAgainstWalk : public testing::TestWithParam<RandomCase> {};

TEST_P(OutcomesAgainstWalk, EveryPatternMatches) {
  const RandomCase& c = GetParam();
  // The seed depends on bet type and maxTickets, so each row runs its own fixed sequence and a
  // failing trial repeats on every run.
  std::mt19937 random(static_cast<unsigned>(c.betType) * 7919u + static_cast<unsigned>(c.maxTickets));
  const int legs = RowCountOf(c.betType);
  for (int trial = 0; trial < c.trials; ++trial) {
    std::vector<RaceLine> races;
    // A position bet is graded on one race; a Pick-N needs one race per leg. Races are numbered
    // from 5, which firstRace must report.
    const int raceCount = IsPositionBet(c.betType) ? 1 : legs;
    for (int r = 0; r < raceCount; ++r) races.push_back(RandomRace(random, 5 + r, c.maxField));
    const std::vector<PoolTicket> tickets = RandomPool(random, legs, c.minTickets, c.maxTickets);

    const std::optional<OutcomeTable> table = TableOfOutcomes(c.betType, races, tickets);
    ASSERT_TRUE(table.has_value()) << Describe(c.betType, races, tickets);
    EXPECT_EQ(table->betType, c.betType);
    EXPECT_EQ(table->firstRace, 5);
    const std::map<std::string, Walked> walked = WalkEveryOutcome(c.betType, races, tickets);
    const std::map<std::string, Walked> found = AsMap(*table);
    // AsMap keeps one entry per pattern, so a smaller map means the table listed some pattern
    // twice.
    ASSERT_EQ(found.size(), table->patterns.size()) << "a pattern listed twice";
    // The walk's map is in pattern order (A < B < C < X), so the table's
    // order is checked by comparing the two in turn.
    std::size_t i = 0;
    // The walker's std::map iterates in pattern order, so stepping the table by the same index
    // also checks the table's order.
    for (const auto& [pattern, w] : walked) {
      SCOPED_TRACE("trial " + std::to_string(trial) + ", pattern " + pattern + "\n" + Describe(c.betType, races, tickets));
      ASSERT_LT(i, table->patterns.size());
      const PatternFigures& f = table->patterns[i++];
      ASSERT_EQ(PatternText(f.pattern), pattern);
      EXPECT_EQ(f.outcomes, w.outcomes);
      EXPECT_EQ(f.covered, w.covered);
      EXPECT_EQ(f.leastCents, w.least);
      EXPECT_EQ(f.mostCents, w.most);
    }
    EXPECT_EQ(i, table->patterns.size());
    // The first failing trial stops the test, keeping the output to one described pool.
    if (HasFailure()) return;
  }
}

// The ManyTickets rows raise the pool to 60 to 300 tickets over fewer trials.
INSTANTIATE_TEST_SUITE_P(
    RandomPools, OutcomesAgainstWalk,
    testing::Values(RandomCase{"Pick3", kPick3, 6, 1, 6, 300}, RandomCase{"Pick4", kPick4, 6, 1, 6, 200},
                    RandomCase{"Exacta", kExacta, 6, 1, 6, 300}, RandomCase{"Trifecta", kTrifecta, 6, 1, 6, 300},
                    RandomCase{"Superfecta", kSuperfecta, 6, 1, 6, 200},
                    // More tickets than one word of signature holds.
                    RandomCase{"Pick3ManyTickets", kPick3, 6, 60, 300, 20},
                    RandomCase{"TrifectaManyTickets", kTrifecta, 6, 60, 300, 20}),
    [](const testing::TestParamInfo<RandomCase>& param) { return std::string(param.param.name); });

RaceLine Race(std::string_view text) {
  // A line that fails to parse is recorded as a failure, yet a default RaceLine is returned so
  // that the test can go on.
  const RaceLineReading reading = ReadRaceLine(text);
  EXPECT_TRUE(reading.race.has_value()) << reading.error;
  return reading.race.value_or(RaceLine{});
}

// A race with random odds for its whole field: N to M, N to 1 or a
// percentage, so the chances add up to anything before scaling.
RaceLine RandomRaceWithOdds(std::mt19937& random, int number, int maxField) {
  // Kind 0 draws N to M with M from 1 to 9, kind 1 N to 1, and kind 2 a percent kind drawn from 1
  // to 10,000 with 100 as its second number, all over the same graded race RandomRace makes.
  RaceLine race = RandomRace(random, number, maxField);
  for (std::size_t h = 0; h < static_cast<std::size_t>(race.field); ++h) {
    const auto kind = random() % 3;
    const auto n = static_cast<std::uint32_t>(1 + random() % 30);
    if (kind == 0) race.odds[h] = HorseOdds{OddsKind::kToOne, n, static_cast<std::uint32_t>(1 + random() % 9)};
    if (kind == 1) race.odds[h] = HorseOdds{OddsKind::kToOne, n, 1};
    if (kind == 2) race.odds[h] = HorseOdds{OddsKind::kPercent, static_cast<std::uint32_t>(1 + random() % 10'000), 100};
  }
  return race;
}

// Within 1e-9 of the expected value, relatively; exactly 0 when it is 0.
void ExpectChance(double found, double expected, const std::string& what) {
  // The tolerance is relative to the expected value, so an expected 0 allows no error at all.
  EXPECT_NEAR(found, expected, 1e-9 * std::abs(expected)) << what;
}

class ChancesAgainstWalk : public testing::TestWithParam<RandomCase> {};

TEST_P(ChancesAgainstWalk, EveryPatternTicketAndPoolMatches) {
  const RandomCase& c = GetParam();
  // A different multiplier from OutcomesAgainstWalk, so the two suites draw different trials.
  std::mt19937 random(static_cast<unsigned>(c.betType) * 104729u + static_cast<unsigned>(c.maxTickets));
  const int legs = RowCountOf(c.betType);
  for (int trial = 0; trial < c.trials; ++trial) {
    std::vector<RaceLine> races;
    const int raceCount = IsPositionBet(c.betType) ? 1 : legs;
    for (int r = 0; r < raceCount; ++r) races.push_back(RandomRaceWithOdds(random, 5 + r, c.maxField));
    // Now and then a horse of one race goes without odds, and the races
    // have no chances.
    const bool lacking = random() % 8 == 0;
    if (lacking) {
      RaceLine& race = races[random() % races.size()];
      race.odds[random() % static_cast<unsigned>(race.field)] = HorseOdds{};
    }
    const std::vector<PoolTicket> tickets = RandomPool(random, legs, c.minTickets, c.maxTickets);
    SCOPED_TRACE("trial " + std::to_string(trial) + "\n" + Describe(c.betType, races, tickets));

    const std::optional<OutcomeTable> table = TableOfOutcomes(c.betType, races, tickets);
    ASSERT_TRUE(table.has_value());
    const auto walked = reference::WalkEveryOutcomeChance(c.betType, races, tickets);
    // One horse without odds takes the chance away everywhere: the walker, the table, every
    // pattern and a single ticket all give none. RandomPool always makes at least one ticket, so
    // front() is there.
    if (lacking) {
      EXPECT_FALSE(walked.has_value());
      EXPECT_FALSE(table->chance.has_value());
      for (const PatternFigures& f : table->patterns) EXPECT_FALSE(f.chance || f.coveredChance);
      EXPECT_FALSE(TicketChance(c.betType, races, tickets.front().rows).has_value());
      continue;
    }
    ASSERT_TRUE(walked.has_value());
    ASSERT_EQ(walked->size(), table->patterns.size());
    // pool sums each pattern's covered chance and should equal the table's chance; all sums each
    // pattern's full chance and should come to 1.
    double pool = 0;
    double all = 0;
    for (const PatternFigures& f : table->patterns) {
      const std::string pattern = PatternText(f.pattern);
      ASSERT_TRUE(f.chance && f.coveredChance) << pattern;
      const reference::WalkedChance& w = walked->at(pattern);
      ExpectChance(*f.chance, w.chance, pattern);
      ExpectChance(*f.coveredChance, w.covered, pattern + " covered");
      pool += w.covered;
      all += w.chance;
    }
    // A field too small for the places has no outcome at all.
    if (!walked->empty()) {
      EXPECT_NEAR(all, 1.0, 1e-12);
    }
    ASSERT_TRUE(table->chance.has_value());
    ExpectChance(*table->chance, pool, "pool");
    // Each ticket alone, its rows reaching beyond small fields.
    for (const PoolTicket& ticket : tickets) {
      // Each ticket alone is walked as a one-ticket pool; its covered chance summed over every
      // pattern must match TicketChance for that ticket's rows.
      const auto walkedAlone = reference::WalkEveryOutcomeChance(c.betType, races, {ticket});
      ASSERT_TRUE(walkedAlone.has_value());
      double alone = 0;
      for (const auto& [pattern, w] : *walkedAlone) alone += w.covered;
      const std::optional<double> chance = TicketChance(c.betType, races, ticket.rows);
      ASSERT_TRUE(chance.has_value());
      ExpectChance(*chance, alone, "ticket");
    }
    if (HasFailure()) return;
  }
}

INSTANTIATE_TEST_SUITE_P(
    RandomPools, ChancesAgainstWalk,
    testing::Values(RandomCase{"Pick3", kPick3, 6, 1, 6, 150}, RandomCase{"Pick4", kPick4, 6, 1, 6, 100},
                    RandomCase{"Exacta", kExacta, 6, 1, 6, 150}, RandomCase{"Trifecta", kTrifecta, 6, 1, 6, 150},
                    RandomCase{"Superfecta", kSuperfecta, 6, 1, 6, 100},
                    RandomCase{"Superfecta5", kSuperfecta5, 7, 1, 4, 30},
                    RandomCase{"Pick3ManyTickets", kPick3, 6, 60, 300, 10},
                    RandomCase{"TrifectaManyTickets", kTrifecta, 6, 60, 300, 10}),
    [](const testing::TestParamInfo<RandomCase>& param) { return std::string(param.param.name); });

TEST(TableOfOutcomes, WorkedChancesOfAnExacta) {
  // Horse 1 wins half the time, horses 2 and 3 a quarter each; a ticket
  // 1 / 2,3 hits with 1/2 * (1/4 + 1/4) / (1/2) = 1/2 and one 2 / 1 with
  // 1/4 * (1/2) / (3/4) = 1/6.
  const RaceLineReading race = ReadRaceLine("Race 5: A 1  B 2,3  field 3  odds 50% 25% 25%");
  ASSERT_TRUE(race.race.has_value()) << race.error;
  const std::vector<RaceLine> races{*race.race};
  // Rows are horse bitmasks with horse 1 at the lowest bit: 0b001 is horse 1, 0b110 is horses 2
  // and 3; bases are in cents.
  const std::vector<PoolTicket> tickets{PoolTicket{{0b001, 0b110}, 100}, PoolTicket{{0b010, 0b001}, 200}};
  EXPECT_NEAR(*TicketChance(kExacta, races, tickets[0].rows), 0.5, 1e-15);
  EXPECT_NEAR(*TicketChance(kExacta, races, tickets[1].rows), 1.0 / 6, 1e-15);
  const std::optional<OutcomeTable> table = TableOfOutcomes(kExacta, races, tickets);
  ASSERT_TRUE(table && table->chance);
  EXPECT_NEAR(*table->chance, 0.5 + 1.0 / 6, 1e-15);
  ASSERT_EQ(table->patterns.size(), 3u);  // A/B, B/A, B/B
  EXPECT_NEAR(*table->patterns[0].chance, 0.5, 1e-15);
  EXPECT_NEAR(*table->patterns[0].coveredChance, 0.5, 1e-15);
  // B/A: horse 2 or 3 wins (1/4 each), then horse 1 comes second with 1/2 out of the 3/4 left, for
  // 1/3 in all; only the 2 / 1 ticket covers it, at 1/6.
  EXPECT_NEAR(*table->patterns[1].chance, 2 * 0.25 * 0.5 / 0.75, 1e-15);
  EXPECT_NEAR(*table->patterns[1].coveredChance, 1.0 / 6, 1e-15);
  // B/B: 2 * 1/4 * 1/4 / (3/4) = 1/6, so the three patterns add up to 1; neither ticket has a B
  // horse over a B horse, so its covered chance is exactly 0.
  EXPECT_NEAR(*table->patterns[2].chance, 2 * 0.25 * 0.25 / 0.75, 1e-15);
  EXPECT_EQ(*table->patterns[2].coveredChance, 0.0);
}

TEST(OutcomeTableText, WorkedPick3) {
  // Horses 2 and 3 are X in race 5, race 6 has no X, and horse 3 is X in race 7; so A/A/A has 1 *
  // 1 * 2 = 2 outcomes and X/A/A has 2 * 1 * 2 = 4.
  const std::vector<RaceLine> races{Race("Race 5: A 1  field 3"), Race("Race 6: A 1  B 2  field 2"),
                                    Race("Race 7: A 1,2  field 3")};
  // $1 on 1 / 1,2 / 1 and $0.50 on 1,2 / 1 / 1,2,3.
  const std::vector<PoolTicket> tickets{PoolTicket{{0b1, 0b11, 0b1}, 100}, PoolTicket{{0b11, 0b1, 0b111}, 50}};
  const std::optional<OutcomeTable> table = TableOfOutcomes(kPick3, races, tickets);
  ASSERT_TRUE(table.has_value());
  // Each line gives the outcomes covered out of those in the pattern, then the least and most paid
  // on a covered outcome, as the sum of the bases of the tickets that hit it; a pattern with none
  // covered shows no amount.
  EXPECT_EQ(OutcomeTableText(*table),
            "Pick-3 R5 by grades:\n"
            "A/A/A  2 of 2  $0.50 to $1.50\n"  // 1-1-1 both tickets, 1-1-2 the second
            "A/A/X  1 of 1  $0.50\n"
            "A/B/A  1 of 2  $1\n"
            "A/B/X  0 of 1\n"
            "X/A/A  2 of 4  $0.50\n"
            "X/A/X  1 of 2  $0.50\n"
            "X/B/A  0 of 4\n"
            "X/B/X  0 of 2\n");
}

TEST(OutcomeTableText, LargeCountsAndAmounts) {
  // The races carry no grades, so every horse is X; eight 20-horse races give 20^8 =
  // 25,600,000,000 outcomes. The copies are numbered 3 to 10, and the heading names the first.
  const std::vector<RaceLine> races(8, Race("Race 1: field 20"));
  std::vector<RaceLine> numbered = races;
  for (int r = 0; r < 8; ++r) numbered[static_cast<std::size_t>(r)].race = 3 + r;
  PoolTicket all;
  // Twenty set bits cover every horse of a 20-horse field, so both tickets hit every outcome and
  // each pays 100,000 + 23,450 = 123,450 cents, hence a single amount.
  all.rows.fill(0xFFFFF);
  all.baseCents = 100'000;
  PoolTicket again = all;
  again.baseCents = 23'450;
  const std::optional<OutcomeTable> table = TableOfOutcomes(kPick8, numbered, std::vector<PoolTicket>{all, again});
  ASSERT_TRUE(table.has_value());
  EXPECT_EQ(OutcomeTableText(*table), "Pick-8 R3 by grades:\nX/X/X/X/X/X/X/X  25,600,000,000 of 25,600,000,000  $1,234.50\n");
}

// A table given up answers nothing, for a Pick-N and a one-race bet; one
// never given up is the table itself.
TEST(TableOfOutcomes, AnswersNothingOnceCancelled) {
  // A fixed seed makes the same races and pool on every run.
  std::mt19937 random(11);
  for (const BetType betType : {kPick4, kSuperfecta}) {
    std::vector<RaceLine> races;
    for (int r = 0; r < (IsPositionBet(betType) ? 1 : RowCountOf(betType)); ++r) races.push_back(RandomRace(random, 5 + r, 10));
    const std::vector<PoolTicket> tickets = RandomPool(random, RowCountOf(betType), 3, 6);
    // A flag set before the call gives nullopt; a flag never set must give the same table as the
    // call without one, compared pattern by pattern through AsMap.
    const std::atomic<bool> cancelled{true};
    const std::atomic<bool> never{false};
    EXPECT_EQ(TableOfOutcomes(betType, races, tickets, cancelled), std::nullopt) << Describe(betType, races, tickets);
    const std::optional<OutcomeTable> whole = TableOfOutcomes(betType, races, tickets, never);
    ASSERT_TRUE(whole.has_value());
    EXPECT_EQ(AsMap(*whole), AsMap(*TableOfOutcomes(betType, races, tickets)));
  }
}

TEST(TableOfOutcomes, RefusesRacesThatDoNotFitTheBetType) {
  const RaceLine race = Race("Race 1: A 1  field 4");
  const std::vector<PoolTicket> none;
  // A Pick-3 given two races, a Trifecta given three rather than one, a bet type at the count past
  // the last, and a race with no field are each refused.
  EXPECT_FALSE(TableOfOutcomes(kPick3, std::vector<RaceLine>(2, race), none).has_value());
  EXPECT_FALSE(TableOfOutcomes(kTrifecta, std::vector<RaceLine>(3, race), none).has_value());
  EXPECT_FALSE(TableOfOutcomes(kBetTypeCount, std::vector<RaceLine>(1, race), none).has_value());
  RaceLine empty = race;
  empty.field = 0;
  EXPECT_FALSE(TableOfOutcomes(kExacta, std::vector<RaceLine>(1, empty), none).has_value());
  // With no tickets every pattern is there, none covered.
  const std::optional<OutcomeTable> table = TableOfOutcomes(kExacta, std::vector<RaceLine>(1, race), none);
  ASSERT_TRUE(table.has_value());
  EXPECT_EQ(OutcomeTableText(*table), "Exacta R1 by grades:\nA/X  0 of 3\nX/A  0 of 3\nX/X  0 of 6\n");
}

TEST(TableOfOutcomes, TicketsWithEqualRowsCountOnceTowardsThePoolLimit) {
  const std::vector<RaceLine> races(1, Race("Race 1: A 1  field 20"));
  // Tickets with equal rows count as one towards the limit, so the table still comes out, and each
  // one-cent base adds up on the first pattern's covered outcome.
  std::vector<PoolTicket> tickets(kMaxPoolTickets + 10, PoolTicket{{0b1, 0b10}, 1});
  const std::optional<OutcomeTable> same = TableOfOutcomes(kExacta, races, tickets);
  ASSERT_TRUE(same.has_value());
  EXPECT_EQ(same->patterns.front().leastCents, kMaxPoolTickets + 10);
  // As many different tickets as the table takes, then one more.
  tickets.resize(kMaxPoolTickets);
  for (std::size_t t = 0; t < tickets.size(); ++t) {
    // The first row runs over 1 to 4096 and the second over twenty single horses; sorting and
    // dropping equal rows leaves tickets that each count towards the limit, and the assert
    // confirms exactly kMaxPoolTickets remain.
    tickets[t].rows[0] = static_cast<HorseMask>(t % 4096 + 1) & 0xFFFFF;
    tickets[t].rows[1] = static_cast<HorseMask>(1u << (t % 20));
  }
  std::sort(tickets.begin(), tickets.end(), [](const PoolTicket& a, const PoolTicket& b) { return a.rows < b.rows; });
  tickets.erase(std::unique(tickets.begin(), tickets.end(), [](const PoolTicket& a, const PoolTicket& b) { return a.rows == b.rows; }),
                tickets.end());
  ASSERT_EQ(tickets.size(), kMaxPoolTickets);
  EXPECT_TRUE(TableOfOutcomes(kExacta, races, tickets).has_value());
  // A second row with all twenty bits set matches no earlier ticket, whose second rows hold one
  // bit each, so this ticket is one past the limit.
  tickets.push_back(PoolTicket{{0xFFFFF, 0xFFFFF}, 1});
  EXPECT_FALSE(TableOfOutcomes(kExacta, races, tickets).has_value());
}

}  // namespace
}  // namespace tallyhorn
