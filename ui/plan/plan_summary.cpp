// The plan window's summary and its copies: the figures by pool below
// the list with each pool's chance, a line for each scratched horse, the
// distinct count taken off the window's thread, and Copy,
// which puts on the clipboard what tallyhorn-cli prints for the plan.
#include "calc/format.h"
#include "calc/scratches.h"
#include "calc/summary.h"
#include "ui/plan/plan_state.h"
#include "ui/win32/clipboard.h"
#include "ui/win32/subclass.h"
#include "ui/win32/unicode.h"

namespace tallyhorn {
namespace {

/*
 * The summary is a read-only multi-line edit, which asks the dialog keys
 * for every key, Tab included, and so would keep the focus for good once
 * Tab brought it there. It answers that it wants no more than the
 * characters, the arrows (to move through its figures) and its selection.
 */
LRESULT CALLBACK SummaryKeys(HWND summary, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR) {
  const LRESULT result = PassOn(summary, message, wParam, lParam, SummaryKeys);
  if (message == WM_GETDLGCODE) return result & ~(DLGC_WANTALLKEYS | DLGC_WANTTAB);
  return result;
}

void CopyNow(PlanWindowState& state, const PendingCopy& copy, const PlanDistinct& counted) {
  // What tallyhorn-cli prints for the plan's file, with the distinct count
  // and the outcome tables as the worker took them; notes are no part of
  // it.
  const std::string text = PlanCopyText(copy.tickets, copy.card, DistinctTotal(counted.byPool), copy.refused, counted.tables);
  if (!PutClipboardText(state.window, Utf16Of(text))) {
    Warn(state.window, "The plan is not copied: another program holds the clipboard. Try again.");
  }
}

/*
 * The plan is about to be counted afresh, so the count a pending copy waits
 * for is given up: the copy's tickets are counted on a counter of its own
 * instead, and the copy is made when that count ends. A copy is never
 * dropped, and never takes a plan other than the one it was asked for.
 */
void HandOverPendingCopy(PlanWindowState& state) {
  if (!state.pendingCopy || state.pendingCopy->ownCount) return;
  if (!state.copyCounter) state.copyCounter = std::make_unique<DistinctCounter>(state.window, kCopyCountDoneMessage);
  state.pendingCopy->generation = state.copyCounter->Start(state.pendingCopy->tickets, state.pendingCopy->card);
  state.pendingCopy->ownCount = true;
}

}  // namespace

HWND CreatePlanSummary(PlanWindowState& state, HINSTANCE instance) {
  // Read-only, so its figures can be selected and copied as they are.
  // Its lines are never wrapped (they scroll), so each takes one line of
  // its height.
  const HWND summary = CreateWindowExW(0, L"EDIT", L"", WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_MULTILINE | ES_READONLY | ES_AUTOHSCROLL,
                                       0, 0, 0, 0, state.window,
                                       reinterpret_cast<HMENU>(static_cast<INT_PTR>(kPlanSummaryId)), instance, nullptr);
  // Tab and Enter are the window's keys, not the summary's: Tab moves on
  // from it to the buttons, as from every other control.
  Subclass(summary, SummaryKeys);
  return summary;
}

void ShowSummary(PlanWindowState& state) {
  const PlanFigures figures = FiguresOf(state.plan.AfterScratches());
  std::string text = PlanSummaryText(figures, state.distinct, state.poolChances);
  // Under the plan's line, what each scratched horse did to the tickets, as
  // tallyhorn-cli prints it.
  for (const ScratchTally& tally : state.plan.ScratchTallies()) {
    std::string line = ScratchLine(tally);
    if (!line.empty() && line.back() == '\n') line.pop_back();
    text += "\r\n" + line;
  }
  // A ticket the card refuses (a grade on a race without a race line, a
  // horse beyond a race's field) stays in the list with its reason, and is
  // neither counted nor copied.
  if (const std::size_t refused = state.plan.Refused(); refused != 0) {
    text += "\r\nNot counted: " + CountWithNoun(std::to_string(refused), "ticket", "tickets") +
            " the card refuses (the list says why).";
  }
  int lines = 1;
  for (char c : text) lines += c == '\n' ? 1 : 0;
  SetWindowTextW(state.summary, Utf16Of(text).c_str());
  if (lines != state.summaryLines) {
    state.summaryLines = lines;
    Layout(state);
  }
}

void StartCount(PlanWindowState& state) {
  HandOverPendingCopy(state);
  if (!state.counter) state.counter = std::make_unique<DistinctCounter>(state.window, kCountDoneMessage);
  if (state.plan.Tickets().empty()) {
    state.distinct = DistinctByPool{};
    state.tables.clear();
    state.poolChances.clear();
    state.ticketChances.clear();
    state.generation = state.counter->Start({});
  } else {
    state.distinct.reset();
    state.poolChances.clear();
    state.ticketChances.clear();
    state.generation = state.counter->Start(state.plan.Tickets(), state.plan.Races());
  }
}

void CountDone(PlanWindowState& state, bool ownCount, std::uint64_t generation) {
  DistinctCounter* counter = ownCount ? state.copyCounter.get() : state.counter.get();
  if (counter == nullptr || (!ownCount && generation != state.generation)) return;
  const std::optional<PlanDistinct> result = counter->Result(generation);
  if (!result) return;
  if (!ownCount) {
    state.distinct = result->byPool;
    state.tables = result->tables;
    state.poolChances = result->chances;
    state.ticketChances = result->ticketChances;
    ShowSummary(state);
    InvalidateRect(state.list, nullptr, FALSE);  // the Chance column
  }
  // The pending copy is made when it was waiting for this count.
  if (state.pendingCopy && state.pendingCopy->ownCount == ownCount && state.pendingCopy->generation == generation) {
    const PendingCopy copy = std::move(*state.pendingCopy);
    state.pendingCopy.reset();
    CopyNow(state, copy, *result);
  }
}

void Copy(PlanWindowState& state) {
  if (state.plan.Tickets().empty()) {
    MessageBeep(MB_ICONWARNING);
    return;
  }
  // The summary line needs the distinct count: a copy asked for while it
  // runs is made when it ends, of the plan as it stands now. A copy asked
  // for earlier and still waiting is superseded.
  state.pendingCopy.reset();
  PendingCopy copy{state.plan.Tickets(), state.plan.Races(), state.plan.Refused(), state.generation, false};
  if (state.distinct) {
    CopyNow(state, copy,
            PlanDistinct{state.generation, *state.distinct, state.tables, state.poolChances, state.ticketChances});
  } else {
    state.pendingCopy = std::move(copy);
  }
}

}  // namespace tallyhorn
