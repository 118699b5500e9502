// The ticket maker's table of outcomes: a virtual list view with a row for
// each pattern of grades the pool's legs can finish in, how many of its
// outcomes the tickets cover, of how many, what the tickets hold on it and,
// when the races have odds, the chance the tickets cover of the pattern's;
// over it, the pool's chance to hit and what a hit must pay.
// The pool is the bet type and first race shown: the checked families'
// tickets with the plan's tickets of the same pool, each as it runs after
// the card's scratches (PoolTicketsOf), counted by the worker
// (maker_outcomes) off the window's thread. Patterns no ticket covers are
// drawn in red; a click on a column's header sorts by it.
#include <algorithm>
#include <cwchar>
#include <string>
#include <utility>

#include "calc/chances.h"
#include "calc/scratches.h"
#include "calc/ticket_read.h"
#include "ui/maker/maker_state.h"
#include "ui/win32/unicode.h"

namespace tallyhorn {
namespace {

// The columns' widths in pixels at 96 DPI, within the least width of the
// list with its scroll bar.
constexpr std::array<int, 5> kColumnWidths{96, 64, 64, 110, 122};

// "$4.00", or "$2.00 to $9.50" when the tickets hold different sums on
// the pattern's outcomes; nothing for a pattern no ticket covers.
std::string HoldsText(const PatternFigures& figures) {
  if (figures.covered == 0) return "";
  if (figures.leastCents == figures.mostCents) return Dollars(figures.leastCents);
  return Dollars(figures.leastCents) + " to " + Dollars(figures.mostCents);
}

// The label over the list names the pool and says how its table stands.
void SetOutcomesLabel(MakerState& state, const std::string& after) {
  SetControlText(state, kOutcomesLabelId, "&Outcomes by grades, " + state.tableName + after);
}

// The patterns in the order of the sorting column (by their place in
// pattern order for the first), turned round when sorting down; ties keep
// their order.
void SortPatterns(MakerState& state) {
  const int column = state.sortColumn;
  // Counts below 20^8 and cents are exact as doubles.
  auto key = [column](const ShownPattern& p) -> double {
    switch (column) {
      case 1: return static_cast<double>(p.figures.covered);
      case 2: return static_cast<double>(p.figures.outcomes);
      case 3: return static_cast<double>(p.figures.leastCents);
      case 4: return p.figures.coveredChance.value_or(0.0);
      default: return static_cast<double>(p.order);
    }
  };
  std::stable_sort(state.patterns.begin(), state.patterns.end(), [&](const ShownPattern& a, const ShownPattern& b) {
    return state.sortDown ? key(b) < key(a) : key(a) < key(b);
  });
  InvalidateRect(state.list, nullptr, TRUE);
}

// The text of one cell, kept in the state until the list asks again.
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
    case 3: text = HoldsText(figures); break;
    default:
      // "3.10% of 12.40%", as tallyhorn-cli ends the pattern's line.
      if (figures.chance && figures.coveredChance) {
        text = ChanceText(*figures.coveredChance) + " of " + ChanceText(*figures.chance);
      }
      break;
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

}  // namespace

HWND CreateOutcomeList(MakerState& state) {
  const HWND list = MakeControl(state, WC_LISTVIEWW, L"",
                                WS_TABSTOP | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | LVS_OWNERDATA,
                                kMakerOutcomesId, WS_EX_CLIENTEDGE);
  ListView_SetExtendedListViewStyle(list, LVS_EX_FULLROWSELECT);
  const std::array<const wchar_t*, 5> columns{L"Pattern", L"Covered", L"Of", L"Holds", L"Chance"};
  for (std::size_t i = 0; i < columns.size(); ++i) {
    LVCOLUMNW column{};
    column.mask = LVCF_TEXT | LVCF_SUBITEM | LVCF_FMT;
    column.fmt = i == 0 ? LVCFMT_LEFT : LVCFMT_RIGHT;
    column.pszText = const_cast<wchar_t*>(columns[i]);
    column.iSubItem = static_cast<int>(i);
    SendMessageW(list, LVM_INSERTCOLUMNW, i, reinterpret_cast<LPARAM>(&column));
  }
  return list;
}

void SizeOutcomeColumns(MakerState& state) {
  for (std::size_t i = 0; i < kColumnWidths.size(); ++i) {
    ListView_SetColumnWidth(state.list, static_cast<int>(i), Px(state, kColumnWidths[i]));
  }
}

// The list is emptied at once; a pool whose legs run past the card has no
// table, and a table still on its way for it is no longer wanted.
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
      for (const PoolTicket& piece : PoolTicketsOf(ticket, state.card)) request.tickets.push_back(piece);
    }
  }
  if (state.links.planTickets) {
    for (const Ticket& ticket : state.links.planTickets()) {
      if (ticket.betType == state.betType && ticket.race == state.firstRace) {
        for (const PoolTicket& piece : PoolTicketsOf(ticket, state.card)) request.tickets.push_back(piece);
      }
    }
  }
  SetOutcomesLabel(state, ": counting...");
  state.tableGeneration = state.worker->Start(std::move(request));
}

// A table the worker could not make names the limit it passed; one made
// is shown in the sorting column's order, with how many patterns no ticket
// covers.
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
  // The pool's chance worded as tallyhorn-cli's table header words it.
  std::string chance;
  if (const std::optional<double>& pool = answer->table->chance; pool) {
    chance = "; chance " + ChanceText(*pool);
    if (*pool > 0) chance += ", a hit must pay $" + BreakEvenText(answer->table->cents, *pool);
  }
  SetOutcomesLabel(state, ": " + GroupedDigits(WideNumber(state.patterns.size())) + " patterns, " +
                              GroupedDigits(WideNumber(uncovered)) + " not covered (in red)" + chance);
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

}  // namespace tallyhorn
