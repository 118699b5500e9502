// The plan's distinct count never holds up the windows: while a large plan
// is counted the summary says so with every figure already known, both
// windows answer, and a change starts the count of the new plan.
#include <random>
#include <string>
#include <vector>

#include "calc/plan_file.h"
#include "calc/summary.h"
#include "tests/ui/plan_fixture.h"

namespace tallyhorn::uitest {
namespace {

// 100 Pick-8 tickets of about ten horses a race out of twenty: seconds of
// counting.
std::string MiddlingPick8File() {
  std::mt19937 random(8);
  std::vector<Ticket> tickets;
  for (int i = 0; i < 100; ++i) {
    Ticket ticket;
    ticket.betType = kPick8;
    ticket.unitCents = 10;
    ticket.fieldSize.fill(kMaxFieldSize);
    for (HorseMask& row : ticket.rows) {
      for (int slot = 0; slot < kSlotCount; ++slot) {
        if (random() % 2 == 0) row |= HorseMask{1} << slot;
      }
      if (row == 0) row = 1;
    }
    tickets.push_back(ticket);
  }
  return PlanFileText(tickets);
}

using PlanCountTest = PlanTest;

TEST_F(PlanCountTest, TheWindowsAnswerWhileALargePlanIsCounted) {
  const std::wstring path = folder / L"pick8.txt";
  WritePlainly(path, MiddlingPick8File());
  AddToPlan({"$1 Exacta: 1 / 2,3"});
  ChooseInFileDialog([] { ClickPlan(kPlanOpenId); }, path);
  ASSERT_EQ(PlanRows().size(), 100u);

  // Counting, with the tickets, bets and cost there already.
  const std::string counting = PlanSummary();
  EXPECT_NE(counting.find("Pick-8: 100 tickets"), std::string::npos) << counting;
  EXPECT_NE(counting.find("counting"), std::string::npos) << counting;
  EXPECT_NE(counting.find("total $"), std::string::npos) << counting;

  // Both windows answer meanwhile: the calculator counts a click, the plan
  // takes a change, and the count starts again for the plan as it is now.
  Click(IDC_RESET);
  Click(IDC_BET_PICK_3);
  ClickHorses(0, {1});
  ClickHorses(1, {2});
  ClickHorses(2, {3});
  EXPECT_EQ(Text(IDC_TICKET).substr(0, 20), "$1 Pick-3: 1 / 2 / 3");
  ClickPlanRow(0);
  PressPlanKey(VK_DELETE);
  EXPECT_EQ(PlanRows().size(), 99u);
  EXPECT_NE(PlanSummary().find("Pick-8: 99 tickets"), std::string::npos) << PlanSummary();
  EXPECT_NE(PlanSummary().find("counting"), std::string::npos);
  PressPlanKey('Z', true);

  WaitForCount();
  const std::string counted = PlanSummary();
  EXPECT_NE(counted.find("Pick-8: 100 tickets"), std::string::npos) << counted;
  EXPECT_NE(counted.find(" distinct, "), std::string::npos) << counted;
  EXPECT_EQ(counted.find("counting"), std::string::npos) << counted;
}

// Ctrl+C while the plan is counted copies the plan as it stood when it was
// pressed, once its count ends, though the plan has changed meanwhile: the
// betting window is never handed an older plan, nor a newer one.
TEST_F(PlanCountTest, ACopyAskedForWhileCountingIsMadeOfThatPlan) {
  const std::wstring path = folder / L"pick8.txt";
  const std::string file = MiddlingPick8File();
  WritePlainly(path, file);
  AddToPlan({"$1 Exacta: 1 / 2,3"});
  ChooseInFileDialog([] { ClickPlan(kPlanOpenId); }, path);
  ASSERT_NE(PlanSummary().find("counting"), std::string::npos) << PlanSummary();
  SetClipboardText("an older plan");

  FocusPlan(kPlanListId);
  PressPlanKey('C', true);
  ClickPlanRow(1);
  PressPlanKey(VK_UP, true);
  ASSERT_NE(PlanSummary().find("counting"), std::string::npos) << "the count ended before the change: too fast a test";

  const std::string expected = TicketSetText(TicketsOf(ReadPlanFile(file).rows));
  const DWORD start = GetTickCount();
  while (ClipboardUnicodeText() != expected && GetTickCount() - start < 30000) {
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
  }
  const std::string copied = ClipboardUnicodeText();
  EXPECT_EQ(copied.substr(0, 40), expected.substr(0, 40)) << "the copy was dropped or made of another plan";
  EXPECT_TRUE(copied == expected) << "the copy differs from the plan as it stood";
}

}  // namespace
}  // namespace tallyhorn::uitest
