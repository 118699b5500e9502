#include "calc/plan_file.h"

#include <algorithm>
#include <utility>

#include "calc/card.h"
#include "calc/format.h"
#include "calc/outcomes.h"
#include "calc/summary.h"
#include "calc/text.h"
#include "calc/ticket_read.h"

namespace tallyhorn {

PlanFileReading ReadPlanFile(std::string bytes) {
  PlanFileReading reading;
  const DecodedText decoded = DecodeText(std::move(bytes));
  if (decoded.utf32) {
    reading.utf32 = true;
    return reading;
  }
  // A UTF-8 byte-order mark (PlanFileText writes one before a NUL) is no
  // part of the first line, so a note there reads back as it was written.
  std::string_view text = decoded.text;
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  FieldSizes fields{};
  fields.fill(kDefaultFieldSize);
  Card card;  // the races read so far, to refuse a second line for one
  ForEachLine(text, [&](std::size_t number, std::string_view line) {
    if (IsNoteLine(line)) {
      reading.rows.push_back(PlanRow::Note(std::string(line)));
      return;
    }
    if (IsSkippedLine(line) || IsOutcomeTableLine(line)) return;
    if (IsRaceLine(line)) {
      if (std::string error = card.Add(number, line); !error.empty()) {
        reading.faults.push_back(PlanLineFault{number, std::move(error), true});
      }
      return;
    }
    TicketReading read = ReadTicket(line, fields, FieldRule::kGrow, TicketNotation::kRacesAndGrades);
    if (read.ticket) {
      reading.rows.emplace_back(*read.ticket);
    } else {
      reading.faults.push_back(PlanLineFault{number, std::move(read.error)});
    }
  });
  // The race lines lead, in race order, as the plan keeps them.
  std::vector<PlanRow> rows;
  rows.reserve(card.Size() + reading.rows.size());
  ForEachLine(card.Text(), [&](std::size_t, std::string_view line) {
    if (const std::optional<RaceLine> race = ReadRaceLine(line).race) rows.push_back(PlanRow::Race(*race));
  });
  for (PlanRow& row : reading.rows) rows.push_back(std::move(row));
  reading.rows = std::move(rows);
  return reading;
}

bool PlanFileReading::HasTicket() const {
  return std::any_of(rows.begin(), rows.end(), [](const PlanRow& row) { return !row.IsNote(); });
}

std::string PlanFileText(std::span<const Ticket> tickets) {
  const std::vector<PlanRow> rows(tickets.begin(), tickets.end());
  return PlanFileText(rows);
}

std::string PlanFileText(std::span<const PlanRow> rows) {
  std::string text;
  std::vector<RaceLine> races;
  for (const PlanRow& row : rows) {
    if (row.IsRaceLine()) races.push_back(*row.raceLine);
  }
  std::stable_sort(races.begin(), races.end(), [](const RaceLine& a, const RaceLine& b) { return a.race < b.race; });
  for (const RaceLine& race : races) text.append(RaceLineText(race)).append("\r\n");
  for (const PlanRow& row : rows) {
    if (row.IsRaceLine()) continue;
    if (row.IsNote()) {
      text.append(row.note).append("\r\n");
      continue;
    }
    const Ticket& ticket = row.ticket;
    bool emptyRow = false;
    for (std::size_t r = 0; r < static_cast<std::size_t>(RowCountOf(ticket.betType)); ++r) {
      emptyRow = emptyRow || (ticket.rows[r] == 0 && ticket.grades[r] == 0);
    }
    // The notation has no empty row, so such a ticket (it covers nothing)
    // is kept as a comment the player can read, not a line that fails. A
    // row of grades standing for no horse is written as its grades.
    if (emptyRow) text += "# covers nothing, a row has no horse: ";
    text.append(WrittenLine(ticket)).append("\r\n");
  }
  // A note may hold NUL characters, whose bytes could make a reader take
  // the file for UTF-16; a UTF-8 byte-order mark then says what it is. A
  // first note that starts with the mark's character gets one before it
  // too, since the reader drops a mark at the start of the file.
  if (text.find('\0') != std::string::npos || text.starts_with("\xEF\xBB\xBF")) text.insert(0, "\xEF\xBB\xBF");
  return text;
}

std::string PlanFaultMessage(const PlanFileReading& reading) {
  if (reading.utf32) return "The file is UTF-32 text, which is not read; save it as UTF-8 or UTF-16.";
  std::string message;
  for (std::size_t i = 0; i < reading.faults.size() && i < kNamedFaultLimit; ++i) {
    if (!message.empty()) message += '\n';
    const PlanLineFault& fault = reading.faults[i];
    message += NotATicketSentence(fault.line, fault.error, fault.raceLine ? "a race line" : "a ticket");
  }
  if (reading.faults.size() > kNamedFaultLimit) {
    const std::size_t more = reading.faults.size() - kNamedFaultLimit;
    message += "\n... and " +
               CountWithNoun(std::to_string(more), "more line is not a ticket.", "more lines are not tickets.");
  }
  return message;
}

}  // namespace tallyhorn
