// The ticket maker wired to the plan as the program wires it: Ctrl+G opens
// it, its grades and its tickets are
// steps of the plan (undone there, kept in the autosave, back after a
// restart), and a horse regraded in it reprices the plan.
#include <string>
#include <vector>

#include "tests/ui/plan_fixture.h"
#include "ui/app/application.h"
#include "ui/maker/maker_ids.h"
#include "ui/win32/file_io.h"

namespace tallyhorn::uitest {
namespace {

using MakerPlanTest = PlanTest;

// Lets the program's message loop handle what is posted, then return.
void RunPosted() {
  PostQuitMessage(kLoopStoppedByTest);
  RunMessageLoop();
}

// A click on a horse's cell of a leg in the maker's grid.
void ClickCell(int leg, int horse) {
  const HWND maker = MakerWindow();
  const POINT point = MakerCellCenter(maker, leg, horse);
  ASSERT_NE(point.x, -1) << "leg " << leg << " horse " << horse;
  const HWND grid = GetDlgItem(maker, kMakerGridId);
  PostMessageW(grid, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(point.x, point.y));
  PostMessageW(grid, WM_LBUTTONUP, 0, MAKELPARAM(point.x, point.y));
  RunPosted();
}

// Only the family of all A's checked.
void CheckAllAOnly() {
  for (int kind = 0; kind < kFamilyCount; ++kind) {
    const HWND box = GetDlgItem(MakerWindow(), FamilyControl(kMakerCheckId, static_cast<FamilyKind>(kind)));
    const bool wanted = static_cast<FamilyKind>(kind) == FamilyKind::kAllA;
    if ((SendMessageW(box, BM_GETCHECK, 0, 0) == BST_CHECKED) != wanted) SendMessageW(box, BM_CLICK, 0, 0);
  }
  RunPosted();
}

std::string RectText(HWND window) {
  RECT r{};
  GetWindowRect(window, &r);
  return std::to_string(r.left) + "," + std::to_string(r.top) + " to " + std::to_string(r.right) + "," +
         std::to_string(r.bottom);
}

TEST_F(MakerPlanTest, CtrlGInEitherWindowOpensTheOneMaker) {
  AddToPlan({kMixedPlan[0]});
  ASSERT_TRUE(PlanShown());
  PressKey('G', true);
  const HWND maker = MakerWindow();
  ASSERT_NE(maker, nullptr);
  EXPECT_TRUE(IsWindowVisible(maker));
  // The test screen (1280 by 1024) has no room for the maker beside both
  // windows: the calculator stands in the middle with the plan window
  // below it, which leaves 307 pixels at either side and 327 above, less
  // than the maker's grid of twenty horses is wide or its families are
  // tall. It is placed whole on the screen, over the least of them.
  EXPECT_TRUE(InWorkArea(maker)) << RectText(maker);
  // Ctrl+G in the plan window, and its button, bring the same maker up;
  // Esc puts it away.
  FocusPlan(kPlanListId);
  PressPlanKey('G', true);
  EXPECT_EQ(MakerWindow(), maker);
  ClickPlan(kPlanMakerId);
  EXPECT_EQ(MakerWindow(), maker);
  SetFocus(GetDlgItem(maker, kMakerGridId));
  PressKey(VK_ESCAPE);
  EXPECT_EQ(MakerWindow(), nullptr);
  EXPECT_TRUE(IsWindowVisible(CalculatorDialog()));
}

TEST_F(MakerPlanTest, GradesAndTicketsAreStepsOfThePlanAndComeBack) {
  PressKey('G', true);
  ASSERT_NE(MakerWindow(), nullptr);
  // A Pick-4 from race 1: one A in each leg, by clicks.
  for (int leg = 0; leg < 4; ++leg) ClickCell(leg, leg + 1);
  ASSERT_EQ(PlanLines(), (std::vector<std::string>{"Race 1: A 1  field 12", "Race 2: A 2  field 12",
                                                   "Race 3: A 3  field 12", "Race 4: A 4  field 12"}));
  CheckAllAOnly();
  SetFocus(GetDlgItem(MakerWindow(), kMakerGridId));
  PressKey(VK_RETURN);
  ASSERT_EQ(PlanLines().size(), 5u);
  const std::string ticket = PlanLines()[4];
  EXPECT_NE(ticket.find("Pick-4 R1: 1 / 2 / 3 / 4"), std::string::npos) << ticket;
  EXPECT_NE(FileBytes(folder / L"plan.txt").find("Pick-4 R1: A / A / A / A\r\n"), std::string::npos)
      << FileBytes(folder / L"plan.txt");

  // A second A in race 1 reprices the ticket written in grades.
  ClickCell(0, 5);
  EXPECT_NE(PlanLines()[4].find("Pick-4 R1: 1,5 / 2 / 3 / 4"), std::string::npos) << PlanLines()[4];
  const std::vector<std::string> regraded = PlanLines();

  // Undo in the plan takes the regrade back, then the tickets, as steps.
  FocusPlan(kPlanListId);
  PressPlanKey('Z', true);
  EXPECT_NE(PlanLines()[4].find("Pick-4 R1: 1 / 2 / 3 / 4"), std::string::npos) << PlanLines()[4];
  PressPlanKey('Z', true);
  EXPECT_EQ(PlanLines().size(), 4u);
  PressPlanKey('Y', true);
  PressPlanKey('Y', true);
  EXPECT_EQ(PlanLines(), regraded);

  Restart();
  EXPECT_EQ(PlanLines(), regraded);
}

TEST_F(MakerPlanTest, SInTheMakerScratchesAHorseAsOneStepThePlanFollowsAndCtrlZThereTakesItBack) {
  const std::wstring path = folder / L"card.txt";
  ASSERT_EQ(WriteFileAtomically(path, "Race 6: A 1,2  B 3  field 6  odds 2 3 4 5 6 7\r\n"
                                      "$1 Exacta R6: A / AB\r\n"
                                      "$1 Exacta R6: 3 / 1\r\n"),
            "");
  Restart(path);
  WaitForCount();
  ASSERT_NE(PlanSummary().find("total $5"), std::string::npos) << PlanSummary();
  PressKey('G', true);
  ASSERT_NE(MakerWindow(), nullptr);
  SetFocus(GetDlgItem(MakerWindow(), kMakerGridId));
  PressKey(VK_RIGHT);
  PressKey(VK_RIGHT);  // race 6, horse 3
  const std::vector<std::string> before = PlanLines();

  PressKey('S');
  WaitForCount();
  EXPECT_EQ(PlanLines()[0], "Race 6: A 1,2  B 3  field 6  scratched 3  odds 2 3 4 5 6 7");
  // The first Exacta loses horse 3; the second had nothing else, and is
  // refunded whole.
  EXPECT_EQ(PlanLines()[1], "$1 Exacta R6: 1,2 / 1,2");
  EXPECT_EQ(PlanRows()[2], (std::vector<std::string>{"2", "$1 Exacta R6: 3 / 1  (refunded: scratched)", "0", "refunded"}));
  EXPECT_NE(PlanSummary().find("total $2\r\nScratched R6 #3: 2 tickets changed, 3 bets refunded ($3)"), std::string::npos)
      << PlanSummary();

  // Ctrl+Z in the maker undoes the plan's step, Ctrl+Y redoes it, and S
  // again lets the horse run.
  SetFocus(GetDlgItem(MakerWindow(), kMakerGridId));
  PressKey('Z', true);
  WaitForCount();
  EXPECT_EQ(PlanLines(), before);
  EXPECT_NE(PlanSummary().find("total $5"), std::string::npos) << PlanSummary();
  PressKey('Y', true);
  WaitForCount();
  EXPECT_NE(PlanSummary().find("total $2"), std::string::npos) << PlanSummary();
  SetFocus(GetDlgItem(MakerWindow(), kMakerGridId));
  PressKey('S');
  WaitForCount();
  EXPECT_EQ(PlanLines(), before);
  EXPECT_EQ(PlanSummary().find("Scratched"), std::string::npos) << PlanSummary();
}

}  // namespace
}  // namespace tallyhorn::uitest
