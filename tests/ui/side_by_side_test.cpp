// Where the plan window and the calculator go, worked out from rectangles
// alone: the screens and sizes the program meets (1280x1024 at 96 and at
// 144 DPI, a small screen, a calculator at an edge) and kept places that
// cover the calculator's controls or do not.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "tests/ui/calculator_fixture.h"
#include "ui/win32/side_by_side.h"

namespace tallyhorn {

std::ostream& operator<<(std::ostream& out, const ScreenRect& rect) {
  return out << "{" << rect.left << ", " << rect.top << ", " << rect.right << ", " << rect.bottom << "}";
}

namespace uitest {
namespace {

// 1280x1024 with the calculator centred (650x355 at 96 DPI, 975x533 at 144),
// its controls inside its frame; the plan window's default and smallest
// sizes at each DPI.
constexpr ScreenRect kScreen{0, 0, 1280, 1024};
constexpr ScreenRect kCalculator96{315, 334, 965, 689};
constexpr ScreenRect kControls96{323, 365, 957, 681};
constexpr ScreenSize kWanted96{620, 420};
constexpr ScreenSize kSmallest96{380, 331};
constexpr ScreenRect kCalculator144{152, 245, 1127, 778};
constexpr ScreenRect kControls144{164, 284, 1115, 766};
constexpr ScreenSize kWanted144{930, 630};
constexpr ScreenSize kSmallest144{570, 496};

SideBySideInput At96(std::optional<ScreenRect> kept = std::nullopt, bool mayMove = true) {
  return {kScreen, kCalculator96, kControls96, kWanted96, kSmallest96, 8, kept, mayMove};
}

SideBySideInput At144(std::optional<ScreenRect> kept = std::nullopt, bool mayMove = true) {
  return {kScreen, kCalculator144, kControls144, kWanted144, kSmallest144, 12, kept, mayMove};
}

// The 96 DPI calculator somewhere else on the same screen.
SideBySideInput CalculatorAt(long left, long top) {
  SideBySideInput input = At96();
  const long dx = left - input.calculator.left;
  const long dy = top - input.calculator.top;
  input.calculator = {left, top, left + 650, top + 355};
  input.controls = {input.controls.left + dx, input.controls.top + dy, input.controls.right + dx,
                    input.controls.bottom + dy};
  return input;
}

// 800x600: no side has room for the plan window even at its smallest.
SideBySideInput SmallScreen(bool mayMove) {
  return {{0, 0, 800, 600}, {75, 122, 725, 477}, {83, 153, 717, 469}, kWanted96, kSmallest96, 8,
          std::nullopt, mayMove};
}

struct PlaceCase {
  std::string name;
  SideBySideInput input;
  ScreenRect plan;
  ScreenRect calculator;
  bool coversNone = true;  // the place covers none of the calculator's controls
};

// A failure names its case.
void PrintTo(const PlaceCase& c, std::ostream* out) { *out << c.name; }

class SideBySideTest : public testing::TestWithParam<PlaceCase> {};

TEST_P(SideBySideTest, PlacesBothWindows) {
  const PlaceCase& c = GetParam();
  const SideBySide place = PlaceSideBySide(c.input);
  EXPECT_EQ(place.plan, c.plan);
  EXPECT_EQ(place.calculator, c.calculator);

  // The controls go wherever the calculator goes.
  const long dx = place.calculator.left - c.input.calculator.left;
  const long dy = place.calculator.top - c.input.calculator.top;
  const ScreenRect controls{c.input.controls.left + dx, c.input.controls.top + dy, c.input.controls.right + dx,
                            c.input.controls.bottom + dy};
  EXPECT_EQ(SharedArea(place.plan, controls) == 0, c.coversNone) << "plan " << place.plan;
  EXPECT_EQ(place.calculator.Width(), c.input.calculator.Width());
  EXPECT_EQ(place.calculator.Height(), c.input.calculator.Height());
  if (!c.input.calculatorMayMove) {
    EXPECT_EQ(place.calculator, c.input.calculator);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Screens, SideBySideTest,
    testing::Values(
        // Neither side band holds even the smallest window (one pixel short
        // below), so the calculator moves up the least that frees a band
        // for the whole window.
        PlaceCase{"At96DpiTheCalculatorMovesUp", At96(), {315, 604, 935, 1024}, {315, 241, 965, 596}},
        // With a smallest window that does fit below, shrinking it wins
        // over moving the calculator.
        PlaceCase{"At96DpiShrunkBelow",
                  {kScreen, kCalculator96, kControls96, kWanted96, {372, 320}, 8, std::nullopt, true},
                  {315, 697, 935, 1024},
                  kCalculator96},
        // At 144 DPI the calculator leaves no room on any side even after a
        // move; pushed to the top, it leaves enough for the smallest window
        // below to miss its controls (it overlaps only the frame).
        PlaceCase{"At144DpiTheCalculatorGoesToTheTop", At144(), {152, 528, 722, 1024}, {152, 0, 1127, 533}},
        // Not allowed to move it: above covers the least.
        PlaceCase{"At144DpiCoveringTheLeast", At144(std::nullopt, false), {152, 0, 722, 496}, kCalculator144,
                  false},
        PlaceCase{"WideScreenToTheRight",
                  {{0, 0, 1920, 1080}, {635, 362, 1285, 717}, {643, 393, 1277, 709}, kWanted96, kSmallest96, 8,
                   std::nullopt, true},
                  {1293, 362, 1913, 782},
                  {635, 362, 1285, 717}},
        // At the right edge: below, moved left only as far as the screen asks.
        PlaceCase{"CalculatorAtTheRightEdge", CalculatorAt(630, 0), {630, 363, 1250, 783}, {630, 0, 1280, 355}},
        // In the bottom-left corner: to the right, moved up to stay on the screen.
        PlaceCase{"CalculatorInTheBottomLeftCorner", CalculatorAt(0, 669), {658, 604, 1278, 1024},
                  {0, 669, 650, 1024}},
        PlaceCase{"CalculatorPartlyOffTheLeftEdge", CalculatorAt(-100, 300), {558, 300, 1178, 720},
                  {-100, 300, 550, 655}},
        // Nothing fits even after a move: the calculator goes to the bottom
        // and the smallest plan window to the top, where they overlap least.
        PlaceCase{"SmallScreenCoveringTheLeast", SmallScreen(true), {75, 0, 455, 331}, {75, 245, 725, 600}, false},
        PlaceCase{"SmallScreenCalculatorStays", SmallScreen(false), {75, 0, 455, 331}, {75, 122, 725, 477}, false},
        // A kept place clear of the controls stays, even over the frame.
        PlaceCase{"KeptAboveIsKept", At96(ScreenRect{0, 0, 600, 300}), {0, 0, 600, 300}, kCalculator96},
        PlaceCase{"KeptOverTheTitleBarIsKept", At96(ScreenRect{300, 0, 900, 340}), {300, 0, 900, 340},
                  kCalculator96},
        // A kept place over the controls gives way, keeping its size: the
        // calculator moves up a little to make room below; not allowed to,
        // the smallest window below the calculator misses its controls.
        PlaceCase{"KeptOverTheControlsGoesBelow", At96(ScreenRect{400, 400, 1100, 740}), {315, 684, 1015, 1024},
                  {315, 321, 965, 676}},
        PlaceCase{"KeptOverTheControlsCalculatorStays", At96(ScreenRect{400, 400, 1100, 740}, false),
                  {315, 693, 695, 1024}, kCalculator96},
        // Shrunk to fit, it goes where most of it shows: below (400x327)
        // rather than right (307x400).
        PlaceCase{"KeptOverTheControlsShrunkWhereMostShows",
                  {kScreen, kCalculator96, kControls96, kWanted96, {300, 300}, 8, ScreenRect{400, 400, 800, 800}, true},
                  {315, 697, 715, 1024}, kCalculator96},
        PlaceCase{"KeptOverTheControlsAt144Dpi", At144(ScreenRect{200, 300, 1130, 930}), {152, 528, 722, 1024},
                  {152, 0, 1127, 533}},
        // ... but not to a place that covers some of them too.
        PlaceCase{"KeptOverTheControlsWithNoBetterPlace", At144(ScreenRect{200, 300, 1130, 930}, false),
                  {200, 300, 1130, 930}, kCalculator144, false}),
    CaseName{});

}  // namespace
}  // namespace uitest
}  // namespace tallyhorn
