#include "calc/summary.h"

#include "calc/distinct.h"
#include "calc/ticket_text.h"

namespace tallyhorn {

std::string PrintedLines(const Ticket& ticket) {
  WagerState state = StateOf(ticket);
  const bool coversNothing = state.combinationCount == 0;
  if (coversNothing) state.combinationCount = 1;  // only the first line is kept
  const TicketTexts texts = BuildTicket(state);
  const std::string_view box = texts.ticket.data();
  const std::size_t lineBreak = box.find("\r\n");
  std::string lines(box.substr(0, lineBreak));
  // A ticket on a race names it after the bet name: "$0.50 Pick-4 R5: ...".
  if (ticket.race != 0) lines.insert(lines.find(':'), " R" + std::to_string(ticket.race));
  lines += '\n';
  lines += coversNothing ? kNoBetsCostText : box.substr(lineBreak + 2);
  lines += '\n';
  return lines;
}

void TicketTotals::Add(const Ticket& ticket) {
  // The sums are exact however many tickets.
  const TicketFigures figures = FiguresOfTicket(ticket);
  ++tickets;
  bets.Add(figures.bets);
  cents.Add(figures.cents);
}

std::string SummaryLine(const TicketTotals& totals, CombinationCount distinct, std::size_t rejected) {
  std::string line = "Tickets: " + GroupedDigits(WideNumber(totals.tickets)) + "  Bets: " + GroupedDigits(totals.bets) +
                     "  Distinct: " + GroupedDigits(WideNumber(static_cast<std::uint64_t>(distinct))) + "  Total: $" +
                     GroupedDollars(totals.cents);
  if (rejected != 0) line += "  Rejected: " + GroupedDigits(WideNumber(rejected));
  line += '\n';
  return line;
}

std::string TicketSetText(std::span<const Ticket> tickets, CombinationCount distinct, std::size_t rejected) {
  std::string text;
  WriteTicketSetText(tickets, distinct, rejected, [&text](std::string_view piece) { text += piece; });
  return text;
}

std::string TicketSetText(std::span<const Ticket> tickets) { return TicketSetText(tickets, CountDistinct(tickets)); }

}  // namespace tallyhorn
