/*
 * Fuzzes a plan as tallyhorn-cli reads it: the day's race lines and tickets
 * in races and grades, the tickets resolved against the card, and the
 * outcome table of each small pool.
 *
 * Input: the whole of it is the plan text, decoded and cut into lines as
 * the command line's reader does. A line that starts as a race line goes to
 * the card; any other line that is not skipped is a ticket, of which the
 * first kMaxTickets are read. Tickets are read against fields of 12, with
 * the fields fixed and with them grown.
 *
 * Checked, beside ASan and UBSan finding no fault:
 *   - every line read as a race line gives a race or a message, never both;
 *     a race read writes (RaceLineText) a line that reads as the same race;
 *     a race's grades are apart and with X make up its field; adding the
 *     line to the card gives "" or a message, and each line of the card's
 *     text reads as the race the card holds;
 *   - every message (race line, card, ticket, resolution error or note) is
 *     one line of printable text of bounded length;
 *   - a ticket line gives a ticket or a message, never both; resolving the
 *     ticket against the card gives an error or not, never both an error
 *     and a note; the first printed line of a resolved ticket reads back,
 *     resolved against the same card, as a ticket of the same bet type,
 *     race, price and rows;
 *   - each pool of resolved tickets on a race (one bet type, one race) whose
 *     races are all on the card and have at most kMaxWalk outcomes gets a
 *     table; it lists, in pattern order, exactly the patterns a walk over
 *     every outcome finds, with the same outcome and covered counts and the
 *     same least and most amounts, and every line of its text is one
 *     IsOutcomeTableLine accepts; when the races have odds for every horse
 *     each pattern's chance and covered chance, and the pool's, are the
 *     walk's within 1e-9 relatively, and otherwise the table has none;
 *   - after the card's scratches, each small ticket's bets and what each
 *     scratched horse did to it (ApplyScratches) are what a walk over its
 *     combinations finds, and what a small pool's pool tickets
 *     (PoolTicketsOf) hold on every outcome is what its tickets'
 *     combinations paying on it bought;
 *   - the same text read as a plan file holds a plan whose file
 *     (PlanFileText) reads back with no bad line to the same rows, the same
 *     card, the same refused tickets and the same figures, and is written
 *     again as the same text.
 */
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "calc/card.h"
#include "calc/figures.h"
#include "calc/outcomes.h"
#include "calc/plan.h"
#include "calc/plan_file.h"
#include "calc/scratches.h"
#include "calc/summary.h"
#include "calc/text.h"
#include "calc/ticket_read.h"
#include "calc/wager.h"
#include "fuzz/text_checks.h"
#include "tests/reference/reference_outcomes.h"
#include "tests/reference/reference_scratches.h"

namespace tallyhorn::fuzz {
const char* const kTarget = "card_fuzz";
}  // namespace tallyhorn::fuzz

namespace {

using namespace tallyhorn;
using namespace tallyhorn::fuzz;

// Enough tickets to make pools of more than one, few enough that each input
// runs in well under a few milliseconds.
constexpr std::size_t kMaxTickets = 4;
// The most outcomes a pool may have for the walk over every one of them.
constexpr std::uint64_t kMaxWalk = 2000;

// A race line read on its own: a race that writes back as itself, or a message.
void CheckRaceLine(std::string_view line) {
  const RaceLineReading reading = ReadRaceLine(line);
  if (!reading.race) {
    Require(!reading.error.empty(), "no race and no message", line);
    CheckShown(reading.error, line, "unsafe race line message");
    return;
  }
  Require(reading.error.empty(), "a race and a message", line, reading.error);
  const RaceLine& race = *reading.race;
  Require(race.race >= kFirstRace && race.race <= kLastRace, "race outside 1..99", line);
  Require(race.field >= 1 && race.field <= kMaxFieldSize, "field outside 1..20", line);
  const HorseMask a = HorsesOf(race, kGradeA), b = HorsesOf(race, kGradeB), c = HorsesOf(race, kGradeC),
                  x = HorsesOf(race, kGradeX);
  Require((a & b) == 0 && (a & c) == 0 && (b & c) == 0 && ((a | b | c) & x) == 0, "a horse with two grades", line);
  Require((a | b | c | x) == Span(race.field), "grades that do not make up the field", line);
  const std::string text = RaceLineText(race);
  const RaceLineReading again = ReadRaceLine(text);
  Require(again.race.has_value(), "a race's own line is not read back", line, text + " / " + again.error);
  Require(*again.race == race, "a race's own line reads as another race", line, text);
}

// The ticket's first printed line, read and resolved again against the
// same card: the same bet.
void CheckPrintedReadsBack(const Ticket& ticket, const Card& card, const FieldSizes& fields, FieldRule rule,
                           std::string_view source) {
  const std::string printed = PrintedLines(ticket);
  const std::string line = printed.substr(0, printed.find('\n'));
  TicketReading again = ReadTicket(line, fields, rule, TicketNotation::kRacesAndGrades);
  Require(again.ticket.has_value(), "a printed ticket is not read back", source, line + " / " + again.error);
  const Resolution resolution = ResolveTicket(*again.ticket, card, fields, rule);
  Require(resolution.error.empty(), "a printed ticket is refused by its own card", source,
          line + " / " + resolution.error);
  const Ticket& back = *again.ticket;
  Require(back.betType == ticket.betType && back.race == ticket.race && back.unitCents == ticket.unitCents &&
              back.rows == ticket.rows,
          "a printed ticket reads back as another ticket", source, line);
}

// Reads and resolves the ticket line; the resolved ticket, or nothing.
std::optional<Ticket> CheckTicket(std::string_view line, const Card& card, FieldRule rule) {
  FieldSizes fields;
  fields.fill(kDefaultFieldSize);
  TicketReading reading = ReadTicket(line, fields, rule, TicketNotation::kRacesAndGrades);
  if (!reading.ticket) {
    Require(!reading.error.empty() && reading.fault != ReadFault::kNone, "no ticket and no message", line);
    CheckShown(reading.error, line, "unsafe ticket message");
    return std::nullopt;
  }
  Require(reading.error.empty() && reading.fault == ReadFault::kNone, "a ticket and a message", line, reading.error);
  Ticket ticket = *reading.ticket;
  const Resolution resolution = ResolveTicket(ticket, card, fields, rule);
  Require(resolution.error.empty() || resolution.note.empty(), "a resolution with an error and a note", line);
  CheckShown(resolution.error, line, "unsafe resolution error");
  CheckShown(resolution.note, line, "unsafe resolution note");
  if (!resolution.error.empty()) return std::nullopt;
  CheckPrintedReadsBack(ticket, card, fields, rule, line);
  return ticket;
}

// The number of outcomes of the races, or more than kMaxWalk when it is more.
std::uint64_t OutcomeCount(BetType betType, const std::vector<RaceLine>& races) {
  std::uint64_t count = 1;
  for (int leg = 0; leg < RowCountOf(betType) && count <= kMaxWalk; ++leg) {
    const FieldSize field = races[IsPositionBet(betType) ? 0 : static_cast<std::size_t>(leg)].field;
    const int choices = IsPositionBet(betType) ? field - leg : field;
    if (choices <= 0) return 0;
    count *= static_cast<std::uint64_t>(choices);
  }
  return count;
}

void CheckPool(const CardPool& pool, std::string_view input) {
  const BetType betType = pool.betType;
  const std::vector<RaceLine>& races = pool.races;
  const std::vector<PoolTicket>& tickets = pool.tickets;
  if (OutcomeCount(betType, races) > kMaxWalk) return;
  const std::optional<OutcomeTable> table = TableOfOutcomes(betType, races, tickets);
  Require(table.has_value(), "no table for a small pool", input);
  std::map<std::string, reference::Walked> listed;
  for (std::size_t i = 0; i < table->patterns.size(); ++i) {
    const PatternFigures& f = table->patterns[i];
    Require(f.pattern.length == RowCountOf(betType), "a pattern of the wrong length", input, PatternText(f.pattern));
    if (i > 0) {
      const GradePattern& before = table->patterns[i - 1].pattern;
      Require(std::lexicographical_compare(before.grades.begin(), before.grades.begin() + before.length,
                                           f.pattern.grades.begin(), f.pattern.grades.begin() + f.pattern.length),
              "patterns out of order", input, PatternText(f.pattern));
    }
    listed[PatternText(f.pattern)] = reference::Walked{f.outcomes, f.covered, f.leastCents, f.mostCents};
  }
  const std::map<std::string, reference::Walked> walked = reference::WalkEveryOutcome(betType, races, tickets);
  for (const auto& [pattern, w] : walked) {
    const auto it = listed.find(pattern);
    Require(it != listed.end(), "a pattern with outcomes missing from the table", input, pattern);
    Require(it->second == w, "the table's figures differ from the walk's", input, pattern);
  }
  Require(listed.size() == walked.size(), "a pattern in the table without outcomes", input);
  const auto chances = reference::WalkEveryOutcomeChance(betType, races, tickets);
  Require(chances.has_value() == table->chance.has_value(), "a table with chances its races lack, or without",
          input);
  if (chances) {
    const auto near = [](double found, double expected) { return std::abs(found - expected) <= 1e-9 * expected; };
    double covered = 0;
    for (const PatternFigures& f : table->patterns) {
      const std::string pattern = PatternText(f.pattern);
      const reference::WalkedChance& w = chances->at(pattern);
      Require(f.chance && f.coveredChance && near(*f.chance, w.chance) && near(*f.coveredChance, w.covered),
              "a pattern's chances differ from the walk's", input, pattern);
      covered += w.covered;
    }
    Require(near(*table->chance, covered), "the pool's chance differs from the walk's", input);
  }
  const std::string text = OutcomeTableText(*table);
  ForEachLine(text, [&](std::size_t, std::string_view line) {
    if (!line.empty()) Require(IsOutcomeTableLine(line), "a table line not taken as one", input, line);
  });
  Require(!text.empty() && text.back() == '\n', "a table text not ended by a line end", input, text);
}

// Scratches against the plain walk of each ticket's combinations, for
// tickets and pools small enough to walk.
void CheckScratches(const std::vector<Ticket>& tickets, const Card& card, std::string_view input) {
  std::map<std::pair<BetType, int>, reference::Holdings> held;
  std::map<std::pair<BetType, int>, bool> walkable;
  for (const Ticket& ticket : tickets) {
    if (ticket.race == 0) continue;
    const std::pair<BetType, int> pool{ticket.betType, ticket.race};
    walkable.try_emplace(pool, true);
    if (FiguresOfTicket(ticket).bets > kMaxWalk) {
      walkable[pool] = false;
      continue;
    }
    const reference::ScratchWalk walk = reference::WalkScratches(ticket, card);
    const ScratchedTicket scratched = ApplyScratches(ticket, card);
    Require(FiguresOfTicket(scratched.ticket).bets == walk.standing, "a ticket's bets after scratches differ from the walk's",
            input, PrintedLines(ticket));
    std::vector<ScratchTally> expected;
    for (const auto& [key, tally] : walk.tallies) expected.push_back(tally);
    Require(scratched.tallies == expected, "what scratches did to a ticket differs from the walk", input,
            PrintedLines(ticket));
    for (const auto& [outcome, cents] : walk.paysOn) held[pool][outcome] += cents;
  }
  for (const CardPool& pool : PoolsOnCard(tickets, card)) {
    if (!walkable[{pool.betType, pool.race}] || OutcomeCount(pool.betType, pool.races) > kMaxWalk) continue;
    Require(reference::WalkEveryOutcome(pool.betType, pool.races, pool.tickets) ==
                reference::WalkEveryOutcome(pool.betType, pool.races, held[{pool.betType, pool.race}]),
            "a pool after scratches holds on its outcomes other than its combinations bought", input);
  }
}

// The text as a plan file: the plan it holds writes a file that reads back
// to the same plan.
void CheckPlanFile(std::string_view input) {
  const PlanFileReading reading = ReadPlanFile(std::string(input));
  if (reading.utf32) return;
  Plan plan(1);
  plan.Reset(reading.rows);
  const std::string written = PlanFileText(plan.Rows());
  const PlanFileReading back = ReadPlanFile(written);
  Require(back.faults.empty(), "a plan's file holds a bad line", input,
          back.faults.empty() ? std::string_view() : std::string_view(back.faults.front().error));
  Require(back.rows.size() == plan.Rows().size() || written.find("# covers nothing") != std::string::npos,
          "a plan's file reads back to another number of rows", input, written);
  Plan again(1);
  again.Reset(back.rows);
  Require(PlanFileText(again.Rows()) == written, "a plan's file is written again as another text", input, written);
  Require(again.Races().Text() == plan.Races().Text(), "a plan's file reads back to another card", input, written);
  Require(again.Refused() == plan.Refused(), "a plan's file reads back to other refused tickets", input, written);
  const PlanFigures figures = FiguresOf(plan.Tickets());
  const PlanFigures figuresBack = FiguresOf(again.Tickets());
  Require(figures.tickets == figuresBack.tickets && GroupedDigits(figures.bets) == GroupedDigits(figuresBack.bets) &&
              GroupedDigits(figures.cents) == GroupedDigits(figuresBack.cents),
          "a plan's file reads back to other figures", input, written);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const DecodedText decoded = DecodeText(std::string(input));

  Card card;
  std::vector<std::string> ticketLines;
  ForEachLine(decoded.text, [&](std::size_t number, std::string_view line) {
    if (IsRaceLine(line)) {
      CheckRaceLine(line);
      const std::optional<RaceLine> race = ReadRaceLine(line).race;
      const bool fresh = race && card.Find(race->race) == nullptr;
      const std::string error = card.Add(number, line);
      CheckShown(error, line, "unsafe card message");
      Require(error.empty() == fresh, "the card refuses a new race, or takes one twice or unread", line, error);
      if (fresh) {
        Require(card.Find(race->race) != nullptr && *card.Find(race->race) == *race, "the card holds another race",
                line);
      }
    } else if (!IsSkippedLine(line) && !IsOutcomeTableLine(line) && ticketLines.size() < kMaxTickets) {
      ticketLines.emplace_back(line);
    }
  });
  const std::string cardText = card.Text();
  ForEachLine(cardText, [&](std::size_t, std::string_view line) {
    if (line.empty()) return;
    const RaceLineReading reading = ReadRaceLine(line);
    Require(reading.race.has_value(), "a line of the card's text is not read", input, line);
    const RaceLine* held = card.Find(reading.race->race);
    Require(held != nullptr && *held == *reading.race, "a line of the card's text reads as another race", input, line);
  });

  std::vector<Ticket> tickets;
  for (const std::string& line : ticketLines) {
    CheckTicket(line, card, FieldRule::kGrow);
    if (const std::optional<Ticket> ticket = CheckTicket(line, card, FieldRule::kFixed)) tickets.push_back(*ticket);
  }
  for (const CardPool& pool : PoolsOnCard(tickets, card)) CheckPool(pool, input);
  CheckScratches(tickets, card, input);
  CheckPlanFile(input);
  return 0;
}
