// Win chances from a race line's odds, and the refusal of a race whose
// field is not fully priced.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "calc/card.h"
#include "calc/chances.h"

namespace tallyhorn {
namespace {

// Reads a line the test expects to be valid. A refusal adds a non-fatal failure and returns a
// default RaceLine, so the calling test carries on.
RaceLine Race(const char* text) {
  const RaceLineReading reading = ReadRaceLine(text);
  EXPECT_TRUE(reading.race.has_value()) << text << ": " << reading.error;
  return reading.race.value_or(RaceLine{});
}

// The chances are listed from horse 1. They may be shorter than kMaxFieldSize, in which case the
// remaining horses are expected to be 0.
struct ChanceCase {
  const char* name;
  const char* line;
  std::vector<double> chances;  // of the field, horse 1 first
};

void PrintTo(const ChanceCase& c, std::ostream* out) { *out << c.line; }

class WinChance : public testing::TestWithParam<ChanceCase> {};

TEST_P(WinChance, FollowsTheOddsScaledToOne) {
  const ChanceCase& c = GetParam();
  const WinChances win = WinChancesOf(Race(c.line));
  ASSERT_TRUE(win.chances.has_value()) << win.error;
  // Every slot up to kMaxFieldSize is checked, so horses beyond the field must come out as 0
  // within 1e-12.
  for (std::size_t h = 0; h < kMaxFieldSize; ++h) {
    const double expected = h < c.chances.size() ? c.chances[h] : 0.0;
    EXPECT_NEAR((*win.chances)[h], expected, 1e-12) << "horse " << h + 1;
  }
}

// The cases show each odds entry turned into a chance, with N/M giving M/(N+M) and a percentage
// giving its fraction. The running horses' chances are then divided by their sum. In
// OddsWithPercentage, 3 gives 0.25 and 60% gives 0.6, for a sum of 0.85. Scratched horses get 0
// and need no odds.
INSTANTIATE_TEST_SUITE_P(
    Odds, WinChance,
    testing::Values(
        ChanceCase{"EvenField", "Race 1: field 3 odds 1 EVEN 1/1", {1.0 / 3, 1.0 / 3, 1.0 / 3}},
        // 5/2 is 2/7, 9/5 is 5/14; together 9/14.
        ChanceCase{"FractionsScaled", "Race 1: field 2 odds 5/2 9-5", {4.0 / 9, 5.0 / 9}},
        ChanceCase{"PercentagesAddingUp", "Race 1: field 3 odds 50% 25% 25%", {0.5, 0.25, 0.25}},
        ChanceCase{"PercentagesScaled", "Race 1: field 2 odds 30% 10%", {0.75, 0.25}},
        ChanceCase{"OddsWithPercentage", "Race 1: field 2 odds 3 60%", {0.25 / 0.85, 0.6 / 0.85}},
        ChanceCase{"OneHorse", "Race 1: field 1 odds 99", {1.0}},
        // The scratched horse's 1/2 leaves the field: 1/4 and 1/4 share it all.
        ChanceCase{"ScratchedLeavesTheField", "Race 1: field 3 scratched 2 odds 3 EVEN 3", {0.5, 0.0, 0.5}},
        ChanceCase{"ScratchedNeedsNoOdds", "Race 1: field 3 scratched 1,3 odds - 5", {0.0, 1.0, 0.0}}),
    [](const testing::TestParamInfo<ChanceCase>& param) { return std::string(param.param.name); });

// Every running horse needs odds, and the error names the first one without them. In Race 8, horse
// 1 is scratched, so the "-" for horse 2 is what fails. With every horse scratched, the refusal
// says no horse is running.
TEST(WinChance, IsRefusedForARaceWithAHorseWithoutOdds) {
  const struct {
    const char* line;
    const char* error;
  } cases[] = {
      {"Race 6: field 3 odds 1 - 2", "Race 6 has no odds for horse 2."},
      {"Race 6: field 3 odds 1 2", "Race 6 has no odds for horse 3."},
      {"Race 7: A 1", "Race 7 has no odds for horse 1."},
      {"Race 8: field 3 scratched 1 odds 1 - 2", "Race 8 has no odds for horse 2."},
      {"Race 9: field 2 scratched 1-2 odds 1 2", "Race 9 has no horse running."},
  };
  for (const auto& c : cases) {
    const WinChances win = WinChancesOf(Race(c.line));
    EXPECT_FALSE(win.chances.has_value()) << c.line;
    EXPECT_EQ(win.error, c.error) << c.line;
  }
}

// A named favourite wins whatever the odds. Otherwise the running horse with the highest chance
// wins: EVEN beats 2, 40% beats 3 (25%), and a tie in value such as 4/2 against 2 goes to the
// lower number. There is no favourite if any running horse lacks odds.
TEST(Favourite, IsTheNamedHorseOrTheRunningHorseWithTheLowestOdds) {
  const struct {
    const char* line;
    std::optional<int> favourite;
  } cases[] = {
      {"Race 1: field 4 odds 5 2 3 9/2", 2},
      {"Race 1: field 4 favourite 4 odds 5 2 3 9/2", 4},              // named, whatever the odds
      {"Race 1: field 4 favourite 3", 3},                             // named, without odds
      {"Race 1: field 4 scratched 2 odds 5 2 3 9/2", 3},              // the scratched one is passed over
      {"Race 1: field 4 odds 5 4/2 2 EVEN", 4},                       // EVEN beats 2
      {"Race 1: field 4 odds 5 4/2 2 7", 2},                          // 4/2 and 2 tie: the lower number
      {"Race 1: field 3 odds 3 25% 40%", 3},                          // percentages compared with odds
      {"Race 1: field 3 scratched 1 odds - 3 75%", 3},
      {"Race 1: field 4 odds 5 2 3", std::nullopt},                   // horse 4 has no odds
      {"Race 1: field 4", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(FavouriteOf(Race(c.line)), c.favourite) << c.line;
}

// Two decimals are used, except that exactly 0 gives "0%" and any positive chance that would round
// to 0.00% gives "<0.01%". 0.00005 rounds up to 0.01%, and 0.99999 rounds up to 100.00%.
TEST(ChanceText, RoundsToTwoDecimalsAndMarksTinyChances) {
  const struct {
    double chance;
    const char* text;
  } cases[] = {
      {0.0, "0%"},         {1e-300, "<0.01%"},     {0.0000499, "<0.01%"}, {0.00005, "0.01%"},
      {0.031, "3.10%"},    {0.123456, "12.35%"},   {0.99999, "100.00%"},  {1.0, "100.00%"},
  };
  for (const auto& c : cases) EXPECT_EQ(ChanceText(c.chance), c.text) << c.chance;
}

// The cost in cents is divided by the chance, rounded to a cent and written in dollars. Whole
// dollars drop the cents: 400 cents at 2/3 is 600 cents, written "6". Large values are grouped by
// commas. The last case is 100·2^70 cents, past 2^53, so only the double's significant digits
// appear and the rest are written as zeros.
TEST(BreakEvenText, IsTheCostOverTheChanceToTheNearestCent) {
  const struct {
    std::uint64_t cents;
    double chance;
    const char* text;
  } cases[] = {
      {52747, 1.0, "527.47"},
      {100, 0.3, "3.33"},                  // 333.33 cents
      {200, 0.3, "6.67"},                  // 666.67 cents, rounded up
      {400, 2.0 / 3, "6"},                 // whole dollars as the totals write them
      {1, 0.5, "0.02"},
      {300, 0.5, "6"},
      // Past 2^53 cents only the digits the double knows, then zeros.
      {100, 0x1p-70, "1,180,591,620,717,411,300,000"},
  };
  for (const auto& c : cases) EXPECT_EQ(BreakEvenText(WideNumber(c.cents), c.chance), c.text) << c.cents;
}

}  // namespace
}  // namespace tallyhorn
