// The plan window holding the day's card: a file of race lines and tickets
// written in grades opens, lists the card first and each ticket with the
// horses its grades stand for, keeps the grades in its autosave, comes back
// at the next start, and follows a regrade as one step of the plan.
#include <string>
#include <vector>

#include "calc/distinct.h"
#include "calc/outcomes.h"
#include "calc/plan.h"
#include "calc/plan_file.h"
#include "tests/ui/plan_fixture.h"
#include "ui/app/application.h"
#include "ui/win32/file_io.h"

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

}  // namespace
}  // namespace tallyhorn::uitest
