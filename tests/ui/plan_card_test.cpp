// The plan window holding the day's card: a file of race lines and tickets
// written in grades opens, lists the card first and each ticket with the
// horses its grades stand for, keeps the grades in its autosave, comes back
// at the next start, and follows a regrade as one step of the plan.
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#include <commctrl.h>

#include <array>
#include <string>
#include <vector>

#include "calc/distinct.h"
#include "calc/outcomes.h"
#include "calc/plan.h"
#include "calc/plan_file.h"
#include "tests/ui/plan_fixture.h"
#include "ui/app/application.h"
#include "ui/win32/file_io.h"
#include "ui/win32/unicode.h"

namespace tallyhorn::uitest {
namespace {

using PlanCardTest = PlanTest;

// The card after the tickets and out of order, as a player may write it.
const std::string kCardFile =
    "$0.50 Pick-3 R5: A / AB / A,12\r\n"
    "# saver\r\n"
    "$1 Exacta R6: B / A\r\n"
    "Race 7: A 3  B 4  field 12\r\n"
    "Race 5: A 1,4  B 2  field 10\r\n"
    "Race 6: A 3  B 6,7  C 9\r\n";

// The same plan as the plan writes it: the card first, in race order.
const std::string kCardSaved =
    "Race 5: A 1,4  B 2  field 10\r\n"
    "Race 6: A 3  B 6,7  C 9  field 12\r\n"
    "Race 7: A 3  B 4  field 12\r\n"
    "$0.50 Pick-3 R5: A / AB / A,12\r\n"
    "# saver\r\n"
    "$1 Exacta R6: B / A\r\n";

RaceLine Race(const std::string& text) { return ReadRaceLine(text).race.value_or(RaceLine{}); }

TEST_F(PlanCardTest, ACardAndItsGradeTicketsOpenAndComeBack) {
  const std::wstring path = folder / L"card.txt";
  ASSERT_EQ(WriteFileAtomically(path, kCardFile), "");
  Restart(path);  // a plan file given at the start opens as Open opens it
  const std::vector<std::string> lines{"Race 5: A 1,4  B 2  field 10",
                                       "Race 6: A 3  B 6,7  C 9  field 12",
                                       "Race 7: A 3  B 4  field 12",
                                       "$0.50 Pick-3 R5: 1,4 / 3,6,7 / 3,12",
                                       "# saver",
                                       "$1 Exacta R6: 6,7 / 3"};
  ASSERT_EQ(PlanLines(), lines);
  EXPECT_EQ(PlanRows()[3], (std::vector<std::string>{"1", lines[3], "12", "$6"}));
  EXPECT_EQ(FileBytes(folder / L"plan.txt"), kCardSaved);

  // Copy is what tallyhorn-cli prints for the file, the tables included.
  PressPlanKey('C', true);
  WaitForCount();
  const PlanFileReading reading = ReadPlanFile(kCardSaved);
  Plan plan(kPlanHistoryDepth);
  plan.Reset(reading.rows);
  const std::string copy =
      PlanCopyText(plan.Tickets(), plan.Races(), CountDistinct(plan.Tickets()), 0, OutcomeTablesText(plan.Tickets(), plan.Races()));
  EXPECT_EQ(ClipboardUnicodeText(), copy);
  EXPECT_NE(copy.find("Pick-3 R5 by grades:\nA/A/A  2 of 2  $0.50\n"), std::string::npos) << copy;

  Restart();
  EXPECT_EQ(PlanLines(), lines);
  EXPECT_NE(PlanSummary().find("Pick-3 R5: 1 ticket, 12 bets"), std::string::npos) << PlanSummary();
}

TEST_F(PlanCardTest, ARegradeRepricesThePlanAsOneStep) {
  const std::wstring path = folder / L"card.txt";
  ASSERT_EQ(WriteFileAtomically(path, kCardFile), "");
  Restart(path);
  WaitForCount();
  ASSERT_EQ(PlanLines().size(), 6u);
  ASSERT_NE(PlanSummary().find("total $8"), std::string::npos) << PlanSummary();

  // Horse 5 joins race 6's B, as the ticket maker sets it.
  SetPlanRaceLine(PlanWindow(), Race("Race 6: A 3  B 5,6,7  C 9"));
  WaitForCount();
  EXPECT_EQ(PlanLines()[1], "Race 6: A 3  B 5,6,7  C 9  field 12");
  EXPECT_EQ(PlanLines()[3], "$0.50 Pick-3 R5: 1,4 / 3,5,6,7 / 3,12");
  EXPECT_EQ(PlanLines()[5], "$1 Exacta R6: 5,6,7 / 3");
  EXPECT_NE(PlanSummary().find("total $11"), std::string::npos) << PlanSummary();
  EXPECT_EQ(PlanTitle(), "*card.txt - Tallyhorn plan");
  EXPECT_NE(FileBytes(folder / L"plan.txt").find("Race 6: A 3  B 5,6,7  C 9"), std::string::npos);

  PressPlanKey('Z', true);
  WaitForCount();
  EXPECT_EQ(PlanLines()[3], "$0.50 Pick-3 R5: 1,4 / 3,6,7 / 3,12");
  EXPECT_NE(PlanSummary().find("total $8"), std::string::npos) << PlanSummary();
  EXPECT_EQ(PlanTitle(), "card.txt - Tallyhorn plan");

  // A race line taken away leaves its grade tickets in the list, not bet.
  ClickPlanRow(1);
  PressPlanKey(VK_DELETE);
  WaitForCount();
  EXPECT_NE(PlanLines()[4].find("$1 Exacta R6: B / A  (not counted: Race 6 has no grades"), std::string::npos)
      << PlanLines()[4];
  EXPECT_NE(PlanSummary().find("Not counted: 2 tickets the card refuses"), std::string::npos) << PlanSummary();
}

// A cell of the list beyond the four PlanRows reads: 4 is the chance.
std::string PlanCell(int row, int column) {
  std::array<wchar_t, 256> text{};
  LVITEMW item{};
  item.iSubItem = column;
  item.pszText = text.data();
  item.cchTextMax = static_cast<int>(text.size());
  SendMessageW(PlanControl(kPlanListId), LVM_GETITEMTEXTW, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
  return Utf8Of(text.data());
}

// The README's worked example: two Exactas on a race with odds, and a
// Trifecta on no race.
const std::string kOddsFile =
    "Race 6: A 3  B 1,2  field 5  odds 5/2 4 8/5 9-2 15\r\n"
    "$2 Exacta R6: A / AB\r\n"
    "$1 Exacta R6: B / A\r\n"
    "$1 Trifecta: 1 / 2 / 3\r\n";

TEST_F(PlanCardTest, TicketsAndPoolsOnRacesWithOddsShowTheirChances) {
  const std::wstring path = folder / L"odds.txt";
  ASSERT_EQ(WriteFileAtomically(path, kOddsFile), "");
  Restart(path);
  WaitForCount();
  ASSERT_EQ(PlanLines().size(), 4u);
  // The race line and a ticket on no race have none.
  const std::vector<std::string> chances{"", "22.96%", "19.44%", ""};
  for (int row = 0; row < 4; ++row) EXPECT_EQ(PlanCell(row, 4), chances[static_cast<std::size_t>(row)]) << "row " << row;
  EXPECT_NE(PlanSummary().find("Exacta R6: 2 tickets, 4 bets, 4 distinct, 0 repeats; chance 42.40%, a hit must pay $14.15\r\n"
                               "Trifecta: 1 ticket, 1 bet, 1 distinct, 0 repeats\r\n"),
            std::string::npos)
      << PlanSummary();
}

TEST_F(PlanCardTest, CtrlKScratchesAHorseOfTheSelectedRaceAsOneStepOfThePlan) {
  const std::wstring path = folder / L"odds.txt";
  ASSERT_EQ(WriteFileAtomically(path, kOddsFile), "");
  Restart(path);
  WaitForCount();
  ClickPlanRow(1);  // a ticket on race 6: the box offers race 6
  const ScratchBox box = ScratchWithCtrlK(L"", L"5");
  ASSERT_TRUE(box.shown);
  EXPECT_EQ(box.filledRace, "6");
  EXPECT_EQ(PlanLines()[0], "Race 6: A 3  B 1,2  field 5  scratched 5  odds 5/2 4 8/5 9/2 15");
  // A race without a line gets one, of the usual field without tickets on it.
  ScratchWithCtrlK(L"9", L"4");
  EXPECT_EQ(PlanLines()[1], "Race 9: field 12  scratched 4");
  // Each is one step, and the same again lets the horse run.
  PressPlanKey('Z', true);
  EXPECT_EQ(PlanLines().size(), 4u);
  ClickPlanRow(0);
  ScratchWithCtrlK(L"", L"5");
  EXPECT_EQ(PlanLines()[0], "Race 6: A 3  B 1,2  field 5  odds 5/2 4 8/5 9/2 15");
  PressPlanKey('Z', true);
  EXPECT_EQ(PlanLines()[0], "Race 6: A 3  B 1,2  field 5  scratched 5  odds 5/2 4 8/5 9/2 15");
}

}  // namespace
}  // namespace tallyhorn::uitest
