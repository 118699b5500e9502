// The text of a set of tickets, as tallyhorn-cli prints it and the plan
// copies it: each ticket's two ticket-box lines, then one summary line with
// every figure exact.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

#include "calc/figures.h"
#include "calc/ticket.h"

namespace tallyhorn {

/*
 * The two lines the ticket box shows for the ticket, each ended by "\n".
 * The ticket box leaves out the rows when the ticket covers nothing; here
 * the first line is written as it would be for any other count, so the
 * player sees which ticket came to nothing. A ticket on a race names it
 * after the bet name ("$0.50 Pick-4 R5: 1,4 / 3 / 6,7 / 2,8").
 */
std::string PrintedLines(const Ticket& ticket);

// The same, with the ticket's chance to hit (TicketChance, ChanceText)
// after the total when its races are on the card with odds: "Bets:  4
// Total:  $4  Chance: 12.34%". Otherwise the lines are PrintedLines'.
std::string PrintedLines(const Ticket& ticket, const Card& card);

/*
 * The ticket's line as written, for a plan file: a ticket written in
 * grades keeps them ("$0.50 Pick-4 R5: A,12 / AB / ALL / C"), so the file
 * follows the card when a horse is regraded; any other ticket is the first
 * of its PrintedLines. Read back with races and grades, it is the same
 * ticket.
 */
std::string WrittenLine(const Ticket& ticket);

// What the summary line adds up.
struct TicketTotals {
  std::size_t tickets = 0;
  WideNumber bets;
  WideNumber cents;

  // Counts the ticket in: its bets and their cost at its unit price.
  void Add(const Ticket& ticket);
};

/*
 * "Tickets: N  Bets: B  Distinct: D  Total: $T", ended by "\n", with
 * "  Rejected: R" before the line end when rejected is not 0. D is the
 * number of combinations the tickets cover at least once (CountDistinct).
 */
std::string SummaryLine(const TicketTotals& totals, CombinationCount distinct, std::size_t rejected = 0);

/*
 * The whole text for a set of tickets, in their order, given the number of
 * distinct combinations they cover: each ticket's PrintedLines and, when
 * the set held two or more tickets, the SummaryLine. `rejected` counts the
 * tickets of the set that could not be read: the summary line names them,
 * and they count toward the two. The text is handed over piece by piece,
 * write(std::string_view) for each ticket's lines and for the summary line,
 * so a long set need not be held as one text.
 */
template <typename Write>
void WriteTicketSetText(std::span<const Ticket> tickets, CombinationCount distinct, std::size_t rejected,
                        Write&& write) {
  const Card none;
  WriteTicketSetText(tickets, none, distinct, rejected, write);
}

// The same, each ticket's lines with its chance on the card (PrintedLines
// with a card), as tallyhorn-cli prints them.
template <typename Write>
void WriteTicketSetText(std::span<const Ticket> tickets, const Card& card, CombinationCount distinct,
                        std::size_t rejected, Write&& write) {
  TicketTotals totals;
  for (const Ticket& ticket : tickets) {
    write(std::string_view(PrintedLines(ticket, card)));
    totals.Add(ticket);
  }
  if (tickets.size() + rejected >= 2) write(std::string_view(SummaryLine(totals, distinct, rejected)));
}

// The same text whole, for a distinct count already made (the plan counts
// on a worker thread).
std::string TicketSetText(std::span<const Ticket> tickets, CombinationCount distinct, std::size_t rejected = 0);

// The same text, counting the distinct combinations itself, which can take
// seconds for large sets of long tickets.
std::string TicketSetText(std::span<const Ticket> tickets);

}  // namespace tallyhorn
