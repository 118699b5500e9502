/*
 * Turns a ticket into the wager state the calculator counts: each row's horse bits become per-slot
 * selections, and the combination count then gives the ticket's bets and their exact cost. Also
 * checks a race against a bet type and compares two tickets' bets.
 */
#include "calc/ticket.h"

namespace tallyhorn {

bool RaceFitsBetType(int race, BetType betType) {
  if (!IsValidBetType(betType)) return false;
  // A position bet stays on one race; any other bet runs one race per row, so a 4-row bet from
  // race 5 ends at race 8.
  const int lastRace = race + (IsPositionBet(betType) ? 0 : RowCountOf(betType) - 1);
  return race >= kFirstRace && lastRace <= kLastRace;
}

bool SameBet(const Ticket& a, const Ticket& b) {
  return a.betType == b.betType && a.race == b.race && a.unitCents == b.unitCents && a.rows == b.rows;
}

WagerState StateOf(const Ticket& ticket) {
  WagerState state;
  state.betType = ticket.betType;
  state.unitCents = ticket.unitCents;
  state.fieldSize = ticket.fieldSize;
  for (std::size_t r = 0; r < state.selections.size(); ++r) {
    for (std::size_t slot = 0; slot < state.selections[r].size(); ++slot) {
      state.selections[r][slot] = (ticket.rows[r] >> slot) & 1u ? 1 : 0;
    }
  }
  // Counted only after every selection is set.
  state.combinationCount = CountCombinations(state);
  return state;
}

TicketFigures FiguresOfTicket(const Ticket& ticket) {
  // Counts are never negative; the cost of one ticket may pass 64 bits.
  TicketFigures figures;
  figures.bets = static_cast<std::uint64_t>(StateOf(ticket).combinationCount);
  figures.cents.AddProduct(figures.bets, ticket.unitCents);
  return figures;
}

}  // namespace tallyhorn
