// The program's entry point: claim the data folder, bring up the calculator
// and run it until it is closed.
#include <string>
#include <vector>

#include "ui/app/application.h"
#include "ui/app/one_copy.h"
#include "ui/win32/command_line.h"
#include "ui/win32/dpi.h"
#include "ui/win32/file_io.h"

namespace {

/*
 * The arguments as another process can read them: a plan file named by a
 * relative path becomes its full path, since the running copy's current
 * folder is not this start's.
 */
std::vector<std::wstring> ArgumentsToHand(const std::vector<std::wstring>& arguments) {
  const std::wstring planFile = tallyhorn::PlanFileOf(arguments);
  if (planFile.empty()) return arguments;
  const DWORD size = GetFullPathNameW(planFile.c_str(), 0, nullptr, nullptr);
  std::wstring full(size, L'\0');
  const DWORD length = size == 0 ? 0 : GetFullPathNameW(planFile.c_str(), size, full.data(), nullptr);
  if (length == 0 || length >= size) return arguments;
  full.resize(length);
  return {full};
}

/*
 * A later start's command line, in the running copy: the calculator comes
 * to the front; a plan file opens as Open opens one; a ticket goes into
 * the ticket box and is read as Enter there reads it. Waits (returns false)
 * while the calculator is not up yet or a modal box of ours is up.
 */
bool TakeHandedStart(const std::vector<std::wstring>& arguments) {
  const HWND calculator = tallyhorn::CalculatorDialog();
  const HWND plan = tallyhorn::PlanWindow();
  if (calculator == nullptr || !IsWindowVisible(calculator) || !IsWindowEnabled(calculator)) return false;
  if (plan != nullptr && !IsWindowEnabled(plan)) return false;
  if (IsIconic(calculator)) ShowWindow(calculator, SW_RESTORE);
  SetForegroundWindow(calculator);
  if (const std::wstring planFile = tallyhorn::PlanFileOf(arguments); !planFile.empty()) {
    tallyhorn::OpenHandedPlanFile(plan, planFile);
  } else if (!arguments.empty()) {
    tallyhorn::EnterTicketInCalculator(tallyhorn::JoinedArguments(arguments));
  }
  return true;
}

}  // namespace

/*
 * Claims the data folder, then creates the calculator in its start state
 * and runs its message loop. The arguments, read from the UTF-16 command
 * line and joined by spaces, are a ticket to start with:
 *   tallyhorn.exe "$1 Trifecta: 1,2 / 5 / 3,4"
 * or one argument naming a plan file to open beside it:
 *   tallyhorn.exe plan.txt
 * Either way the plan the last run left comes back. When a copy of the
 * program already runs with the same data folder, the arguments go to it
 * instead and this start returns 0; 1 when that copy does not answer.
 * Otherwise the only failure looked at is the dialog's creation; the
 * program returns 0 either way.
 */
int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  tallyhorn::DeclareDpiAwareness();
  const std::vector<std::wstring> arguments = tallyhorn::ProgramArguments();
  switch (tallyhorn::ClaimDataFolder(instance, tallyhorn::TallyhornDataFolder(), ArgumentsToHand(arguments),
                                     TakeHandedStart)) {
    case tallyhorn::StartRole::kHandedOver:
      return 0;
    case tallyhorn::StartRole::kNoAnswer:
      return 1;
    case tallyhorn::StartRole::kOneCopy:
      break;
  }
  // One argument naming an existing file is a plan to open beside the
  // calculator in its start state.
  const std::wstring planFile = tallyhorn::PlanFileOf(arguments);
  const std::string ticket = planFile.empty() ? tallyhorn::StartTicketOf(arguments) : std::string();
  if (tallyhorn::CreateCalculator(instance, ticket) != nullptr) {
    tallyhorn::StartPlan(planFile);
    tallyhorn::RunMessageLoop();
  }
  // Later starts wait from here until the plan is closed and the folder
  // let go, then claim it themselves.
  tallyhorn::StopTakingArguments();
  tallyhorn::ClosePlan();
  tallyhorn::ReleaseDataFolder();
  return 0;
}
