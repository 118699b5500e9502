// What scratches on the card do to tickets. In a one-race bet a combination
// with a scratched horse is refunded. In a Pick-N it stands with the race's
// post-time favourite running in the scratched horse's place; when the
// favourite cannot be known yet (the race line names none and not every
// running horse has odds) it is refunded instead.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "calc/card.h"
#include "calc/figures.h"
#include "calc/outcomes.h"
#include "calc/summary.h"
#include "calc/ticket.h"

namespace tallyhorn {

// What one scratched horse did to the tickets.
struct ScratchTally {
  int race = 0;
  int horse = 0;
  // The race's favourite, which Pick-N bets go to in the horse's place; 0
  // when none is known.
  int favourite = 0;
  std::size_t tickets = 0;           // tickets holding a combination with the horse
  std::uint64_t refundedBets = 0;    // combinations refunded on its account
  WideNumber refundedCents;          // what they cost
  std::uint64_t favouriteBets = 0;   // Pick-N combinations now on the favourite
  // A Pick-N's race with no favourite known yet (none named, odds not
  // whole): its combinations with the horse are refunded until there is.
  bool waitsForFavourite = false;

  bool operator==(const ScratchTally&) const = default;
};

/*
 * One ticket after the scratches. Its ticket is the one that stands: a
 * one-race bet loses the scratched horses of its race from every row, so
 * its bets and cost drop the refunded combinations and its lines no longer
 * name them; a Pick-N keeps its rows as written, except a leg whose race
 * waits for its favourite, which loses its scratched horses. A ticket left
 * with no combination stays, refunded whole.
 *   Its tallies hold each scratched horse the ticket has a combination with,
 * in race order and then by number. A combination with two scratched horses
 * is refunded on account of the first of them (the lower number; in a
 * Pick-N the earliest leg's that waits), so the tallies' refunds add up to
 * the ticket's; a Pick-N combination standing with two substitutions counts
 * toward both horses' favourite bets.
 */
struct ScratchedTicket {
  Ticket ticket;
  std::vector<ScratchTally> tallies;
};

// What the card's scratches do to the ticket, resolved against the card.
// A ticket without a race, or on races the card scratches nothing in, is
// left as it is with no tallies.
ScratchedTicket ApplyScratches(const Ticket& ticket, const Card& card);

/*
 * The ticket as its combinations run after the card's scratches, what the
 * distinct count and the chance to hit go by: a one-race bet as it stands;
 * a Pick-N with each leg's scratched horses giving way to the race's
 * favourite, or left out while the race waits for one. A Pick-N holding
 * both a scratched horse and the favourite in a leg now covers the
 * favourite's outcomes twice, once as a repeat.
 */
Ticket TicketAsItRuns(const Ticket& ticket, const Card& card);
std::vector<Ticket> TicketsAsTheyRun(std::span<const Ticket> tickets, const Card& card);

/*
 * What the ticket holds on every outcome after the card's scratches, as
 * pool tickets for the outcome table: an outcome holds the base of every
 * combination paying on it. In a Pick-N leg where m of the ticket's
 * horses (its scratched ones and the favourite) now run as the favourite,
 * the favourite's outcomes hold m times the base. That is the ticket as it
 * runs plus, for each such leg, (m - 1) times the base on the favourite
 * alone; over k such legs, every choice of them: at most 2^k pool tickets,
 * whose combinations at their bases add up to the ticket's cost.
 */
std::vector<PoolTicket> PoolTicketsOf(const Ticket& ticket, const Card& card);

// The tallies of a set of tickets, one per scratched horse that changed
// any of them, in race order and then by number.
std::vector<ScratchTally> AddUpScratches(std::span<const ScratchedTicket> tickets);

/*
 * The two lines printed for a ticket after the scratches: PrintedLines of
 * the standing ticket with the card, except that when a row of it is left
 * with no horse, the first line is the written ticket's. A row without
 * horses does not read back; the ticket as written does, and the same
 * scratches refund it the same way.
 */
std::string ScratchedLines(const Ticket& written, const Ticket& standing, const Card& card);

/*
 * The line tallyhorn-cli prints for a scratched horse, ended by "\n":
 * "Scratched R6 #4: 2 tickets changed, 18 bets refunded ($9), 24 bets now
 * on #2 (favourite)", the refunds and the favourite's bets left out when
 * there are none, and "; R6 waits for its favourite" added when Pick-N bets
 * are refunded for want of one. The ticket readers skip such lines
 * (IsSkippedLine).
 */
std::string ScratchLine(const ScratchTally& tally);

/*
 * What tallyhorn-cli prints for tickets on a card, and what the plan
 * copies: each ticket (made whole, as written) as it stands after the
 * card's scratches (ScratchedLines), the summary line for two or more
 * tickets, accepted or not, with the standing tickets' bets and cost and
 * the distinct count of the tickets as they run (TicketsAsTheyRun), then a
 * ScratchLine for each scratched horse that changed a ticket.
 */
template <typename Write>
void WriteTicketsOnCardText(std::span<const Ticket> tickets, const Card& card, CombinationCount distinct,
                            std::size_t rejected, Write&& write) {
  TicketTotals totals;
  std::vector<ScratchedTicket> changed;
  for (const Ticket& ticket : tickets) {
    ScratchedTicket scratched = ApplyScratches(ticket, card);
    write(std::string_view(ScratchedLines(ticket, scratched.ticket, card)));
    totals.Add(scratched.ticket);
    if (!scratched.tallies.empty()) changed.push_back(std::move(scratched));
  }
  if (tickets.size() + rejected >= 2) write(std::string_view(SummaryLine(totals, distinct, rejected)));
  for (const ScratchTally& tally : AddUpScratches(changed)) write(std::string_view(ScratchLine(tally)));
}

}  // namespace tallyhorn
