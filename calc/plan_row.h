// One row of a betting plan: a ticket, or a note the player wrote among the
// tickets of a plan file (a "#" line), kept where it stands so that every
// save writes it back there.
#pragma once

#include <span>
#include <utility>
#include <string>
#include <vector>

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

  bool IsNote() const { return !note.empty(); }

  Ticket ticket;     // the ticket, when the row is not a note
  std::string note;  // the note's line, or "" for a ticket
};

// The same note, or the same bet.
bool SameRow(const PlanRow& a, const PlanRow& b);

// The tickets of the rows, in order, the notes left out.
std::vector<Ticket> TicketsOf(std::span<const PlanRow> rows);

}  // namespace tallyhorn
