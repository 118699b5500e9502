// A ticket as the core works on it: its bet type, unit price and the horses
// of each row, with the fields the rows were read against. The reader
// (ticket_read.h) makes tickets from text; the plan, the distinct count and
// the summaries take them as they are.
#pragma once

#include <array>
#include <cstdint>

#include "calc/card.h"
#include "calc/counting.h"
#include "calc/figures.h"
#include "calc/wager.h"

namespace tallyhorn {

// The field size of each row, rows A to H.
using FieldSizes = std::array<FieldSize, kRowCount>;

// A ticket read from text. Every horse in rows lies within its row's field;
// rows beyond the bet type's row count are 0.
struct Ticket {
  BetType betType = kTrifecta;
  UnitCents unitCents = 100;
  std::array<HorseMask, kRowCount> rows{};
  FieldSizes fieldSize{};  // the fields the rows were read against, after any growth
  // The race a ticket written with one is on ("$1 Pick-4 R5: ..."): a
  // Pick-N's first leg, a one-race bet's race; 0 for a ticket without one.
  int race = 0;
  // The grades each row names ("A,12" names A), as written; kGradeX marks a
  // row that says ALL. Only tickets read in the notation with races and
  // grades (ticket_read.h) have any.
  std::array<GradeSet, kRowCount> grades{};
};

// Whether a ticket of the bet type can be on the race: every race it covers,
// from the race to its last leg's, lies from R1 to R99.
bool RaceFitsBetType(int race, BetType betType);

// Whether two tickets are the same bet: bet type, race, unit price and horses.
// The fields the rows were read against play no part.
bool SameBet(const Ticket& a, const Ticket& b);

// The state the calculator window would hold for the ticket, with its
// combination count stored.
WagerState StateOf(const Ticket& ticket);

// What one ticket comes to: its bets, the combinations it covers as the
// window counts them, and their cost in cents at its unit price.
struct TicketFigures {
  std::uint64_t bets = 0;
  WideNumber cents;
};

TicketFigures FiguresOfTicket(const Ticket& ticket);

}  // namespace tallyhorn
