// Race lines read, refused with their reasons, and written back; a card
// of race lines and its grades.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "calc/card.h"

namespace tallyhorn {
namespace {

// Each good case pairs a line as typed with the exact text RaceLineText is expected to write for
// it. The name becomes the test's suffix through the lambda at the end of the instantiation, so it
// must be a unique identifier that gtest accepts.
struct GoodLine {
  const char* name;
  const char* text;
  const char* canonical;
};

// gtest uses this PrintTo when it reports a failing parameter, so a failure shows the typed line
// rather than the struct's raw pointers.
void PrintTo(const GoodLine& c, std::ostream* out) { *out << c.text; }

// The empty fixture only binds GoodLine as the parameter type of the TEST_P below.
class GoodRaceLine : public testing::TestWithParam<GoodLine> {};

// Each case checks four things: the reading, the canonical writing, IsRaceLine and a second
// reading. So any line the reader accepts must also be recognised by IsRaceLine and must survive a
// round trip unchanged.
TEST_P(GoodRaceLine, ReadsAndWritesBack) {
  const GoodLine& c = GetParam();
  const RaceLineReading reading = ReadRaceLine(c.text);
  // ASSERT rather than EXPECT, because the dereferences below would be undefined on an empty
  // optional. The reader's error is appended so that the failure says why the line was refused.
  ASSERT_TRUE(reading.race.has_value()) << c.text << ": " << reading.error;
  EXPECT_TRUE(reading.error.empty());
  // The comparison is byte for byte, so spacing counts: the expected strings separate clauses by
  // two spaces and the parts inside a clause by one.
  EXPECT_EQ(RaceLineText(*reading.race), c.canonical) << c.text;
  EXPECT_TRUE(IsRaceLine(c.text)) << c.text;
  // The written form reads back as the same race.
  const RaceLineReading again = ReadRaceLine(RaceLineText(*reading.race));
  ASSERT_TRUE(again.race.has_value()) << again.error;
  EXPECT_EQ(*again.race, *reading.race);
}

// The expected forms show the writer's rules. Clauses come out as A, B, C, field, scratched,
// favourite, odds, whatever order they were typed in, and ranges become comma lists. Numbers lose
// their leading zeros. A missing field becomes 12 unless a named horse is higher: C 15 gives field
// 15. Odds of 1 or 1/1 become EVEN, N-M becomes N/M, other fractions such as 4/2 stay as typed,
// percentages lose trailing zeros, and trailing "-" entries are left out.
INSTANTIATE_TEST_SUITE_P(
    Lines, GoodRaceLine,
    testing::Values(
        GoodLine{"AllClauses", "Race 6: A 3  B 1,2,5  C 8-10  field 10", "Race 6: A 3  B 1,2,5  C 8,9,10  field 10"},
        GoodLine{"AnyCase", "race 6: a 3 FIELD 10", "Race 6: A 3  field 10"},
        GoodLine{"AnyOrder", "Race 7: field 14 C 2 A 1 B 3-4", "Race 7: A 1  B 3,4  C 2  field 14"},
        GoodLine{"FieldDefault", "Race 1: A 5", "Race 1: A 5  field 12"},
        GoodLine{"FieldGrowsToHighest", "Race 99: C 15", "Race 99: C 15  field 15"},
        GoodLine{"FieldOnly", "Race 3: field 8", "Race 3: field 8"},
        GoodLine{"BlanksAroundSeparators", "  Race  4 :  A 1 , 2 - 4 ,6   B  7 ", "Race 4: A 1,2,3,4,6  B 7  field 12"},
        GoodLine{"LeadingZeros", "Race 05: A 01 field 020", "Race 5: A 1  field 20"},
        GoodLine{"RepeatedHorseInOneGrade", "Race 2: A 1,1-2", "Race 2: A 1,2  field 12"},
        GoodLine{"WholeField", "Race 8: A 1-20", "Race 8: A 1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20  field 20"},
        GoodLine{"NoBreakSpace", "Race 9:\xC2\xA0" "A 2", "Race 9: A 2  field 12"},
        GoodLine{"Tabs", "Race 9:\tA\t2\tfield\t2", "Race 9: A 2  field 2"},
        GoodLine{"OddsEveryForm", "Race 6: A 3  B 1,2,5  field 8  odds 5/2 3 9-5 even EVEN - 12.50% 0.05%",
                 "Race 6: A 3  B 1,2,5  field 8  odds 5/2 3 9/5 EVEN EVEN - 12.5% 0.05%"},
        GoodLine{"OddsKeptAsWritten", "Race 6: field 3 odds 4/2 2 1/1", "Race 6: field 3  odds 4/2 2 EVEN"},
        GoodLine{"OddsTrailingNoneLeftOut", "Race 2: A 1 odds 2 - - -", "Race 2: A 1  field 12  odds 2"},
        GoodLine{"OddsOnly", "Race 2: odds 1 2 3", "Race 2: field 12  odds EVEN 2 3"},
        GoodLine{"OddsNoneAtAll", "Race 2: A 1 odds -", "Race 2: A 1  field 12"},
        GoodLine{"OddsWholeField", "Race 4: field 2 ODDS 007 100%", "Race 4: field 2  odds 7 100%"},
        GoodLine{"OddsPercentPointOnly", "Race 4: field 2 odds .5% 5.%", "Race 4: field 2  odds 0.5% 5%"},
        GoodLine{"ScratchedAndFavourite", "Race 6: favourite 2 A 3 scratched 4-5,9 field 10 odds 5/2 3",
                 "Race 6: A 3  field 10  scratched 4,5,9  favourite 2  odds 5/2 3"},
        GoodLine{"ScratchedBeforeItsField", "race 6: SCRATCHED 14  Favourite 02  field 14",
                 "Race 6: field 14  scratched 14  favourite 2"},
        GoodLine{"ScratchedGradedHorse", "Race 6: A 3 scratched 3", "Race 6: A 3  field 12  scratched 3"},
        GoodLine{"FavouriteOnly", "Race 6: favourite 12", "Race 6: field 12  favourite 12"}),
    [](const testing::TestParamInfo<GoodLine>& param) { return std::string(param.param.name); });

// Each bad case pairs a line with the exact error sentence expected, so rewording a message in the
// reader means updating the matching entry here.
struct BadLine {
  const char* name;
  const char* text;
  const char* error;
};

void PrintTo(const BadLine& c, std::ostream* out) { *out << c.text; }

class BadRaceLine : public testing::TestWithParam<BadLine> {};

// A refused line must leave race empty, and only the error text is compared. Whether IsRaceLine
// recognises the line is not checked here.
TEST_P(BadRaceLine, IsRefusedWithItsReason) {
  const BadLine& c = GetParam();
  const RaceLineReading reading = ReadRaceLine(c.text);
  EXPECT_FALSE(reading.race.has_value()) << c.text;
  EXPECT_EQ(reading.error, c.error) << c.text;
}

// Some checks wait for the whole line: horses in grades and in scratched are judged against the
// final field, or 12 when none is given. Limits inside a clause are reported with that clause:
// horses 1 to 20, races 1 to 99, odds numbers 1 to 10,000 and at most 6 decimals in a percentage.
// The odds clause takes every remaining word. In OddsNotLast, "odds 2 3 field 8" gives horses 1
// and 2 their odds, and "field" is then reported as bad odds for horse 3.
INSTANTIATE_TEST_SUITE_P(
    Lines, BadRaceLine,
    testing::Values(
        BadLine{"HorseAboveField", "Race 6: A 3 C 14 field 10", "Horse 14 is above the field of 10."},
        BadLine{"HorseInTwoGrades", "Race 6: A 3,5 B 5 field 10", "Horse 5 is in grade A and in grade B; a horse has one grade."},
        BadLine{"HorseInTwoGradesByRange", "Race 6: B 1-4 C 4-6", "Horse 4 is in grade B and in grade C; a horse has one grade."},
        BadLine{"RaceZero", "Race 0: A 1", "There is no race 0; races are numbered 1 to 99."},
        BadLine{"RaceAbove99", "Race 100: A 1", "There is no race 100; races are numbered 1 to 99."},
        BadLine{"UnknownClause", "Race 6: D 4", "\"D\" is not a clause; write A, B or C and its horses, or field and a number."},
        BadLine{"LetterJoinedToHorse", "Race 6: A3", "\"A3\" is not a clause; write A, B or C and its horses, or field and a number."},
        BadLine{"FieldAbove20", "Race 6: A 1 field 21", "A field of 21 is not possible; a field has 1 to 20 horses."},
        BadLine{"FieldZero", "Race 6: field 0", "A field of 0 is not possible; a field has 1 to 20 horses."},
        BadLine{"FieldNotANumber", "Race 6: field ten", "\"ten\" is not a field; a field has 1 to 20 horses."},
        BadLine{"FieldWithoutNumber", "Race 6: A 1 field", "The field has no number; write it as in \"field 10\"."},
        BadLine{"FieldTwice", "Race 6: field 10 field 12", "The field is given twice."},
        BadLine{"GradeWithoutHorses", "Race 6: A  B 2", "Grade A names no horses."},
        BadLine{"GradeTwice", "Race 6: A 1 A 2", "Grade A is given twice."},
        BadLine{"NoClauses", "Race 6:", "Race 6 grades no horses and gives no field."},
        BadLine{"All", "Race 6: A ALL", "In grade A, ALL is not allowed; a grade lists its horses by number."},
        BadLine{"HorseZero", "Race 6: A 0", "In grade A, there is no horse 0; horses are numbered from 1."},
        BadLine{"Horse21", "Race 6: B 21", "In grade B, there is no horse 21; a race has at most 20 horses."},
        BadLine{"RangeBackwards", "Race 6: C 10-8", "In grade C, the range 10-8 runs backwards; write 8-10."},
        BadLine{"RangeBeyond20", "Race 6: C 18-22", "In grade C, the range 18-22 runs beyond horse 20; a race has at most 20 horses."},
        BadLine{"EmptyEntry", "Race 6: A 1,,2", "In grade A, there is an empty entry between commas in \"1,,2\"."},
        BadLine{"HorsesWithoutComma", "Race 6: A 1 2", "In grade A, \"1 2\" is not a horse number or a range like 8-10."},
        BadLine{"OddsBeyondField", "Race 6: field 2 odds 1 2 3", "Race 6 gives odds for 3 horses, more than its field of 2."},
        BadLine{"OddsBeyondDefaultField", "Race 6: A 1 odds 1 1 1 1 1 1 1 1 1 1 1 1 1",
                "Race 6 gives odds for 13 horses, more than its field of 12."},
        BadLine{"OddsEmpty", "Race 6: A 1 odds", "The odds name no horse; write one entry per horse, as in \"odds 5/2 3 EVEN\"."},
        BadLine{"OddsNotLast", "Race 6: odds 2 3 field 8",
                "In the odds, \"field\" for horse 3 is not odds; write N/M, N-M, N (N to 1), EVEN, a percentage like 12.5% or - for none."},
        BadLine{"OddsZero", "Race 6: odds 2 0/1", "In the odds, \"0/1\" for horse 2 has a number outside 1 to 10,000."},
        BadLine{"OddsTooLong", "Race 6: odds 10001", "In the odds, \"10001\" for horse 1 has a number outside 1 to 10,000."},
        BadLine{"OddsHalfWritten", "Race 6: odds 5/", "In the odds, \"5/\" for horse 1 is not odds; write N/M, N-M, N (N to 1), EVEN, a percentage like 12.5% or - for none."},
        BadLine{"PercentZero", "Race 6: odds 0.0%", "In the odds, \"0.0%\" for horse 1 is not a chance; a percentage is above 0 and at most 100."},
        BadLine{"PercentAbove100", "Race 6: odds 100.01%", "In the odds, \"100.01%\" for horse 1 is not a chance; a percentage is above 0 and at most 100."},
        BadLine{"PercentTooFine", "Race 6: odds 1.0000001%", "In the odds, \"1.0000001%\" for horse 1 has more than 6 decimals."},
        BadLine{"PercentNotANumber", "Race 6: odds 1.2.3%", "In the odds, \"1.2.3%\" for horse 1 is not a percentage; write it as in \"12.5%\"."},
        BadLine{"ScratchedAboveField", "Race 6: A 3 scratched 4,11 field 10", "Scratched horse 11 is above the field of 10."},
        BadLine{"ScratchedAboveDefaultField", "Race 6: scratched 13", "Scratched horse 13 is above the field of 12."},
        BadLine{"ScratchedTwice", "Race 6: scratched 1 scratched 2", "The scratched horses are given twice."},
        BadLine{"ScratchedNone", "Race 6: scratched field 8", "The scratched clause names no horses; write it as in \"scratched 4,7\"."},
        BadLine{"ScratchedAll", "Race 6: scratched ALL", "In the scratched horses, ALL is not allowed; scratched horses are listed by number."},
        BadLine{"ScratchedHorse21", "Race 6: scratched 21", "In the scratched horses, there is no horse 21; a race has at most 20 horses."},
        BadLine{"ScratchedAfterOdds", "Race 6: odds 2 3 scratched 1",
                "In the odds, \"scratched\" for horse 3 is not odds; write N/M, N-M, N (N to 1), EVEN, a percentage like 12.5% or - for none."},
        BadLine{"FavouriteScratched", "Race 6: favourite 4 scratched 3-5", "The favourite, horse 4, is scratched."},
        BadLine{"FavouriteAboveField", "Race 6: favourite 9 field 8", "The favourite, horse 9, is above the field of 8."},
        BadLine{"FavouriteTwice", "Race 6: favourite 1 favourite 1", "The favourite is given twice."},
        BadLine{"FavouriteNone", "Race 6: favourite", "The favourite has no horse; write it as in \"favourite 2\"."},
        BadLine{"FavouriteTwoHorses", "Race 6: favourite 1,2",
                "\"1,2\" is not a favourite; name one horse by its number, as in \"favourite 2\"."},
        BadLine{"FavouriteZero", "Race 6: favourite 0", "\"0\" is not a favourite; name one horse by its number, as in \"favourite 2\"."},
        BadLine{"NoColon", "Race 6 A 1", "A race line starts with \"Race\", the race's number and a colon, as in \"Race 6: A 3\"."}),
    [](const testing::TestParamInfo<BadLine>& param) { return std::string(param.param.name); });

// This traces how each form is stored. 5/2 becomes kToOne 5 over 2, a bare 3 becomes kToOne 3 over
// 1, EVEN becomes kToOne 1 over 1, and 12.5% becomes kPercent 125 over 10, not reduced to 25/2. A
// "-" entry equals a default HorseOdds.
TEST(RaceLineOdds, AreKeptAsWrittenAndTellRacesApart) {
  const RaceLineReading reading = ReadRaceLine("Race 6: A 3  field 5  odds 5/2 3 EVEN 12.5% -");
  ASSERT_TRUE(reading.race.has_value()) << reading.error;
  const RaceLine& race = *reading.race;
  EXPECT_EQ(race.odds[0], (HorseOdds{OddsKind::kToOne, 5, 2}));
  EXPECT_EQ(race.odds[1], (HorseOdds{OddsKind::kToOne, 3, 1}));
  EXPECT_EQ(race.odds[2], (HorseOdds{OddsKind::kToOne, 1, 1}));
  EXPECT_EQ(race.odds[3], (HorseOdds{OddsKind::kPercent, 125, 10}));
  EXPECT_EQ(race.odds[4], HorseOdds{});
  // Odds are part of the race: the same grades with other odds differ.
  const RaceLineReading other = ReadRaceLine("Race 6: A 3  field 5  odds 5/2 3 EVEN 12.5% 4");
  ASSERT_TRUE(other.race.has_value()) << other.error;
  // Only horse 5's odds differ between the two lines, so RaceLine equality must compare the odds
  // as well as the grades and field.
  EXPECT_NE(*other.race, race);
}

// The scratched horses are a mask with horse n at bit n-1, so horses 4 and 9 set bits 3 and 8. The
// favourite is held as the plain horse number.
TEST(RaceLineScratches, AreKeptAndTellRacesApart) {
  const RaceLineReading reading = ReadRaceLine("Race 6: A 3  field 10  scratched 4,9  favourite 2");
  ASSERT_TRUE(reading.race.has_value()) << reading.error;
  EXPECT_EQ(reading.race->scratched, HorseMask{(1u << 3) | (1u << 8)});
  EXPECT_EQ(reading.race->favourite, 2);
  // Each of these lines differs from the read race only in the favourite or in the scratched set.
  // A difference in either of those alone must therefore make the races unequal.
  for (const char* other : {"Race 6: A 3  field 10  scratched 4,9", "Race 6: A 3  field 10  scratched 4  favourite 2",
                            "Race 6: A 3  field 10  favourite 2"}) {
    const RaceLineReading read = ReadRaceLine(other);
    ASSERT_TRUE(read.race.has_value()) << read.error;
    EXPECT_NE(*read.race, *reading.race) << other;
  }
}

// IsRaceLine looks only at the "Race N:" head, in any case and with blanks allowed. "Race 0: A 1"
// and "Race 100:" count as race lines even though ReadRaceLine refuses them.
TEST(IsRaceLine, TellsRaceLinesFromTickets) {
  for (const char* line : {"Race 6:", "race 6: junk", " RACE 12 : A 1", "Race 0: A 1", "Race 100:"}) {
    EXPECT_TRUE(IsRaceLine(line)) << line;
  }
  // A missing number, a missing colon, "Races", a leading "#" and the empty string are all
  // rejected, and so is the first line, which is a ticket line.
  for (const char* line : {"$1 Trifecta: 1 / 2 / 3", "Race: A 1", "Race 6 A 1", "Races 6: A 1", "# Race 6: A 1", ""}) {
    EXPECT_FALSE(IsRaceLine(line)) << line;
  }
}

// Add takes a source line number and the line's text. It returns "" on success and the error text
// otherwise. Size counts only the accepted races, here 2 of the 4 added.
TEST(Card, HoldsGradesByRaceAndRefusesARaceTwice) {
  Card card;
  EXPECT_EQ(card.Add(3, "Race 6: A 3  B 1,2,5  C 8-10  field 10"), "");
  EXPECT_EQ(card.Add(4, "Race 2: A 1"), "");
  EXPECT_EQ(card.Add(7, "race 6: a 4"), "Race 6 is on the card already, from line 3.");
  EXPECT_EQ(card.Add(8, "Race 7: A 21"), "In grade A, there is no horse 21; a race has at most 20 horses.");
  EXPECT_EQ(card.Size(), 2u);

  // Text writes the races in race-number order, not in the order they were added. Each race is
  // written in its canonical form and ends with a newline.
  EXPECT_EQ(card.Text(), "Race 2: A 1  field 12\nRace 6: A 3  B 1,2,5  C 8,9,10  field 10\n");
  // For a race not on the card, LineOf and FieldOf give 0 and Find gives nullptr; the first two
  // mean a real line or field is never 0.
  EXPECT_EQ(card.LineOf(6), 3u);
  EXPECT_EQ(card.LineOf(5), 0u);
  EXPECT_EQ(card.FieldOf(6), 10);
  EXPECT_EQ(card.FieldOf(5), 0);
  EXPECT_EQ(card.Find(5), nullptr);

  // The grade letters of horses 1 to 11 in race 6 are built in order: 1, 2 and 5 are B, 3 is A, 8
  // to 10 are C, and the rest are X.
  const std::string grades = [&] {
    std::string text;
    for (int horse = 1; horse <= 11; ++horse) text += GradeLetter(card.GradeOf(6, horse));
    return text;
  }();
  EXPECT_EQ(grades, "BBAXBXXCCCX");  // horse 11 lies outside the field of 10
  EXPECT_EQ(card.GradeOf(5, 1), Grade::kX);

  // HorsesOf takes a set of grades OR-ed together and returns a mask with bit n-1 for horse n. A
  // alone is horse 3, 0b100. A|B adds horses 1, 2 and 5, giving 0b10111. X is horses 4, 6 and 7.
  // All four grades together cover exactly the field of 10, leaving horse 11 out.
  EXPECT_EQ(card.HorsesOf(6, kGradeA), 0b100u);
  EXPECT_EQ(card.HorsesOf(6, kGradeA | kGradeB), 0b10111u);
  EXPECT_EQ(card.HorsesOf(6, kGradeC), 0b1110000000u);
  EXPECT_EQ(card.HorsesOf(6, kGradeX), 0b0001101000u);
  EXPECT_EQ(card.HorsesOf(6, kGradeA | kGradeB | kGradeC | kGradeX), 0b1111111111u);
  EXPECT_EQ(card.HorsesOf(5, kGradeA), 0u);
}

}  // namespace
}  // namespace tallyhorn
