#include "ui/app/application.h"

namespace tallyhorn {
namespace {

// The plan window of the process, or nullptr. The calculator's dialog is
// the calculator's own (CalculatorDialog).
HWND planWindow = nullptr;

}  // namespace

HWND CreateCalculator(HINSTANCE instance, std::string_view startTicket) {
  DestroyCalculator();
  return OpenCalculatorWindow(instance, startTicket, CalculatorLinks{AddCalculatorTicketToPlan});
}

void DestroyCalculator() {
  // The plan window goes with the calculator; the plan is kept.
  ClosePlan();
  CloseCalculatorWindow();
}

HWND StartPlan(const std::wstring& planFile) {
  ClosePlan();
  planWindow = OpenPlanWindow(PlanLinks{CalculatorTicket, ShowTicketInCalculator, CalculatorDialog, {}}, planFile);
  return planWindow;
}

void ClosePlan() {
  if (planWindow != nullptr) ClosePlanWindow(planWindow);
  planWindow = nullptr;
}

HWND PlanWindow() { return planWindow; }

void AddCalculatorTicketToPlan() {
  if (planWindow != nullptr) AddCalculatorTicket(planWindow);
}

int RunMessageLoop() {
  MSG message{};
  // The W functions throughout, so a typed character reaches the edits as
  // the UTF-16 unit it is, never through the window code page.
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    if (TakePlanMessage(planWindow, message)) continue;
    if (TakeCalculatorMessage(message)) continue;
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  return static_cast<int>(message.wParam);
}

}  // namespace tallyhorn
