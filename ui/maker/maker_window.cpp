// The ticket maker's window: the bet type and first race, the card grid
// with each leg's field, the six families with their bases, weights and
// figures, the fit to a budget, the status line and the table of outcomes.
// This file makes the window and its controls, lays them out at the
// window's DPI, answers its messages and keys, and offers what
// maker_window.h promises; the grid, the families and the table have files
// of their own (maker_state.h says which). What the window holds lives in a
// MakerState made with the window (WM_NCCREATE) and deleted with it
// (WM_NCDESTROY). Every change of a grade, a scratch, a field or the odds
// is one step of the plan, handed over through MakerLinks::setRaceLine;
// the card shown is always the one the links give back.
#include "ui/maker/maker_window.h"

#include <algorithm>
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "ui/maker/maker_state.h"
#include "ui/win32/key_state.h"
#include "ui/win32/unicode.h"

namespace tallyhorn {

// --- what the grid, the families and the table share (maker_state.h) ---

std::string ControlText(const MakerState& state, int id) { return Utf8Of(WideWindowText(Control(state, id))); }

void SetControlText(MakerState& state, int id, const std::string& text) {
  const std::wstring wide = Utf16Of(text);
  if (WideWindowText(Control(state, id)) == wide) return;
  state.settingText = true;
  SetWindowTextW(Control(state, id), wide.c_str());
  state.settingText = false;
}

void SetStatus(MakerState& state, const std::string& text) { SetControlText(state, kMakerStatusId, text); }

// Read digit by digit, so that no text of any length can overflow.
std::optional<int> ReadWhole(const std::string& text, int least, int most) {
  const std::size_t first = text.find_first_not_of(' ');
  const std::size_t last = text.find_last_not_of(' ');
  if (first == std::string::npos) return std::nullopt;
  long long value = 0;
  for (std::size_t i = first; i <= last; ++i) {
    if (text[i] < '0' || text[i] > '9') return std::nullopt;
    value = value * 10 + (text[i] - '0');
    if (value > most) return std::nullopt;
  }
  if (value < least) return std::nullopt;
  return static_cast<int>(value);
}

std::string Dollars(std::uint64_t cents) {
  std::string text = "$";
  text += GroupedDollars(WideNumber(cents));
  return text;
}

// --- the legs ---

int LegCount(const MakerState& state) { return IsPositionBet(state.betType) ? 1 : RowCountOf(state.betType); }

int RaceOfLeg(const MakerState& state, int leg) { return state.firstRace + (IsPositionBet(state.betType) ? 0 : leg); }

bool LegsFit(const MakerState& state) { return RaceOfLeg(state, LegCount(state) - 1) <= kLastRace; }

RaceLine LineOf(const MakerState& state, int race) {
  if (const RaceLine* line = state.card.Find(race); line != nullptr) return *line;
  RaceLine line;
  line.race = race;
  return line;
}

// The cursor is kept on the bet's legs; the table is counted afresh.
void Refresh(MakerState& state) {
  state.card = state.links.card ? state.links.card() : Card{};
  const int legs = LegCount(state);
  state.cursorLeg = std::clamp(state.cursorLeg, 0, legs - 1);
  ShowFields(state);
  ShowOdds(state);
  ShowFamilies(state);
  InvalidateRect(state.grid, nullptr, TRUE);
  StartTable(state);
}

// A child control of the window, visible, at no size until Layout places it.
HWND MakeControl(MakerState& state, const wchar_t* className, const wchar_t* text, DWORD style, int id,
                 DWORD exStyle) {
  return CreateWindowExW(exStyle, className, text, WS_CHILD | WS_VISIBLE | style, 0, 0, 0, 0, state.window,
                         reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleW(nullptr), nullptr);
}

namespace {

constexpr const wchar_t* kClassName = L"TallyhornMaker";

// Sizes in pixels at 96 dots per inch, laid out at the window's own DPI.
// The grid is as tall as the bet's legs, and everything below it moves
// with it, so a Pick-3 maker is short and a Pick-8 maker tall; the window
// is as wide as the grid of twenty horses and each leg's field beside it.
constexpr int kMargin = 8;
constexpr int kGap = 6;
constexpr int kEditHeight = 21;
constexpr int kLabelHeight = 16;
constexpr int kButtonHeight = 24;
constexpr int kFieldWidth = 32;
constexpr int kGridWidth = kLegLabel + kSlotCount * kCell;
constexpr int kClientWidth = kMargin + kGridWidth + kGap + kFieldWidth + kMargin;
constexpr int kRight = kClientWidth - kMargin;
constexpr int kGridTop = 54;
// The odds row under the grid: its label, the odds edit and the line on
// the cursor's horse.
constexpr int kOddsLabelWidth = 78;
constexpr int kOddsWidth = 230;
constexpr int kOddsRow = kEditHeight + kGap;
constexpr int kFamilyRowHeight = 24;
constexpr int kStatusHeight = 30;  // two lines
constexpr int kListHeight = 120;   // the header and about six patterns
constexpr int kOutcomesLabelHeight = 2 * kLabelHeight - 2;  // the pool's figures and chance, wrapped
constexpr int kLeastListHeight = 60;

// The families' columns: the check box, the base, the weight, then the
// figures; the pattern's edit takes the start of the figures' column on
// its own row.
constexpr int kBaseLeft = 112;
constexpr int kWeightLeft = 170;
constexpr int kFiguresLeft = 216;
constexpr int kPatternWidth = 80;

// The tops of the rows below the grid, for a grid of `legs` legs.
struct RowTops {
  int families = 0;  // the families' headers
  int familyRows = 0;
  int total = 0;
  int fit = 0;
  int status = 0;
  int outcomes = 0;  // the table's label
  int list = 0;
};

// The numbers' row and a row for each leg.
constexpr int GridHeight(int legs) { return (1 + legs) * kCell; }

constexpr RowTops TopsFor(int legs) {
  RowTops tops;
  tops.families = kGridTop + GridHeight(legs) + kGap + kOddsRow;
  tops.familyRows = tops.families + kLabelHeight;
  tops.total = tops.familyRows + kFamilyCount * kFamilyRowHeight + 2;
  tops.fit = tops.total + kLabelHeight + 4;
  tops.status = tops.fit + kButtonHeight + 4;
  tops.outcomes = tops.status + kStatusHeight + 4;
  tops.list = tops.outcomes + kOutcomesLabelHeight;
  return tops;
}

constexpr int ClientHeightFor(int legs) { return TopsFor(legs).list + kListHeight + kMargin; }

constexpr std::array<const wchar_t*, kFamilyCount> kFamilyCaptions{
    L"&All A", L"One &B", L"T&wo B", L"One &C", L"One B, o&ne C", L"&Pattern"};

// The first race typed, taken when it reads and differs.
void TakeFirstRace(MakerState& state) {
  const std::optional<int> race = ReadWhole(ControlText(state, kMakerFirstRaceId), kFirstRace, kLastRace);
  if (!race || *race == state.firstRace) return;
  state.firstRace = *race;
  Refresh(state);
}

// --- the controls ---

// A label; an ID only for a label the layout places.
HWND MakeLabel(MakerState& state, const wchar_t* text, int id = -1) { return MakeControl(state, L"STATIC", text, SS_LEFT, id); }

// A one-line edit that scrolls its text, in the Tab order.
HWND MakeEdit(MakerState& state, const wchar_t* text, int id) {
  return MakeControl(state, L"EDIT", text, WS_TABSTOP | ES_AUTOHSCROLL, id, WS_EX_CLIENTEDGE);
}

constexpr int kBetLabelId = 200;
constexpr int kRaceLabelId = 201;
constexpr int kCardLabelId = 202;
constexpr int kFieldLabelId = 203;
constexpr int kHeaderIds = 204;  // family, base, weight, figures: 204 to 207
constexpr int kBudgetLabelId = 209;
constexpr int kStepLabelId = 210;

// The controls, made in their Tab order.
void CreateControls(MakerState& state) {
  MakeLabel(state, L"Bet &type:", kBetLabelId);
  const HWND combo =
      MakeControl(state, WC_COMBOBOXW, L"", WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST, kMakerBetTypeId);
  for (const BetTypeInfo& info : BetTypeTable) SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Utf16Of(info.name).c_str()));
  SendMessageW(combo, CB_SETCURSEL, static_cast<WPARAM>(state.betType), 0);
  MakeLabel(state, L"First &race:", kRaceLabelId);
  const HWND race = MakeEdit(state, std::to_wstring(state.firstRace).c_str(), kMakerFirstRaceId);
  SendMessageW(race, EM_LIMITTEXT, 2, 0);
  MakeLabel(state, L"Car&d: click a horse to step its grade, or keys A, B, C, Space; S scratches; arrows move.",
            kCardLabelId);
  state.grid = MakeControl(state, kGridClassName, L"", WS_TABSTOP, kMakerGridId);
  MakeLabel(state, L"Field", kFieldLabelId);
  for (int leg = 0; leg < kRowCount; ++leg) {
    const HWND field = MakeEdit(state, L"", kMakerFieldId + leg);
    SendMessageW(field, EM_LIMITTEXT, 2, 0);
  }
  MakeLabel(state, L"Odds:", kOddsLabelId);
  MakeEdit(state, L"", kMakerOddsId);
  MakeControl(state, L"STATIC", L"", SS_LEFT | SS_ENDELLIPSIS | SS_NOPREFIX, kMakerHorseId);
  const std::array<const wchar_t*, 4> headers{L"Family", L"Base $", L"Weight", L"Tickets, bets and cost"};
  for (std::size_t i = 0; i < headers.size(); ++i) MakeLabel(state, headers[i], kHeaderIds + static_cast<int>(i));
  for (int k = 0; k < kFamilyCount; ++k) {
    const auto kind = static_cast<FamilyKind>(k);
    MakeControl(state, L"BUTTON", kFamilyCaptions[static_cast<std::size_t>(k)], WS_TABSTOP | BS_AUTOCHECKBOX,
                FamilyControl(kMakerCheckId, kind));
    MakeEdit(state, L"1", FamilyControl(kMakerBaseId, kind));
    MakeEdit(state, L"1", FamilyControl(kMakerWeightId, kind));
    if (kind == FamilyKind::kPattern) MakeEdit(state, L"", kMakerPatternId);
    MakeControl(state, L"STATIC", L"", SS_LEFT | SS_ENDELLIPSIS | SS_NOPREFIX, FamilyControl(kMakerFiguresId, kind));
  }
  CheckDlgButton(state.window, FamilyControl(kMakerCheckId, FamilyKind::kAllA), BST_CHECKED);
  MakeControl(state, L"STATIC", L"", SS_LEFT | SS_NOPREFIX, kMakerTotalId);
  MakeLabel(state, L"Bud&get $", kBudgetLabelId);
  MakeEdit(state, L"", kMakerBudgetId);
  MakeLabel(state, L"&Step $", kStepLabelId);
  MakeEdit(state, Utf16Of(GroupedDollars(WideNumber(kDefaultFitStepCents))).c_str(), kMakerStepId);
  MakeControl(state, L"BUTTON", L"&Fit", WS_TABSTOP | BS_PUSHBUTTON, kMakerFitId);
  MakeControl(state, L"BUTTON", L"Add to p&lan", WS_TABSTOP | BS_DEFPUSHBUTTON, kMakerAddId);
  MakeControl(state, L"STATIC", L"", SS_LEFT | SS_NOPREFIX, kMakerStatusId);
  MakeLabel(state, L"&Outcomes by grades", kOutcomesLabelId);
  state.list = CreateOutcomeList(state);
}

// The message font of the system at the window's DPI, for every control.
void SetMakerFont(MakerState& state) {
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
}

// A control placed by its sizes at 96 DPI.
void Place(MakerState& state, int id, int x, int y, int width, int height) {
  MoveWindow(Control(state, id), Px(state, x), Px(state, y), Px(state, width), Px(state, height), TRUE);
}

// Every control placed at the window's DPI: the grid as tall as the bet's
// legs, the labels, figures and status as wide as the window, and the
// list taking the rest of the client area.
void Layout(MakerState& state) {
  RECT client{};
  GetClientRect(state.window, &client);
  const int legs = LegCount(state);
  const RowTops tops = TopsFor(legs);
  // The width the window has beyond its least, which the texts take.
  const int right = std::max(kRight, MulDiv(static_cast<int>(client.right), USER_DEFAULT_SCREEN_DPI,
                                            static_cast<int>(state.dpi)) - kMargin);
  Place(state, kBetLabelId, kMargin, 11, 52, kLabelHeight);
  Place(state, kMakerBetTypeId, 62, 8, 104, 240);
  Place(state, kRaceLabelId, 178, 11, 56, kLabelHeight);
  Place(state, kMakerFirstRaceId, 236, 8, 32, kEditHeight);
  Place(state, kCardLabelId, kMargin, 36, right - kMargin, kLabelHeight);
  Place(state, kMakerGridId, kMargin, kGridTop, kGridWidth, GridHeight(legs));
  const int fieldLeft = kMargin + kGridWidth + kGap;
  Place(state, kFieldLabelId, fieldLeft, kGridTop + 3, kFieldWidth, kLabelHeight);
  for (int leg = 0; leg < kRowCount; ++leg) {
    Place(state, kMakerFieldId + leg, fieldLeft, kGridTop + (leg + 1) * kCell, kFieldWidth, kCell);
  }
  const int oddsTop = kGridTop + GridHeight(legs) + kGap;
  Place(state, kOddsLabelId, kMargin, oddsTop + 3, kOddsLabelWidth, kLabelHeight);
  Place(state, kMakerOddsId, kMargin + kOddsLabelWidth, oddsTop, kOddsWidth, kEditHeight);
  const int horseLeft = kMargin + kOddsLabelWidth + kOddsWidth + kGap;
  Place(state, kMakerHorseId, horseLeft, oddsTop + 3, right - horseLeft, kLabelHeight);
  constexpr std::array<int, 4> headerLeft{kMargin, kBaseLeft, kWeightLeft, kFiguresLeft};
  for (std::size_t i = 0; i < headerLeft.size(); ++i) {
    const int width = (i + 1 < headerLeft.size() ? headerLeft[i + 1] : right) - headerLeft[i] - 4;
    Place(state, kHeaderIds + static_cast<int>(i), headerLeft[i], tops.families, width, kLabelHeight);
  }
  for (int k = 0; k < kFamilyCount; ++k) {
    const auto kind = static_cast<FamilyKind>(k);
    const int y = tops.familyRows + k * kFamilyRowHeight;
    Place(state, FamilyControl(kMakerCheckId, kind), kMargin, y, kBaseLeft - kMargin - 4, kEditHeight);
    Place(state, FamilyControl(kMakerBaseId, kind), kBaseLeft, y, kWeightLeft - kBaseLeft - 4, kEditHeight);
    Place(state, FamilyControl(kMakerWeightId, kind), kWeightLeft, y, kFiguresLeft - kWeightLeft - 4, kEditHeight);
    int figuresLeft = kFiguresLeft;
    if (kind == FamilyKind::kPattern) {
      Place(state, kMakerPatternId, kFiguresLeft, y, kPatternWidth, kEditHeight);
      figuresLeft += kPatternWidth + kGap;
    }
    Place(state, FamilyControl(kMakerFiguresId, kind), figuresLeft, y + 3, right - figuresLeft, kLabelHeight);
  }
  Place(state, kMakerTotalId, kBaseLeft, tops.total, right - kBaseLeft, kLabelHeight);
  Place(state, kBudgetLabelId, kMargin, tops.fit + 4, 48, kLabelHeight);
  Place(state, kMakerBudgetId, 58, tops.fit + 1, 64, kEditHeight);
  Place(state, kStepLabelId, 130, tops.fit + 4, 38, kLabelHeight);
  Place(state, kMakerStepId, kWeightLeft, tops.fit + 1, 40, kEditHeight);
  Place(state, kMakerFitId, kFiguresLeft, tops.fit, 64, kButtonHeight);
  Place(state, kMakerAddId, kFiguresLeft + 72, tops.fit, 100, kButtonHeight);
  Place(state, kMakerStatusId, kMargin, tops.status, right - kMargin, kStatusHeight);
  Place(state, kOutcomesLabelId, kMargin, tops.outcomes, right - kMargin, kOutcomesLabelHeight);
  const int listTop = Px(state, tops.list);
  const int listHeight = std::max(0, static_cast<int>(client.bottom) - listTop - Px(state, kMargin));
  const int listWidth = std::max(0, static_cast<int>(client.right) - 2 * Px(state, kMargin));
  MoveWindow(state.list, Px(state, kMargin), listTop, listWidth, listHeight, TRUE);
  SizeOutcomeColumns(state);
}

// The window's size for its bet's legs at its DPI, the frame included.
SIZE WindowSize(const MakerState& state) {
  RECT rect{0, 0, Px(state, kClientWidth), Px(state, ClientHeightFor(LegCount(state)))};
  AdjustWindowRectEx(&rect, WS_OVERLAPPEDWINDOW, FALSE, WS_EX_CONTROLPARENT);
  return SIZE{rect.right - rect.left, rect.bottom - rect.top};
}

/*
 * The bet type changed from one of `legsBefore` legs: the window grows or
 * shrinks by the grid's rows, keeping its width and whatever the player
 * added to the list, and moves up when it would pass the bottom of the
 * work area. A maximized or minimized window keeps its size.
 */
void FollowLegs(MakerState& state, int legsBefore) {
  const int legs = LegCount(state);
  if (legs != legsBefore && !IsZoomed(state.window) && !IsIconic(state.window)) {
    RECT rect{};
    GetWindowRect(state.window, &rect);
    const int height = static_cast<int>(rect.bottom - rect.top) + Px(state, GridHeight(legs) - GridHeight(legsBefore));
    int top = rect.top;
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    if (GetMonitorInfoW(MonitorFromWindow(state.window, MONITOR_DEFAULTTONEAREST), &monitor) &&
        top + height > monitor.rcWork.bottom) {
      top = std::max(static_cast<int>(monitor.rcWork.top), static_cast<int>(monitor.rcWork.bottom) - height);
    }
    SetWindowPos(state.window, nullptr, rect.left, top, static_cast<int>(rect.right - rect.left), height,
                 SWP_NOZORDER | SWP_NOACTIVATE);
  }
  Layout(state);
}

// --- the window's procedure ---

// A control's notification: the bet type, the first race, a field left,
// a family's check box or edits, Fit and Add. The window's own writing to
// its edits, and anything while it closes, changes nothing.
void Command(MakerState& state, int id, int code) {
  if (state.settingText || state.closing) return;
  if (id == kMakerBetTypeId && code == CBN_SELCHANGE) {
    const auto selected = static_cast<BetType>(SendMessageW(Control(state, id), CB_GETCURSEL, 0, 0));
    if (IsValidBetType(selected) && selected != state.betType) {
      const int legsBefore = LegCount(state);
      state.betType = selected;
      FollowLegs(state, legsBefore);
      Refresh(state);
    }
  } else if (id == kMakerFirstRaceId && code == EN_CHANGE) {
    TakeFirstRace(state);
  } else if (id >= kMakerFieldId && id < kMakerFieldId + kRowCount && code == EN_KILLFOCUS) {
    TakeField(state, id - kMakerFieldId);
  } else if (id == kMakerOddsId && code == EN_KILLFOCUS) {
    TakeOdds(state);
  } else if (id >= kMakerCheckId && id < kMakerCheckId + kFamilyCount && code == BN_CLICKED) {
    Refresh(state);
  } else if (((id >= kMakerBaseId && id < kMakerBaseId + kFamilyCount) ||
              (id >= kMakerWeightId && id < kMakerWeightId + kFamilyCount) || id == kMakerPatternId) &&
             code == EN_CHANGE) {
    Refresh(state);
  } else if (id == kMakerFitId && code == BN_CLICKED) {
    Fit(state);
  } else if (id == kMakerAddId && code == BN_CLICKED) {
    AddToPlan(state);
  }
}

// What OpenMakerWindow hands the window to hold, and whether it took it.
struct Handover {
  MakerState* state = nullptr;
  bool taken = false;
};

// WM_NCCREATE: the window takes its state, its worker and its controls.
bool OnCreate(HWND window, const CREATESTRUCTW& create) {
  auto* handover = static_cast<Handover*>(create.lpCreateParams);
  if (handover == nullptr || handover->state == nullptr) return false;
  MakerState* state = handover->state;
  handover->taken = true;
  SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(state));
  state->window = window;
  state->dpi = WindowDpi(window);
  state->worker = std::make_unique<OutcomeWorker>(window, kTableDoneMessage);
  CreateControls(*state);
  SetMakerFont(*state);
  return true;
}

// WM_NCDESTROY: the worker is stopped before the state it posts to goes.
void OnNcDestroy(HWND window, MakerState* state) {
  SetWindowLongPtrW(window, GWLP_USERDATA, 0);
  if (state == nullptr) return;
  state->worker.reset();
  if (state->font != nullptr) DeleteObject(state->font);
  delete state;
}

// The window's messages; the dialog keys and the maker's own keys come
// through TakeMakerMessage before they get here.
LRESULT CALLBACK MakerProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE && !OnCreate(window, *reinterpret_cast<const CREATESTRUCTW*>(lParam))) return FALSE;
  MakerState* state = StateOf(window);
  if (message == WM_NCDESTROY) {
    OnNcDestroy(window, state);
    return DefWindowProcW(window, message, wParam, lParam);
  }
  if (state == nullptr) return DefWindowProcW(window, message, wParam, lParam);
  switch (message) {
    case WM_SIZE:
      Layout(*state);
      return 0;
    case WM_DPICHANGED:
      state->dpi = HIWORD(wParam);
      SetMakerFont(*state);
      TakeSuggestedRect(window, lParam);
      Layout(*state);
      return 0;
    case WM_GETMINMAXINFO: {
      RECT rect{0, 0, Px(*state, kClientWidth), Px(*state, TopsFor(LegCount(*state)).list + kLeastListHeight + kMargin)};
      AdjustWindowRectEx(&rect, WS_OVERLAPPEDWINDOW, FALSE, 0);
      auto* info = reinterpret_cast<MINMAXINFO*>(lParam);
      info->ptMinTrackSize = POINT{rect.right - rect.left, rect.bottom - rect.top};
      return 0;
    }
    case WM_ACTIVATE:
      // The control that had the keyboard gets it back, as in a dialog.
      if (LOWORD(wParam) == WA_INACTIVE) {
        const HWND focus = GetFocus();
        if (focus != nullptr && IsChild(window, focus)) state->lastFocus = focus;
      } else if (HIWORD(wParam) == 0) {
        SetFocus(state->lastFocus != nullptr && IsWindow(state->lastFocus) ? state->lastFocus : state->grid);
      }
      return 0;
    case WM_COMMAND:
      Command(*state, LOWORD(wParam), HIWORD(wParam));
      return 0;
    case WM_NOTIFY:
      if (auto* notice = reinterpret_cast<NMHDR*>(lParam); notice->hwndFrom == state->list) {
        return ListNotice(*state, *notice);
      }
      return 0;
    case kTableDoneMessage:
      TableDone(*state, static_cast<std::uint64_t>(wParam));
      return 0;
    case WM_CLOSE:
      DestroyWindow(window);
      return 0;
    case WM_DESTROY:
      state->closing = true;
      return 0;
    default:
      return DefWindowProcW(window, message, wParam, lParam);
  }
}

// The window's class and the grid's, registered once.
bool RegisterClasses(HINSTANCE instance) {
  static bool registered = false;
  if (registered) return true;
  INITCOMMONCONTROLSEX controls{};
  controls.dwSize = sizeof controls;
  controls.dwICC = ICC_LISTVIEW_CLASSES | ICC_STANDARD_CLASSES;
  InitCommonControlsEx(&controls);
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof windowClass;
  windowClass.lpfnWndProc = MakerProcedure;
  windowClass.hInstance = instance;
  windowClass.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));  // the arrow
  windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  windowClass.lpszClassName = kClassName;
  // The program's icon, when it carries one (resource 1).
  windowClass.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(1));
  const bool main = RegisterClassExW(&windowClass) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
  WNDCLASSEXW gridClass{};
  gridClass.cbSize = sizeof gridClass;
  gridClass.style = CS_DBLCLKS;
  gridClass.lpfnWndProc = GridProcedure;
  gridClass.hInstance = instance;
  gridClass.hCursor = windowClass.hCursor;
  gridClass.lpszClassName = kGridClassName;
  const bool grid = RegisterClassExW(&gridClass) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
  registered = main && grid;
  return registered;
}

// The keys the maker answers itself; false leaves the message to the
// dialog keys.
bool TakeMakerKey(MakerState& state, const MSG& message) {
  if (message.message != WM_KEYDOWN) return false;
  const Modifiers held = HeldModifiers();
  const HWND target = message.hwnd;
  switch (message.wParam) {
    case VK_RETURN: {
      if (held.alt || held.control) return false;
      if (HasClass(target, L"ComboBox") || SendMessageW(Control(state, kMakerBetTypeId), CB_GETDROPPEDSTATE, 0, 0) != 0) {
        return false;
      }
      const int id = GetDlgCtrlID(target);
      if (id >= kMakerFieldId && id < kMakerFieldId + kRowCount) {
        TakeField(state, id - kMakerFieldId);  // Enter in a field takes the field
      } else if (id == kMakerOddsId) {
        TakeOdds(state);  // and in the odds, the odds
      } else if (id == kMakerBudgetId || id == kMakerStepId) {
        Fit(state);  // Enter after the budget or the step fits
      } else if (IsPushButton(target)) {
        SendMessageW(target, BM_CLICK, 0, 0);
      } else {
        AddToPlan(state);
      }
      return true;
    }
    case VK_ESCAPE:
      if (SendMessageW(Control(state, kMakerBetTypeId), CB_GETDROPPEDSTATE, 0, 0) != 0) return false;
      DestroyWindow(state.window);
      return true;
    case 'Z':
    case 'Y':
      // The plan's undo and redo, everywhere but in an edit, which keeps
      // its own undo of what is typed in it.
      if (!held.control || held.alt || HasClass(target, L"Edit") || !state.links.undo) return false;
      state.links.undo(message.wParam == 'Z' && !held.shift);
      return true;
    default:
      return false;
  }
}

// The first race the card grades, so the maker opens on the card's races.
int FirstCardRace(const Card& card) {
  for (int race = kFirstRace; race <= kLastRace; ++race) {
    if (card.Find(race) != nullptr) return race;
  }
  return kFirstRace;
}

}  // namespace

HWND OpenMakerWindow(HINSTANCE instance, MakerLinks links) {
  if (instance == nullptr) instance = GetModuleHandleW(nullptr);
  if (!RegisterClasses(instance)) return nullptr;
  auto state = std::make_unique<MakerState>(std::move(links));
  if (state->links.card) state->firstRace = FirstCardRace(state->links.card());
  Handover handover{state.get()};
  const UINT dpi = SystemDpi();
  RECT rect{0, 0, AtDpi(kClientWidth, dpi), AtDpi(ClientHeightFor(LegCount(*state)), dpi)};
  AdjustWindowRectEx(&rect, WS_OVERLAPPEDWINDOW, FALSE, WS_EX_CONTROLPARENT);
  const HWND window = CreateWindowExW(WS_EX_CONTROLPARENT, kClassName, kMakerTitle, WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN,
                                      CW_USEDEFAULT, CW_USEDEFAULT, rect.right - rect.left, rect.bottom - rect.top,
                                      nullptr, nullptr, instance, &handover);
  MakerState* held = handover.taken ? state.release() : nullptr;
  if (window == nullptr || held == nullptr) return nullptr;
  // Laid out at its own DPI, which may differ from the system's.
  if (held->dpi != dpi) {
    const SIZE own = WindowSize(*held);
    SetWindowPos(window, nullptr, 0, 0, own.cx, own.cy, SWP_NOMOVE | SWP_NOZORDER);
  }
  SetControlText(*held, kMakerFirstRaceId, std::to_string(held->firstRace));
  Layout(*held);
  Refresh(*held);
  ShowWindow(window, SW_SHOW);
  SetFocus(held->grid);
  return window;
}

void CloseMakerWindow(HWND maker) {
  if (StateOf(maker) != nullptr) DestroyWindow(maker);
}

bool TakeMakerMessage(HWND maker, MSG* msg) {
  MakerState* state = StateOf(maker);
  if (state == nullptr || msg == nullptr) return false;
  if (msg->hwnd != maker && !IsChild(maker, msg->hwnd)) return false;
  if (TakeMakerKey(*state, *msg)) return true;
  return IsDialogMessageW(maker, msg) != FALSE;
}

void RefreshMaker(HWND maker) {
  if (MakerState* state = StateOf(maker); state != nullptr) Refresh(*state);
}

POINT MakerCellCenter(HWND maker, int leg, int horse) {
  const MakerState* state = StateOf(maker);
  if (state == nullptr || leg < 0 || leg >= LegCount(*state) || horse < 1 || horse > kSlotCount) return POINT{-1, -1};
  const RECT cell = CellRect(*state, leg, horse);
  return POINT{(cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2};
}

}  // namespace tallyhorn
