// Where the plan window goes beside the calculator: a choice made from
// rectangles alone, knowing no window, so it can be worked out (and tried)
// for any screen, DPI and kept place.
#pragma once

#include <optional>

namespace tallyhorn {

// A rectangle in screen pixels: left and top inside, right and bottom just
// outside, as Windows gives them.
struct ScreenRect {
  long left = 0;
  long top = 0;
  long right = 0;
  long bottom = 0;

  long Width() const { return right - left; }
  long Height() const { return bottom - top; }
  bool operator==(const ScreenRect&) const = default;
};

// A width and a height in pixels.
struct ScreenSize {
  long width = 0;
  long height = 0;
};

// What the choice is made from.
struct SideBySideInput {
  ScreenRect work;         // the work area of the calculator's monitor
  ScreenRect calculator;   // the calculator's window, frame included
  ScreenRect controls;     // the part of the calculator its shown controls take
  ScreenSize wanted;       // the plan window's size when nothing was kept
  ScreenSize smallest;     // the plan window's smallest size
  long gap = 0;            // the space left between the two windows
  std::optional<ScreenRect> kept;  // the place the player left the plan window in
  bool calculatorMayMove = false;  // the calculator has not been shown beside the plan yet
};

// Where both windows go.
struct SideBySide {
  ScreenRect plan;        // the plan window
  ScreenRect calculator;  // the calculator: its rectangle from the input unless it is moved aside
};

/*
 * The plan window's place, and the calculator's:
 *   - a kept place that covers none of the calculator's controls stays as
 *     it is;
 *   - otherwise the plan window (at its kept size, or its wanted size when
 *     none was kept) goes beside the calculator, a gap away from it, right
 *     of, below, left of or above it, the first of those in that order that
 *     holds it whole inside the work area; failing that, the side that holds
 *     the most of it shrunk toward its smallest size;
 *   - failing that, when the calculator may move, the calculator moves the
 *     least distance that lets both fit in the work area side by side;
 *   - failing those, the plan window at its smallest size goes where it
 *     covers the least of the calculator's controls (the calculator moved
 *     to the far edge of the work area, when it may move and that helps),
 *     except that a kept place stays as it is (the player chose it) unless
 *     that least is none at all.
 * The plan window returned, unless it is the kept place, lies inside the
 * work area and is no smaller than `smallest` unless the work area is. A
 * calculator that may not move is returned where it is.
 */
SideBySide PlaceSideBySide(const SideBySideInput& input);

// The area two rectangles share, 0 when they do not meet.
long SharedArea(const ScreenRect& a, const ScreenRect& b);

}  // namespace tallyhorn
