// The plan window put beside the calculator on the screen: the rectangles
// read from the two windows, the choice made by PlaceSideBySide, and the
// windows moved to match.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#include <initializer_list>

#include "ui/win32/side_by_side.h"

namespace tallyhorn {

/*
 * Moves `plan` (and `calculator`, when that alone makes room) so the plan
 * window covers none of the calculator's controls where the work area of
 * the calculator's monitor has room for both, else covers the least of
 * them. `wanted` and `smallest` are the plan window's default and smallest
 * sizes, `gap` the space left between the windows; `placeIsKept` says the
 * plan window stands where the player left it, which it then keeps unless
 * that covers the calculator's controls and a place that does not exists.
 * Meant for the plan window's first show in a run: neither window is
 * activated or brought forward. Does nothing when either window is missing.
 */
void PlaceBesideCalculator(HWND plan, HWND calculator, ScreenSize wanted, ScreenSize smallest, long gap,
                           bool placeIsKept);

/*
 * Moves `window`, at its size, beside the windows `others` that are shown
 * (side by side already, as the calculator and the plan window stand): the
 * box around them is treated as one window whose controls are all of
 * theirs, so `window` covers none of their controls where the work area
 * of the first one's monitor has room, else the least of them. None of the
 * others moves. Does nothing when none of them is shown.
 */
void PlaceBesideWindows(HWND window, std::initializer_list<HWND> others, long gap);

}  // namespace tallyhorn
