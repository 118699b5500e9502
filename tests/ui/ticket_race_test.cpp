// A ticket that names its race ("$1 Trifecta R5: 1,2 / 5 / 3,4"): typed,
// pasted, handed in or put back from the plan, the calculator keeps the
// race, writes it in the ticket box as the plan and tallyhorn-cli print it,
// keeps it in its history, and hands it on with Ctrl+Enter. A ticket in
// grades needs a card the calculator does not have, and changes nothing.
#include <string>
#include <vector>

#include "tests/ui/plan_fixture.h"
#include "ui/calculator/calculator.h"
#include "ui/win32/unicode.h"

namespace tallyhorn::uitest {
namespace {

// Types a text into the ticket box and presses Enter there; the box that
// Enter may open is read and closed.
ModalBox EnterInTicketBox(const std::string& text) {
  Focus(IDC_TICKET);
  SendMessageW(Control(IDC_TICKET), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(Utf16Of(text).c_str()));
  return PressKeyAndCloseModalBox(VK_RETURN);
}

// The race of the calculator's ticket, or -1 when it has no ticket.
int TicketRace() {
  const TicketReading reading = CalculatorTicket();
  return reading.ticket ? reading.ticket->race : -1;
}

struct RaceCase {
  std::string name;
  std::string text;
  std::string box;  // the ticket box once the ticket is read
  int race;
  std::string firstSize;  // the first size edit's text
};

std::ostream& operator<<(std::ostream& out, const RaceCase& c) { return out << c.name; }

const std::vector<RaceCase> kRaceTickets{
    {"OneRaceBet", "$1 Trifecta R5: 1,2 / 5 / 3,4", "$1 Trifecta R5: 1,2 / 5 / 3,4\r\nBets:  4  Total:  $4 ", 5, "12"},
    {"AnyCase", "$0.50 pick-4 r5: 1,4 / 3 / 6,7 / 2,8",
     "$0.50 Pick-4 R5: 1,4 / 3 / 6,7 / 2,8\r\nBets:  8  Total:  $4 ", 5, "12"},
    // With no card the fields are the form's, grown as for any typed
    // ticket, and ALL takes them.
    {"FieldGrowsAndAllTakesIt", "$1 Superfecta R12: 16 / ALL / 1 / 2",
     "$1 Superfecta R12: 16 / 1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16 / 1 / 2\r\nBets:  13  Total:  $13 ", 12, "16"},
    // The box's own two lines, copied from elsewhere, read back as they are.
    {"BoxTextWithNotes", "# Saturday\r\n$2 Pick-3 R97: 1 / 2 / 3\r\nBets:  1  Total:  $2 ",
     "$2 Pick-3 R97: 1 / 2 / 3\r\nBets:  1  Total:  $2 ", 97, "12"},
};

class RaceTicketTest : public CalculatorTest, public testing::WithParamInterface<RaceCase> {};

TEST_P(RaceTicketTest, TypedTheFormKeepsTheRace) {
  const RaceCase& c = GetParam();
  const ModalBox box = EnterInTicketBox(c.text);
  EXPECT_FALSE(box.shown) << box.text;
  EXPECT_EQ(Text(IDC_TICKET), c.box);
  EXPECT_EQ(Text(SizeEditId(0)), c.firstSize);
  EXPECT_EQ(TicketRace(), c.race);
}

TEST_P(RaceTicketTest, PastedTheFormKeepsTheRace) {
  const RaceCase& c = GetParam();
  SetClipboardText(c.text);
  Focus(IDC_RESET);
  ASSERT_EQ(PressKey('V', true), kLoopStoppedByTest);
  EXPECT_EQ(Text(IDC_TICKET), c.box);
  EXPECT_EQ(TicketRace(), c.race);
}

// A ticket handed in by another start of the program reads the same.
TEST_P(RaceTicketTest, HandedInTheFormKeepsTheRace) {
  const RaceCase& c = GetParam();
  EnterTicketInCalculator(Utf16Of(c.text));
  EXPECT_EQ(Text(IDC_TICKET), c.box);
  EXPECT_EQ(TicketRace(), c.race);
}

INSTANTIATE_TEST_SUITE_P(Tickets, RaceTicketTest, testing::ValuesIn(kRaceTickets), CaseName());

// The race is part of each step: undo and redo bring it back with the
// ticket, a ticket without a race clears it, RESET clears it, and a click
// in the form keeps it.
TEST_F(CalculatorTest, TheRaceIsKeptThroughUndoRedoAndReset) {
  const std::string onRace = "$1 Trifecta R5: 1,2 / 5 / 3,4\r\nBets:  4  Total:  $4 ";
  const std::string plain = "$1 Trifecta: 1,2 / 5 / 3,4\r\nBets:  4  Total:  $4 ";
  EnterInTicketBox("$1 Trifecta R5: 1,2 / 5 / 3,4");
  ASSERT_EQ(Text(IDC_TICKET), onRace);

  EnterInTicketBox("$1 Trifecta: 1,2 / 5 / 3,4");
  EXPECT_EQ(Text(IDC_TICKET), plain) << "a ticket without a race clears it";
  EXPECT_EQ(TicketRace(), 0);
  Focus(IDC_RESET);
  PressKey('Z', true);
  EXPECT_EQ(Text(IDC_TICKET), onRace) << "undone";
  PressKey('Y', true);
  EXPECT_EQ(Text(IDC_TICKET), plain) << "redone";
  PressKey('Z', true);
  EXPECT_EQ(Text(IDC_TICKET), onRace) << "undone again";

  ClickHorses(1, {6});
  EXPECT_EQ(Text(IDC_TICKET), "$1 Trifecta R5: 1,2 / 5,6 / 3,4\r\nBets:  8  Total:  $8 ") << "a tick keeps it";
  Click(IDC_UNIT_2);
  EXPECT_EQ(TicketRace(), 5) << "a unit keeps it";

  Click(IDC_RESET);
  ClickHorses(0, {1});
  ClickHorses(1, {2});
  ClickHorses(2, {3});
  EXPECT_EQ(Text(IDC_TICKET), "$2 Trifecta: 1 / 2 / 3\r\nBets:  1  Total:  $2 ") << "RESET clears it";
  for (int step = 0; step < 4; ++step) PressKey('Z', true);
  EXPECT_EQ(Text(IDC_TICKET), "$2 Trifecta R5: 1,2 / 5,6 / 3,4\r\nBets:  8  Total:  $16 ") << "undo of RESET";
}

// A change of bet type keeps the race: the player's ticket is still on
// that race. Only a bet whose legs would run past race 99 drops it.
TEST_F(CalculatorTest, ABetTypeKeepsTheRaceItsLegsFit) {
  EnterInTicketBox("$1 Exacta R92: 1 / 2");
  Click(IDC_BET_PICK_3);
  ClickHorses(2, {3});
  EXPECT_EQ(Text(IDC_TICKET), "$1 Pick-3 R92: 1 / 2 / 3\r\nBets:  1  Total:  $1 ");
  Click(IDC_BET_PICK_8);  // races 92 to 99
  for (Row r = 3; r < 8; ++r) ClickHorses(r, {1});
  EXPECT_EQ(TicketRace(), 92);

  EnterInTicketBox("$1 Exacta R95: 1 / 2");
  Click(IDC_BET_PICK_8);  // races 95 to 102
  Click(IDC_BET_PICK_3);
  ClickHorses(2, {3});
  EXPECT_EQ(Text(IDC_TICKET), "$1 Pick-3: 1 / 2 / 3\r\nBets:  1  Total:  $1 ");
}

struct GradeCase {
  std::string name;
  std::string text;
  std::string error;
};

std::ostream& operator<<(std::ostream& out, const GradeCase& c) { return out << c.name; }

const std::vector<GradeCase> kGradeTickets{
    {"GradeRow", "$1 Pick-3 R5: A / 2 / 3",
     "Race 5 has no grades; a race line such as \"Race 5: A 3  B 1,2,5  C 8-10\" gives them."},
    {"GradesAmongHorses", "$0.50 Trifecta R7: 1,2 / AB,4 / ALL",
     "Race 7 has no grades; a race line such as \"Race 7: A 3  B 1,2,5  C 8-10\" gives them."},
    {"GradeWithoutRace", "$1 Pick-3: 1 / A / 2",
     "In Race B, the grades stand for horses of a race, so the ticket names its race after the bet name, as in "
     "\"$1 Pick-4 R5: A / AB / ALL / C\"."},
};

class GradeTicketTest : public CalculatorTest, public testing::WithParamInterface<GradeCase> {
 protected:
  // A ticket on a race, which the grade ticket must leave as it is.
  void SetUp() override {
    CalculatorTest::SetUp();
    EnterInTicketBox("$1 Exacta R3: 1 / 2");
  }
};

// Enter says why and changes nothing in the form: the ticket and its race
// stay, and the typed text stays for the player to mend.
TEST_P(GradeTicketTest, EnterExplainsAndChangesNothing) {
  const GradeCase& c = GetParam();
  Focus(IDC_TICKET);
  SendMessageW(Control(IDC_TICKET), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(Utf16Of(c.text).c_str()));
  const std::vector<std::string> before = FormSnapshot();
  const ModalBox box = PressKeyAndCloseModalBox(VK_RETURN);
  ASSERT_TRUE(box.shown);
  EXPECT_TRUE(box.warningIcon);
  EXPECT_EQ(box.text, "Tallyhorn could not read the ticket in the box:\n\n" + c.error);
  EXPECT_EQ(FormSnapshot(), before);
  EXPECT_EQ(TicketRace(), 3);
}

// Pasted outside the box, it is no ticket: nothing changes.
TEST_P(GradeTicketTest, PasteChangesNothing) {
  SetClipboardText(GetParam().text);
  const std::vector<std::string> before = FormSnapshot();
  Focus(IDC_RESET);
  ASSERT_EQ(PressKey('V', true), kLoopStoppedByTest);
  EXPECT_EQ(FormSnapshot(), before);
  EXPECT_EQ(TicketRace(), 3);
}

INSTANTIATE_TEST_SUITE_P(Tickets, GradeTicketTest, testing::ValuesIn(kGradeTickets), CaseName());

using RacePlanTest = PlanTest;

// Ctrl+Enter hands the plan the ticket with its race; a row put back into
// the calculator brings its race, or none, with it.
TEST_F(RacePlanTest, CtrlEnterCarriesTheRaceAndARowBringsItBack) {
  AddToPlan({"$1 Trifecta R5: 1,2 / 5 / 3,4", "$0.50 Pick-4 r6: 1,4 / 3 / 6,7 / 2,8", "$1 Trifecta: 1,2 / 5 / 3,4"});
  EXPECT_EQ(PlanLines(), (std::vector<std::string>{"$1 Trifecta R5: 1,2 / 5 / 3,4",
                                                   "$0.50 Pick-4 R6: 1,4 / 3 / 6,7 / 2,8",
                                                   "$1 Trifecta: 1,2 / 5 / 3,4"}));

  ClickPlanRow(1);
  PressPlanKey(VK_RETURN);
  EXPECT_EQ(Text(IDC_TICKET), "$0.50 Pick-4 R6: 1,4 / 3 / 6,7 / 2,8\r\nBets:  8  Total:  $4 ");
  EXPECT_EQ(TicketRace(), 6);
  DoubleClickPlanRow(2);
  EXPECT_EQ(TicketRace(), 0);
  DoubleClickPlanRow(0);
  EXPECT_EQ(TicketRace(), 5);
}

}  // namespace
}  // namespace tallyhorn::uitest
