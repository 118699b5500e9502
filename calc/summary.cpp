#include "calc/summary.h"

#include <optional>
#include <string>

#include "calc/chances.h"
#include "calc/distinct.h"
#include "calc/horses.h"
#include "calc/ticket_text.h"

namespace tallyhorn {
namespace {

// The first line of a ticket on a race: the price and bet name the ticket
// box writes (head), the race, then each row's horses; a row left with no
// horse shows the grades it was written with, so the line still reads as
// the same ticket against the same card.
std::string RaceTicketLine(const Ticket& ticket, const std::string& head) {
  std::string line = head + " R" + std::to_string(ticket.race) + ":";
  for (std::size_t r = 0; r < static_cast<std::size_t>(RowCountOf(ticket.betType)); ++r) {
    line += r == 0 ? " " : " / ";
    const HorseMask row = ticket.rows[r];
    if (row == 0) {
      for (const Grade grade : {Grade::kA, Grade::kB, Grade::kC}) {
        if ((ticket.grades[r] & GradeBit(grade)) != 0) line += GradeLetter(grade);
      }
      continue;
    }
    line += HorseListText(row);
  }
  return line;
}

}  // namespace

std::string WrittenLine(const Ticket& ticket) {
  const std::string printed = PrintedLines(ticket);
  std::string line = printed.substr(0, printed.find('\n'));
  bool inGrades = false;
  for (const GradeSet grades : ticket.grades) inGrades = inGrades || grades != 0;
  if (ticket.race == 0 || !inGrades) return line;
  line = line.substr(0, line.find(':')) + ":";
  for (std::size_t r = 0; r < static_cast<std::size_t>(RowCountOf(ticket.betType)); ++r) {
    line += r == 0 ? " " : " / ";
    if ((ticket.grades[r] & kGradeX) != 0) {
      line += "ALL";  // the whole field, whatever else the row names
      continue;
    }
    std::string items;
    for (const Grade grade : {Grade::kA, Grade::kB, Grade::kC}) {
      if ((ticket.grades[r] & GradeBit(grade)) != 0) items += GradeLetter(grade);
    }
    if (ticket.rows[r] != 0) {
      if (!items.empty()) items += ',';
      items += HorseListText(ticket.rows[r]);
    }
    line += items;
  }
  return line;
}

std::string PrintedLines(const Ticket& ticket) {
  WagerState state = StateOf(ticket);
  const bool coversNothing = state.combinationCount == 0;
  if (coversNothing) state.combinationCount = 1;  // only the first line is kept
  const TicketTexts texts = BuildTicket(state);
  const std::string_view box = texts.ticket.data();
  const std::size_t lineBreak = box.find("\r\n");
  std::string lines(box.substr(0, lineBreak));
  if (ticket.race != 0) lines = RaceTicketLine(ticket, lines.substr(0, lines.find(':')));
  lines += '\n';
  lines += coversNothing ? kNoBetsCostText : box.substr(lineBreak + 2);
  lines += '\n';
  return lines;
}

std::string PrintedLines(const Ticket& ticket, const Card& card) {
  std::string lines = PrintedLines(ticket);
  const std::optional<double> chance = card.Empty() ? std::nullopt : TicketChance(ticket, card);
  if (!chance) return lines;
  // The box ends its second line with a blank; the chance takes its place.
  lines.pop_back();
  if (!lines.empty() && lines.back() == ' ') lines.pop_back();
  lines += "  Chance: " + ChanceText(*chance) + "\n";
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
