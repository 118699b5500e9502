// Families of tickets made from grades: which tickets each family writes,
// checked against a plain walk over every grading of the legs; what they
// come to on a card, checked against a walk over every outcome; the typed
// pattern; and fitting the bases to a budget.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "calc/card.h"
#include "calc/families.h"
#include "calc/ticket_read.h"

namespace tallyhorn {
namespace {

// Tests for ticket families built from A, B and C grades. The tickets each family writes are
// checked against PlainGradings, which lists every grading of the legs. Their bets and cost on a
// card are checked against WalkedBets, which tries every outcome of the races. The file also tests
// reading a typed leg pattern with ReadLegPattern, reading dollar amounts with ReadDollars, and
// fitting bases to a budget with FitToBudget, checking what FitToBudget returns against its own
// arithmetic. kFixedKinds holds the five kinds whose gradings the first test requires to be
// disjoint for each bet type.
constexpr std::array<FamilyKind, 5> kFixedKinds{FamilyKind::kAllA, FamilyKind::kOneB, FamilyKind::kTwoB,
                                                FamilyKind::kOneC, FamilyKind::kOneBOneC};

// A ticket's grades as "A/B/A".
std::string GradesText(const Ticket& ticket) {
  // Rows past the bet type's leg count are never read, so the text has exactly RowCountOf parts
  // joined by '/'.
  std::string text;
  for (int r = 0; r < RowCountOf(ticket.betType); ++r) {
    if (r > 0) text += '/';
    const GradeSet set = ticket.grades[static_cast<std::size_t>(r)];
    // Letters come out in the fixed order A, B, C whatever the set, so kGradeA | kGradeB always
    // prints "AB".
    for (const Grade grade : {Grade::kA, Grade::kB, Grade::kC}) {
      if ((set & GradeBit(grade)) != 0) text += GradeLetter(grade);
    }
  }
  return text;
}

// Every grading of the legs with one of A, B, C each, written out letter by
// letter, kept when it has exactly b Bs and c Cs.
std::set<std::string> PlainGradings(int legs, int b, int c) {
  std::set<std::string> gradings;
  // A base-3 counter with one digit per leg, where 0 is A, 1 is B and 2 is C; it starts at all A.
  std::vector<int> digits(static_cast<std::size_t>(legs), 0);
  while (true) {
    std::string text;
    int bs = 0;
    int cs = 0;
    for (int leg = 0; leg < legs; ++leg) {
      if (leg > 0) text += '/';
      const int d = digits[static_cast<std::size_t>(leg)];
      text += "ABC"[d];
      // The comparisons add 1 or 0, so bs and cs count the legs graded B and C.
      bs += d == 1;
      cs += d == 2;
    }
    // The set keeps the texts sorted and without repeats, which lets the caller compare it
    // directly with the family's tickets.
    if (bs == b && cs == c) gradings.insert(text);
    // Odometer step: from the last leg, digits at C wrap to A and carry left. For two legs the
    // order is A/A, A/B, A/C, B/A and so on up to C/C. The next carry runs past leg 0 and ends the
    // loop, after all 3^legs gradings.
    int leg = legs - 1;
    while (leg >= 0 && digits[static_cast<std::size_t>(leg)] == 2) digits[static_cast<std::size_t>(leg--)] = 0;
    if (leg < 0) break;
    ++digits[static_cast<std::size_t>(leg)];
  }
  return gradings;
}

TEST(FamilyTickets, EachFixedFamilyIsEveryGradingWithItsCountsAndNoneShareATicket) {
  // Every bet type is covered, so both position bets and Pick-N bets are exercised.
  for (BetType betType = 0; betType < kBetTypeCount; ++betType) {
    const int legs = RowCountOf(betType);
    std::set<std::string> seen;
    for (const FamilyKind kind : kFixedKinds) {
      SCOPED_TRACE(std::string(BetTypeTable[static_cast<std::size_t>(betType)].name) + " " + FamilyCaption(kind));
      FamilySetting family{kind, true, 30, 1, ""};
      const FamilyTickets made = TicketsOfFamily(family, betType, 7);
      ASSERT_EQ(made.error, "");
      std::vector<std::string> written;
      for (const Ticket& ticket : made.tickets) {
        EXPECT_EQ(ticket.betType, betType);
        EXPECT_EQ(ticket.race, 7);
        EXPECT_EQ(ticket.unitCents, 30u);
        // Family tickets carry grades only; their horse rows stay empty until a card fills them.
        EXPECT_EQ(ticket.rows, (std::array<HorseMask, kRowCount>{}));
        for (int r = legs; r < kRowCount; ++r) EXPECT_EQ(ticket.grades[static_cast<std::size_t>(r)], 0);
        written.push_back(GradesText(ticket));
      }
      // Comparing the texts as strings means the tickets must come in lexicographic order of their
      // grades.
      EXPECT_TRUE(std::is_sorted(written.begin(), written.end())) << "tickets come in pattern order";
      const GradeCounts counts = GradeCountsOf(kind);
      EXPECT_EQ(std::set<std::string>(written.begin(), written.end()), PlainGradings(legs, counts.bLegs, counts.cLegs));
      // Set equality alone would hide a ticket written twice, so the counts are compared as well.
      EXPECT_EQ(written.size(), PlainGradings(legs, counts.bLegs, counts.cLegs).size()) << "no ticket twice";
      for (const std::string& text : written) EXPECT_TRUE(seen.insert(text).second) << text << " is in two families";
    }
  }
}

// A family's ticket is the ticket the reader makes of the same line in grades.
TEST(FamilyTickets, AreWrittenAsTheReaderReadsTicketsInGrades) {
  const FamilyTickets made = TicketsOfFamily({FamilyKind::kOneBOneC, true, 50, 1, ""}, kPick3, 5);
  ASSERT_EQ(made.tickets.size(), 6u);
  const TicketReading read = ReadTicket("$0.50 Pick-3 R5: A / B / C", FieldSizes{}, FieldRule::kFixed,
                                        TicketNotation::kRacesAndGrades);
  ASSERT_TRUE(read.ticket.has_value()) << read.error;
  EXPECT_EQ(GradesText(made.tickets[0]), "A/B/C");
  EXPECT_TRUE(SameBet(made.tickets[0], *read.ticket));
  // Grades are compared on their own as well, since the bet comparison is made through SameBet.
  EXPECT_EQ(made.tickets[0].grades, read.ticket->grades);
}

struct PatternCase {
  std::string name;
  BetType betType;
  std::string text;
  std::vector<GradeSet> grades;  // when it reads
  std::string error;             // when it does not
};

void PrintTo(const PatternCase& c, std::ostream* out) { *out << c.name; }

class LegPattern : public testing::TestWithParam<PatternCase> {};

TEST_P(LegPattern, ReadsOrSaysWhy) {
  const PatternCase& c = GetParam();
  const LegPatternReading reading = ReadLegPattern(c.text, c.betType);
  EXPECT_EQ(reading.error, c.error);
  // The expected sets are padded with zeros to kRowCount, so unused rows must come back empty.
  std::array<GradeSet, kRowCount> expected{};
  std::copy(c.grades.begin(), c.grades.end(), expected.begin());
  // Grades are checked only when no error is expected; after an error the reading's grades are not
  // tested.
  if (c.error.empty()) {
    EXPECT_EQ(reading.grades, expected);
  }
}

constexpr GradeSet kAB = kGradeA | kGradeB;
constexpr GradeSet kABC = kGradeA | kGradeB | kGradeC;

INSTANTIATE_TEST_SUITE_P(
    Families, LegPattern,
    testing::Values(
        PatternCase{"OnePerLeg", kPick4, "A/AB/AB/ABC", {kGradeA, kAB, kAB, kABC}, ""},
        PatternCase{"AnyOrderCaseAndBlanks", kTrifecta, " c / ba /CAB ", {kGradeC, kAB, kABC}, ""},
        PatternCase{"Empty", kPick4, "  ", {}, "Type a pattern of grades, one set per leg, such as A/AB/ABC."},
        PatternCase{"TooFewSets", kPick4, "A/B/C", {},
                    "A Pick-4 takes 4 grade sets, one per leg; the pattern has 3."},
        PatternCase{"TooManyPositions", kExacta, "A/B/C", {},
                    "An Exacta takes 2 grade sets, one per position; the pattern has 3."},
        PatternCase{"EmptySet", kPick3, "A//B", {},
                    "Set 2 of the pattern is empty; write A, B or C, or several of them."},
        PatternCase{"OtherLetter", kPick3, "A/B/AX", {},
                    "Set 3 of the pattern, \"AX\", holds a character other than the letters A, B and C."},
        PatternCase{"LetterTwice", kPick3, "A/BAB/C", {}, "Set 2 of the pattern names B twice."}),
    [](const testing::TestParamInfo<PatternCase>& test) { return test.param.name; });

// Horse numbers are 1-based, so horse n sets bit n-1. For example, {1, 2} in the A list makes
// graded[0] equal 0b11.
RaceLine Line(int race, FieldSize field, std::vector<int> a, std::vector<int> b, std::vector<int> c) {
  RaceLine line;
  line.race = race;
  line.field = field;
  for (int horse : a) line.graded[0] |= HorseMask{1} << (horse - 1);
  for (int horse : b) line.graded[1] |= HorseMask{1} << (horse - 1);
  for (int horse : c) line.graded[2] |= HorseMask{1} << (horse - 1);
  return line;
}

Card CardOf(const std::vector<RaceLine>& lines) {
  Card card;
  // Each add must return an empty message, meaning the card accepted the line.
  for (std::size_t i = 0; i < lines.size(); ++i) EXPECT_EQ(card.Add(i + 1, lines[i]), "");
  return card;
}

bool InSet(const RaceLine& line, int horse, GradeSet set) {
  // A horse counts only if its grade is in the set and its number is within the race's field.
  return (set & GradeBit(GradeOf(line, horse))) != 0 && horse <= line.field;
}

// The bets of written tickets by a walk over every outcome: each Pick-N
// leg's horse, or each position's different horse of the one race.
std::uint64_t WalkedBets(const std::vector<Ticket>& tickets, const std::vector<RaceLine>& lines) {
  std::uint64_t bets = 0;
  for (const Ticket& ticket : tickets) {
    const int legs = RowCountOf(ticket.betType);
    // A position bet draws every leg from the single race in lines[0]. A Pick-N bet draws leg k
    // from lines[k], counting from race 5.
    const bool oneRace = IsPositionBet(ticket.betType);
    // Every leg starts at horse 1, and the walk advances like an odometer up to each leg's field.
    // A Trifecta on an 8-horse field tries 8^3 = 512 tuples.
    std::vector<int> horse(static_cast<std::size_t>(legs), 1);
    auto lineOf = [&](int leg) -> const RaceLine& { return lines[oneRace ? 0 : static_cast<std::size_t>(leg)]; };
    while (true) {
      bool covered = true;
      for (int leg = 0; leg < legs && covered; ++leg) {
        covered = InSet(lineOf(leg), horse[static_cast<std::size_t>(leg)], ticket.grades[static_cast<std::size_t>(leg)]);
        // In one race a horse cannot fill two places, so a tuple that repeats a horse is not
        // covered.
        for (int other = 0; other < leg && covered && oneRace; ++other) {
          covered = horse[static_cast<std::size_t>(other)] != horse[static_cast<std::size_t>(leg)];
        }
      }
      bets += covered ? 1 : 0;
      int leg = legs - 1;
      while (leg >= 0 && horse[static_cast<std::size_t>(leg)] == lineOf(leg).field) horse[static_cast<std::size_t>(leg--)] = 1;
      if (leg < 0) break;
      ++horse[static_cast<std::size_t>(leg)];
    }
  }
  return bets;
}

struct CardCase {
  std::string name;
  BetType betType;
  std::vector<RaceLine> lines;  // from race 5 on
};

void PrintTo(const CardCase& c, std::ostream* out) { *out << c.name; }

class FamilyOnCard : public testing::TestWithParam<CardCase> {};

TEST_P(FamilyOnCard, BetsAndCostAreThoseOfAWalkOverEveryOutcome) {
  const CardCase& c = GetParam();
  const Card card = CardOf(c.lines);
  std::vector<FamilySetting> families;
  for (const FamilyKind kind : kFixedKinds) families.push_back({kind, true, 20, 1, ""});
  // A three-set pattern fits the Trifecta and the Pick-3. The Pick-4 card gets "A/AB/ABC", which
  // the pattern reader rejects for four legs (see TooFewSets), so that case tests a family that
  // covers nothing.
  families.push_back({FamilyKind::kPattern, true, 7, 1, IsPositionBet(c.betType) ? "AB/ABC/C" : "A/AB/ABC"});
  for (const FamilySetting& family : families) {
    SCOPED_TRACE(FamilyCaption(family.kind));
    const FamilyTickets made = TicketsOfFamily(family, c.betType, 5);
    const FamilyFigures figures = FiguresOfFamily(family, c.betType, 5, card);
    const std::uint64_t walked = WalkedBets(made.tickets, c.lines);
    // Both sides go through GroupedDigits, so the bet count is compared as grouped text.
    EXPECT_EQ(GroupedDigits(figures.totals.bets), GroupedDigits(WideNumber(walked)));
    // Cost is the walked bets times the family's base cents; for the fixed kinds that is 20 cents
    // a bet.
    EXPECT_EQ(GroupedDigits(figures.totals.cents), GroupedDigits(WideNumber(walked * family.baseCents)));
    // Kept are the written tickets that cover something, as written.
    std::size_t covering = 0;
    // A ticket counts as covering when a walk over that ticket alone finds at least one bet.
    for (const Ticket& ticket : made.tickets) covering += WalkedBets({ticket}, c.lines) != 0 ? 1u : 0u;
    EXPECT_EQ(figures.kept.size(), covering);
    EXPECT_EQ(figures.totals.tickets, covering);
    for (const Ticket& ticket : figures.kept) EXPECT_EQ(ticket.rows, (std::array<HorseMask, kRowCount>{}));
    // A reason must be given exactly when no ticket covers anything.
    EXPECT_EQ(figures.why.empty(), covering != 0);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Families, FamilyOnCard,
    testing::Values(
        CardCase{"Pick3",
                 kPick3,
                 {Line(5, 6, {1, 2}, {3, 4, 5}, {6}), Line(6, 5, {4}, {1, 2}, {3, 5}), Line(7, 7, {7, 1, 2}, {5}, {})}},
        CardCase{"Pick4WithUngradedHorses",
                 kPick4,
                 {Line(5, 4, {1}, {2}, {}), Line(6, 5, {2, 3}, {}, {1}), Line(7, 3, {1}, {2}, {3}),
                  Line(8, 6, {6}, {1, 5}, {2})}},
        CardCase{"Trifecta", kTrifecta, {Line(5, 8, {1, 2, 3}, {4, 5}, {7, 8})}},
        CardCase{"TrifectaWithTooFewA", kTrifecta, {Line(5, 6, {1, 2}, {3}, {4, 5})}}),
    [](const testing::TestParamInfo<CardCase>& test) { return test.param.name; });

struct WhyCase {
  std::string name;
  FamilyKind kind;
  std::string pattern;
  BetType betType;
  std::string why;
};

void PrintTo(const WhyCase& c, std::ostream* out) { *out << c.name; }

class FamilyWhy : public testing::TestWithParam<WhyCase> {};

// Races 5 and 6 on the card; 5 grades two horses A and no other, 6 no C; 7
// has no line.
TEST_P(FamilyWhy, AFamilyThatCoversNothingSaysWhy) {
  const WhyCase& c = GetParam();
  // Race 5 grades horses 1 and 2 as A, with no B or C. Race 6 grades horse 1 A and horse 2 B, with
  // no C. The cases below are built around these gaps.
  const Card card = CardOf({Line(5, 8, {1, 2}, {}, {}), Line(6, 8, {1}, {2}, {})});
  const FamilyFigures figures = FiguresOfFamily({c.kind, true, 100, 1, c.pattern}, c.betType, 5, card);
  EXPECT_EQ(figures.why, c.why);
  // Kept tickets are empty exactly when there is a reason. The AllA Exacta covers 1-2 and 2-1, so
  // it gives no reason.
  EXPECT_EQ(figures.kept.empty(), !c.why.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Families, FamilyWhy,
    testing::Values(
        WhyCase{"GradeNoHorseHas", FamilyKind::kTwoB, "", kExacta, "No horse of race 5 is graded B."},
        WhyCase{"SetNoHorseHas", FamilyKind::kPattern, "A/BC", kExacta,
                "No horse of race 5 is graded B or C."},
        WhyCase{"PatternSetEmpty", FamilyKind::kPattern, "B/AC/A", kTrifecta,
                "No horse of race 5 is graded B."},
        WhyCase{"TooFewForThePlaces", FamilyKind::kAllA, "", kTrifecta,
                "Race 5 has too few graded horses to fill the 3 places of a Trifecta."},
        WhyCase{"RaceWithoutALine", FamilyKind::kAllA, "", kPick3,
                "Race 7 has no grades; a race line such as \"Race 7: A 3  B 1,2,5  C 8-10\" gives them."},
        WhyCase{"PatternThatDoesNotRead", FamilyKind::kPattern, "A/B", kPick3,
                "A Pick-3 takes 3 grade sets, one per leg; the pattern has 2."},
        WhyCase{"CoversSomething", FamilyKind::kAllA, "", kExacta, ""}),
    [](const testing::TestParamInfo<WhyCase>& test) { return test.param.name; });

struct DollarsCase {
  std::string text;
  std::optional<std::uint64_t> cents;
};

TEST(Dollars, ReadAsTheMakerTakesBasesBudgetsAndSteps) {
  // Commas must group digits by three, and at most two decimals are read. The largest amount that
  // reads is 10,000,000,000,000 dollars, which is 10^15 cents; one dollar more reads as nothing.
  const std::vector<DollarsCase> cases{
      {"1", 100},          {"$0.50", 50},     {" $ 2.5 ", 250},    {".10", 10},          {"1,250.05", 125'005},
      {"12,345,678", 1'234'567'800},          {"0", 0},            {"10000000000000", 1'000'000'000'000'000},
      {"", std::nullopt},  {"$", std::nullopt}, {".", std::nullopt}, {"1.234", std::nullopt}, {"1,25", std::nullopt},
      {",125", std::nullopt}, {"1234,567", std::nullopt}, {"-1", std::nullopt}, {"1e3", std::nullopt},
      {"10000000000001", std::nullopt}};
  for (const DollarsCase& c : cases) EXPECT_EQ(ReadDollars(c.text), c.cents) << "\"" << c.text << "\"";
}

struct FitCase {
  std::string name;
  std::vector<FitFamily> families;
  std::uint64_t budget;
  UnitCents step;
  bool fitted;
  std::vector<UnitCents> bases;
  std::uint64_t total;
  std::string least;  // in grouped cents, when the budget is too small
  std::string error;
};

void PrintTo(const FitCase& c, std::ostream* out) { *out << c.name; }

class Fit : public testing::TestWithParam<FitCase> {};

TEST_P(Fit, TakesTheLargestStepWithinTheBudgetOrNamesTheLeastBudget) {
  const FitCase& c = GetParam();
  // Each FitFamily is read as {weight, bets}. A base is its weight times the fitted unit, as in
  // the cases, where weights 1 and 2 at a unit of 50 give bases of 50 and 100.
  const FitResult result = FitToBudget(c.families, c.budget, c.step);
  EXPECT_EQ(result.fitted, c.fitted);
  EXPECT_EQ(result.bases, c.bases);
  EXPECT_EQ(result.totalCents, c.total);
  EXPECT_EQ(GroupedDigits(result.leastBudgetCents), c.least);
  EXPECT_EQ(result.error, c.error);
  if (result.fitted) {
    // The whole is the bases' cost, within the budget, and one step more is over it
    // or takes a base past the highest unit.
    std::uint64_t whole = 0;
    // perUnit is the plan's cost for each cent of unit: the sum of bets times weight.
    std::uint64_t perUnit = 0;
    for (std::size_t i = 0; i < c.families.size(); ++i) {
      whole += c.families[i].bets * result.bases[i];
      perUnit += c.families[i].bets * static_cast<std::uint64_t>(c.families[i].weight);
      // Every base must be a whole number of steps.
      EXPECT_EQ(result.bases[i] % c.step, 0u);
    }
    EXPECT_EQ(whole, result.totalCents);
    EXPECT_LE(whole, c.budget);
    const std::uint64_t next = result.unitCents + c.step;
    int heaviest = 0;
    for (const FitFamily& f : c.families) heaviest = std::max(heaviest, f.weight);
    // The unit is the largest that fits. One more step either goes over the budget or pushes the
    // heaviest base past the highest unit. In TenCentSteps, 96 × 60 = 5,760 exceeds the 5,000-cent
    // budget.
    EXPECT_TRUE(perUnit * next > c.budget || next * static_cast<std::uint64_t>(heaviest) > kHighestUnitCents);
  }
}

// The least budget is perUnit times one step. BudgetBelowOneStep gives 96 × 10 = 960.
// LargeLeastBudget gives (100,000 + 1) × 2^40 = 109,952,262,289,227,776 cents.
INSTANTIATE_TEST_SUITE_P(
    Families, Fit,
    testing::Values(
        // 24 + 2×36 = 96 cents a cent of u; $50 takes u = 52 cents (4,992), 0.50 at the 10-cent step.
        FitCase{"TenCentSteps", {{1, 24}, {2, 36}}, 5000, 10, true, {50, 100}, 4800, "0", ""},
        FitCase{"CentSteps", {{1, 24}, {2, 36}}, 5000, 1, true, {52, 104}, 4992, "0", ""},
        FitCase{"ExactlyTheBudget", {{3, 10}}, 3000, 10, true, {300}, 3000, "0", ""},
        FitCase{"AFamilyThatCoversNothingStillTakesItsBase", {{1, 8}, {4, 0}}, 100, 10, true, {10, 40}, 80, "0", ""},
        FitCase{"HighestUnitCapsTheBases", {{2, 1}}, 10'000'000, 10, true, {100'000}, 100'000, "0", ""},
        FitCase{"BudgetBelowOneStep", {{1, 24}, {2, 36}}, 959, 10, false, {}, 0, "960",
                "The budget is below one step of every weight; the least budget that fits is $9.60."},
        FitCase{"LargeLeastBudget", {{100'000, 1ull << 40}, {1, 1ull << 40}}, 5, 1, false, {}, 0, "109,952,262,289,227,776",
                "The budget is below one step of every weight; the least budget that fits is $1,099,522,622,892,277.76."},
        FitCase{"StepPastTheHighestUnitWithItsWeight", {{3, 10}}, 1'000'000, 50'000, false, {}, 0, "0",
                "With a weight of 3, one step makes a base above $1,000."},
        FitCase{"NothingCovered", {{1, 0}}, 1000, 10, false, {}, 0, "0",
                "No checked family covers anything, so no base changes what it costs."},
        FitCase{"NoFamily", {}, 1000, 10, false, {}, 0, "0", "Check a family to fit."},
        FitCase{"WeightBelowOne", {{0, 5}}, 1000, 10, false, {}, 0, "0", "A weight is a whole number from 1."},
        FitCase{"StepOfNothing", {{1, 5}}, 1000, 0, false, {}, 0, "0", "The step is to be from $0.01 to $1,000."}),
    [](const testing::TestParamInfo<FitCase>& test) { return test.param.name; });

}  // namespace
}  // namespace tallyhorn
