// Where the plan window opens: beside the calculator, covering none of its
// controls, on this screen (the session's 1280x1024), both at the first
// Ctrl+Enter and at a start that finds a kept place over the calculator.
#include <string>
#include <vector>

#include "tests/ui/plan_fixture.h"

namespace tallyhorn::uitest {
namespace {

using PlanPlaceTest = PlanTest;

struct Covered {
  std::vector<int> ids;  // of the shown controls the plan window meets
};

BOOL CALLBACK CollectCovered(HWND control, LPARAM lParam) {
  auto* covered = reinterpret_cast<Covered*>(lParam);
  RECT plan{};
  RECT rect{};
  RECT shared{};
  GetWindowRect(PlanWindow(), &plan);
  GetWindowRect(control, &rect);
  if (IsWindowVisible(control) && IntersectRect(&shared, &plan, &rect)) covered->ids.push_back(GetDlgCtrlID(control));
  return TRUE;
}

// The IDs of the calculator's shown controls that the plan window's
// rectangle meets, in screen coordinates.
std::vector<int> CoveredControls() {
  Covered covered;
  EnumChildWindows(CalculatorDialog(), CollectCovered, reinterpret_cast<LPARAM>(&covered));
  return covered.ids;
}

// The first Ctrl+Enter opens the plan window where it covers none of the
// calculator, both on the screen, the keyboard left in the calculator.
TEST_F(PlanPlaceTest, TheFirstTicketOpensTheWindowBesideTheCalculator) {
  AddToPlan({kMixedPlan[0]});
  ASSERT_TRUE(PlanShown());
  EXPECT_EQ(CoveredControls(), std::vector<int>{});
  EXPECT_TRUE(InWorkArea(PlanWindow()));
  EXPECT_TRUE(InWorkArea(dialog));
  EXPECT_EQ(FocusId(), IDC_TICKET) << "the keyboard stays in the calculator";

  // Shown again after Escape, it stays where it was.
  RECT before{};
  GetWindowRect(PlanWindow(), &before);
  FocusPlan(kPlanListId);
  PressPlanKey(VK_ESCAPE);
  AddToPlan({kMixedPlan[1]});
  RECT after{};
  GetWindowRect(PlanWindow(), &after);
  EXPECT_TRUE(EqualRect(&before, &after));
}

// A kept place over the calculator's controls is not used when the screen
// has room beside it: the next start opens the plan window clear of them.
TEST_F(PlanPlaceTest, AKeptPlaceOverTheCalculatorIsReplaced) {
  AddToPlan({kMixedPlan[0]});
  RECT calculator{};
  GetWindowRect(dialog, &calculator);
  // Dragged over the calculator's middle, as a person might leave it.
  SetWindowPos(PlanWindow(), nullptr, calculator.left + 100, calculator.top + 60, 620, 400,
               SWP_NOZORDER | SWP_NOACTIVATE);
  ASSERT_NE(CoveredControls(), std::vector<int>{});
  Restart();
  ASSERT_TRUE(PlanShown()) << "a plan with tickets shows at start";
  EXPECT_EQ(CoveredControls(), std::vector<int>{});
  EXPECT_TRUE(InWorkArea(PlanWindow()));
  EXPECT_TRUE(InWorkArea(dialog));
}

}  // namespace
}  // namespace tallyhorn::uitest
