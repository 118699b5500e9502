// Brings up the calculator, its plan window and the ticket maker for the
// README's picture: a small graded Pick-4 card, a few tickets in the plan,
// three families checked with their bases fitted to a budget and the table
// of outcomes counted. The calculator stands in the screen's corner with
// the plan window below it, and the maker is placed beside them as Ctrl+G
// places it.
// The plan lives in a folder of its own, so no real autosave is touched. It
// then runs like the program until the calculator or the maker is closed.
// scripts/screenshot-maker.sh photographs it.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "calc/card.h"
#include "res/resource.h"
#include "ui/app/application.h"
#include "ui/calculator/ticket_entry.h"
#include "ui/maker/maker_ids.h"
#include "ui/plan/plan_window.h"

using namespace tallyhorn;

namespace {

// Lets the program's message loop handle what is posted, then return.
void RunPosted() {
  PostQuitMessage(0);
  RunMessageLoop();
}

void SetText(HWND maker, int id, const wchar_t* text) { SetWindowTextW(GetDlgItem(maker, id), text); }

void Check(HWND maker, FamilyKind kind) {
  SendMessageW(GetDlgItem(maker, FamilyControl(kMakerCheckId, kind)), BM_CLICK, 0, 0);
}

// Escape closes the maker, which has the keyboard; the pose then ends, as
// it does when the calculator is closed.
void CALLBACK EndWithTheMaker(HWND, UINT, UINT_PTR, DWORD) {
  if (MakerWindow() == nullptr) PostQuitMessage(0);
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  wchar_t temp[MAX_PATH + 1];
  const DWORD length = GetTempPathW(MAX_PATH + 1, temp);
  const std::wstring folder = std::wstring(temp, length) + L"tallyhorn-maker-pose";
  CreateDirectoryW(folder.c_str(), nullptr);
  DeleteFileW((folder + L"\\plan.txt").c_str());
  DeleteFileW((folder + L"\\plan-window.txt").c_str());
  SetEnvironmentVariableW(L"TALLYHORN_DATA_DIR", folder.c_str());

  HWND dialog = CreateCalculator(instance);
  if (dialog == nullptr) return 1;
  StartPlan();
  // Races 5 to 8 graded, with the morning line's odds and a scratch in
  // race 8, and two tickets of the pool already in the plan.
  for (const char* text : {"Race 5: A 3,7  B 1,5  C 8  field 9  odds 4 6 2 15 5 20 5/2 8 30",
                           "Race 6: A 2  B 4,6  C 1  field 8  odds 6 8/5 12 4 20 5 30 15",
                           "Race 7: A 1,9  B 3  C 6,10  field 10  odds 2 20 5 12 30 8 15 25 3 6",
                           "Race 8: A 5  B 2,4  C 7  field 7  scratched 2  odds 6 5/2 10 3 9/5 12 20"}) {
    if (const RaceLineReading reading = ReadRaceLine(text); reading.race) SetPlanRaceLine(PlanWindow(), *reading.race);
  }
  for (const char* text : {"$1 Trifecta: 1,2 / 5 / 3,4", "$0.50 Pick-4 R5: 3,7 / 2 / 1,9 / 5",
                           "$0.50 Pick-4 R5: 1,3,7 / 2,4 / 1,9 / 2,5"}) {
    const TicketReading reading = ReadFormTicket(text);
    if (reading.ticket) ShowTicket(dialog, *reading.ticket);
    AddCalculatorTicketToPlan();
  }
  // The calculator in the screen's corner and the plan window below it, as
  // wide as it.
  SetWindowPos(dialog, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  RECT calculator{};
  GetWindowRect(dialog, &calculator);
  SetWindowPos(PlanWindow(), nullptr, 0, calculator.bottom + 4, calculator.right, 400, SWP_NOZORDER | SWP_NOACTIVATE);
  RECT plan{};
  GetWindowRect(PlanWindow(), &plan);

  // The maker, placed beside them, with three families weighted 4, 2 and 1
  // and their bases fitted to a budget of $60.
  const HWND maker = OpenTicketMaker();
  if (maker == nullptr) return 1;
  Check(maker, FamilyKind::kOneB);
  Check(maker, FamilyKind::kOneC);
  SetText(maker, FamilyControl(kMakerWeightId, FamilyKind::kAllA), L"4");
  SetText(maker, FamilyControl(kMakerWeightId, FamilyKind::kOneB), L"2");
  SetText(maker, kMakerBudgetId, L"60");
  SendMessageW(GetDlgItem(maker, kMakerFitId), BM_CLICK, 0, 0);
  // Its list made longer, as a player would drag it, down to the plan
  // window's bottom.
  RECT placed{};
  GetWindowRect(maker, &placed);
  if (plan.bottom > placed.bottom) {
    SetWindowPos(maker, nullptr, 0, 0, placed.right - placed.left, plan.bottom - placed.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  RunPosted();

  // The rectangle the three windows make together, written out for the
  // photograph's crop ("WIDTHxHEIGHT+LEFT+TOP" in build/maker-pose-crop.txt).
  RECT box{};
  for (const HWND window : {dialog, PlanWindow(), maker}) {
    RECT rect{};
    GetWindowRect(window, &rect);
    UnionRect(&box, &box, &rect);
  }
  if (FILE* crop = std::fopen("build/maker-pose-crop.txt", "w"); crop != nullptr) {
    std::fprintf(crop, "%ldx%ld+%ld+%ld\n", box.right - std::max(0L, box.left), box.bottom - std::max(0L, box.top),
                 std::max(0L, box.left), std::max(0L, box.top));
    std::fclose(crop);
  }
  SetFocus(GetDlgItem(maker, kMakerGridId));
  SetTimer(nullptr, 0, 100, EndWithTheMaker);
  const int result = RunMessageLoop();
  ClosePlan();
  return result;
}
