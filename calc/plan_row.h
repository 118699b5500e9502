// One row of a betting plan: a ticket, a race line of the day's card
// ("Race 6: A 3  B 1,2,5  field 10"), or a note the player wrote among the
// tickets of a plan file (a "#" line), kept where it stands so that every
// save writes it back there.
#pragma once

#include <optional>
#include <span>
#include <utility>
#include <string>
#include <vector>

#include "calc/card.h"
#include "calc/ticket.h"

namespace tallyhorn {

struct PlanRow {
  PlanRow() = default;
  // A ticket is a row as it is, so a list of tickets is a list of rows.
  PlanRow(const Ticket& bet) : ticket(bet) {}  // NOLINT(google-explicit-constructor)

  // A note row holding its line as written; the line starts with "#",
  // after any blanks.
  static PlanRow Note(std::string line) {
    PlanRow row;
    row.note = std::move(line);
    return row;
  }

  // A race line row.
  static PlanRow Race(const RaceLine& line) {
    PlanRow row;
    row.raceLine = line;
    return row;
  }

  bool IsNote() const { return !note.empty(); }
  bool IsRaceLine() const { return raceLine.has_value(); }
  bool IsTicket() const { return !IsNote() && !IsRaceLine(); }

  // The ticket, when the row is one: as written, so a ticket written in
  // grades keeps its grades (the plan resolves it against its card).
  Ticket ticket;
  std::string note;                 // the note's line, or "" for another row
  std::optional<RaceLine> raceLine;  // the race line, for a race line row
};

// The same note, the same race line, or the same bet.
bool SameRow(const PlanRow& a, const PlanRow& b);

// The tickets of the rows, in order, as written; notes and race lines left
// out.
std::vector<Ticket> TicketsOf(std::span<const PlanRow> rows);

}  // namespace tallyhorn
