// Inside the ticket maker: the state the window holds for as long as it
// lives, and what each of its files offers the others. The window
// (maker_window.cpp) creates, lays out and answers, and shows everything
// again when the plan changes; its grid (maker_grid.cpp) paints the card
// and turns clicks, keys and typed fields into race lines; its families
// (maker_families.cpp) work out each family's figures, fit the bases to a
// budget and add the tickets; its table (maker_table.cpp) shows the pool's
// outcomes as the worker counts them.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#include <commctrl.h>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "calc/families.h"
#include "calc/outcomes.h"
#include "ui/maker/maker_ids.h"
#include "ui/maker/maker_outcomes.h"
#include "ui/maker/maker_window.h"
#include "ui/win32/dpi.h"

namespace tallyhorn {

// The message the worker posts when a table is made.
inline constexpr UINT kTableDoneMessage = WM_APP + 1;
inline constexpr int kOutcomesLabelId = 176;
inline constexpr int kOddsLabelId = 177;
inline constexpr const wchar_t* kGridClassName = L"TallyhornMakerGrid";

// The grid's sizes in pixels at 96 dots per inch, drawn at the window's
// own DPI.
inline constexpr int kCell = 20;      // a horse's cell, square
inline constexpr int kLegLabel = 50;  // the race's name at the left of its row

// One family as the window holds it: what its edits say and what it comes to.
struct FamilyRow {
  FamilyFigures figures;
  std::optional<double> chance;  // that one of its tickets hits, when every race it runs over has odds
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

// What the maker holds, made with the window and gone with it.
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
  int oddsRace = 0;  // the race whose odds the odds edit holds; 0 before it shows any
  bool settingText = false;  // the window is writing its own edits: their changes are not the player's
  bool closing = false;      // the window is being destroyed: focus leaving an edit changes nothing

  std::array<FamilyRow, kFamilyCount> families{};

  std::unique_ptr<OutcomeWorker> worker;
  std::uint64_t tableGeneration = 0;
  std::string tableName;  // "Pick-4 R5"
  std::vector<ShownPattern> patterns;
  int sortColumn = 0;
  bool sortDown = false;
  std::wstring itemText;  // the cell text the list was last handed
};

inline MakerState* StateOf(HWND window) {
  return window != nullptr ? reinterpret_cast<MakerState*>(GetWindowLongPtrW(window, GWLP_USERDATA)) : nullptr;
}

// A length given at 96 DPI, at the window's DPI.
inline int Px(const MakerState& state, int length) { return AtDpi(length, state.dpi); }

inline HWND Control(const MakerState& state, int id) { return GetDlgItem(state.window, id); }

// --- the window (maker_window.cpp) ---

std::string ControlText(const MakerState& state, int id);
// Sets a control's text when it differs, as the window's own change, not
// the player's.
void SetControlText(MakerState& state, int id, const std::string& text);
void SetStatus(MakerState& state, const std::string& text);
// A whole number from least to most typed in an edit (blanks around
// allowed); nothing for any other text.
std::optional<int> ReadWhole(const std::string& text, int least, int most);
// "$1,234.50"
std::string Dollars(std::uint64_t cents);
// Legs the grid shows: a Pick-N's races, or a one-race bet's one race.
int LegCount(const MakerState& state);
int RaceOfLeg(const MakerState& state, int leg);
// Every leg's race is one a card can hold.
bool LegsFit(const MakerState& state);
// The race's line on the card, or an ungraded race of the usual field.
RaceLine LineOf(const MakerState& state, int race);
// The card, the plan's tickets and the edits read again, and everything
// shown made to follow them.
void Refresh(MakerState& state);
HWND MakeControl(MakerState& state, const wchar_t* className, const wchar_t* text, DWORD style, int id,
                 DWORD exStyle = 0);

// --- the grid and the race lines (maker_grid.cpp) ---

LRESULT CALLBACK GridProcedure(HWND grid, UINT message, WPARAM wParam, LPARAM lParam);
// A horse's cell (from 1) of a leg (from 0; -1 the numbers' row), in the
// grid's client coordinates.
RECT CellRect(const MakerState& state, int leg, int horse);
// Each leg's field edit shows its race's field; the edits of legs the bet
// does not have are hidden.
void ShowFields(MakerState& state);
// A leg's field edit taken into its race's line.
void TakeField(MakerState& state, int leg);
// The odds edit and the cursor's horse show the cursor's race as it is on
// the card; an odds edit being typed in is left alone.
void ShowOdds(MakerState& state);
// The odds edit taken into its race's line, or the reason it does not read
// on the status line and the race's odds put back.
void TakeOdds(MakerState& state);

// --- the families (maker_families.cpp) ---

bool Checked(const MakerState& state, FamilyKind kind);
// Every family's figures worked out and shown, with the checked ones' total.
void ShowFamilies(MakerState& state);
void Fit(MakerState& state);
void AddToPlan(MakerState& state);

// --- the table of outcomes (maker_table.cpp) ---

// The list view of outcomes with its columns, made in its Tab place.
HWND CreateOutcomeList(MakerState& state);
// The columns' widths at the window's DPI.
void SizeOutcomeColumns(MakerState& state);
// The pool of the bet type and first race handed to the worker afresh.
void StartTable(MakerState& state);
// The worker's table `generation` is made: shown if it is still wanted.
void TableDone(MakerState& state, std::uint64_t generation);
// The list's notifications: its cells' texts and colours, a column's sort.
LRESULT ListNotice(MakerState& state, NMHDR& notice);

}  // namespace tallyhorn
