// Inside the plan window: the state the window holds for as long as it
// lives, and what each of its files offers the others. The window
// (plan_window.cpp) creates, lays out and answers; its commands
// (plan_commands.cpp) change the plan and its files; its list
// (plan_list.cpp) shows the rows; its summary (plan_summary.cpp) shows the
// figures, takes the count off the window's thread and makes the copies;
// its scratches (plan_scratch.cpp) ask for a horse and scratch it.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#include <commctrl.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "calc/distinct.h"
#include "calc/plan.h"
#include "ui/plan/plan_counter.h"
#include "ui/plan/plan_parts.h"
#include "ui/win32/dpi.h"

namespace tallyhorn {

// The messages the two counters post when a count ends.
inline constexpr UINT kCountDoneMessage = WM_APP + 1;
inline constexpr UINT kCopyCountDoneMessage = WM_APP + 2;

// The saved state no plan ever has: a plan read with bad lines has not
// been saved anywhere.
inline constexpr std::uint64_t kNeverSaved = std::numeric_limits<std::uint64_t>::max();

// A file the plan is tied to, or none, and the state of the plan
// (Plan::State) that the file last received.
struct Tie {
  std::wstring file;  // L"" for a plan no file holds
  std::uint64_t savedState = kNeverSaved;
};

// A Copy asked for while its plan was still being counted: the tickets as
// they stood, made into the clipboard's text when their count ends.
struct PendingCopy {
  std::vector<Ticket> tickets;
  Card card;               // for the outcome tables
  std::size_t refused = 0;  // tickets the card refuses, copied as rejected
  std::uint64_t generation = 0;
  bool ownCount = false;  // counted by the copy's own counter (the plan has changed since)
};

// What the plan window holds, made with the window and gone with it.
struct PlanWindowState {
  explicit PlanWindowState(PlanLinks planLinks) : links(std::move(planLinks)) {}

  PlanLinks links;
  HWND window = nullptr;
  HWND list = nullptr;
  HWND summary = nullptr;
  HWND lastFocus = nullptr;  // the control with the keyboard when the window was last left
  UINT dpi = USER_DEFAULT_SCREEN_DPI;  // the DPI the window is laid out at
  HFONT font = nullptr;
  int lineHeight = 16;
  int summaryLines = 1;
  bool shownThisRun = false;  // placed beside the calculator already in this run
  bool placeWasKept = false;  // created at the place kept from the last run

  Plan plan{kPlanHistoryDepth};
  // Every tie the plan has had, and the tie of each state of the plan, so
  // that undo and redo take the file back with the rows: an Open undone is
  // tied again to the file the plan had before it.
  std::vector<Tie> ties;
  std::unordered_map<std::uint64_t, std::size_t> tieOfState;
  bool autosaveFailed = false;

  std::unique_ptr<DistinctCounter> counter;
  std::uint64_t generation = 0;
  std::optional<DistinctByPool> distinct;        // of the plan as it stands, once counted
  std::string tables;                            // its outcome tables, counted with it
  std::vector<PoolChance> poolChances;           // the chances of its pools with odds, counted with it
  std::vector<std::optional<double>> ticketChances;  // of its standing tickets in order, counted with it
  std::unique_ptr<DistinctCounter> copyCounter;  // made the first time a pending copy needs it
  std::optional<PendingCopy> pendingCopy;

  std::vector<std::size_t> ticketNumbers;  // for each row, its ticket's number from 1, or 0 for another row
  std::vector<std::size_t> ticketIndex;    // for each row, its place among the standing tickets, or npos
  std::wstring itemText;                   // the text the list asked for last
};

// A length given at 96 DPI, at the window's DPI.
inline int Px(const PlanWindowState& state, int length) { return AtDpi(length, state.dpi); }

// --- the window (plan_window.cpp) ---

// A warning box over the plan window, captioned with its title.
void Warn(HWND owner, const std::string& text);
// Lays the list, the summary and the buttons out in the window's client
// area.
void Layout(PlanWindowState& state);
// Shows the window when it is hidden, beside the calculator the first time,
// leaving the keyboard where it is.
void ShowPlanQuietly(PlanWindowState& state);
// Puts the window away; the plan stays.
void HidePlan(PlanWindowState& state);

// --- the commands (plan_commands.cpp) ---

// The plan as it stands and its first tie, after the window is made.
void StartPlanState(PlanWindowState& state, std::vector<PlanRow> rows);
// Carries out a button's command (the same for its key and its mnemonic).
void Command(PlanWindowState& state, int id);
void AddTicket(PlanWindowState& state, HWND owner);
void UndoOrRedo(PlanWindowState& state, bool undo);
void OpenPlanFile(PlanWindowState& state, const std::wstring& path);
void ShowSelectedInCalculator(PlanWindowState& state);
// Shows the plan as it stands (rows, summary, title) and sets its count
// going, selecting `select`.
void Refresh(PlanWindowState& state, std::optional<std::size_t> select);
// The ticket maker's steps: a race line set, tickets added (shown, and
// the window brought up quietly when hidden).
void SetRaceLineStep(PlanWindowState& state, const RaceLine& line);
void AddTicketsStep(PlanWindowState& state, const std::vector<Ticket>& tickets);
// The plan's name: the name of the file it is tied to, or "Untitled".
std::wstring PlanName(PlanWindowState& state);

// --- the list (plan_list.cpp) ---

HWND CreatePlanList(PlanWindowState& state, HINSTANCE instance);
// Sets the list's columns' widths for a list `width` pixels wide: the
// ticket column takes what the others leave.
void SizeColumns(PlanWindowState& state, int width);
// The list shows the plan's rows, `select` selected.
void ShowRows(PlanWindowState& state, std::optional<std::size_t> select);
std::optional<std::size_t> SelectedRow(const PlanWindowState& state);
void SelectRow(PlanWindowState& state, std::size_t row);
// The list's notifications: its cells' texts, and a double-click on a row.
void ListNotice(PlanWindowState& state, NMHDR& notice);

// --- scratches (plan_scratch.cpp) ---

// Asks for a race and a horse (the selected row's race filled in) and
// scratches the horse, or lets a scratched one run again, as one step.
void ScratchPrompt(PlanWindowState& state);
// The horse of the race scratched, or running again when it was
// scratched, as one step of the plan. A race the card lacks gets a line
// whose field is the largest its tickets were read against (at least the
// horse, and 12 without tickets).
void ToggleScratch(PlanWindowState& state, int race, int horse);
// The list's context menu at `at` (screen coordinates; -1 for the
// keyboard's menu key): its commands carried out. False for a menu asked
// of another control.
bool PlanContextMenu(PlanWindowState& state, HWND from, LPARAM at);

// --- the summary and the copies (plan_summary.cpp) ---

HWND CreatePlanSummary(PlanWindowState& state, HINSTANCE instance);
void ShowSummary(PlanWindowState& state);
// The plan's count, started afresh for the plan as it stands; a pending
// copy waiting for the count given up moves to a counter of its own.
void StartCount(PlanWindowState& state);
// A count ended: kCountDoneMessage (ownCount false) or
// kCopyCountDoneMessage (true), with its generation.
void CountDone(PlanWindowState& state, bool ownCount, std::uint64_t generation);
void Copy(PlanWindowState& state);

// --- printing (plan_print.cpp) ---

// Print: the Print dialog, then the plan on the printer it chose; Cancel
// prints nothing, and a printer that fails is named in a message box.
void PrintPlan(PlanWindowState& state);

}  // namespace tallyhorn
