#include "ui/app/application.h"

#include "ui/win32/beside_calculator.h"
#include "ui/win32/dpi.h"
#include "ui/win32/key_state.h"

namespace tallyhorn {
namespace {

// The plan window and the ticket maker of the process, or nullptr, and the
// instance the windows are made from. The calculator's dialog is the
// calculator's own (CalculatorDialog).
HWND planWindow = nullptr;
HWND makerWindow = nullptr;
HINSTANCE windowsInstance = nullptr;

// The space between the maker and the windows it goes beside, at 96 DPI.
constexpr int kMakerGap = 8;

// The maker, when it is still open: Esc and its close box destroy it
// without a word to the application.
HWND OpenMaker() {
  if (makerWindow != nullptr && !IsWindow(makerWindow)) makerWindow = nullptr;
  return makerWindow;
}

void CloseMaker() {
  if (const HWND maker = OpenMaker()) CloseMakerWindow(maker);
  makerWindow = nullptr;
}

// The plan changed: the maker shows the card and the pool as they are now.
void FollowPlan() {
  if (const HWND maker = OpenMaker()) RefreshMaker(maker);
}

// Ctrl+G, on a key of one of the program's windows.
bool IsMakerKey(const MSG& message) {
  if (message.message != WM_KEYDOWN || message.wParam != 'G' || !KeyHeld(VK_CONTROL) || KeyHeld(VK_MENU)) {
    return false;
  }
  const HWND root = GetAncestor(message.hwnd, GA_ROOT);
  return root != nullptr && (root == CalculatorDialog() || root == planWindow || root == OpenMaker());
}

}  // namespace

HWND CreateCalculator(HINSTANCE instance, std::string_view startTicket) {
  DestroyCalculator();
  windowsInstance = instance;
  return OpenCalculatorWindow(instance, startTicket, CalculatorLinks{AddCalculatorTicketToPlan});
}

void DestroyCalculator() {
  // The plan window and the maker go with the calculator; the plan is kept.
  ClosePlan();
  CloseCalculatorWindow();
}

HWND StartPlan(const std::wstring& planFile) {
  ClosePlan();
  planWindow = OpenPlanWindow(
      PlanLinks{CalculatorTicket, ShowTicketInCalculator, CalculatorDialog, FollowPlan, [] { OpenTicketMaker(); }},
      planFile);
  return planWindow;
}

void ClosePlan() {
  CloseMaker();
  if (planWindow != nullptr) ClosePlanWindow(planWindow);
  planWindow = nullptr;
}

HWND OpenTicketMaker() {
  if (planWindow == nullptr) return nullptr;
  if (const HWND maker = OpenMaker()) {
    SetForegroundWindow(maker);
    return maker;
  }
  MakerLinks links;
  links.card = [] { return PlanCardOf(planWindow); };
  links.planTickets = [] { return PlanTicketsOf(planWindow); };
  links.setRaceLine = [](const RaceLine& line) { SetPlanRaceLine(planWindow, line); };
  links.addTickets = [](std::vector<Ticket> tickets) { AddPlanTickets(planWindow, tickets); };
  links.undo = [](bool undo) { UndoPlanStep(planWindow, undo); };
  makerWindow = OpenMakerWindow(windowsInstance, std::move(links));
  if (makerWindow == nullptr) return nullptr;
  PlaceBesideWindows(makerWindow, {CalculatorDialog(), planWindow}, AtDpi(kMakerGap, WindowDpi(makerWindow)));
  SetForegroundWindow(makerWindow);
  return makerWindow;
}

HWND MakerWindow() { return OpenMaker(); }

HWND PlanWindow() { return planWindow; }

void AddCalculatorTicketToPlan() {
  if (planWindow != nullptr) AddCalculatorTicket(planWindow);
}

int RunMessageLoop() {
  MSG message{};
  // The W functions throughout, so a typed character reaches the edits as
  // the UTF-16 unit it is, never through the window code page.
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    if (IsMakerKey(message)) {
      OpenTicketMaker();
      continue;
    }
    if (const HWND maker = OpenMaker(); maker != nullptr && TakeMakerMessage(maker, &message)) continue;
    if (TakePlanMessage(planWindow, message)) continue;
    if (TakeCalculatorMessage(message)) continue;
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  return static_cast<int>(message.wParam);
}

}  // namespace tallyhorn
