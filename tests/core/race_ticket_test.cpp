// Tickets on a race with grades in their rows: read and refused, finished
// against a card, printed, pooled by race; the plain reading, which takes
// neither; and the ticket box's line for a ticket on a race.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "calc/card.h"
#include "calc/distinct.h"
#include "calc/outcomes.h"
#include "calc/summary.h"
#include "calc/ticket_read.h"
#include "calc/ticket_text.h"

namespace tallyhorn {
namespace {

// Each leg gets kDefaultFieldSize, which the expectations below take as twelve: ALL on a ticket
// without a race reads as horses 1 to 12, and horse 14 is refused as beyond the field of 12.
FieldSizes Twelve() {
  FieldSizes fields;
  fields.fill(kDefaultFieldSize);
  return fields;
}

// Horse n sets bit n - 1, so Mask({1, 2, 3}) is 0b111, which is 7, and an empty list gives 0.
HorseMask Mask(std::vector<int> horses) {
  HorseMask mask = 0;
  for (int horse : horses) mask |= HorseMask{1} << (horse - 1);
  return mask;
}

// Reads in the notation that accepts a race after the bet name and grades in the rows; the field
// rule defaults to kGrow.
TicketReading ReadGraded(const std::string& text, FieldRule rule = FieldRule::kGrow) {
  return ReadTicket(text, Twelve(), rule, TicketNotation::kRacesAndGrades);
}

// A row's horse mask and its grades are kept apart, so a row written only in grades or ALL has
// mask 0 and carries its letters in grades.
struct ReadCase {
  std::string name;
  std::string text;
  int race;
  std::vector<HorseMask> rows;    // the horses named by number
  std::vector<GradeSet> grades;   // as written, kGradeX for ALL
};

// Gives gtest the case name when it prints a failing parameter.
std::ostream& operator<<(std::ostream& out, const ReadCase& c) { return out << c.name; }

class RaceTicketRead : public testing::TestWithParam<ReadCase> {};

// Only the first c.rows.size() rows are compared, so a case lists exactly the rows its bet type
// has.
TEST_P(RaceTicketRead, KeepsTheRaceAndTheGradesAsWritten) {
  const ReadCase& c = GetParam();
  const TicketReading reading = ReadGraded(c.text);
  ASSERT_TRUE(reading.ticket.has_value()) << reading.error;
  EXPECT_EQ(reading.ticket->race, c.race);
  for (std::size_t r = 0; r < c.rows.size(); ++r) {
    EXPECT_EQ(reading.ticket->rows[r], c.rows[r]) << "row " << r + 1;
    EXPECT_EQ(reading.ticket->grades[r], c.grades[r]) << "row " << r + 1;
  }
}

// On a ticket with a race, ALL stays kGradeX with an empty mask until the card is known, and a
// range such as 1-3 becomes the mask of 1, 2 and 3 with no grade. Without a race, race is 0 and
// ALL is already the twelve horses. R97 fits a Pick-3 because its legs are races 97, 98 and 99.
INSTANTIATE_TEST_SUITE_P(
    Tickets, RaceTicketRead,
    testing::Values(
        ReadCase{"GradesMixWithHorsesAndAll",
                 "$0.50 Pick-4 R5: A,12 / AB / ALL / BCA",
                 5,
                 {Mask({12}), 0, 0, 0},
                 {kGradeA, kGradeA | kGradeB, kGradeX, kGradeA | kGradeB | kGradeC}},
        ReadCase{"AnyCaseAndBlanks", "$1 pick-3  r7 : ab , 2 / c / 1-3", 7, {Mask({2}), 0, Mask({1, 2, 3})},
                 {kGradeA | kGradeB, kGradeC, 0}},
        ReadCase{"OneRaceBet", "$2 Trifecta R3: A / B / ALL", 3, {0, 0, 0}, {kGradeA, kGradeB, kGradeX}},
        ReadCase{"LastLegOnRace99", "$1 Pick-3 R97: 1 / 2 / 3", 97, {Mask({1}), Mask({2}), Mask({3})}, {0, 0, 0}},
        ReadCase{"NoRaceReadsWhole", "$1 Exacta: 1 / ALL", 0, {Mask({1}), Mask({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12})},
                 {0, 0}}),
    [](const testing::TestParamInfo<ReadCase>& test) { return test.param.name; });

// The error text is compared whole, so any change in wording must be made here too.
struct RefusedCase {
  std::string name;
  std::string text;
  std::string error;
};

std::ostream& operator<<(std::ostream& out, const RefusedCase& c) { return out << c.name; }

class RaceTicketRefused : public testing::TestWithParam<RefusedCase> {};

TEST_P(RaceTicketRefused, SaysWhy) {
  const RefusedCase& c = GetParam();
  const TicketReading reading = ReadGraded(c.text);
  EXPECT_FALSE(reading.ticket.has_value());
  EXPECT_EQ(reading.error, c.error);
}

// The last leg must be no later than R99: a Pick-4 on R97 would end on race 100, so it may start
// at R96 at most (96 + 3 = 99), while a one-race Exacta takes R1 to R99. Rows are named Race A, B
// and so on in the messages, so a grade in the second row of a ticket without a race is reported
// for Race B.
INSTANTIATE_TEST_SUITE_P(
    Tickets, RaceTicketRefused,
    testing::Values(
        RefusedCase{"GradeWithoutRace", "$1 Pick-3: 1 / A / 2",
                    "In Race B, the grades stand for horses of a race, so the ticket names its race after the bet "
                    "name, as in \"$1 Pick-4 R5: A / AB / ALL / C\"."},
        RefusedCase{"LetterTwice", "$1 Exacta R2: ABA / 1",
                    "In the 1st row, the grades \"ABA\" name A twice; write each grade once."},
        RefusedCase{"NoSuchGrade", "$1 Exacta R2: AD / 1",
                    "In the 1st row, \"AD\" is not a horse number, a range like 1-4, or ALL."},
        RefusedCase{"RaceZero", "$1 Exacta R0: 1 / 2", "The race R0 is not one from R1 to R99 for an Exacta."},
        RefusedCase{"RaceAbove99", "$1 Exacta R100: 1 / 2", "The race R100 is not one from R1 to R99 for an Exacta."},
        RefusedCase{"LegsRunPast99", "$1 Pick-4 R97: 1 / 2 / 3 / 4",
                    "The race R97 is not one from R1 to R96 for a Pick-4."}),
    [](const testing::TestParamInfo<RefusedCase>& test) { return test.param.name; });

// In the plain notation a race or a grade is the same error it always
// was.
TEST(RaceTicketPlain, TheWindowsReadingTakesNoRaceAndNoGrade) {
  // Without the graded notation the race token is read as part of the bet name, so both texts fail
  // on the bet type before any row is read, and ReadOneTicket gives the same error as ReadTicket.
  for (const std::string text : {"$1 Pick-3 R5: 1 / 2 / 3", "$1 Pick-3 R5: A / 2 / 3"}) {
    const TicketReading reading = ReadTicket(text, Twelve(), FieldRule::kGrow);
    EXPECT_FALSE(reading.ticket.has_value()) << text;
    EXPECT_TRUE(reading.error.starts_with("There is no bet type \"Pick-3 R5\"; the bet types are ")) << reading.error;
    EXPECT_EQ(ReadOneTicket(text, Twelve(), FieldRule::kGrow).error, reading.error);
  }
  // With no race, a grade letter in the plain reading is just a row that is not a horse, a range
  // or ALL.
  const TicketReading grade = ReadTicket("$1 Pick-3: A / 2 / 3", Twelve(), FieldRule::kGrow);
  EXPECT_EQ(grade.error, "In Race A, \"A\" is not a horse number, a range like 1-4, or ALL.");
}

// Races 5, 6 and 7 of eight, six and five horses; race 8 has no line.
Card TestCard() {
  // Each Add returns an empty string when its line is taken, so a card the parser refuses fails
  // here rather than in the case that uses it.
  Card card;
  EXPECT_EQ(card.Add(1, "Race 5: A 1,4  B 3  C 6  field 8"), "");
  EXPECT_EQ(card.Add(2, "Race 6: A 2  B 5,6  field 6"), "");
  EXPECT_EQ(card.Add(3, "Race 7: C 5  field 5"), "");
  return card;
}

// printed is checked only when error is empty; note is a warning given alongside a kept ticket,
// not a refusal.
struct ResolveCase {
  std::string name;
  std::string text;
  FieldRule rule;
  std::string printed;  // the first printed line when the ticket is kept
  std::string error;
  std::string note;
};

std::ostream& operator<<(std::ostream& out, const ResolveCase& c) { return out << c.name; }

class RaceTicketResolve : public testing::TestWithParam<ResolveCase> {};

// ResolveTicket rewrites the ticket in place, so PrintedLines shows the rows after grades and ALL
// have become horses; only the first printed line is compared.
TEST_P(RaceTicketResolve, FinishesAgainstTheCard) {
  const ResolveCase& c = GetParam();
  const TicketReading reading = ReadGraded(c.text, c.rule);
  ASSERT_TRUE(reading.ticket.has_value()) << reading.error;
  Ticket ticket = *reading.ticket;
  const Resolution resolution = ResolveTicket(ticket, TestCard(), Twelve(), c.rule);
  EXPECT_EQ(resolution.error, c.error);
  EXPECT_EQ(resolution.note, c.note);
  if (c.error.empty()) {
    const std::string lines = PrintedLines(ticket);
    EXPECT_EQ(lines.substr(0, lines.find('\n')), c.printed);
  }
}

// Traced on TestCard: in R5, A,2 is 1,4 plus 2, so 1,2,4; ALL in race 6 is its field of 6; C,1 in
// race 7 is 5 plus 1. Race 8 has no line, so its ALL takes the twelve of Twelve(), and a grade
// there is refused. A one-race Trifecta reads every row on race 5, so BC is 3,6. A card's field of
// 8 refuses horse 9 even under kGrow. Race 6 has no C, so that row holds no horse; the ticket is
// kept with a note and still prints the C.
INSTANTIATE_TEST_SUITE_P(
    Tickets, RaceTicketResolve,
    testing::Values(
        ResolveCase{"GradesAndAllTakeTheCard", "$0.50 Pick-3 R5: A,2 / ALL / C,1", FieldRule::kGrow,
                    "$0.50 Pick-3 R5: 1,2,4 / 1,2,3,4,5,6 / 1,5", "", ""},
        ResolveCase{"LegWithoutLineTakesTheFields", "$1 Pick-4 R5: ALL / 2 / 1 / ALL", FieldRule::kGrow,
                    "$1 Pick-4 R5: 1,2,3,4,5,6,7,8 / 2 / 1 / 1,2,3,4,5,6,7,8,9,10,11,12", "", ""},
        ResolveCase{"LegWithoutLineTakesAFixedField", "$1 Pick-4 R5: 1 / 1 / 1 / 14", FieldRule::kFixed, "",
                    "In Race D, horse 14 is beyond the field of 12.", ""},
        ResolveCase{"GradeNeedsEveryRaceOnTheCard", "$1 Pick-4 R5: B / AB / 1 / 1", FieldRule::kGrow, "",
                    "Race 8 has no grades; a race line such as \"Race 8: A 3  B 1,2,5  C 8-10\" gives them.", ""},
        ResolveCase{"OneRaceBetOnItsRace", "$2 Trifecta R5: A / ALL / BC", FieldRule::kGrow,
                    "$2 Trifecta R5: 1,4 / 1,2,3,4,5,6,7,8 / 3,6", "", ""},
        ResolveCase{"CardFieldIsFixedEvenWhenGrowing", "$1 Pick-3 R5: 9 / 1 / 1", FieldRule::kGrow, "",
                    "In Race A, horse 9 is beyond the field of 8.", ""},
        ResolveCase{"GradeOnARaceWithoutLine", "$1 Pick-4 R5: 1 / 1 / 1 / A", FieldRule::kGrow, "",
                    "Race 8 has no grades; a race line such as \"Race 8: A 3  B 1,2,5  C 8-10\" gives them.", ""},
        ResolveCase{"GradeOfNoHorseKeepsTheTicket", "$1 Exacta R6: C / A", FieldRule::kGrow, "$1 Exacta R6: C / 2", "",
                    "In race 6, the row stands for no horse, so the ticket covers nothing."}),
    [](const testing::TestParamInfo<ResolveCase>& test) { return test.param.name; });

// A ticket without a race takes nothing from the card: rows, field sizes and printed text stay as
// read, with 2 bets at $1 for a $2 total.
TEST(RaceTicketResolve, LeavesATicketWithoutRaceAsItIs) {
  Ticket ticket = *ReadGraded("$1 Exacta: 1,2 / 14").ticket;
  const Ticket before = ticket;
  EXPECT_EQ(ResolveTicket(ticket, TestCard(), Twelve(), FieldRule::kGrow).error, "");
  EXPECT_TRUE(SameBet(ticket, before));
  EXPECT_EQ(ticket.fieldSize, before.fieldSize);
  EXPECT_EQ(PrintedLines(ticket), "$1 Exacta: 1,2 / 14\nBets:  2  Total:  $2 \n");
}

// The calculator's ticket box writes a ticket on a race as PrintedLines
// does, so the plan, tallyhorn-cli and the box show the same line, and the
// box's text reads back as the same bet.
TEST(RaceTicketBox, WritesWhatPrintedLinesWrites) {
  // Card{} holds no race lines, so each leg takes its field from Twelve(), or grows under kGrow,
  // as with horse 16 in the Superfecta-6.
  for (const std::string text : {"$1 Trifecta R5: 1,2 / 5 / 3,4", "$0.50 Pick-4 R12: 1-3 / ALL / 7 / 2,9",
                                 "$0.05 Superfecta-6 R99: 1 / 2 / 3 / 4 / 5 / 6,16"}) {
    Ticket ticket = *ReadGraded(text).ticket;
    ASSERT_EQ(ResolveTicket(ticket, Card{}, Twelve(), FieldRule::kGrow).error, "") << text;
    // The box writes the two printed lines joined by "\r\n" with no final line end, so appending
    // "\n" to the box text and turning the first "\n" of the printed text into "\r\n" must give
    // equal strings.
    const std::string box = BuildTicket(StateOf(ticket), ticket.race).ticket.data();
    std::string printed = PrintedLines(ticket);
    printed.replace(printed.find('\n'), 1, "\r\n");
    EXPECT_EQ(box + "\n", printed) << text;

    // The box text read back in the graded notation and resolved again must be the same bet, which
    // keeps box and reader in step.
    const TicketReading reading = ReadOneTicket(box, Twelve(), FieldRule::kGrow, TicketNotation::kRacesAndGrades);
    ASSERT_TRUE(reading.ticket.has_value()) << reading.error;
    Ticket again = *reading.ticket;
    ASSERT_EQ(ResolveTicket(again, Card{}, Twelve(), FieldRule::kGrow).error, "") << box;
    EXPECT_TRUE(SameBet(again, ticket)) << box;
  }
}

// A race the bet type can be on: every leg's race from R1 to R99.
TEST(RaceTicketBox, RaceFitsTheBetTypeWhenEveryLegIsARace) {
  struct Case {
    int race;
    BetType betType;
    bool fits;
  };
  // Pick-8 legs run from the given race through seven more, so R92 ends on R99 and R93 would need
  // R100; a Pick-3 likewise fits R97 but not R98.
  for (const Case c : {Case{1, kExacta, true}, Case{99, kSuperfecta6, true}, Case{92, kPick8, true},
                       Case{93, kPick8, false}, Case{97, kPick3, true}, Case{98, kPick3, false},
                       Case{0, kTrifecta, false}, Case{100, kExacta, false}, Case{5, 42, false}}) {
    EXPECT_EQ(RaceFitsBetType(c.race, c.betType), c.fits) << "R" << c.race << ", bet type " << c.betType;
  }
}

// Tickets share combinations only within one bet type on one race.
TEST(RaceTicketPools, ShareOnlyOnTheSameRace) {
  // Five tickets fall into three pools, R5, R6 and no race, each holding the two combinations
  // (1,2) and (2,1). The duplicate tickets within a pool add nothing, so the count is 3 × 2 = 6.
  std::vector<Ticket> tickets;
  for (const std::string text : {"$1 Exacta R5: 1,2 / 1,2", "$1 Exacta R5: 1,2 / 1,2", "$1 Exacta R6: 1,2 / 1,2",
                                 "$1 Exacta: 1,2 / 1,2", "$1 Exacta: 1,2 / 1,2"}) {
    tickets.push_back(*ReadGraded(text).ticket);
    ResolveTicket(tickets.back(), Card{}, Twelve(), FieldRule::kGrow);
  }
  EXPECT_EQ(CountDistinct(tickets), 6);
  EXPECT_FALSE(SameBet(tickets[0], tickets[2]));
  EXPECT_TRUE(SameBet(tickets[0], tickets[1]));
}

// Taken: a header of bet name, race and "by grades:" with anything after it, and a pattern of
// single grades joined by slashes followed by "n of m", optionally with amounts and spaces around
// it. Refused: ticket and race lines, a pattern without a count, a multi-letter grade, Pick-9, a
// header without a race, and other summary lines.
TEST(OutcomeTableLine, TellsTheTablesLinesFromTickets) {
  for (const std::string line : {"Pick-4 R5 by grades:", "Exacta R12 by grades:", "A/A/B/X  16 of 48  $0.50 to $1",
                                 "X/X  0 of 1,234", "  C/B  2 of 2  $2  ",
                                 "Pick-3 R5 by grades: more than 4,096 different tickets"}) {
    EXPECT_TRUE(IsOutcomeTableLine(line)) << line;
  }
  for (const std::string line : {"$1 Pick-3 R5: 1 / 2 / 3", "Race 5: A 1", "A/B", "A/B  many", "AB/C  1 of 2",
                                 "Pick-9 R5 by grades:", "Pick-4 by grades:", "Tickets: 2"}) {
    EXPECT_FALSE(IsOutcomeTableLine(line)) << line;
  }
}

}  // namespace
}  // namespace tallyhorn
