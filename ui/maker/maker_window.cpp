// The ticket maker's window: the bet type and first race, the card grid
// with each leg's field, the six families with their bases, weights and
// figures, the fit to a budget, the status line and the table of outcomes.
// What it holds lives in a MakerState made with the window (WM_NCCREATE)
// and deleted with it (WM_NCDESTROY). Every change of a grade or a field is
// one step of the plan, handed over through MakerLinks::setRaceLine; the
// card shown is always the one the links give back.
#include "ui/maker/maker_window.h"

#include <commctrl.h>

#include <algorithm>
#include <array>
#include <cwchar>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "calc/families.h"
#include "calc/outcomes.h"
#include "calc/ticket_read.h"
#include "ui/maker/maker_ids.h"
#include "ui/maker/maker_outcomes.h"
#include "ui/win32/dpi.h"
#include "ui/win32/key_state.h"
#include "ui/win32/unicode.h"

namespace tallyhorn {
namespace {

constexpr const wchar_t* kClassName = L"TallyhornMaker";
constexpr const wchar_t* kGridClassName = L"TallyhornMakerGrid";
constexpr UINT kTableDoneMessage = WM_APP + 1;
constexpr int kOutcomesLabelId = 176;

// Sizes in pixels at 96 dots per inch, laid out at the window's own DPI.
constexpr int kMargin = 8;
constexpr int kCell = 22;         // a horse's cell, square
constexpr int kLegLabel = 60;     // the race's name at the left of its row
constexpr int kGridWidth = kLegLabel + kSlotCount * kCell;
constexpr int kGridHeight = (1 + kRowCount) * kCell;  // the numbers' row and eight legs
constexpr int kGridTop = 56;
constexpr int kFamiliesTop = kGridTop + kGridHeight + 10;
constexpr int kFamilyRowHeight = 26;
constexpr int kFamilyRowsTop = kFamiliesTop + 18;
constexpr int kTotalTop = kFamilyRowsTop + kFamilyCount * kFamilyRowHeight;
constexpr int kFitTop = kTotalTop + 26;
constexpr int kStatusTop = kFitTop + 32;
constexpr int kStatusHeight = 34;
constexpr int kOutcomesTop = kStatusTop + kStatusHeight + 6;
constexpr int kListTop = kOutcomesTop + 18;
constexpr int kClientWidth = 780;
constexpr int kListHeight = 200;
constexpr int kClientHeight = kListTop + kListHeight + kMargin;
constexpr int kFiguresLeft = 366;

constexpr std::array<const wchar_t*, kFamilyCount> kFamilyCaptions{
    L"&All A", L"One &B", L"T&wo B", L"One &C", L"One B, o&ne C", L"&Pattern"};

// One family as the window holds it: what its edits say and what it comes to.
struct FamilyRow {
  FamilyFigures figures;
  std::string problem;  // a base or weight that does not read; the family is then left out
  UnitCents base = 100;
  int weight = 1;
};

// A pattern of the table as the list shows it, with its place in pattern
// order, which sorting by the first column gives back.
struct ShownPattern {
  PatternFigures figures;
  std::size_t order = 0;
};

struct MakerState {
  explicit MakerState(MakerLinks given) : links(std::move(given)) {}

  MakerLinks links;
  HWND window = nullptr;
  HWND grid = nullptr;
  HWND list = nullptr;
  HWND lastFocus = nullptr;
  UINT dpi = USER_DEFAULT_SCREEN_DPI;
  HFONT font = nullptr;

  Card card;
  BetType betType = kPick4;
  int firstRace = kFirstRace;
  int cursorLeg = 0;
  int cursorHorse = 1;
  bool settingText = false;
  bool closing = false;  // the window is being destroyed: focus leaving an edit changes nothing  // the window is writing its own edits: their changes are not the player's

  std::array<FamilyRow, kFamilyCount> families{};

  std::unique_ptr<OutcomeWorker> worker;
  std::uint64_t tableGeneration = 0;
  std::string tableName;  // "Pick-4 R5"
  std::vector<ShownPattern> patterns;
  int sortColumn = 0;
  bool sortDown = false;
  std::wstring itemText;  // the cell text the list was last handed
};

MakerState* StateOf(HWND window) {
  return window != nullptr ? reinterpret_cast<MakerState*>(GetWindowLongPtrW(window, GWLP_USERDATA)) : nullptr;
}

int Px(const MakerState& state, int length) { return AtDpi(length, state.dpi); }

HWND Control(const MakerState& state, int id) { return GetDlgItem(state.window, id); }

std::string ControlText(const MakerState& state, int id) { return Utf8Of(WideWindowText(Control(state, id))); }

void SetControlText(MakerState& state, int id, const std::string& text) {
  const std::wstring wide = Utf16Of(text);
  if (WideWindowText(Control(state, id)) == wide) return;
  state.settingText = true;
  SetWindowTextW(Control(state, id), wide.c_str());
  state.settingText = false;
}

void SetStatus(MakerState& state, const std::string& text) { SetControlText(state, kMakerStatusId, text); }

// A whole number from least to most typed in an edit (blanks around
// allowed); nothing for any other text.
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

// Legs the grid shows: a Pick-N's races, or a one-race bet's one race.
int LegCount(const MakerState& state) { return IsPositionBet(state.betType) ? 1 : RowCountOf(state.betType); }

int RaceOfLeg(const MakerState& state, int leg) { return state.firstRace + (IsPositionBet(state.betType) ? 0 : leg); }

// Every leg's race is one a card can hold.
bool LegsFit(const MakerState& state) { return RaceOfLeg(state, LegCount(state) - 1) <= kLastRace; }

// The race's line on the card, or an ungraded race of the usual field.
RaceLine LineOf(const MakerState& state, int race) {
  if (const RaceLine* line = state.card.Find(race); line != nullptr) return *line;
  RaceLine line;
  line.race = race;
  return line;
}

// --- figures, the table and everything shown ---

void StartTable(MakerState& state);

std::string FiguresText(const TicketTotals& totals) {
  return GroupedDigits(WideNumber(totals.tickets)) + (totals.tickets == 1 ? " ticket  " : " tickets  ") +
         GroupedDigits(totals.bets) + " bets  $" + GroupedDollars(totals.cents);
}

// Reads a family's edits and works out its tickets against the card.
void FigureFamily(MakerState& state, FamilyKind kind) {
  FamilyRow& row = state.families[static_cast<std::size_t>(kind)];
  row = FamilyRow{};
  // The weight counts for the fit even when the base does not read.
  const std::optional<int> weight =
      ReadWhole(ControlText(state, FamilyControl(kMakerWeightId, kind)), 1, static_cast<int>(kHighestUnitCents));
  const std::optional<std::uint64_t> base = ReadDollars(ControlText(state, FamilyControl(kMakerBaseId, kind)));
  if (weight) row.weight = *weight;
  if (!weight) {
    row.problem = "The weight is a whole number from 1 to 100,000.";
  } else if (!base || *base < kLowestUnitCents || *base > kHighestUnitCents) {
    row.problem = "The base is a price from $0.01 to $1,000.";
  } else {
    row.base = static_cast<UnitCents>(*base);
  }
  if (!row.problem.empty() || !LegsFit(state)) return;
  FamilySetting setting;
  setting.kind = kind;
  setting.checked = true;
  setting.baseCents = row.base;
  setting.weight = row.weight;
  setting.pattern = ControlText(state, kMakerPatternId);
  row.figures = FiguresOfFamily(setting, state.betType, state.firstRace, state.card);
}

bool Checked(const MakerState& state, FamilyKind kind) {
  return IsDlgButtonChecked(state.window, FamilyControl(kMakerCheckId, kind)) == BST_CHECKED;
}

void ShowFamilies(MakerState& state) {
  TicketTotals total;
  for (int k = 0; k < kFamilyCount; ++k) {
    const auto kind = static_cast<FamilyKind>(k);
    FigureFamily(state, kind);
    const FamilyRow& row = state.families[static_cast<std::size_t>(k)];
    std::string text;
    if (!row.problem.empty()) {
      text = row.problem;
    } else if (!LegsFit(state)) {
      text = "";
    } else if (!row.figures.why.empty()) {
      text = row.figures.why;
    } else {
      text = FiguresText(row.figures.totals);
    }
    SetControlText(state, FamilyControl(kMakerFiguresId, kind), text);
    if (Checked(state, kind) && row.problem.empty()) {
      total.tickets += row.figures.totals.tickets;
      total.bets.Add(row.figures.totals.bets);
      total.cents.Add(row.figures.totals.cents);
    }
  }
  SetControlText(state, kMakerTotalId, "Checked families: " + FiguresText(total));
}

// Each leg's field edit shows its race's field; the edits of legs the bet
// does not have are hidden. An edit the player is typing in is left alone.
void ShowFields(MakerState& state) {
  const HWND focus = GetFocus();
  for (int leg = 0; leg < kRowCount; ++leg) {
    const HWND edit = Control(state, kMakerFieldId + leg);
    const bool shown = leg < LegCount(state) && RaceOfLeg(state, leg) <= kLastRace;
    ShowWindow(edit, shown ? SW_SHOWNA : SW_HIDE);
    if (shown && edit != focus) {
      SetControlText(state, kMakerFieldId + leg, std::to_string(LineOf(state, RaceOfLeg(state, leg)).field));
    }
  }
}

// The card, the plan's tickets and the edits read again, and everything
// shown made to follow them.
void Refresh(MakerState& state) {
  state.card = state.links.card ? state.links.card() : Card{};
  const int legs = LegCount(state);
  state.cursorLeg = std::clamp(state.cursorLeg, 0, legs - 1);
  ShowFields(state);
  ShowFamilies(state);
  InvalidateRect(state.grid, nullptr, TRUE);
  StartTable(state);
}

std::string HoldsText(const PatternFigures& figures) {
  if (figures.covered == 0) return "";
  if (figures.leastCents == figures.mostCents) return Dollars(figures.leastCents);
  return Dollars(figures.leastCents) + " to " + Dollars(figures.mostCents);
}

void SetOutcomesLabel(MakerState& state, const std::string& after) {
  SetControlText(state, kOutcomesLabelId, "&Outcomes by grades, " + state.tableName + after);
}

// The pool of the bet type and first race: the checked families' tickets
// with the plan's tickets of the same pool, handed to the worker.
void StartTable(MakerState& state) {
  state.tableName = std::string(BetTypeTable[static_cast<std::size_t>(state.betType)].name) + " R" +
                    std::to_string(state.firstRace);
  state.patterns.clear();
  ListView_SetItemCountEx(state.list, 0, 0);
  if (!LegsFit(state)) {
    state.tableGeneration = 0;  // a table on its way is no longer wanted
    SetOutcomesLabel(state, ": its legs run past race 99.");
    return;
  }
  OutcomeRequest request;
  request.betType = state.betType;
  for (int leg = 0; leg < LegCount(state); ++leg) request.races.push_back(LineOf(state, RaceOfLeg(state, leg)));
  for (int k = 0; k < kFamilyCount; ++k) {
    const FamilyRow& row = state.families[static_cast<std::size_t>(k)];
    if (!Checked(state, static_cast<FamilyKind>(k)) || !row.problem.empty()) continue;
    for (Ticket ticket : row.figures.kept) {
      ResolveTicket(ticket, state.card, FieldSizes{}, FieldRule::kFixed);
      request.tickets.push_back(PoolTicket{ticket.rows, ticket.unitCents});
    }
  }
  if (state.links.planTickets) {
    for (const Ticket& ticket : state.links.planTickets()) {
      if (ticket.betType == state.betType && ticket.race == state.firstRace) {
        request.tickets.push_back(PoolTicket{ticket.rows, ticket.unitCents});
      }
    }
  }
  SetOutcomesLabel(state, ": counting...");
  state.tableGeneration = state.worker->Start(std::move(request));
}

void SortPatterns(MakerState& state) {
  const int column = state.sortColumn;
  auto key = [column](const ShownPattern& p) -> std::uint64_t {
    switch (column) {
      case 1: return p.figures.covered;
      case 2: return p.figures.outcomes;
      case 3: return p.figures.leastCents;
      default: return p.order;
    }
  };
  std::stable_sort(state.patterns.begin(), state.patterns.end(), [&](const ShownPattern& a, const ShownPattern& b) {
    return state.sortDown ? key(b) < key(a) : key(a) < key(b);
  });
  InvalidateRect(state.list, nullptr, TRUE);
}

void TableDone(MakerState& state, std::uint64_t generation) {
  if (generation != state.tableGeneration) return;
  std::optional<OutcomeAnswer> answer = state.worker->Take(generation);
  if (!answer) return;
  if (!answer->table) {
    SetOutcomesLabel(state, ": more than " + GroupedDigits(WideNumber(kMaxPoolTickets)) + " different tickets.");
    return;
  }
  state.patterns.clear();
  std::size_t order = 0;
  std::uint64_t uncovered = 0;
  for (const PatternFigures& figures : answer->table->patterns) {
    state.patterns.push_back({figures, order++});
    uncovered += figures.covered == 0 ? 1 : 0;
  }
  SortPatterns(state);
  ListView_SetItemCountEx(state.list, static_cast<int>(state.patterns.size()), 0);
  SetOutcomesLabel(state, ": " + GroupedDigits(WideNumber(state.patterns.size())) + " patterns, " +
                              GroupedDigits(WideNumber(uncovered)) + " not covered (in red)");
}

// --- the plan's steps ---

// The race's line with the horse given the grade (kX: no grade), handed to
// the plan when it changed.
void SetGrade(MakerState& state, int leg, int horse, Grade grade) {
  if (leg < 0 || leg >= LegCount(state) || RaceOfLeg(state, leg) > kLastRace) return;
  RaceLine line = LineOf(state, RaceOfLeg(state, leg));
  if (horse < 1 || horse > line.field) return;
  const RaceLine before = line;
  const HorseMask bit = HorseMask{1} << (horse - 1);
  for (HorseMask& graded : line.graded) graded &= ~bit;
  if (grade != Grade::kX) line.graded[static_cast<std::size_t>(grade)] |= bit;
  if (line == before && state.card.Find(line.race) != nullptr) return;
  if (state.links.setRaceLine) state.links.setRaceLine(line);
  Refresh(state);
}

// A click steps a horse's grade: none, A, B, C, none.
Grade NextGrade(Grade grade) {
  switch (grade) {
    case Grade::kX: return Grade::kA;
    case Grade::kA: return Grade::kB;
    case Grade::kB: return Grade::kC;
    case Grade::kC: return Grade::kX;
  }
  return Grade::kX;
}

// A leg's field edit taken: a field from 1 to 20 that differs from the
// race's becomes the race's, and grades beyond it go.
void TakeField(MakerState& state, int leg) {
  if (leg >= LegCount(state)) return;
  RaceLine line = LineOf(state, RaceOfLeg(state, leg));
  const std::optional<int> read = ReadWhole(ControlText(state, kMakerFieldId + leg), 1, kMaxFieldSize);
  if (!read) {
    SetStatus(state, "A field is from 1 to 20 horses.");
    SetControlText(state, kMakerFieldId + leg, std::to_string(line.field));
    return;
  }
  const FieldSize field = *read;
  if (field == line.field && state.card.Find(line.race) != nullptr) return;
  line.field = field;
  const HorseMask within = (HorseMask{1} << field) - 1;
  for (HorseMask& graded : line.graded) graded &= within;
  if (state.links.setRaceLine) state.links.setRaceLine(line);
  Refresh(state);
}

void TakeFirstRace(MakerState& state) {
  const std::optional<int> race = ReadWhole(ControlText(state, kMakerFirstRaceId), kFirstRace, kLastRace);
  if (!race || *race == state.firstRace) return;
  state.firstRace = *race;
  Refresh(state);
}

void Fit(MakerState& state) {
  const std::optional<std::uint64_t> budget = ReadDollars(ControlText(state, kMakerBudgetId));
  if (!budget) {
    SetStatus(state, "Type a budget in dollars, such as 50 or 120.50.");
    return;
  }
  const std::optional<std::uint64_t> step = ReadDollars(ControlText(state, kMakerStepId));
  if (!step || *step < kLowestUnitCents || *step > kHighestUnitCents) {
    SetStatus(state, "The step is to be from $0.01 to $1,000.");
    return;
  }
  std::vector<FitFamily> fitted;
  std::vector<FamilyKind> kinds;
  for (int k = 0; k < kFamilyCount; ++k) {
    const auto kind = static_cast<FamilyKind>(k);
    if (!Checked(state, kind)) continue;
    const FamilyRow& row = state.families[static_cast<std::size_t>(k)];
    if (row.problem.find("weight") != std::string::npos) {
      SetStatus(state, std::string(FamilyCaption(kind)) + ": " + row.problem);
      return;
    }
    // A family whose base does not read still takes its weight's share.
    fitted.push_back({row.weight, row.figures.totals.bets.Low()});
    kinds.push_back(kind);
  }
  const FitResult result = FitToBudget(fitted, *budget, static_cast<UnitCents>(*step));
  if (!result.fitted) {
    SetStatus(state, result.error);
    return;
  }
  for (std::size_t i = 0; i < kinds.size(); ++i) {
    SetControlText(state, FamilyControl(kMakerBaseId, kinds[i]), GroupedDollars(WideNumber(result.bases[i])));
  }
  Refresh(state);
  SetStatus(state, "Fitted: " + Dollars(result.unitCents) + " a weight, " + Dollars(result.totalCents) +
                       " in all, within the budget of " + Dollars(*budget) + ".");
}

// Every checked family's tickets to the plan, in one step; a checked family
// that gives none says why on the status line.
void AddToPlan(MakerState& state) {
  std::vector<Ticket> tickets;
  std::string missing;
  bool anyChecked = false;
  for (int k = 0; k < kFamilyCount; ++k) {
    const auto kind = static_cast<FamilyKind>(k);
    if (!Checked(state, kind)) continue;
    anyChecked = true;
    const FamilyRow& row = state.families[static_cast<std::size_t>(k)];
    const std::string why = !row.problem.empty() ? row.problem : row.figures.why;
    if (!why.empty()) {
      missing += std::string(missing.empty() ? "" : " ") + "Nothing from " + FamilyCaption(kind) + ": " + why;
      continue;
    }
    tickets.insert(tickets.end(), row.figures.kept.begin(), row.figures.kept.end());
  }
  if (!anyChecked) {
    SetStatus(state, "Check a family to add its tickets to the plan.");
    return;
  }
  if (!LegsFit(state)) {
    SetStatus(state, "The legs run past race 99; choose an earlier first race.");
    return;
  }
  if (tickets.empty()) {
    SetStatus(state, missing);
    return;
  }
  const std::size_t count = tickets.size();
  if (state.links.addTickets) state.links.addTickets(std::move(tickets));
  Refresh(state);
  SetStatus(state, "Added " + GroupedDigits(WideNumber(count)) + (count == 1 ? " ticket" : " tickets") +
                       " to the plan." + (missing.empty() ? "" : " " + missing));
}

// --- the grid ---

RECT CellRect(const MakerState& state, int leg, int horse) {
  const int left = Px(state, kLegLabel) + (horse - 1) * Px(state, kCell);
  const int top = (leg + 1) * Px(state, kCell);
  return RECT{left, top, left + Px(state, kCell), top + Px(state, kCell)};
}

COLORREF GradeColour(Grade grade) {
  switch (grade) {
    case Grade::kA: return RGB(0x9e, 0xe0, 0x9e);
    case Grade::kB: return RGB(0xf5, 0xe0, 0x7a);
    case Grade::kC: return RGB(0xf5, 0xb0, 0x80);
    case Grade::kX: break;
  }
  return RGB(0xff, 0xff, 0xff);
}

void Fill(HDC dc, const RECT& rect, COLORREF colour) {
  SetBkColor(dc, colour);
  ExtTextOutW(dc, 0, 0, ETO_OPAQUE, &rect, nullptr, 0, nullptr);
}

void DrawCentred(HDC dc, RECT rect, const std::wstring& text) {
  DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &rect, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}

void PaintGrid(MakerState& state, HWND grid) {
  PAINTSTRUCT paint{};
  const HDC dc = BeginPaint(grid, &paint);
  RECT client{};
  GetClientRect(grid, &client);
  Fill(dc, client, GetSysColor(COLOR_BTNFACE));
  const HGDIOBJ oldFont = SelectObject(dc, state.font != nullptr ? state.font : GetStockObject(DEFAULT_GUI_FONT));
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
  for (int horse = 1; horse <= kSlotCount; ++horse) {
    RECT number = CellRect(state, -1, horse);
    DrawCentred(dc, number, std::to_wstring(horse));
  }
  const HPEN pen = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNSHADOW));
  const HGDIOBJ oldPen = SelectObject(dc, pen);
  for (int leg = 0; leg < LegCount(state); ++leg) {
    const int race = RaceOfLeg(state, leg);
    if (race > kLastRace) break;
    const RaceLine line = LineOf(state, race);
    RECT label{0, (leg + 1) * Px(state, kCell), Px(state, kLegLabel) - Px(state, 4), (leg + 2) * Px(state, kCell)};
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
    const std::wstring name = L"Race " + std::to_wstring(race);
    DrawTextW(dc, name.c_str(), static_cast<int>(name.size()), &label, DT_RIGHT | DT_VCENTER | DT_SINGLELINE);
    for (int horse = 1; horse <= kSlotCount; ++horse) {
      const RECT cell = CellRect(state, leg, horse);
      if (horse > line.field) continue;  // beyond the field: no cell
      const Grade grade = GradeOf(line, horse);
      Fill(dc, cell, GradeColour(grade));
      MoveToEx(dc, cell.left, cell.top, nullptr);
      LineTo(dc, cell.right, cell.top);
      LineTo(dc, cell.right, cell.bottom);
      LineTo(dc, cell.left, cell.bottom);
      LineTo(dc, cell.left, cell.top);
      if (grade != Grade::kX) {
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, RGB(0, 0, 0));
        DrawCentred(dc, cell, std::wstring(1, static_cast<wchar_t>(GradeLetter(grade))));
      }
    }
  }
  if (GetFocus() == grid) {
    RECT cursor = CellRect(state, state.cursorLeg, state.cursorHorse);
    InflateRect(&cursor, -2, -2);
    SetTextColor(dc, RGB(0, 0, 0));
    SetBkColor(dc, RGB(0xff, 0xff, 0xff));
    DrawFocusRect(dc, &cursor);
  }
  SelectObject(dc, oldPen);
  DeleteObject(pen);
  SelectObject(dc, oldFont);
  EndPaint(grid, &paint);
}

void MoveCursor(MakerState& state, int legs, int horses) {
  const int field = LineOf(state, RaceOfLeg(state, state.cursorLeg)).field;
  state.cursorLeg = std::clamp(state.cursorLeg + legs, 0, LegCount(state) - 1);
  const int newField = LineOf(state, RaceOfLeg(state, state.cursorLeg)).field;
  state.cursorHorse = std::clamp(state.cursorHorse + horses, 1, std::max(1, horses != 0 ? field : newField));
  state.cursorHorse = std::min(state.cursorHorse, std::max(1, newField));
  InvalidateRect(state.grid, nullptr, TRUE);
}

bool GridKey(MakerState& state, WPARAM key) {
  switch (key) {
    case VK_LEFT: MoveCursor(state, 0, -1); return true;
    case VK_RIGHT: MoveCursor(state, 0, 1); return true;
    case VK_UP: MoveCursor(state, -1, 0); return true;
    case VK_DOWN: MoveCursor(state, 1, 0); return true;
    case VK_HOME: MoveCursor(state, 0, -kSlotCount); return true;
    case VK_END: MoveCursor(state, 0, kSlotCount); return true;
    case 'A': SetGrade(state, state.cursorLeg, state.cursorHorse, Grade::kA); return true;
    case 'B': SetGrade(state, state.cursorLeg, state.cursorHorse, Grade::kB); return true;
    case 'C': SetGrade(state, state.cursorLeg, state.cursorHorse, Grade::kC); return true;
    case VK_SPACE:
    case VK_DELETE: SetGrade(state, state.cursorLeg, state.cursorHorse, Grade::kX); return true;
    default: return false;
  }
}

void GridClick(MakerState& state, HWND grid, LPARAM lParam) {
  SetFocus(grid);
  const int x = static_cast<short>(LOWORD(lParam));
  const int y = static_cast<short>(HIWORD(lParam));
  const int leg = y / Px(state, kCell) - 1;
  const int horse = (x - Px(state, kLegLabel)) / Px(state, kCell) + 1;
  if (x < Px(state, kLegLabel) || leg < 0 || leg >= LegCount(state) || horse < 1 || horse > kSlotCount) return;
  const RaceLine line = LineOf(state, RaceOfLeg(state, leg));
  if (horse > line.field) return;
  state.cursorLeg = leg;
  state.cursorHorse = horse;
  SetGrade(state, leg, horse, NextGrade(GradeOf(line, horse)));
  InvalidateRect(grid, nullptr, TRUE);
}

LRESULT CALLBACK GridProcedure(HWND grid, UINT message, WPARAM wParam, LPARAM lParam) {
  MakerState* state = StateOf(GetParent(grid));
  if (state == nullptr) return DefWindowProcW(grid, message, wParam, lParam);
  switch (message) {
    case WM_GETDLGCODE:
      return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_PAINT:
      PaintGrid(*state, grid);
      return 0;
    case WM_ERASEBKGND:
      return 1;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      InvalidateRect(grid, nullptr, TRUE);
      return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      GridClick(*state, grid, lParam);
      return 0;
    case WM_KEYDOWN:
      if (!HeldModifiers().control && GridKey(*state, wParam)) return 0;
      break;
    case WM_CHAR:
      return 0;  // the keys are taken as keys; their characters type nothing
    default:
      break;
  }
  return DefWindowProcW(grid, message, wParam, lParam);
}

// --- the list of outcomes ---

void ListText(MakerState& state, NMLVDISPINFOW& info) {
  if ((info.item.mask & LVIF_TEXT) == 0 || info.item.iItem < 0) return;
  const auto row = static_cast<std::size_t>(info.item.iItem);
  if (row >= state.patterns.size()) return;
  const PatternFigures& figures = state.patterns[row].figures;
  std::string text;
  switch (info.item.iSubItem) {
    case 0: text = PatternText(figures.pattern); break;
    case 1: text = GroupedDigits(WideNumber(figures.covered)); break;
    case 2: text = GroupedDigits(WideNumber(figures.outcomes)); break;
    default: text = HoldsText(figures); break;
  }
  state.itemText = Utf16Of(text);
  if (info.item.pszText != nullptr && info.item.cchTextMax > 0) {
    std::wcsncpy(info.item.pszText, state.itemText.c_str(), static_cast<std::size_t>(info.item.cchTextMax - 1));
    info.item.pszText[info.item.cchTextMax - 1] = L'\0';
  }
}

// Patterns no ticket covers are drawn in red.
LRESULT ListDraw(const MakerState& state, NMLVCUSTOMDRAW& draw) {
  if (draw.nmcd.dwDrawStage == CDDS_PREPAINT) return CDRF_NOTIFYITEMDRAW;
  if (draw.nmcd.dwDrawStage == CDDS_ITEMPREPAINT) {
    const auto row = static_cast<std::size_t>(draw.nmcd.dwItemSpec);
    if (row < state.patterns.size() && state.patterns[row].figures.covered == 0) draw.clrText = RGB(0xc0, 0, 0);
    return CDRF_NEWFONT;
  }
  return CDRF_DODEFAULT;
}

LRESULT ListNotice(MakerState& state, NMHDR& notice) {
  switch (notice.code) {
    case LVN_GETDISPINFOW:
      ListText(state, reinterpret_cast<NMLVDISPINFOW&>(notice));
      return 0;
    case NM_CUSTOMDRAW:
      return ListDraw(state, reinterpret_cast<NMLVCUSTOMDRAW&>(notice));
    case LVN_COLUMNCLICK: {
      // A second click on the same column turns the order round.
      const int column = reinterpret_cast<NMLISTVIEW&>(notice).iSubItem;
      state.sortDown = column == state.sortColumn ? !state.sortDown : false;
      state.sortColumn = column;
      SortPatterns(state);
      return 0;
    }
    default:
      return 0;
  }
}

// --- the controls ---

HWND MakeControl(MakerState& state, const wchar_t* className, const wchar_t* text, DWORD style, int id,
                 DWORD exStyle = 0) {
  return CreateWindowExW(exStyle, className, text, WS_CHILD | WS_VISIBLE | style, 0, 0, 0, 0, state.window,
                         reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleW(nullptr), nullptr);
}

HWND MakeLabel(MakerState& state, const wchar_t* text, int id = -1) { return MakeControl(state, L"STATIC", text, SS_LEFT, id); }

HWND MakeEdit(MakerState& state, const wchar_t* text, int id) {
  return MakeControl(state, L"EDIT", text, WS_TABSTOP | ES_AUTOHSCROLL, id, WS_EX_CLIENTEDGE);
}

constexpr int kBetLabelId = 200;
constexpr int kRaceLabelId = 201;
constexpr int kCardLabelId = 202;
constexpr int kFieldLabelId = 203;
constexpr int kHeaderIds = 204;  // family, base, weight, pattern, figures: 204 to 208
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
  MakeLabel(state, L"Car&d: click a horse to step its grade (none, A, B, C), or keys A, B, C, Space; arrows move.",
            kCardLabelId);
  state.grid = MakeControl(state, kGridClassName, L"", WS_TABSTOP, kMakerGridId);
  MakeLabel(state, L"Field", kFieldLabelId);
  for (int leg = 0; leg < kRowCount; ++leg) {
    const HWND field = MakeEdit(state, L"", kMakerFieldId + leg);
    SendMessageW(field, EM_LIMITTEXT, 2, 0);
  }
  const std::array<const wchar_t*, 5> headers{L"Family", L"Base $", L"Weight", L"Pattern", L"Tickets, bets and cost"};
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
  state.list = MakeControl(state, WC_LISTVIEWW, L"",
                           WS_TABSTOP | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | LVS_OWNERDATA,
                           kMakerOutcomesId, WS_EX_CLIENTEDGE);
  ListView_SetExtendedListViewStyle(state.list, LVS_EX_FULLROWSELECT);
  const std::array<const wchar_t*, 4> columns{L"Pattern", L"Covered", L"Of", L"Holds"};
  for (std::size_t i = 0; i < columns.size(); ++i) {
    LVCOLUMNW column{};
    column.mask = LVCF_TEXT | LVCF_SUBITEM | LVCF_FMT;
    column.fmt = i == 0 ? LVCFMT_LEFT : LVCFMT_RIGHT;
    column.pszText = const_cast<wchar_t*>(columns[i]);
    column.iSubItem = static_cast<int>(i);
    SendMessageW(state.list, LVM_INSERTCOLUMNW, i, reinterpret_cast<LPARAM>(&column));
  }
}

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

void Place(MakerState& state, int id, int x, int y, int width, int height) {
  MoveWindow(Control(state, id), Px(state, x), Px(state, y), Px(state, width), Px(state, height), TRUE);
}

void Layout(MakerState& state) {
  RECT client{};
  GetClientRect(state.window, &client);
  Place(state, kBetLabelId, kMargin, 11, 64, 18);
  Place(state, kMakerBetTypeId, 74, 8, 120, 240);
  Place(state, kRaceLabelId, 206, 11, 70, 18);
  Place(state, kMakerFirstRaceId, 278, 8, 40, 22);
  Place(state, kCardLabelId, kMargin, 38, kClientWidth - 2 * kMargin, 16);
  Place(state, kMakerGridId, kMargin, kGridTop, kGridWidth, kGridHeight);
  const int fieldLeft = kMargin + kGridWidth + 8;
  Place(state, kFieldLabelId, fieldLeft, kGridTop + 3, 44, 16);
  for (int leg = 0; leg < kRowCount; ++leg) Place(state, kMakerFieldId + leg, fieldLeft, kGridTop + (leg + 1) * kCell, 44, kCell);
  constexpr std::array<int, 5> headerLeft{kMargin, 136, 200, 250, kFiguresLeft};
  for (std::size_t i = 0; i < headerLeft.size(); ++i) Place(state, kHeaderIds + static_cast<int>(i), headerLeft[i], kFamiliesTop, 110, 16);
  for (int k = 0; k < kFamilyCount; ++k) {
    const auto kind = static_cast<FamilyKind>(k);
    const int y = kFamilyRowsTop + k * kFamilyRowHeight;
    Place(state, FamilyControl(kMakerCheckId, kind), kMargin, y, 124, 22);
    Place(state, FamilyControl(kMakerBaseId, kind), 136, y, 58, 22);
    Place(state, FamilyControl(kMakerWeightId, kind), 200, y, 44, 22);
    if (kind == FamilyKind::kPattern) Place(state, kMakerPatternId, 250, y, 110, 22);
    Place(state, FamilyControl(kMakerFiguresId, kind), kFiguresLeft, y + 3, kClientWidth - kFiguresLeft - kMargin, 18);
  }
  Place(state, kMakerTotalId, kFiguresLeft, kTotalTop + 3, kClientWidth - kFiguresLeft - kMargin, 18);
  Place(state, kBudgetLabelId, kMargin, kFitTop + 4, 60, 18);
  Place(state, kMakerBudgetId, 70, kFitTop, 80, 22);
  Place(state, kStepLabelId, 160, kFitTop + 4, 46, 18);
  Place(state, kMakerStepId, 208, kFitTop, 50, 22);
  Place(state, kMakerFitId, 268, kFitTop - 1, 70, 24);
  Place(state, kMakerAddId, 346, kFitTop - 1, 110, 24);
  Place(state, kMakerStatusId, kMargin, kStatusTop, kClientWidth - 2 * kMargin, kStatusHeight);
  Place(state, kOutcomesLabelId, kMargin, kOutcomesTop, kClientWidth - 2 * kMargin, 16);
  const int listTop = Px(state, kListTop);
  const int listHeight = std::max(0, static_cast<int>(client.bottom) - listTop - Px(state, kMargin));
  const int listWidth = std::max(0, static_cast<int>(client.right) - 2 * Px(state, kMargin));
  MoveWindow(state.list, Px(state, kMargin), listTop, listWidth, listHeight, TRUE);
  const std::array<int, 4> widths{200, 110, 110, 160};
  for (std::size_t i = 0; i < widths.size(); ++i) ListView_SetColumnWidth(state.list, static_cast<int>(i), Px(state, widths[i]));
}

// --- the window's procedure ---

void Command(MakerState& state, int id, int code) {
  if (state.settingText || state.closing) return;
  if (id == kMakerBetTypeId && code == CBN_SELCHANGE) {
    const auto selected = static_cast<BetType>(SendMessageW(Control(state, id), CB_GETCURSEL, 0, 0));
    if (IsValidBetType(selected) && selected != state.betType) {
      state.betType = selected;
      Refresh(state);
    }
  } else if (id == kMakerFirstRaceId && code == EN_CHANGE) {
    TakeFirstRace(state);
  } else if (id >= kMakerFieldId && id < kMakerFieldId + kRowCount && code == EN_KILLFOCUS) {
    TakeField(state, id - kMakerFieldId);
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

struct Handover {
  MakerState* state = nullptr;
  bool taken = false;
};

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

void OnNcDestroy(HWND window, MakerState* state) {
  SetWindowLongPtrW(window, GWLP_USERDATA, 0);
  if (state == nullptr) return;
  state->worker.reset();
  if (state->font != nullptr) DeleteObject(state->font);
  delete state;
}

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
      RECT rect{0, 0, Px(*state, kClientWidth), Px(*state, kListTop + 80)};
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
  RECT rect{0, 0, AtDpi(kClientWidth, dpi), AtDpi(kClientHeight, dpi)};
  AdjustWindowRectEx(&rect, WS_OVERLAPPEDWINDOW, FALSE, WS_EX_CONTROLPARENT);
  const HWND window = CreateWindowExW(WS_EX_CONTROLPARENT, kClassName, kMakerTitle, WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN,
                                      CW_USEDEFAULT, CW_USEDEFAULT, rect.right - rect.left, rect.bottom - rect.top,
                                      nullptr, nullptr, instance, &handover);
  MakerState* held = handover.taken ? state.release() : nullptr;
  if (window == nullptr || held == nullptr) return nullptr;
  // Laid out at its own DPI, which may differ from the system's.
  if (held->dpi != dpi) {
    RECT own{0, 0, Px(*held, kClientWidth), Px(*held, kClientHeight)};
    AdjustWindowRectEx(&own, WS_OVERLAPPEDWINDOW, FALSE, WS_EX_CONTROLPARENT);
    SetWindowPos(window, nullptr, 0, 0, own.right - own.left, own.bottom - own.top, SWP_NOMOVE | SWP_NOZORDER);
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
