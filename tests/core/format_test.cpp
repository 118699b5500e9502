// Grouped counts, dollar amounts, the one-billion cap and the noun after a
// count.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "calc/format.h"

namespace tallyhorn {
namespace {

// One expected text per value; money says whether the value is read as cents, and each plain case
// is checked against FormatCount as well, so the Counts rows test both functions at once.
struct FormatCase {
  std::int64_t value;
  bool money;
  const char* expected;
};

// The suites here pass no name generator, so this printer is what names a failing parameter in
// gtest's output: its value, its kind and the text wanted.
std::ostream& operator<<(std::ostream& out, const FormatCase& c) {
  return out << c.value << (c.money ? " cents" : " plain") << " -> \"" << c.expected << '"';
}

class FormatAmountTest : public testing::TestWithParam<FormatCase> {};

TEST_P(FormatAmountTest, WritesTheText) {
  const FormatCase& c = GetParam();
  EXPECT_EQ(FormatAmount(c.value, c.money).view(), c.expected);
  // FormatCount takes no money flag, so only plain cases can be held against it.
  if (!c.money) {
    EXPECT_EQ(FormatCount(c.value).view(), c.expected);
  }
}

// The extremes show that huge values and negatives, down to the most negative one, all fall under
// the cap text rather than being written out.
constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();

// The cap is inclusive: 1,000,000,000 is written out and 1,000,000,001 is not; 4,294,967,296 is
// 2^32 and 25,600,000,000 is a Pick-8 count over 20-horse fields, both past 32 bits.
INSTANTIATE_TEST_SUITE_P(Counts, FormatAmountTest,
                         testing::Values(FormatCase{0, false, "0"}, FormatCase{7, false, "7"},
                                         FormatCase{999, false, "999"}, FormatCase{1000, false, "1,000"},
                                         FormatCase{1234, false, "1,234"}, FormatCase{100000, false, "100,000"},
                                         FormatCase{27907200, false, "27,907,200"},
                                         FormatCase{1000000000, false, "1,000,000,000"},
                                         FormatCase{1000000001, false, "One Billion+"},
                                         FormatCase{4294967296, false, "One Billion+"},
                                         FormatCase{25600000000, false, "One Billion+"},
                                         FormatCase{kMax, false, "One Billion+"}, FormatCase{-1, false, "One Billion+"},
                                         FormatCase{kMin, false, "One Billion+"}));

// Whole dollars drop the cents ("1", "1,000") and other amounts keep two digits ("0.50"); the cap
// is on dollars, so 100,000,000,099 cents ($1,000,000,000.99) is written out while one more cent
// is not, and any negative amount, even -1 cent, takes the cap text.
INSTANTIATE_TEST_SUITE_P(Money, FormatAmountTest,
                         testing::Values(FormatCase{0, true, "0"}, FormatCase{5, true, "0.05"},
                                         FormatCase{50, true, "0.50"}, FormatCase{100, true, "1"},
                                         FormatCase{150, true, "1.50"}, FormatCase{240, true, "2.40"},
                                         FormatCase{123456, true, "1,234.56"}, FormatCase{100000, true, "1,000"},
                                         FormatCase{5581440000, true, "55,814,400"},
                                         FormatCase{100000000000, true, "1,000,000,000"},
                                         FormatCase{100000000099, true, "1,000,000,000.99"},
                                         FormatCase{100000000100, true, "One Billion+"},
                                         FormatCase{-1, true, "One Billion+"}, FormatCase{-99, true, "One Billion+"}, FormatCase{-100, true, "One Billion+"},
                                         FormatCase{kMax, true, "One Billion+"}, FormatCase{kMin, true, "One Billion+"}));

// The count is text already formatted, so the singular rule is tried on text as FormatCount writes
// it, grouped "1,000" included.
struct NounCase {
  const char* name;
  const char* count;
  const char* expected;
};

class CountWithNounTest : public testing::TestWithParam<NounCase> {};

// Only a count of exactly one takes the singular; a count that starts or
// ends with 1 does not.
TEST_P(CountWithNounTest, AgreesWithTheCount) {
  const NounCase& c = GetParam();
  // The count comes first, then a space and whichever phrase agrees with it.
  EXPECT_EQ(CountWithNoun(c.count, "line is not a ticket", "lines are not tickets"), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Nouns, CountWithNounTest,
    testing::Values(NounCase{"Zero", "0", "0 lines are not tickets"}, NounCase{"One", "1", "1 line is not a ticket"},
                    NounCase{"Two", "2", "2 lines are not tickets"},
                    NounCase{"Eleven", "11", "11 lines are not tickets"},
                    NounCase{"TwentyOne", "21", "21 lines are not tickets"},
                    NounCase{"OneThousandGrouped", "1,000", "1,000 lines are not tickets"},
                    NounCase{"OneThousandOnePlain", "1001", "1001 lines are not tickets"}),
    [](const testing::TestParamInfo<NounCase>& test) { return test.param.name; });

}  // namespace
}  // namespace tallyhorn
