/*
 * Places the plan window (or any window) beside other windows: it reads their screen and control
 * rectangles through Win32, packs them into a SideBySideInput, lets PlaceSideBySide choose, and
 * moves the windows with SetWindowPos, never activating them or changing the Z order. ControlsArea
 * gives the part of a window that must stay uncovered, and WorkAreaAround gives the monitor space
 * to fit in. PlaceBesideCalculator may move both windows, while PlaceBesideWindows moves only the
 * one it is given.
 */
#include "ui/win32/beside_calculator.h"

#include <optional>

namespace tallyhorn {
namespace {

ScreenRect ScreenRectOf(const RECT& rect) { return {rect.left, rect.top, rect.right, rect.bottom}; }

BOOL CALLBACK AddControlArea(HWND control, LPARAM lParam) {
  RECT rect{};
  GetWindowRect(control, &rect);
  auto* area = reinterpret_cast<RECT*>(lParam);
  // The area starts empty, and UnionRect with an empty rectangle yields the other one, so the
  // first control sets the area.
  UnionRect(area, area, &rect);
  return TRUE;
}

// The part of the calculator its controls take, in screen coordinates: the
// rectangle around all of them, the hidden ones too, since a field that
// grows shows more horses; its frame and margins are not in it.
RECT ControlsArea(HWND calculator) {
  RECT area{};
  EnumChildWindows(calculator, AddControlArea, reinterpret_cast<LPARAM>(&area));
  RECT client{};
  GetClientRect(calculator, &client);
  // Converts the client rectangle's two corners to screen coordinates, so it can be compared with
  // the screen rectangles GetWindowRect gave the controls.
  MapWindowPoints(calculator, nullptr, reinterpret_cast<POINT*>(&client), 2);
  // With no child controls, or none inside the client area, the whole client area counts as
  // controls.
  if (IsRectEmpty(&area) || !IntersectRect(&area, &area, &client)) area = client;
  return area;
}

// The work area of the monitor showing most of the rectangle (the primary
// one when none does), or nothing when it cannot be read.
std::optional<ScreenRect> WorkAreaAround(const RECT& rect) {
  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  if (!GetMonitorInfoW(MonitorFromRect(&rect, MONITOR_DEFAULTTOPRIMARY), &monitor)) return std::nullopt;
  return ScreenRectOf(monitor.rcWork);
}

}  // namespace

void PlaceBesideWindows(HWND window, std::initializer_list<HWND> others, long gap) {
  if (window == nullptr) return;
  RECT box{};
  RECT controls{};
  for (const HWND other : others) {
    if (other == nullptr || !IsWindowVisible(other)) continue;
    RECT rect{};
    GetWindowRect(other, &rect);
    const RECT area = ControlsArea(other);
    // The first shown window seeds both rectangles; later ones widen them, so hidden or null
    // entries add nothing.
    if (IsRectEmpty(&box)) {
      box = rect;
      controls = area;
    } else {
      UnionRect(&box, &box, &rect);
      UnionRect(&controls, &controls, &area);
    }
  }
  if (IsRectEmpty(&box)) return;
  const std::optional<ScreenRect> work = WorkAreaAround(box);
  if (!work) return;
  RECT windowRect{};
  GetWindowRect(window, &windowRect);
  SideBySideInput input;
  input.work = *work;
  input.calculator = ScreenRectOf(box);
  input.controls = ScreenRectOf(controls);
  input.wanted = ScreenSize{windowRect.right - windowRect.left, windowRect.bottom - windowRect.top};
  // Smallest equal to wanted keeps `window` at its present size.
  input.smallest = input.wanted;
  input.gap = gap;
  const SideBySide place = PlaceSideBySide(input);
  SetWindowPos(window, nullptr, place.plan.left, place.plan.top, place.plan.Width(), place.plan.Height(),
               SWP_NOZORDER | SWP_NOACTIVATE);
}

void PlaceBesideCalculator(HWND plan, HWND calculator, ScreenSize wanted, ScreenSize smallest, long gap,
                           bool placeIsKept) {
  if (plan == nullptr || calculator == nullptr) return;
  RECT calculatorRect{};
  RECT planRect{};
  GetWindowRect(calculator, &calculatorRect);
  GetWindowRect(plan, &planRect);
  const std::optional<ScreenRect> work = WorkAreaAround(calculatorRect);
  if (!work) return;

  SideBySideInput input;
  input.work = *work;
  input.calculator = ScreenRectOf(calculatorRect);
  input.controls = ScreenRectOf(ControlsArea(calculator));
  input.wanted = wanted;
  input.smallest = smallest;
  input.gap = gap;
  // Only a kept place is offered; without it the plan's current rectangle plays no part in the
  // choice.
  if (placeIsKept) input.kept = ScreenRectOf(planRect);
  input.calculatorMayMove = true;
  const SideBySide place = PlaceSideBySide(input);

  // The calculator is moved, never resized (SWP_NOSIZE), and only when the choice differs from
  // where it stands.
  if (!(place.calculator == input.calculator)) {
    SetWindowPos(calculator, nullptr, place.calculator.left, place.calculator.top, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  // Compared with the plan's rectangle before the call, so an unchanged place costs no
  // SetWindowPos.
  if (!(place.plan == ScreenRectOf(planRect))) {
    SetWindowPos(plan, nullptr, place.plan.left, place.plan.top, place.plan.Width(), place.plan.Height(),
                 SWP_NOZORDER | SWP_NOACTIVATE);
  }
}

}  // namespace tallyhorn
