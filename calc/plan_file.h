// A betting plan as a file: text, its race lines first, then one ticket a
// line, in the notation the ticket box writes and tallyhorn-cli reads, so
// the file fed to tallyhorn-cli prints the plan's own text.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <vector>

#include "calc/plan_row.h"
#include "calc/ticket.h"

namespace tallyhorn {

// A line of a plan file that is not a ticket (or, starting as one does,
// not a race line): its number, from 1, and the reader's reason.
struct PlanLineFault {
  std::size_t line = 0;
  std::string error;
  bool raceLine = false;
};

// What a plan file holds: a row for each good line and each note, the race
// lines first in race order, the rest in file order, and a fault for each
// bad line. A UTF-32 file is refused whole
// (utf32 set, no rows, no faults).
struct PlanFileReading {
  std::vector<PlanRow> rows;
  std::vector<PlanLineFault> faults;
  bool utf32 = false;

  // Whether any row is a ticket or a race line: a file of notes alone
  // holds no plan.
  bool HasTicket() const;
};

/*
 * Reads a plan file's bytes: UTF-8 or UTF-16 (DecodeText), then every line
 * in turn. A "#" line is a note, kept as written; blank lines and the
 * "Bets:", summary and outcome table lines a copy brings along are
 * skipped; a race line is read as one (a second line for a race is a
 * fault); every other line is read as a ticket, with a race and grades
 * allowed, and kept as written: the plan stands it against its card, every
 * row's field from 12 growing to its highest horse where the card has no
 * race line. Pure.
 */
PlanFileReading ReadPlanFile(std::string bytes);

/*
 * The file for the rows: the race lines first, in race order
 * (RaceLineText), then one line for each other row in order, a note as it
 * was written and a ticket as written (WrittenLine: the first line of the
 * ticket box, or the grades of one written in grades), ended by
 * "\r\n" so Notepad shows it as lines; UTF-8 without a byte-order mark.
 * ReadPlanFile reads it back to the same notes, bet types, unit prices and
 * horses, and so to the same figures. A ticket with a row of no horse,
 * which the notation cannot write, becomes a "#" line showing it: it
 * covers nothing, and reads back as a note. A file holding a NUL character
 * (in a note) starts with a UTF-8 byte-order mark, so it is never taken for
 * UTF-16, and so does a file whose first note starts with that mark's
 * character, which reads back as part of the note.
 */
std::string PlanFileText(std::span<const PlanRow> rows);
std::string PlanFileText(std::span<const Ticket> tickets);

// At most this many bad lines are named one by one in a message.
inline constexpr std::size_t kNamedFaultLimit = 10;

/*
 * What the player is told about a reading's bad lines: a sentence for each
 * of the first ten (NotATicketSentence: "Line 3 is not a ticket: in Race B,
 * ..."), then "... and 4 more lines are not tickets."; for a UTF-32 file,
 * that it is not read; "" when nothing went wrong. Sentences are joined by
 * "\n".
 */
std::string PlanFaultMessage(const PlanFileReading& reading);

}  // namespace tallyhorn
