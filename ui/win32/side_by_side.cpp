#include "ui/win32/side_by_side.h"

#include <algorithm>
#include <array>
#include <cstdlib>

namespace tallyhorn {
namespace {

enum class Side { kRight, kBelow, kLeft, kAbove };

// The order the sides are tried in: beside first, since a list reads best
// at full height next to the form, then below, and the far sides last.
constexpr std::array<Side, 4> kSides{Side::kRight, Side::kBelow, Side::kLeft, Side::kAbove};

bool Horizontal(Side side) { return side == Side::kRight || side == Side::kLeft; }

ScreenRect Moved(const ScreenRect& rect, long dx, long dy) {
  return {rect.left + dx, rect.top + dy, rect.right + dx, rect.bottom + dy};
}

// `start` moved as little as it takes to put a span of `length` inside
// [low, high), or to low when the span is longer than that.
long Clamped(long start, long length, long low, long high) {
  return std::max(low, std::min(start, high - length));
}

/*
 * The plan window on one side of a calculator that stays where it is.
 * The free band on that side runs from a gap past the calculator's edge to
 * the work area's edge, across the whole work area. The plan window takes
 * its size, cut to the band (and to the work area across it); it fits when
 * what is left is no smaller than its smallest size. Along the band it
 * touches the gap; across, it lines up with the calculator's top or left
 * edge, moved only as far as keeps it inside the work area. Lying wholly in
 * the band, it cannot cover any of the calculator.
 */
std::optional<ScreenRect> InBand(Side side, const ScreenRect& calculator, ScreenSize size,
                                 const SideBySideInput& input) {
  const ScreenRect& work = input.work;
  long bandWidth = work.Width();
  long bandHeight = work.Height();
  switch (side) {
    case Side::kRight: bandWidth = work.right - (calculator.right + input.gap); break;
    case Side::kLeft: bandWidth = calculator.left - input.gap - work.left; break;
    case Side::kBelow: bandHeight = work.bottom - (calculator.bottom + input.gap); break;
    case Side::kAbove: bandHeight = calculator.top - input.gap - work.top; break;
  }
  const long width = std::min(size.width, bandWidth);
  const long height = std::min(size.height, bandHeight);
  if (width < input.smallest.width || height < input.smallest.height) return std::nullopt;
  long left = Clamped(calculator.left, width, work.left, work.right);
  long top = Clamped(calculator.top, height, work.top, work.bottom);
  switch (side) {
    case Side::kRight: left = calculator.right + input.gap; break;
    case Side::kLeft: left = calculator.left - input.gap - width; break;
    case Side::kBelow: top = calculator.bottom + input.gap; break;
    case Side::kAbove: top = calculator.top - input.gap - height; break;
  }
  return ScreenRect{left, top, left + width, top + height};
}

/*
 * The calculator pushed toward the work area's edge opposite `side`, the
 * least distance that leaves a band of `band` pixels (gap included) on
 * `side`, and no further than that edge; across, it is brought inside the
 * work area when it sticks out. A calculator already clear of the band
 * does not move.
 */
ScreenRect PushedAway(Side side, const ScreenRect& calculator, long band, const ScreenRect& work) {
  const long width = calculator.Width();
  const long height = calculator.Height();
  long left = Clamped(calculator.left, width, work.left, work.right);
  long top = Clamped(calculator.top, height, work.top, work.bottom);
  switch (side) {
    case Side::kRight: left = std::max(work.left, std::min(calculator.left, work.right - band - width)); break;
    case Side::kLeft: left = std::min(work.right - width, std::max(calculator.left, work.left + band)); break;
    case Side::kBelow: top = std::max(work.top, std::min(calculator.top, work.bottom - band - height)); break;
    case Side::kAbove: top = std::min(work.bottom - height, std::max(calculator.top, work.top + band)); break;
  }
  return {left, top, left + width, top + height};
}

long Distance(const ScreenRect& from, const ScreenRect& to) {
  return std::labs(to.left - from.left) + std::labs(to.top - from.top);
}

/*
 * Both windows fit side by side once the calculator moves. On each side,
 * the plan window's length along the band is its own, cut to what the work
 * area has beside the calculator and the gap; the calculator then moves the
 * least that frees a band that long. The side whose move is shortest wins
 * (the first in order on a tie), so the calculator ends up as near as it
 * can to where the player saw it.
 */
std::optional<SideBySide> AfterMovingTheCalculator(ScreenSize size, const SideBySideInput& input) {
  std::optional<SideBySide> best;
  long bestDistance = 0;
  for (const Side side : kSides) {
    const long room = Horizontal(side) ? input.work.Width() - input.calculator.Width() - input.gap
                                       : input.work.Height() - input.calculator.Height() - input.gap;
    const long length = std::min(Horizontal(side) ? size.width : size.height, room);
    const ScreenRect calculator = PushedAway(side, input.calculator, length + input.gap, input.work);
    const std::optional<ScreenRect> plan = InBand(side, calculator, size, input);
    if (!plan) continue;
    const long distance = Distance(input.calculator, calculator);
    if (!best || distance < bestDistance) {
      best = SideBySide{*plan, calculator};
      bestDistance = distance;
    }
  }
  return best;
}

// The area of the calculator's controls that the plan window covers once
// both windows are where `place` puts them.
long CoveredArea(const SideBySide& place, const SideBySideInput& input) {
  const ScreenRect controls = Moved(input.controls, place.calculator.left - input.calculator.left,
                                    place.calculator.top - input.calculator.top);
  return SharedArea(place.plan, controls);
}

/*
 * Nothing fits: the plan window at its smallest size (cut to the work
 * area) goes against the work area's edge on each side in turn, lined up
 * with the calculator across, and, when the calculator may move, with the
 * calculator pushed to the opposite edge too. Of those, the one whose plan
 * window shares the least area with the calculator's controls wins; on a
 * tie, the one that moves the calculator least, then the first in order.
 */
SideBySide CoveringLeast(const SideBySideInput& input) {
  const ScreenRect& work = input.work;
  const long width = std::min(input.smallest.width, work.Width());
  const long height = std::min(input.smallest.height, work.Height());
  std::optional<SideBySide> best;
  long bestCovered = 0;
  long bestDistance = 0;
  for (const Side side : kSides) {
    for (const bool moveCalculator : {false, true}) {
      if (moveCalculator && !input.calculatorMayMove) continue;
      const long band = (Horizontal(side) ? width : height) + input.gap;
      const ScreenRect calculator =
          moveCalculator ? PushedAway(side, input.calculator, band, work) : input.calculator;
      long left = Clamped(calculator.left, width, work.left, work.right);
      long top = Clamped(calculator.top, height, work.top, work.bottom);
      switch (side) {
        case Side::kRight: left = work.right - width; break;
        case Side::kLeft: left = work.left; break;
        case Side::kBelow: top = work.bottom - height; break;
        case Side::kAbove: top = work.top; break;
      }
      const SideBySide place{{left, top, left + width, top + height}, calculator};
      const long covered = CoveredArea(place, input);
      const long distance = Distance(input.calculator, calculator);
      if (!best || covered < bestCovered || (covered == bestCovered && distance < bestDistance)) {
        best = place;
        bestCovered = covered;
        bestDistance = distance;
      }
    }
  }
  return *best;
}

}  // namespace

long SharedArea(const ScreenRect& a, const ScreenRect& b) {
  const long width = std::min(a.right, b.right) - std::max(a.left, b.left);
  const long height = std::min(a.bottom, b.bottom) - std::max(a.top, b.top);
  return width > 0 && height > 0 ? width * height : 0;
}

/*
 * The steps in the order the contract gives them. A place the player chose
 * is their business as long as the calculator stays usable, so one that
 * covers none of its controls is never second-guessed; its size is the
 * size the plan window is given wherever it goes. Whole beats shrunk and
 * shrunk beats moving the calculator, because a calculator that jumps away
 * from where the player was looking is the bigger surprise. The biggest
 * shrunk window wins among the sides, as it shows the most rows. When
 * nothing fits, a kept place is still the player's choice, so it gives way
 * only to a place that covers none of the controls, not to one that merely
 * covers fewer.
 */
SideBySide PlaceSideBySide(const SideBySideInput& input) {
  if (input.kept && SharedArea(*input.kept, input.controls) == 0) return {*input.kept, input.calculator};
  ScreenSize size = input.kept ? ScreenSize{input.kept->Width(), input.kept->Height()} : input.wanted;
  size.width = std::max(size.width, input.smallest.width);
  size.height = std::max(size.height, input.smallest.height);

  std::optional<ScreenRect> shrunk;
  for (const Side side : kSides) {
    const std::optional<ScreenRect> plan = InBand(side, input.calculator, size, input);
    if (!plan) continue;
    if (plan->Width() == size.width && plan->Height() == size.height) return {*plan, input.calculator};
    if (!shrunk || plan->Width() * plan->Height() > shrunk->Width() * shrunk->Height()) shrunk = plan;
  }
  if (shrunk) return {*shrunk, input.calculator};

  if (input.calculatorMayMove) {
    if (const std::optional<SideBySide> moved = AfterMovingTheCalculator(size, input)) return *moved;
  }
  const SideBySide least = CoveringLeast(input);
  if (input.kept && CoveredArea(least, input) > 0) return {*input.kept, input.calculator};
  return least;
}

}  // namespace tallyhorn
