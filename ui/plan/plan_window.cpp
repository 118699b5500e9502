// The plan window itself: its class, its controls laid out at its DPI, its
// place beside the calculator, its window procedure and its keys. What it
// holds lives in a PlanWindowState made with the window (WM_NCCREATE) and
// deleted with it (WM_NCDESTROY).
#include "ui/plan/plan_window.h"

#include <array>
#include <memory>
#include <optional>
#include <utility>

#include "res/resource.h"
#include "ui/plan/autosave.h"
#include "ui/plan/plan_state.h"
#include "ui/win32/beside_calculator.h"
#include "ui/win32/file_io.h"
#include "ui/win32/key_state.h"
#include "ui/win32/message_box.h"
#include "ui/win32/unicode.h"
#include "ui/win32/window_place.h"

namespace tallyhorn {
namespace {

constexpr const wchar_t* kClassName = L"TallyhornPlan";
constexpr UINT_PTR kPlaceTimer = 1;
// The file the window's place is kept in, in the data folder.
constexpr const wchar_t* kPlaceFile = L"plan-window.txt";

// Sizes in pixels at 96 dots per inch, laid out at the window's own DPI.
constexpr int kMargin = 8;
constexpr int kButtonWidth = 100;
constexpr int kButtonHeight = 24;
constexpr int kButtonGap = 4;
constexpr int kSmallestListHeight = 48;
constexpr int kSmallestListWidth = 240;
constexpr int kDefaultWidth = 620;
constexpr int kDefaultHeight = 420;

struct ButtonInfo {
  int id;
  const wchar_t* caption;
};

// "Save as..." takes v: a is Add's; "Ticket maker..." takes k.
constexpr std::array<ButtonInfo, 12> kButtons{{
    {kPlanAddId, L"&Add"},
    {kPlanReplaceId, L"&Replace"},
    {kPlanRemoveId, L"Re&move"},
    {kPlanMoveUpId, L"Move &up"},
    {kPlanMoveDownId, L"Move &down"},
    {kPlanOpenId, L"&Open..."},
    {kPlanSaveId, L"&Save"},
    {kPlanSaveAsId, L"Sa&ve as..."},
    {kPlanNewId, L"&New"},
    {kPlanCopyId, L"&Copy"},
    {kPlanMakerId, L"Ticket ma&ker..."},
    {kPlanPrintId, L"&Print..."},
}};

// What OpenPlanWindow hands the window being made: its state, which the
// window takes at WM_NCCREATE and deletes at WM_NCDESTROY.
struct Handover {
  PlanWindowState* state = nullptr;
  bool taken = false;  // the window took the state (and so deletes it)
};

// The state the window holds, or nullptr before WM_NCCREATE has stored it.
PlanWindowState* StateOf(HWND window) {
  return window != nullptr ? reinterpret_cast<PlanWindowState*>(GetWindowLongPtrW(window, GWLP_USERDATA)) : nullptr;
}

HWND CalculatorOf(const PlanWindowState& state) {
  return state.links.calculatorWindow ? state.links.calculatorWindow() : nullptr;
}

// --- the place of the window ---

// Beside the calculator, to its right; PlaceBesideCalculator moves it where
// it covers none of the calculator's controls when it is first shown.
RECT DefaultPlace(HWND calculator) {
  RECT beside{0, 0, 0, 0};
  if (calculator != nullptr) GetWindowRect(calculator, &beside);
  const UINT dpi = WindowDpi(calculator);
  const int gap = AtDpi(kMargin, dpi);
  return RECT{beside.right + gap, beside.top, beside.right + gap + AtDpi(kDefaultWidth, dpi),
              beside.top + AtDpi(kDefaultHeight, dpi)};
}

// The smallest window that still shows every button and the whole summary
// above a few rows of the list.
void SmallestSize(const PlanWindowState& state, MINMAXINFO& info) {
  const int buttons =
      Px(state, static_cast<int>(kButtons.size()) * (kButtonHeight + kButtonGap) - kButtonGap + 2 * kMargin);
  const int left = Px(state, 3 * kMargin + kSmallestListHeight + 6) + state.summaryLines * state.lineHeight;
  RECT rect{0, 0, Px(state, 3 * kMargin + kSmallestListWidth + kButtonWidth), buttons > left ? buttons : left};
  AdjustWindowRectEx(&rect, WS_OVERLAPPEDWINDOW, FALSE, 0);
  info.ptMinTrackSize.x = rect.right - rect.left;
  info.ptMinTrackSize.y = rect.bottom - rect.top;
}

// At the window's first show in a run: beside the calculator, covering
// none of its controls where the screen has room.
void PlaceAtFirstShow(PlanWindowState& state) {
  if (state.shownThisRun) return;
  state.shownThisRun = true;
  MINMAXINFO limits{};
  SmallestSize(state, limits);
  PlaceBesideCalculator(state.window, CalculatorOf(state), {Px(state, kDefaultWidth), Px(state, kDefaultHeight)},
                        {limits.ptMinTrackSize.x, limits.ptMinTrackSize.y}, Px(state, kMargin), state.placeWasKept);
}

// --- the controls ---

/*
 * Gives every control the system's message font at the window's DPI (the
 * system gives it at its own DPI), and measures its line height for the
 * summary. Called when the controls are made and again when the window
 * moves to a monitor of another DPI.
 */
void SetPlanFont(PlanWindowState& state) {
  NONCLIENTMETRICSW metrics{};
  metrics.cbSize = sizeof metrics;
  HFONT font = nullptr;
  if (SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0)) {
    metrics.lfMessageFont.lfHeight =
        MulDiv(metrics.lfMessageFont.lfHeight, static_cast<int>(state.dpi), static_cast<int>(SystemDpi()));
    font = CreateFontIndirectW(&metrics.lfMessageFont);
  }
  const HFONT shown = font != nullptr ? font : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
  for (HWND child = GetWindow(state.window, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
    SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(shown), TRUE);
  }
  if (state.font != nullptr) DeleteObject(state.font);
  state.font = font;

  if (HDC dc = GetDC(state.window); dc != nullptr) {
    const HGDIOBJ old = SelectObject(dc, shown);
    TEXTMETRICW text{};
    if (GetTextMetricsW(dc, &text)) state.lineHeight = text.tmHeight;
    SelectObject(dc, old);
    ReleaseDC(state.window, dc);
  }
}

// The list, the summary and the buttons, in their Tab order.
void CreateControls(PlanWindowState& state) {
  const HINSTANCE instance = GetModuleHandleW(nullptr);
  state.list = CreatePlanList(state, instance);
  state.summary = CreatePlanSummary(state, instance);
  for (const ButtonInfo& button : kButtons) {
    CreateWindowExW(0, L"BUTTON", button.caption, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 0, 0, 0, 0,
                    state.window, reinterpret_cast<HMENU>(static_cast<INT_PTR>(button.id)), instance, nullptr);
  }
  SetPlanFont(state);
}

// --- the window's procedure ---

// The window has just been made: it takes its state and makes its
// controls. False when there is no state to take.
bool OnCreate(HWND window, const CREATESTRUCTW& create) {
  auto* handover = static_cast<Handover*>(create.lpCreateParams);
  if (handover == nullptr || handover->state == nullptr) return false;
  PlanWindowState* state = handover->state;
  handover->taken = true;
  SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(state));
  state->window = window;
  state->dpi = WindowDpi(window);
  CreateControls(*state);
  return true;
}

// Moved to a monitor of another DPI: the font and every length at the new
// DPI, in the rectangle the system suggests for it.
void OnDpiChanged(PlanWindowState& state, WPARAM wParam, LPARAM lParam) {
  state.dpi = HIWORD(wParam);
  SetPlanFont(state);
  TakeSuggestedRect(state.window, lParam);
  Layout(state);
}

// The control that had the keyboard gets it back, as in a dialog.
void OnActivate(PlanWindowState& state, WPARAM wParam) {
  if (LOWORD(wParam) == WA_INACTIVE) {
    const HWND focus = GetFocus();
    if (focus != nullptr && IsChild(state.window, focus)) state.lastFocus = focus;
  } else if (HIWORD(wParam) == 0) {
    SetFocus(state.lastFocus != nullptr && IsWindow(state.lastFocus) ? state.lastFocus : state.list);
  }
}

// The window is going: its state goes with it.
void OnNcDestroy(HWND window, PlanWindowState* state) {
  SetWindowLongPtrW(window, GWLP_USERDATA, 0);
  if (state == nullptr) return;
  KillTimer(window, kPlaceTimer);
  state->counter.reset();
  state->copyCounter.reset();
  if (state->font != nullptr) DeleteObject(state->font);
  delete state;
}

LRESULT CALLBACK PlanProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE && !OnCreate(window, *reinterpret_cast<const CREATESTRUCTW*>(lParam))) return FALSE;
  PlanWindowState* state = StateOf(window);
  if (message == WM_NCDESTROY) {
    OnNcDestroy(window, state);
    return DefWindowProcW(window, message, wParam, lParam);
  }
  if (state == nullptr) return DefWindowProcW(window, message, wParam, lParam);
  switch (message) {
    case WM_SIZE:
      Layout(*state);
      [[fallthrough]];
    case WM_MOVE:
      // The place is kept once the window has stayed put for a moment.
      SetTimer(window, kPlaceTimer, 500, nullptr);
      return 0;
    case WM_TIMER:
      if (wParam == kPlaceTimer) {
        KillTimer(window, kPlaceTimer);
        KeepWindowPlace(window, DataFilePath(kPlaceFile));
      }
      return 0;
    case WM_DPICHANGED:
      OnDpiChanged(*state, wParam, lParam);
      return 0;
    case WM_GETMINMAXINFO:
      SmallestSize(*state, *reinterpret_cast<MINMAXINFO*>(lParam));
      return 0;
    case WM_ACTIVATE:
      OnActivate(*state, wParam);
      return 0;
    case WM_COMMAND:
      if (HIWORD(wParam) == BN_CLICKED || lParam == 0) Command(*state, LOWORD(wParam));
      return 0;
    case WM_NOTIFY:
      if (auto* notice = reinterpret_cast<NMHDR*>(lParam); notice->hwndFrom == state->list) ListNotice(*state, *notice);
      return 0;
    case WM_CONTEXTMENU:
      if (PlanContextMenu(*state, reinterpret_cast<HWND>(wParam), lParam)) return 0;
      return DefWindowProcW(window, message, wParam, lParam);
    case kCountDoneMessage:
    case kCopyCountDoneMessage:
      CountDone(*state, message == kCopyCountDoneMessage, wParam);
      return 0;
    case WM_CLOSE:
      // Closing the plan window only puts it away: the plan stays.
      HidePlan(*state);
      return 0;
    default:
      return DefWindowProcW(window, message, wParam, lParam);
  }
}

bool RegisterPlanClass() {
  static bool registered = false;
  if (registered) return true;
  INITCOMMONCONTROLSEX controls{};
  controls.dwSize = sizeof controls;
  controls.dwICC = ICC_LISTVIEW_CLASSES | ICC_STANDARD_CLASSES;
  InitCommonControlsEx(&controls);
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof windowClass;
  windowClass.lpfnWndProc = PlanProcedure;
  windowClass.hInstance = GetModuleHandleW(nullptr);
  windowClass.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));  // the arrow
  windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  windowClass.lpszClassName = kClassName;
  // The program's icons, when it carries them.
  windowClass.hIcon = LoadIconW(windowClass.hInstance, MAKEINTRESOURCEW(IDI_TALLYHORN));
  windowClass.hIconSm = LoadIconW(windowClass.hInstance, MAKEINTRESOURCEW(IDI_TALLYHORN_SMALL));
  registered = RegisterClassExW(&windowClass) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
  return registered;
}

// --- keys ---

// Ctrl and a key: the plan's commands; false leaves it to the dialog keys.
bool TakeControlKey(PlanWindowState& state, const MSG& message, bool shift) {
  const HWND target = message.hwnd;
  switch (message.wParam) {
    case VK_UP: Command(state, kPlanMoveUpId); return true;
    case VK_DOWN: Command(state, kPlanMoveDownId); return true;
    case 'O': Command(state, kPlanOpenId); return true;
    case 'S': Command(state, shift ? kPlanSaveAsId : kPlanSaveId); return true;
    case 'N': Command(state, kPlanNewId); return true;
    case 'P': Command(state, kPlanPrintId); return true;
    case 'Z': UndoOrRedo(state, !shift); return true;
    case 'Y': UndoOrRedo(state, false); return true;
    case 'K': ScratchPrompt(state); return true;
    case 'A':
      if (target != state.summary) return false;
      SendMessageW(target, EM_SETSEL, 0, -1);
      return true;
    case 'C': {
      // Figures selected in the summary copy as they are; anywhere else
      // Ctrl+C copies the whole plan.
      if (target == state.summary) {
        DWORD start = 0, end = 0;
        SendMessageW(target, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
        if (start != end) return false;
      }
      Command(state, kPlanCopyId);
      return true;
    }
    default:
      return false;
  }
}

// The keys the plan window answers itself; false leaves the message to
// the dialog keys.
bool TakePlanKey(PlanWindowState& state, const MSG& message) {
  if (message.message != WM_KEYDOWN) return false;
  const Modifiers held = HeldModifiers();
  const HWND target = message.hwnd;
  switch (message.wParam) {
    case VK_RETURN:
      if (held.alt) return false;
      if (held.control) {
        AddTicket(state, state.window);
      } else if (target == state.list) {
        ShowSelectedInCalculator(state);
      } else if (IsPushButton(target)) {
        SendMessageW(target, BM_CLICK, 0, 0);
      }
      return true;
    case VK_ESCAPE:
      HidePlan(state);
      return true;
    case VK_DELETE:
      if (held.control || held.shift) return false;
      Command(state, kPlanRemoveId);
      return true;
    default:
      return held.control && TakeControlKey(state, message, held.shift);
  }
}

}  // namespace

void Warn(HWND owner, const std::string& text) {
  ShowMessageBox(owner, text, Utf8Of(kPlanTitle), MB_ICONWARNING | MB_OK);
}

void Layout(PlanWindowState& state) {
  RECT client{};
  GetClientRect(state.window, &client);
  const int margin = Px(state, kMargin);
  const int buttonsLeft = client.right - margin - Px(state, kButtonWidth);
  int y = margin;
  for (const ButtonInfo& button : kButtons) {
    MoveWindow(GetDlgItem(state.window, button.id), buttonsLeft, y, Px(state, kButtonWidth), Px(state, kButtonHeight),
               TRUE);
    y += Px(state, kButtonHeight + kButtonGap);
  }
  const int width = buttonsLeft - 2 * margin > 0 ? buttonsLeft - 2 * margin : 0;
  const int summaryHeight = state.summaryLines * state.lineHeight + Px(state, 6);
  const int summaryTop = client.bottom - margin - summaryHeight;
  const int listHeight = summaryTop - margin - margin;
  MoveWindow(state.list, margin, margin, width, listHeight > 0 ? listHeight : 0, TRUE);
  SizeColumns(state, width);
  MoveWindow(state.summary, margin, summaryTop, width, summaryHeight, TRUE);
}

void ShowPlanQuietly(PlanWindowState& state) {
  if (IsWindowVisible(state.window)) return;
  PlaceAtFirstShow(state);
  ShowWindow(state.window, SW_SHOWNOACTIVATE);
}

void HidePlan(PlanWindowState& state) {
  KeepWindowPlace(state.window, DataFilePath(kPlaceFile));
  ShowWindow(state.window, SW_HIDE);
  if (const HWND calculator = CalculatorOf(state); calculator != nullptr) SetActiveWindow(calculator);
}

HWND OpenPlanWindow(PlanLinks links, const std::wstring& planFile) {
  if (!RegisterPlanClass()) return nullptr;
  auto state = std::make_unique<PlanWindowState>(std::move(links));
  const std::optional<RECT> kept = KeptWindowPlace(DataFilePath(kPlaceFile));
  const RECT place = kept ? *kept : DefaultPlace(CalculatorOf(*state));
  // Where it really goes is settled when it is first shown.
  state->placeWasKept = kept.has_value();
  // The window owns its state from WM_NCCREATE on, and deletes it with
  // itself, even when it fails to be made after that; one that never got
  // so far leaves it here.
  Handover handover{state.get()};
  const HWND window = CreateWindowExW(WS_EX_CONTROLPARENT, kClassName, kPlanTitle, WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN,
                                      place.left, place.top, place.right - place.left, place.bottom - place.top,
                                      nullptr, nullptr, GetModuleHandleW(nullptr), &handover);
  PlanWindowState* held = handover.taken ? state.release() : nullptr;
  if (window == nullptr || held == nullptr) return nullptr;
  Layout(*held);

  AutosaveLoad load = LoadAutosave();
  StartPlanState(*held, std::move(load.rows));
  if (!held->plan.Empty() || !planFile.empty() || !load.message.empty()) ShowPlanQuietly(*held);
  if (!load.message.empty()) Warn(window, load.message);
  if (!planFile.empty()) OpenPlanFile(*held, planFile);
  return window;
}

void ClosePlanWindow(HWND plan) {
  if (StateOf(plan) == nullptr) return;
  KeepWindowPlace(plan, DataFilePath(kPlaceFile));
  DestroyWindow(plan);
}

bool TakePlanMessage(HWND plan, MSG& message) {
  PlanWindowState* state = StateOf(plan);
  if (state == nullptr) return false;
  if (message.hwnd != plan && !IsChild(plan, message.hwnd)) return false;
  if (TakePlanKey(*state, message)) return true;
  return IsDialogMessageW(plan, &message) != FALSE;
}

void AddCalculatorTicket(HWND plan) {
  PlanWindowState* state = StateOf(plan);
  if (state == nullptr) return;
  ShowPlanQuietly(*state);
  AddTicket(*state, CalculatorOf(*state));
}

Card PlanCardOf(HWND plan) {
  const PlanWindowState* state = StateOf(plan);
  return state != nullptr ? state->plan.Races() : Card();
}

std::vector<Ticket> PlanTicketsOf(HWND plan) {
  const PlanWindowState* state = StateOf(plan);
  return state != nullptr ? state->plan.Tickets() : std::vector<Ticket>();
}

void SetPlanRaceLine(HWND plan, const RaceLine& line) {
  if (PlanWindowState* state = StateOf(plan)) SetRaceLineStep(*state, line);
}

void UndoPlanStep(HWND plan, bool undo) {
  if (PlanWindowState* state = StateOf(plan)) UndoOrRedo(*state, undo);
}

void AddPlanTickets(HWND plan, const std::vector<Ticket>& tickets) {
  PlanWindowState* state = StateOf(plan);
  if (state == nullptr) return;
  ShowPlanQuietly(*state);
  AddTicketsStep(*state, tickets);
}

void OpenHandedPlanFile(HWND plan, const std::wstring& path) {
  PlanWindowState* state = StateOf(plan);
  if (state == nullptr) return;
  PlaceAtFirstShow(*state);
  ShowWindow(plan, SW_SHOW);
  SetForegroundWindow(plan);
  OpenPlanFile(*state, path);
}

}  // namespace tallyhorn
