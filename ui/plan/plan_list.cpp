// The plan window's list: a virtual list view (the window hands it each
// cell's text when it is drawn), one row for each ticket or note of the
// plan's race lines, tickets and notes, with a ticket's number, line, bets,
// cost and chance to hit.
#include <array>
#include <cwchar>

#include "calc/chances.h"
#include "calc/summary.h"
#include "ui/plan/plan_state.h"
#include "ui/win32/unicode.h"

namespace tallyhorn {
namespace {

// The columns' widths in pixels at 96 DPI; the ticket column takes what
// the others leave, and never less than its own.
constexpr int kNumberWidth = 36;
constexpr int kTicketWidth = 200;
constexpr int kBetsWidth = 80;
constexpr int kCostWidth = 80;
constexpr int kChanceWidth = 64;

/*
 * The text of one cell, kept in the state until the list asks again: a
 * ticket's number among the tickets, its line as the ticket box writes it
 * (a ticket in grades with the horses they stand for now), its bets and its
 * cost after the card's scratches, and its chance once counted; a note's
 * or a race line's line across the ticket column, with no figures. A ticket the card
 * refuses shows its line as written and why; one the scratches refund
 * whole shows the line it was bet with, and says so.
 */
void ListText(PlanWindowState& state, NMLVDISPINFOW& info) {
  if ((info.item.mask & LVIF_TEXT) == 0 || info.item.iItem < 0) return;
  const auto row = static_cast<std::size_t>(info.item.iItem);
  if (row >= state.plan.Size()) return;
  const PlanRow& planRow = state.plan.Rows()[row];
  const TicketStanding& standing = state.plan.StandingOf(row);
  if (planRow.IsNote()) {
    state.itemText = info.item.iSubItem == 1 ? Utf16Of(planRow.note) : std::wstring();
  } else if (planRow.IsRaceLine()) {
    state.itemText = info.item.iSubItem == 1 ? Utf16Of(RaceLineText(*planRow.raceLine)) : std::wstring();
  } else if (info.item.iSubItem == 0) {
    state.itemText = row < state.ticketNumbers.size() ? std::to_wstring(state.ticketNumbers[row]) : std::wstring();
  } else if (!standing.error.empty()) {
    state.itemText =
        info.item.iSubItem == 1 ? Utf16Of(WrittenLine(planRow.ticket) + "  (not counted: " + standing.error + ")") : L"";
  } else if (info.item.iSubItem == 4) {
    const std::size_t ticket = row < state.ticketIndex.size() ? state.ticketIndex[row] : std::string::npos;
    const bool known = ticket < state.ticketChances.size() && state.ticketChances[ticket].has_value();
    state.itemText = known ? Utf16Of(ChanceText(*state.ticketChances[ticket])) : std::wstring();
  } else if (FiguresOfTicket(standing.afterScratches).bets == 0 && FiguresOfTicket(standing.ticket).bets != 0) {
    // Every combination refunded by the scratches: the line as it was
    // bet, no bets, no cost.
    const TicketRowTexts texts = RowTextsOf(standing.ticket);
    const std::string& text = info.item.iSubItem == 1 ? texts.line + "  (refunded: scratched)"
                              : info.item.iSubItem == 2 ? std::string("0")
                                                        : std::string("refunded");
    state.itemText = Utf16Of(text);
  } else {
    const TicketRowTexts texts = RowTextsOf(standing.afterScratches);
    const std::string& text = info.item.iSubItem == 1 ? texts.line : info.item.iSubItem == 2 ? texts.bets : texts.cost;
    state.itemText = Utf16Of(text);
  }
  if (info.item.pszText != nullptr && info.item.cchTextMax > 0) {
    std::wcsncpy(info.item.pszText, state.itemText.c_str(), static_cast<std::size_t>(info.item.cchTextMax - 1));
    info.item.pszText[info.item.cchTextMax - 1] = L'\0';
  }
}

// The number each row shows (tickets from 1, notes none), and the place of
// each standing ticket among the plan's, where its chance is found once the
// counter has it.
void NumberRows(PlanWindowState& state) {
  state.ticketNumbers.clear();
  state.ticketIndex.clear();
  std::size_t number = 0;
  std::size_t standingTickets = 0;
  for (std::size_t i = 0; i < state.plan.Size(); ++i) {
    const PlanRow& row = state.plan.Rows()[i];
    state.ticketNumbers.push_back(row.IsTicket() ? ++number : 0);
    const bool stands = row.IsTicket() && state.plan.StandingOf(i).error.empty();
    state.ticketIndex.push_back(stands ? standingTickets++ : std::string::npos);
  }
}

}  // namespace

HWND CreatePlanList(PlanWindowState& state, HINSTANCE instance) {
  const HWND list = CreateWindowExW(WS_EX_CLIENTEDGE, WC_LISTVIEWW, L"",
                                    WS_CHILD | WS_VISIBLE | WS_TABSTOP | LVS_REPORT | LVS_SINGLESEL |
                                        LVS_SHOWSELALWAYS | LVS_OWNERDATA,
                                    0, 0, 0, 0, state.window,
                                    reinterpret_cast<HMENU>(static_cast<INT_PTR>(kPlanListId)), instance, nullptr);
  SendMessageW(list, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_FULLROWSELECT, LVS_EX_FULLROWSELECT);
  struct Column {
    const wchar_t* title;
    int width;
    int format;
  };
  const std::array<Column, 5> columns{{{L"#", Px(state, kNumberWidth), LVCFMT_RIGHT},
                                       {L"Ticket", Px(state, kTicketWidth), LVCFMT_LEFT},
                                       {L"Bets", Px(state, kBetsWidth), LVCFMT_RIGHT},
                                       {L"Cost", Px(state, kCostWidth), LVCFMT_RIGHT},
                                       {L"Chance", Px(state, kChanceWidth), LVCFMT_RIGHT}}};
  for (std::size_t i = 0; i < columns.size(); ++i) {
    LVCOLUMNW column{};
    column.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_FMT | LVCF_SUBITEM;
    column.pszText = const_cast<wchar_t*>(columns[i].title);
    column.cx = columns[i].width;
    column.fmt = columns[i].format;
    column.iSubItem = static_cast<int>(i);
    SendMessageW(list, LVM_INSERTCOLUMNW, i, reinterpret_cast<LPARAM>(&column));
  }
  return list;
}

void SizeColumns(PlanWindowState& state, int width) {
  SendMessageW(state.list, LVM_SETCOLUMNWIDTH, 0, Px(state, kNumberWidth));
  SendMessageW(state.list, LVM_SETCOLUMNWIDTH, 2, Px(state, kBetsWidth));
  SendMessageW(state.list, LVM_SETCOLUMNWIDTH, 3, Px(state, kCostWidth));
  SendMessageW(state.list, LVM_SETCOLUMNWIDTH, 4, Px(state, kChanceWidth));
  const int fixed =
      Px(state, kNumberWidth + kBetsWidth + kCostWidth + kChanceWidth + 4) + GetSystemMetrics(SM_CXVSCROLL);
  const int ticket = width - fixed > Px(state, kTicketWidth) ? width - fixed : Px(state, kTicketWidth);
  SendMessageW(state.list, LVM_SETCOLUMNWIDTH, 1, ticket);
}

void ShowRows(PlanWindowState& state, std::optional<std::size_t> select) {
  NumberRows(state);
  const std::size_t size = state.plan.Size();
  SendMessageW(state.list, LVM_SETITEMCOUNT, size, 0);
  InvalidateRect(state.list, nullptr, TRUE);
  if (select && size > 0) SelectRow(state, *select < size ? *select : size - 1);
}

std::optional<std::size_t> SelectedRow(const PlanWindowState& state) {
  const auto row = static_cast<int>(SendMessageW(state.list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
  if (row < 0 || static_cast<std::size_t>(row) >= state.plan.Size()) return std::nullopt;
  return static_cast<std::size_t>(row);
}

void SelectRow(PlanWindowState& state, std::size_t row) {
  LVITEMW item{};
  item.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
  item.state = 0;
  SendMessageW(state.list, LVM_SETITEMSTATE, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&item));
  if (row >= state.plan.Size()) return;
  item.state = LVIS_SELECTED | LVIS_FOCUSED;
  SendMessageW(state.list, LVM_SETITEMSTATE, row, reinterpret_cast<LPARAM>(&item));
  SendMessageW(state.list, LVM_ENSUREVISIBLE, row, FALSE);
}

void ListNotice(PlanWindowState& state, NMHDR& notice) {
  // Each notification's own structure begins with the header.
  if (notice.code == LVN_GETDISPINFOW) {
    ListText(state, *reinterpret_cast<NMLVDISPINFOW*>(&notice));
  } else if (notice.code == NM_DBLCLK) {
    const auto* activate = reinterpret_cast<const NMITEMACTIVATE*>(&notice);
    if (activate->iItem >= 0 && static_cast<std::size_t>(activate->iItem) < state.plan.Size()) {
      SelectRow(state, static_cast<std::size_t>(activate->iItem));
      ShowSelectedInCalculator(state);
    }
  }
}

}  // namespace tallyhorn
