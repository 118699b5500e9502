// The table of outcomes by grades against a plain walk over every outcome of
// random small cards and pools, and one worked example in full.
#include <gtest/gtest.h>

#include <atomic>

#include <algorithm>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "calc/card.h"
#include "calc/outcomes.h"
#include "tests/reference/reference_outcomes.h"

namespace tallyhorn {
namespace {

using reference::Walked;
using reference::WalkEveryOutcome;

std::map<std::string, Walked> AsMap(const OutcomeTable& table) {
  std::map<std::string, Walked> map;
  for (const PatternFigures& f : table.patterns) {
    map[PatternText(f.pattern)] = Walked{f.outcomes, f.covered, f.leastCents, f.mostCents};
  }
  return map;
}

std::string Describe(BetType betType, const std::vector<RaceLine>& races, const std::vector<PoolTicket>& tickets) {
  std::ostringstream text;
  text << BetTypeTable[static_cast<std::size_t>(betType)].name << "\n";
  for (const RaceLine& race : races) text << RaceLineText(race) << "\n";
  for (const PoolTicket& ticket : tickets) {
    text << ticket.baseCents << "c:";
    for (int r = 0; r < RowCountOf(betType); ++r) text << " " << std::hex << ticket.rows[static_cast<std::size_t>(r)] << std::dec;
    text << "\n";
  }
  return text.str();
}

RaceLine RandomRace(std::mt19937& random, int number, int maxField) {
  RaceLine race;
  race.race = number;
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
  constexpr std::array<UnitCents, 6> kBases{1, 50, 100, 250, 1234, 100'000};
  const int count = minTickets + static_cast<int>(random() % static_cast<unsigned>(maxTickets - minTickets + 1));
  std::vector<PoolTicket> tickets;
  for (int t = 0; t < count; ++t) {
    PoolTicket ticket;
    ticket.baseCents = kBases[random() % kBases.size()];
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
        if (random() % 2 == 0) row |= static_cast<HorseMask>(random() & 0xFF);
        ticket.rows[static_cast<std::size_t>(r)] = row;
      }
    }
    tickets.push_back(ticket);
  }
  return tickets;
}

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
  std::mt19937 random(static_cast<unsigned>(c.betType) * 7919u + static_cast<unsigned>(c.maxTickets));
  const int legs = RowCountOf(c.betType);
  for (int trial = 0; trial < c.trials; ++trial) {
    std::vector<RaceLine> races;
    const int raceCount = IsPositionBet(c.betType) ? 1 : legs;
    for (int r = 0; r < raceCount; ++r) races.push_back(RandomRace(random, 5 + r, c.maxField));
    const std::vector<PoolTicket> tickets = RandomPool(random, legs, c.minTickets, c.maxTickets);

    const std::optional<OutcomeTable> table = TableOfOutcomes(c.betType, races, tickets);
    ASSERT_TRUE(table.has_value()) << Describe(c.betType, races, tickets);
    EXPECT_EQ(table->betType, c.betType);
    EXPECT_EQ(table->firstRace, 5);
    const std::map<std::string, Walked> walked = WalkEveryOutcome(c.betType, races, tickets);
    const std::map<std::string, Walked> found = AsMap(*table);
    ASSERT_EQ(found.size(), table->patterns.size()) << "a pattern listed twice";
    // The walk's map is in pattern order (A < B < C < X), so the table's
    // order is checked by comparing the two in turn.
    std::size_t i = 0;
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
    if (HasFailure()) return;
  }
}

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
  const RaceLineReading reading = ReadRaceLine(text);
  EXPECT_TRUE(reading.race.has_value()) << reading.error;
  return reading.race.value_or(RaceLine{});
}

TEST(OutcomeTableText, WorkedPick3) {
  const std::vector<RaceLine> races{Race("Race 5: A 1  field 3"), Race("Race 6: A 1  B 2  field 2"),
                                    Race("Race 7: A 1,2  field 3")};
  // $1 on 1 / 1,2 / 1 and $0.50 on 1,2 / 1 / 1,2,3.
  const std::vector<PoolTicket> tickets{PoolTicket{{0b1, 0b11, 0b1}, 100}, PoolTicket{{0b11, 0b1, 0b111}, 50}};
  const std::optional<OutcomeTable> table = TableOfOutcomes(kPick3, races, tickets);
  ASSERT_TRUE(table.has_value());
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
  const std::vector<RaceLine> races(8, Race("Race 1: field 20"));
  std::vector<RaceLine> numbered = races;
  for (int r = 0; r < 8; ++r) numbered[static_cast<std::size_t>(r)].race = 3 + r;
  PoolTicket all;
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
  std::mt19937 random(11);
  for (const BetType betType : {kPick4, kSuperfecta}) {
    std::vector<RaceLine> races;
    for (int r = 0; r < (IsPositionBet(betType) ? 1 : RowCountOf(betType)); ++r) races.push_back(RandomRace(random, 5 + r, 10));
    const std::vector<PoolTicket> tickets = RandomPool(random, RowCountOf(betType), 3, 6);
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
  std::vector<PoolTicket> tickets(kMaxPoolTickets + 10, PoolTicket{{0b1, 0b10}, 1});
  const std::optional<OutcomeTable> same = TableOfOutcomes(kExacta, races, tickets);
  ASSERT_TRUE(same.has_value());
  EXPECT_EQ(same->patterns.front().leastCents, kMaxPoolTickets + 10);
  // As many different tickets as the table takes, then one more.
  tickets.resize(kMaxPoolTickets);
  for (std::size_t t = 0; t < tickets.size(); ++t) {
    tickets[t].rows[0] = static_cast<HorseMask>(t % 4096 + 1) & 0xFFFFF;
    tickets[t].rows[1] = static_cast<HorseMask>(1u << (t % 20));
  }
  std::sort(tickets.begin(), tickets.end(), [](const PoolTicket& a, const PoolTicket& b) { return a.rows < b.rows; });
  tickets.erase(std::unique(tickets.begin(), tickets.end(), [](const PoolTicket& a, const PoolTicket& b) { return a.rows == b.rows; }),
                tickets.end());
  ASSERT_EQ(tickets.size(), kMaxPoolTickets);
  EXPECT_TRUE(TableOfOutcomes(kExacta, races, tickets).has_value());
  tickets.push_back(PoolTicket{{0xFFFFF, 0xFFFFF}, 1});
  EXPECT_FALSE(TableOfOutcomes(kExacta, races, tickets).has_value());
}

}  // namespace
}  // namespace tallyhorn
