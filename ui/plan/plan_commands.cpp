// The plan window's commands: every change of the plan as one step of its
// history, the file the plan is tied to through undo and redo, Open and
// Save through the common dialogs, the question before New and Open replace
// work no file holds, and the autosave after every change.
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#include <commdlg.h>

#include <cwchar>
#include <string>
#include <utility>
#include <vector>

#include "calc/plan_file.h"
#include "ui/plan/autosave.h"
#include "ui/plan/plan_state.h"
#include "ui/win32/file_io.h"
#include "ui/win32/message_box.h"
#include "ui/win32/unicode.h"

namespace tallyhorn {
namespace {

constexpr const wchar_t* kTitleSuffix = L" - Tallyhorn plan";

// --- the file the plan is tied to ---

std::size_t CurrentTieIndex(const PlanWindowState& state) {
  const auto found = state.tieOfState.find(state.plan.State());
  return found != state.tieOfState.end() ? found->second : 0;
}

Tie& CurrentTie(PlanWindowState& state) { return state.ties[CurrentTieIndex(state)]; }

// A new tie, not yet given to any state of the plan.
std::size_t NewTie(PlanWindowState& state, std::wstring file) {
  state.ties.push_back(Tie{std::move(file), kNeverSaved});
  return state.ties.size() - 1;
}

// The plan as it stands now has this tie.
void TieCurrentState(PlanWindowState& state, std::size_t tie) { state.tieOfState[state.plan.State()] = tie; }

bool Unsaved(PlanWindowState& state) { return state.plan.State() != CurrentTie(state).savedState; }

// Whether the plan holds work that no file holds: rows never saved to a
// file, or changed since the last save.
bool HoldsUnfiledWork(PlanWindowState& state) {
  return !state.plan.Empty() && (CurrentTie(state).file.empty() || Unsaved(state));
}

void ShowTitle(PlanWindowState& state) {
  const Tie& tie = CurrentTie(state);
  std::wstring title = Unsaved(state) ? L"*" : L"";
  title += tie.file.empty() ? std::wstring(kPlanTitle) : FileNameOf(tie.file) + kTitleSuffix;
  SetWindowTextW(state.window, title.c_str());
}

// --- changes ---

// After every change: shown, counted, and kept for the next start. A
// failed autosave is said once, not at every change, until one succeeds.
void AfterChange(PlanWindowState& state, std::optional<std::size_t> select) {
  Refresh(state, select);
  const std::string error = SaveAutosave(state.plan.Rows());
  if (error.empty()) {
    state.autosaveFailed = false;
  } else if (!state.autosaveFailed) {
    state.autosaveFailed = true;
    Warn(state.window, "The plan could not be kept for the next start.\n\n" + error);
  }
}

/*
 * Makes one change of the plan's rows. The plan stays tied to the file it
 * was tied to: the new state of the plan takes the tie of the state before.
 */
template <typename Change>
void ChangePlan(PlanWindowState& state, Change change) {
  const std::size_t tie = CurrentTieIndex(state);
  if (const std::optional<std::size_t> select = change()) {
    TieCurrentState(state, tie);
    AfterChange(state, select);
  }
}

// The change of the selected row, when a row is selected.
template <typename Change>
void ChangeSelected(PlanWindowState& state, Change change) {
  if (const std::optional<std::size_t> row = SelectedRow(state)) {
    ChangePlan(state, [&] { return change(*row); });
  }
}

std::optional<Ticket> TicketToAdd(PlanWindowState& state, HWND owner) {
  TicketReading reading = state.links.calculatorTicket ? state.links.calculatorTicket() : TicketReading{};
  if (!reading.ticket) {
    Warn(owner, "The calculator's ticket is not added to the plan: it covers no combination (" + reading.error + ").");
  }
  return reading.ticket;
}

void ReplaceTicket(PlanWindowState& state) {
  const std::optional<std::size_t> row = SelectedRow(state);
  if (!row) {
    Warn(state.window, "Select the ticket to replace by the calculator's first.");
    return;
  }
  if (const std::optional<Ticket> ticket = TicketToAdd(state, state.window)) {
    ChangePlan(state, [&] { return state.plan.Replace(*row, *ticket); });
  }
}

// --- files ---

// The file the person picks in the common Open or Save As dialog, or L"".
std::wstring ChooseFile(PlanWindowState& state, bool save) {
  std::vector<wchar_t> name(32768, L'\0');
  if (save) {
    const std::wstring& file = CurrentTie(state).file;
    const std::wstring suggested = file.empty() ? std::wstring(L"plan.txt") : FileNameOf(file);
    std::wcsncpy(name.data(), suggested.c_str(), name.size() - 1);
  }
  OPENFILENAMEW dialog{};
  dialog.lStructSize = sizeof dialog;
  dialog.hwndOwner = state.window;
  dialog.lpstrFilter = L"Plan files (*.txt)\0*.txt\0All files (*.*)\0*.*\0";
  dialog.lpstrFile = name.data();
  dialog.nMaxFile = static_cast<DWORD>(name.size());
  dialog.lpstrDefExt = L"txt";
  dialog.lpstrTitle = save ? L"Save plan as" : L"Open plan";
  dialog.Flags = OFN_EXPLORER | OFN_PATHMUSTEXIST | OFN_NOCHANGEDIR | OFN_HIDEREADONLY |
                 (save ? OFN_OVERWRITEPROMPT | OFN_NOREADONLYRETURN : OFN_FILEMUSTEXIST);
  const BOOL chosen = save ? GetSaveFileNameW(&dialog) : GetOpenFileNameW(&dialog);
  return chosen ? std::wstring(name.data()) : std::wstring();
}

/*
 * Saves the plan to the file; a save that fails says why and changes
 * nothing, the file included. A save to another file than the plan's
 * (Save as) ties the plan to it, with every state since the plan was last
 * opened or started afresh: they are one document, now kept in that file.
 */
bool SaveTo(PlanWindowState& state, const std::wstring& path) {
  const std::string error = WriteFileAtomically(path, PlanFileText(state.plan.Rows()));
  if (!error.empty()) {
    Warn(state.window, "The plan is not saved.\n\n" + error);
    return false;
  }
  Tie& tie = CurrentTie(state);
  tie.file = path;
  tie.savedState = state.plan.State();
  ShowTitle(state);
  return true;
}

bool SaveAs(PlanWindowState& state) {
  const std::wstring path = ChooseFile(state, true);
  return !path.empty() && SaveTo(state, path);
}

// Saves into the file the title names, or asks for one; true when saved.
bool Save(PlanWindowState& state) {
  const std::wstring file = CurrentTie(state).file;
  return file.empty() ? SaveAs(state) : SaveTo(state, file);
}

// "The plan has 3 tickets not saved to a file. Save them first?", or the
// changes not saved to the file the plan is tied to.
std::string SaveQuestion(PlanWindowState& state) {
  const std::wstring& file = CurrentTie(state).file;
  if (!file.empty()) return "The plan has changes not saved to " + Utf8Of(FileNameOf(file)) + ". Save them first?";
  const std::size_t tickets = state.plan.Tickets().size();
  if (tickets == 0) return "The plan has notes not saved to a file. Save them first?";
  return "The plan has " + std::to_string(tickets) + (tickets == 1 ? " ticket" : " tickets") +
         " not saved to a file. Save " + (tickets == 1 ? "it" : "them") + " first?";
}

/*
 * Before New or Open replace the plan: when it holds work no file holds,
 * asks whether to save it first. True when the plan may be replaced (saved,
 * or the player chose not to); false when the player cancelled, or the save
 * did not happen (its dialog cancelled, or the file could not be written).
 * Whatever is replaced is also kept in the replaced plans' folder.
 */
bool MayReplacePlan(PlanWindowState& state) {
  if (HoldsUnfiledWork(state)) {
    switch (AskSaveFirst(state.window, SaveQuestion(state), Utf8Of(kPlanTitle))) {
      case SaveAnswer::kSave:
        if (!Save(state)) return false;
        break;
      case SaveAnswer::kDontSave:
        break;
      case SaveAnswer::kCancel:
        return false;
    }
  }
  if (const std::string error = KeepReplacedPlan(state.plan.Rows()); !error.empty()) {
    Warn(state.window, "The plan being replaced could not be kept in " + Utf8Of(ReplacedPlansFolder()) +
                           ". Undo still brings it back.\n\n" + error);
  }
  return true;
}

void NewPlan(PlanWindowState& state) {
  if (!MayReplacePlan(state)) return;
  const std::size_t tie = NewTie(state, L"");
  const auto select = state.plan.Clear();
  // An empty plan that no file holds has nothing to save.
  state.ties[tie].savedState = state.plan.State();
  TieCurrentState(state, tie);
  if (select) {
    AfterChange(state, select);
  } else {
    ShowTitle(state);
  }
}

}  // namespace

std::wstring PlanName(PlanWindowState& state) {
  const Tie& tie = CurrentTie(state);
  return tie.file.empty() ? std::wstring(L"Untitled") : FileNameOf(tie.file);
}

void StartPlanState(PlanWindowState& state, std::vector<PlanRow> rows) {
  state.plan.Reset(std::move(rows));
  // The plan the last run left is tied to no file, and unchanged.
  state.ties.assign(1, Tie{L"", state.plan.State()});
  state.tieOfState.clear();
  TieCurrentState(state, 0);
  Refresh(state, 0);
}

void Refresh(PlanWindowState& state, std::optional<std::size_t> select) {
  ShowRows(state, select);
  StartCount(state);
  ShowSummary(state);
  ShowTitle(state);
  if (state.links.planChanged) state.links.planChanged();
}

void SetRaceLineStep(PlanWindowState& state, const RaceLine& line) {
  ChangePlan(state, [&] { return state.plan.SetRaceLine(line); });
}

void AddTicketsStep(PlanWindowState& state, const std::vector<Ticket>& tickets) {
  ChangePlan(state, [&] { return state.plan.AddTickets(tickets); });
}

void AddTicket(PlanWindowState& state, HWND owner) {
  if (const std::optional<Ticket> ticket = TicketToAdd(state, owner)) {
    ChangePlan(state, [&] { return std::optional<std::size_t>(state.plan.Add(*ticket)); });
  }
}

void UndoOrRedo(PlanWindowState& state, bool undo) {
  // The state the plan returns to has the tie it had then.
  const std::optional<std::size_t> row = undo ? state.plan.Undo() : state.plan.Redo();
  if (row) AfterChange(state, row);
}

/*
 * Opens a plan file as one step of the plan, tied to the file. A file with
 * bad lines opens with its good ones, is named in a warning box with the
 * bad lines, and is not tied to the plan, so no save writes it over with
 * lines missing. A file that holds no ticket (empty, blank, notes alone,
 * or no line a ticket), or cannot be read, is not opened: the plan stays
 * as it is, and a box says why.
 */
void OpenPlanFile(PlanWindowState& state, const std::wstring& path) {
  const std::string name = Utf8Of(FileNameOf(path));
  FileRead read = ReadWholeFile(path);
  if (!read.bytes) {
    Warn(state.window, read.error.empty() ? "Could not read " + Utf8Of(path) + "." : read.error);
    return;
  }
  PlanFileReading reading = ReadPlanFile(std::move(*read.bytes));
  const std::string faults = PlanFaultMessage(reading);
  if (!reading.HasTicket()) {
    Warn(state.window, name + " is not opened: it holds no ticket." + (faults.empty() ? "" : "\n\n" + faults));
    return;
  }
  if (!MayReplacePlan(state)) return;
  const std::size_t tie = NewTie(state, faults.empty() ? path : std::wstring());
  const auto select = state.plan.Open(std::move(reading.rows));
  if (faults.empty()) state.ties[tie].savedState = state.plan.State();
  TieCurrentState(state, tie);
  if (select) {
    AfterChange(state, select);
  } else {
    ShowTitle(state);
  }
  if (!faults.empty()) {
    Warn(state.window, "Only the good lines of " + name + " are opened.\n\n" + faults +
                           "\n\nThe plan is not tied to the file: Save asks for a name, so the file is never "
                           "written over with lines missing.");
  }
}

// The selected ticket into the calculator, as it stands against the card:
// a ticket written in grades goes as the horses they stand for, with its
// race. A note or a race line has none to show, nor has a ticket the card
// refuses.
void ShowSelectedInCalculator(PlanWindowState& state) {
  const std::optional<std::size_t> row = SelectedRow(state);
  if (!row) return;
  const PlanRow& selected = state.plan.Rows()[*row];
  const TicketStanding& standing = state.plan.StandingOf(*row);
  if (!selected.IsTicket() || !standing.error.empty() || !state.links.showInCalculator) {
    MessageBeep(MB_OK);
    return;
  }
  state.links.showInCalculator(standing.ticket);
}

void Command(PlanWindowState& state, int id) {
  switch (id) {
    case kPlanAddId: AddTicket(state, state.window); break;
    case kPlanReplaceId: ReplaceTicket(state); break;
    case kPlanRemoveId: ChangeSelected(state, [&](std::size_t row) { return state.plan.Remove(row); }); break;
    case kPlanMoveUpId: ChangeSelected(state, [&](std::size_t row) { return state.plan.MoveUp(row); }); break;
    case kPlanMoveDownId: ChangeSelected(state, [&](std::size_t row) { return state.plan.MoveDown(row); }); break;
    case kPlanOpenId:
      if (const std::wstring path = ChooseFile(state, false); !path.empty()) OpenPlanFile(state, path);
      break;
    case kPlanSaveId: Save(state); break;
    case kPlanSaveAsId: SaveAs(state); break;
    case kPlanNewId: NewPlan(state); break;
    case kPlanCopyId: Copy(state); break;
    case kPlanPrintId: PrintPlan(state); break;
    case kPlanMakerId:
      if (state.links.openMaker) state.links.openMaker();
      break;
    case IDCANCEL: HidePlan(state); break;
    default: break;
  }
}

}  // namespace tallyhorn
