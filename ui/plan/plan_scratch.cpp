// The plan window's scratches: Ctrl+K, or the list's context menu, asks
// for a race and a horse in a small box and scratches the horse, or lets a
// scratched horse run again, as one step of the plan, so Ctrl+Z takes it
// back. The selected row's race is filled in. The scratch goes into the
// race's line; a race without one gets one, with the field its tickets
// were read against.
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "ui/plan/plan_state.h"
#include "ui/win32/dialog_template.h"
#include "ui/win32/unicode.h"

namespace tallyhorn {
namespace {

constexpr int kRaceEditId = kPlanScratchRaceId;
constexpr int kHorseEditId = kPlanScratchHorseId;
constexpr int kHintId = kPlanScratchHintId;
constexpr UINT kScratchCommand = 1;

constexpr const wchar_t* kHint = L"Scratches the horse, or lets a scratched horse run again.";

// What the box is given and gives back.
struct Prompt {
  int race = 0;  // 0: none filled in
  int horse = 0;
};

// A whole number from least to most, blanks around allowed.
std::optional<int> ReadNumber(const std::wstring& text, int least, int most) {
  const std::size_t first = text.find_first_not_of(L' ');
  if (first == std::wstring::npos) return std::nullopt;
  const std::size_t last = text.find_last_not_of(L' ');
  int value = 0;
  for (std::size_t i = first; i <= last; ++i) {
    if (text[i] < L'0' || text[i] > L'9') return std::nullopt;
    value = value * 10 + (text[i] - L'0');
    if (value > most) return std::nullopt;
  }
  if (value < least) return std::nullopt;
  return value;
}

INT_PTR CALLBACK PromptProcedure(HWND box, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG: {
      SetWindowLongPtrW(box, DWLP_USER, lParam);
      const auto* prompt = reinterpret_cast<const Prompt*>(lParam);
      SendDlgItemMessageW(box, kRaceEditId, EM_LIMITTEXT, 2, 0);
      SendDlgItemMessageW(box, kHorseEditId, EM_LIMITTEXT, 2, 0);
      if (prompt->race != 0) {
        SetDlgItemTextW(box, kRaceEditId, std::to_wstring(prompt->race).c_str());
        SetFocus(GetDlgItem(box, kHorseEditId));
        return FALSE;  // the focus is set
      }
      return TRUE;
    }
    case WM_COMMAND:
      if (LOWORD(wParam) == IDOK) {
        auto* prompt = reinterpret_cast<Prompt*>(GetWindowLongPtrW(box, DWLP_USER));
        const std::optional<int> race = ReadNumber(WideWindowText(GetDlgItem(box, kRaceEditId)), kFirstRace, kLastRace);
        const std::optional<int> horse = ReadNumber(WideWindowText(GetDlgItem(box, kHorseEditId)), 1, kMaxFieldSize);
        if (!race || !horse) {
          // Said in the box, which stays for the player to put right.
          SetDlgItemTextW(box, kHintId, L"Type a race from 1 to 99 and a horse from 1 to 20.");
          SetFocus(GetDlgItem(box, race ? kHorseEditId : kRaceEditId));
          MessageBeep(MB_ICONWARNING);
          return TRUE;
        }
        prompt->race = *race;
        prompt->horse = *horse;
        EndDialog(box, IDOK);
        return TRUE;
      }
      if (LOWORD(wParam) == IDCANCEL) {
        EndDialog(box, IDCANCEL);
        return TRUE;
      }
      return FALSE;
    default:
      return FALSE;
  }
}

// The race of the selected row: a race line's, or a ticket's with a race.
int SelectedRace(const PlanWindowState& state) {
  const std::optional<std::size_t> row = SelectedRow(state);
  if (!row) return 0;
  const PlanRow& selected = state.plan.Rows()[*row];
  if (selected.IsRaceLine()) return selected.raceLine->race;
  if (selected.IsTicket()) return selected.ticket.race;
  return 0;
}

// The largest field the plan's tickets on the race were read against: a
// one-race bet's rows, or a Pick-N's leg on the race; 0 for none.
FieldSize FieldOfTickets(const PlanWindowState& state, int race) {
  FieldSize field = 0;
  for (const Ticket& ticket : state.plan.Tickets()) {
    if (ticket.race == 0) continue;
    const int rows = RowCountOf(ticket.betType);
    if (IsPositionBet(ticket.betType)) {
      if (ticket.race != race) continue;
      for (int r = 0; r < rows; ++r) field = std::max(field, ticket.fieldSize[static_cast<std::size_t>(r)]);
    } else if (race >= ticket.race && race - ticket.race < rows) {
      field = std::max(field, ticket.fieldSize[static_cast<std::size_t>(race - ticket.race)]);
    }
  }
  return ClampFieldSize(field);
}

}  // namespace

void ScratchPrompt(PlanWindowState& state) {
  DialogTemplate dialog(kPlanScratchTitle, WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER, 190, 78);
  dialog.Add(DialogTemplate::kStatic, L"&Race:", SS_LEFT, -1, 7, 9, 30, 8);
  dialog.Add(DialogTemplate::kEdit, L"", WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL, kRaceEditId, 40, 7, 30, 12);
  dialog.Add(DialogTemplate::kStatic, L"&Horse:", SS_LEFT, -1, 84, 9, 30, 8);
  dialog.Add(DialogTemplate::kEdit, L"", WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL, kHorseEditId, 118, 7, 30, 12);
  dialog.Add(DialogTemplate::kStatic, kHint, SS_LEFT | SS_NOPREFIX, kHintId, 7, 28, 176, 20);
  dialog.Add(DialogTemplate::kButton, L"OK", WS_TABSTOP | BS_DEFPUSHBUTTON, IDOK, 78, 56, 50, 14);
  dialog.Add(DialogTemplate::kButton, L"Cancel", WS_TABSTOP | BS_PUSHBUTTON, IDCANCEL, 133, 56, 50, 14);
  Prompt prompt{SelectedRace(state), 0};
  const INT_PTR answer = DialogBoxIndirectParamW(GetModuleHandleW(nullptr), dialog.Get(), state.window,
                                                 PromptProcedure, reinterpret_cast<LPARAM>(&prompt));
  if (answer == IDOK) ToggleScratch(state, prompt.race, prompt.horse);
}

void ToggleScratch(PlanWindowState& state, int race, int horse) {
  if (race < kFirstRace || race > kLastRace || horse < 1 || horse > kMaxFieldSize) return;
  RaceLine line;
  if (const RaceLine* found = state.plan.Races().Find(race); found != nullptr) {
    line = *found;
  } else {
    line.race = race;
    const FieldSize field = FieldOfTickets(state, race);
    line.field = std::max(field != 0 ? field : FieldSize{kDefaultFieldSize}, FieldSize{horse});
  }
  if (horse > line.field) {
    Warn(state.window, "Race " + std::to_string(race) + " has a field of " + std::to_string(line.field) +
                           ": there is no horse " + std::to_string(horse) + " to scratch.");
    return;
  }
  const HorseMask bit = HorseMask{1} << (horse - 1);
  line.scratched ^= bit;
  if ((line.scratched & bit) != 0 && line.favourite == horse) line.favourite = 0;
  SetRaceLineStep(state, line);
}

bool PlanContextMenu(PlanWindowState& state, HWND from, LPARAM at) {
  if (from != state.list) return false;
  POINT point{static_cast<short>(LOWORD(at)), static_cast<short>(HIWORD(at))};
  if (at == -1) {
    // From the keyboard: under the selected row, or at the list's corner.
    RECT rect{LVIR_BOUNDS, 0, 0, 0};
    const std::optional<std::size_t> row = SelectedRow(state);
    if (!row || SendMessageW(state.list, LVM_GETITEMRECT, *row, reinterpret_cast<LPARAM>(&rect)) == 0) {
      rect = RECT{0, 0, 0, 0};
    }
    point = POINT{rect.left + Px(state, 16), rect.bottom};
    ClientToScreen(state.list, &point);
  }
  const HMENU menu = CreatePopupMenu();
  AppendMenuW(menu, MF_STRING, kScratchCommand, L"&Scratch a horse...\tCtrl+K");
  const auto chosen = static_cast<UINT>(
      TrackPopupMenu(menu, TPM_RETURNCMD | TPM_RIGHTBUTTON | TPM_NONOTIFY, point.x, point.y, 0, state.window, nullptr));
  DestroyMenu(menu);
  if (chosen == kScratchCommand) ScratchPrompt(state);
  return true;
}

}  // namespace tallyhorn
