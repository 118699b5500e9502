// The ticket maker's card grid: a child window with one row for each leg,
// the race's name at its left and a cell for each horse of its field,
// coloured and lettered by grade, under a row of the horses' numbers. A
// click steps a horse's grade; the arrows move a cursor and A, B, C, Space
// and Delete grade the horse under it, S scratches it or lets it run
// again (as does the grid's context menu), and a scratched horse is drawn
// greyed and struck through. Beside the grid, each leg's field edit shows
// its race's field; under it, the odds edit holds the odds of the cursor's
// race, and a line says what the cursor's horse is. Every change of a
// grade, a scratch, a field or the odds is one step of the plan
// (MakerLinks::setRaceLine), and the grid then shows the card the plan
// gives back.
#include <algorithm>
#include <string>

#include "calc/chances.h"
#include "ui/maker/maker_state.h"
#include "ui/win32/key_state.h"

namespace tallyhorn {
namespace {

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

// The horse scratched, or running again when it was scratched. A favourite
// the line names stops being it once scratched.
void ToggleScratch(MakerState& state, int leg, int horse) {
  if (leg < 0 || leg >= LegCount(state) || RaceOfLeg(state, leg) > kLastRace) return;
  RaceLine line = LineOf(state, RaceOfLeg(state, leg));
  if (horse < 1 || horse > line.field) return;
  const HorseMask bit = HorseMask{1} << (horse - 1);
  line.scratched ^= bit;
  const bool scratched = (line.scratched & bit) != 0;
  if (scratched && line.favourite == horse) line.favourite = 0;
  if (state.links.setRaceLine) state.links.setRaceLine(line);
  Refresh(state);
  std::string status = "Race ";
  status.append(std::to_string(line.race)).append(", horse ").append(std::to_string(horse));
  status.append(scratched ? " is scratched." : " runs again.");
  SetStatus(state, status);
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

// A grade's colour in the grid; an ungraded horse's cell is white.
COLORREF GradeColour(Grade grade) {
  switch (grade) {
    case Grade::kA: return RGB(0x9e, 0xe0, 0x9e);
    case Grade::kB: return RGB(0xf5, 0xe0, 0x7a);
    case Grade::kC: return RGB(0xf5, 0xb0, 0x80);
    case Grade::kX: break;
  }
  return RGB(0xff, 0xff, 0xff);
}

// A scratched horse's cell, whatever its grade.
constexpr COLORREF kScratchedColour = RGB(0xd8, 0xd8, 0xd8);

void Fill(HDC dc, const RECT& rect, COLORREF colour) {
  SetBkColor(dc, colour);
  ExtTextOutW(dc, 0, 0, ETO_OPAQUE, &rect, nullptr, 0, nullptr);
}

void DrawCentred(HDC dc, RECT rect, const std::wstring& text) {
  DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &rect, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}

// The numbers' row, then each leg's race name and its field's cells, each
// framed, filled with its grade's colour and lettered; the cursor's cell
// gets a focus rectangle while the grid has the keyboard.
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
  const HPEN strike = CreatePen(PS_SOLID, std::max(1, Px(state, 2)), RGB(0xb0, 0, 0));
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
      const bool scratched = (line.scratched & (HorseMask{1} << (horse - 1))) != 0;
      Fill(dc, cell, scratched ? kScratchedColour : GradeColour(grade));
      MoveToEx(dc, cell.left, cell.top, nullptr);
      LineTo(dc, cell.right, cell.top);
      LineTo(dc, cell.right, cell.bottom);
      LineTo(dc, cell.left, cell.bottom);
      LineTo(dc, cell.left, cell.top);
      if (grade != Grade::kX) {
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, scratched ? RGB(0x70, 0x70, 0x70) : RGB(0, 0, 0));
        DrawCentred(dc, cell, std::wstring(1, static_cast<wchar_t>(GradeLetter(grade))));
      }
      if (scratched) {
        // Struck through from corner to corner.
        const HGDIOBJ framePen = SelectObject(dc, strike);
        MoveToEx(dc, cell.left + 2, cell.bottom - 2, nullptr);
        LineTo(dc, cell.right - 1, cell.top + 1);
        SelectObject(dc, framePen);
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
  DeleteObject(strike);
  SelectObject(dc, oldFont);
  EndPaint(grid, &paint);
}

// The cursor moved by legs and horses, kept on the bet's legs and within
// the field of the leg it lands on.
void MoveCursor(MakerState& state, int legs, int horses) {
  const int field = LineOf(state, RaceOfLeg(state, state.cursorLeg)).field;
  state.cursorLeg = std::clamp(state.cursorLeg + legs, 0, LegCount(state) - 1);
  const int newField = LineOf(state, RaceOfLeg(state, state.cursorLeg)).field;
  state.cursorHorse = std::clamp(state.cursorHorse + horses, 1, std::max(1, horses != 0 ? field : newField));
  state.cursorHorse = std::min(state.cursorHorse, std::max(1, newField));
  ShowOdds(state);
  InvalidateRect(state.grid, nullptr, TRUE);
}

// The grid's own keys; false for a key it leaves to the window.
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
    case 'S': ToggleScratch(state, state.cursorLeg, state.cursorHorse); return true;
    default: return false;
  }
}

// The commands of the grid's context menu.
enum MenuCommand : UINT { kMenuScratch = 1, kMenuGradeA, kMenuGradeB, kMenuGradeC, kMenuNoGrade };

/*
 * The grid's context menu, for the horse under the mouse (which the cursor
 * moves to) or, from the keyboard (Shift+F10, the menu key), for the
 * cursor's horse: scratch it or let it run again, or grade it, each as its
 * key does.
 */
void GridMenu(MakerState& state, HWND grid, LPARAM lParam) {
  POINT at{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
  if (lParam == -1) {
    const RECT cell = CellRect(state, state.cursorLeg, state.cursorHorse);
    at = POINT{cell.left + (cell.right - cell.left) / 2, cell.bottom};
    ClientToScreen(grid, &at);
  } else {
    POINT inGrid = at;
    ScreenToClient(grid, &inGrid);
    const int leg = inGrid.y / Px(state, kCell) - 1;
    const int horse = (inGrid.x - Px(state, kLegLabel)) / Px(state, kCell) + 1;
    if (inGrid.x < Px(state, kLegLabel) || leg < 0 || leg >= LegCount(state) || horse < 1 ||
        horse > LineOf(state, RaceOfLeg(state, leg)).field) {
      return;
    }
    state.cursorLeg = leg;
    state.cursorHorse = horse;
    ShowOdds(state);
    InvalidateRect(grid, nullptr, TRUE);
  }
  const RaceLine line = LineOf(state, RaceOfLeg(state, state.cursorLeg));
  if (state.cursorHorse > line.field) return;
  const bool scratched = (line.scratched & (HorseMask{1} << (state.cursorHorse - 1))) != 0;
  const std::wstring horse = std::to_wstring(state.cursorHorse);
  const std::wstring scratch = (scratched ? L"&Let horse " + horse + L" run again" : L"&Scratch horse " + horse) + L"\tS";
  const HMENU menu = CreatePopupMenu();
  AppendMenuW(menu, MF_STRING, kMenuScratch, scratch.c_str());
  AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
  AppendMenuW(menu, MF_STRING, kMenuGradeA, L"Grade &A\tA");
  AppendMenuW(menu, MF_STRING, kMenuGradeB, L"Grade &B\tB");
  AppendMenuW(menu, MF_STRING, kMenuGradeC, L"Grade &C\tC");
  AppendMenuW(menu, MF_STRING, kMenuNoGrade, L"&No grade\tSpace");
  const auto chosen = static_cast<UINT>(
      TrackPopupMenu(menu, TPM_RETURNCMD | TPM_RIGHTBUTTON | TPM_NONOTIFY, at.x, at.y, 0, state.window, nullptr));
  DestroyMenu(menu);
  switch (chosen) {
    case kMenuScratch: ToggleScratch(state, state.cursorLeg, state.cursorHorse); break;
    case kMenuGradeA: SetGrade(state, state.cursorLeg, state.cursorHorse, Grade::kA); break;
    case kMenuGradeB: SetGrade(state, state.cursorLeg, state.cursorHorse, Grade::kB); break;
    case kMenuGradeC: SetGrade(state, state.cursorLeg, state.cursorHorse, Grade::kC); break;
    case kMenuNoGrade: SetGrade(state, state.cursorLeg, state.cursorHorse, Grade::kX); break;
    default: break;
  }
}

// The odds of a race as its line's odds clause writes them, without the
// word: "5/2 3 - EVEN", horses past the last with odds left out.
std::string OddsEntriesText(const RaceLine& line) {
  int last = 0;
  for (int horse = 1; horse <= line.field; ++horse) {
    if (line.odds[static_cast<std::size_t>(horse - 1)].kind != OddsKind::kNone) last = horse;
  }
  std::string text;
  for (int horse = 1; horse <= last; ++horse) {
    if (horse > 1) text += ' ';
    text += OddsText(line.odds[static_cast<std::size_t>(horse - 1)]);
  }
  return text;
}

// "#3: B, odds 5/2, wins 24.10%, favourite", "#4: A, scratched".
std::string HorseText(const RaceLine& line, int horse) {
  if (horse < 1 || horse > line.field) return "";
  const auto index = static_cast<std::size_t>(horse - 1);
  std::string text = "#";
  text.append(std::to_string(horse)).append(": ");
  const Grade grade = GradeOf(line, horse);
  text += grade == Grade::kX ? std::string("no grade") : std::string(1, GradeLetter(grade));
  if (line.odds[index].kind != OddsKind::kNone) text += ", odds " + OddsText(line.odds[index]);
  if ((line.scratched & (HorseMask{1} << index)) != 0) return text + ", scratched";
  if (const WinChances win = WinChancesOf(line); win.chances) text += ", wins " + ChanceText((*win.chances)[index]);
  if (FavouriteOf(line) == horse) text += ", favourite";
  return text;
}

// A click on a horse's cell moves the cursor there and steps its grade; a
// click anywhere else in the grid only takes the keyboard.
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
  ShowOdds(state);
  SetGrade(state, leg, horse, NextGrade(GradeOf(line, horse)));
  InvalidateRect(grid, nullptr, TRUE);
}

}  // namespace

RECT CellRect(const MakerState& state, int leg, int horse) {
  const int left = Px(state, kLegLabel) + (horse - 1) * Px(state, kCell);
  const int top = (leg + 1) * Px(state, kCell);
  return RECT{left, top, left + Px(state, kCell), top + Px(state, kCell)};
}

// The grid wants the arrows and the characters, so the dialog keys leave
// them to it; it repaints itself whole, the cursor with the keyboard.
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
    case WM_CONTEXTMENU:
      GridMenu(*state, grid, lParam);
      return 0;
    default:
      break;
  }
  return DefWindowProcW(grid, message, wParam, lParam);
}

// An edit the player is typing in is left alone.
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

// A field from 1 to 20 that differs from the race's becomes the race's,
// and grades, scratches, odds and a favourite beyond it go (a line holds
// none past its field); any other text puts the race's field back and
// says why.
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
  line.scratched &= within;
  for (std::size_t h = static_cast<std::size_t>(field); h < line.odds.size(); ++h) line.odds[h] = HorseOdds{};
  if (line.favourite > field) line.favourite = 0;
  if (state.links.setRaceLine) state.links.setRaceLine(line);
  Refresh(state);
}

void ShowOdds(MakerState& state) {
  const int race = RaceOfLeg(state, state.cursorLeg);
  const bool shown = race <= kLastRace;
  const RaceLine line = LineOf(state, race);
  SetControlText(state, kMakerHorseId, shown ? HorseText(line, state.cursorHorse) : "");
  if (GetFocus() == Control(state, kMakerOddsId)) return;
  state.oddsRace = shown ? race : 0;
  std::string label = "Odds, rac&e ";
  label.append(std::to_string(race)).append(":");
  SetControlText(state, kOddsLabelId, shown ? label : "Odds:");
  SetControlText(state, kMakerOddsId, shown ? OddsEntriesText(line) : "");
  EnableWindow(Control(state, kMakerOddsId), shown);
}

/*
 * The entries typed are read as a race line's odds clause reads them (one
 * per horse from horse 1); blank clears the race's odds. Odds that read
 * and differ become the race's, as one step; a text that does not read
 * leaves the race as it was and says why.
 */
void TakeOdds(MakerState& state) {
  const int race = state.oddsRace;
  if (race < kFirstRace || race > kLastRace) return;
  RaceLine line = LineOf(state, race);
  const std::string typed = ControlText(state, kMakerOddsId);
  if (typed == OddsEntriesText(line) && state.card.Find(race) != nullptr) return;
  decltype(line.odds) odds{};
  if (typed.find_first_not_of(" \t") != std::string::npos) {
    std::string text = "Race ";
    text.append(std::to_string(race)).append(": field ").append(std::to_string(line.field)).append("  odds ");
    const RaceLineReading reading = ReadRaceLine(text.append(typed));
    if (!reading.race) {
      SetStatus(state, reading.error);
      SetControlText(state, kMakerOddsId, OddsEntriesText(line));
      return;
    }
    odds = reading.race->odds;
  }
  if (odds == line.odds && state.card.Find(race) != nullptr) {
    SetControlText(state, kMakerOddsId, OddsEntriesText(line));  // written another way: shown as the line writes it
    return;
  }
  line.odds = odds;
  if (state.links.setRaceLine) state.links.setRaceLine(line);
  Refresh(state);
}

}  // namespace tallyhorn
