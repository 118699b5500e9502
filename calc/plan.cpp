/*
 * Keeps a plan's rows as written and makes every edit one recorded splice: Change builds a Step,
 * Splice applies it, and Stand rebuilds the card and every ticket's standing from the rows as they
 * now are. Undo and Redo hand steps between the two stacks through Replay, which splices the other
 * way or the same way again and restores the step's state number. The free functions work on a
 * plain list of tickets: FiguresOf counts them by pool, and the summary and copy texts are written
 * from those figures, the distinct counts and the pool chances.
 */
#include "calc/plan.h"

#include <algorithm>
#include <map>
#include <string_view>
#include <utility>

#include "calc/chances.h"
#include "calc/format.h"
#include "calc/summary.h"
#include "calc/ticket_read.h"

namespace tallyhorn {

// A note or race line on either side decides by that field alone; two tickets match only when
// SameBet holds and their grades are equal too.
bool SameRow(const PlanRow& a, const PlanRow& b) {
  if (a.IsNote() || b.IsNote()) return a.note == b.note;
  if (a.IsRaceLine() || b.IsRaceLine()) return a.raceLine == b.raceLine;
  return SameBet(a.ticket, b.ticket) && a.ticket.grades == b.ticket.grades;
}

std::vector<Ticket> TicketsOf(std::span<const PlanRow> rows) {
  std::vector<Ticket> tickets;
  tickets.reserve(rows.size());
  for (const PlanRow& row : rows) {
    if (row.IsTicket()) tickets.push_back(row.ticket);
  }
  return tickets;
}

namespace {

bool SameRows(const std::vector<PlanRow>& a, const std::vector<PlanRow>& b) {
  // Passing both ends makes lists of different lengths unequal instead of reading past the shorter
  // one.
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), SameRow);
}

// "1 ticket", "2 tickets", "1,200 bets".
std::string Tickets(std::size_t count) { return CountWithNoun(GroupedDigits(WideNumber(count)), "ticket", "tickets"); }

std::string Bets(const WideNumber& bets) { return CountWithNoun(GroupedDigits(bets), "bet", "bets"); }

}  // namespace

Plan::Plan(std::size_t historyDepth) : depth_(historyDepth) {}

// Precondition: index + out.size() is within rows_. Only the count of `out` is used, not its
// contents. Every splice ends by standing the whole plan again, so nothing derived from the old
// rows survives.
void Plan::Splice(std::size_t index, const std::vector<PlanRow>& out, const std::vector<PlanRow>& in) {
  const auto at = rows_.begin() + static_cast<std::ptrdiff_t>(index);
  rows_.erase(at, at + static_cast<std::ptrdiff_t>(out.size()));
  rows_.insert(rows_.begin() + static_cast<std::ptrdiff_t>(index), in.begin(), in.end());
  Stand();
}

/*
 * Every ticket stands against the card anew after each change: a regraded
 * race changes the horses of every ticket written in grades on it, and a
 * ticket is made whole in a microsecond or so, so even a plan of thousands
 * of tickets is stood again at once. Fields are as a pasted ticket's (12,
 * growing to the highest horse) where the card has no race line. Then the
 * card's scratches refund or move each ticket's combinations, and what
 * every scratched horse did is added up.
 */
void Plan::Stand() {
  // The card is built anew from the race-line rows. Each one is added under r + 1, its 1-based row
  // number.
  card_ = Card();
  for (std::size_t r = 0; r < rows_.size(); ++r) {
    if (rows_[r].IsRaceLine()) card_.Add(r + 1, *rows_[r].raceLine);
  }
  // One FieldSizes, starting every race at the default size, serves every ticket of the pass.
  FieldSizes fields{};
  fields.fill(kDefaultFieldSize);
  // One standing per row; a row that is not a ticket keeps an empty one, which StandingOf returns
  // for it.
  standings_.assign(rows_.size(), TicketStanding{});
  tickets_.clear();
  afterScratches_.clear();
  refused_ = 0;
  std::vector<ScratchedTicket> changed;
  for (std::size_t r = 0; r < rows_.size(); ++r) {
    if (!rows_[r].IsTicket()) continue;
    TicketStanding& standing = standings_[r];
    standing.ticket = rows_[r].ticket;
    Resolution resolution = ResolveTicket(standing.ticket, card_, fields, FieldRule::kGrow);
    standing.error = std::move(resolution.error);
    standing.note = std::move(resolution.note);
    if (standing.error.empty()) {
      tickets_.push_back(standing.ticket);
      ScratchedTicket scratched = ApplyScratches(standing.ticket, card_);
      standing.afterScratches = scratched.ticket;
      standing.scratches = scratched.tallies;
      afterScratches_.push_back(scratched.ticket);
      // Only tickets the scratches touched go into the added-up tallies.
      if (!scratched.tallies.empty()) changed.push_back(std::move(scratched));
    } else {
      // Resolving works on standing.ticket in place, so a refused ticket is put back as written;
      // it goes into neither tickets_ nor afterScratches_.
      standing.ticket = rows_[r].ticket;
      standing.afterScratches = standing.ticket;
      ++refused_;
    }
  }
  scratchTallies_ = AddUpScratches(changed);
}

// State numbers come from lastState_, which only grows, so a new step never reuses a number an
// undone step had. A new step empties redo, and undo is cut from its oldest end to depth_: with
// depth 500, the 501st step drops the first.
std::size_t Plan::Change(std::size_t index, std::vector<PlanRow> before, std::vector<PlanRow> after,
                         std::size_t select) {
  Step step;
  step.index = index;
  step.before = std::move(before);
  step.after = std::move(after);
  step.stateBefore = state_;
  step.stateAfter = ++lastState_;
  Splice(step.index, step.before, step.after);
  state_ = step.stateAfter;
  redo_.clear();
  undo_.push_back(std::move(step));
  while (undo_.size() > depth_) undo_.pop_front();
  return select;
}

// Adding always changes the rows, so it always takes a step and returns the new last row.
std::size_t Plan::Add(const Ticket& ticket) {
  const std::size_t row = rows_.size();
  return Change(row, {}, {ticket}, row);
}

std::optional<std::size_t> Plan::AddTickets(const std::vector<Ticket>& tickets) {
  if (tickets.empty()) return std::nullopt;
  const std::size_t row = rows_.size();
  return Change(row, {}, std::vector<PlanRow>(tickets.begin(), tickets.end()), row);
}

std::optional<std::size_t> Plan::SetRaceLine(const RaceLine& line) {
  // The race lines lead in race order: the race's own row, or the place
  // after the lines of earlier races.
  std::size_t at = 0;
  while (at < rows_.size() && rows_[at].IsRaceLine() && rows_[at].raceLine->race < line.race) ++at;
  // Example: race lines for races 3 and 7 with a line for race 5 stop the scan at the race-7 row
  // and insert before it; a new line for race 3 replaces that row unless it is equal.
  if (at < rows_.size() && rows_[at].IsRaceLine() && rows_[at].raceLine->race == line.race) {
    if (*rows_[at].raceLine == line) return std::nullopt;
    return Change(at, {rows_[at]}, {PlanRow::Race(line)}, at);
  }
  return Change(at, {}, {PlanRow::Race(line)}, at);
}

std::optional<std::size_t> Plan::Replace(std::size_t row, const Ticket& ticket) {
  // The ticket is compared as a row, so putting in the same bet over a ticket takes no step, while
  // a ticket over a note does.
  if (row >= rows_.size() || rows_[row].IsRaceLine() || SameRow(rows_[row], ticket)) return std::nullopt;
  return Change(row, {rows_[row]}, {ticket}, row);
}

std::optional<std::size_t> Plan::Remove(std::size_t row) {
  if (row >= rows_.size()) return std::nullopt;
  // The row that takes its place is selected, or the new last one.
  const std::size_t select = row + 1 < rows_.size() ? row : (row == 0 ? 0 : row - 1);
  return Change(row, {rows_[row]}, {}, select);
}

std::optional<std::size_t> Plan::MoveUp(std::size_t row) {
  // A move is a two-row splice starting at the upper row, so undo swaps them back in one step. A
  // race line never moves, and no row crosses one.
  if (row == 0 || row >= rows_.size() || rows_[row].IsRaceLine() || rows_[row - 1].IsRaceLine()) return std::nullopt;
  return Change(row - 1, {rows_[row - 1], rows_[row]}, {rows_[row], rows_[row - 1]}, row - 1);
}

std::optional<std::size_t> Plan::MoveDown(std::size_t row) {
  if (row + 1 >= rows_.size() || rows_[row].IsRaceLine() || rows_[row + 1].IsRaceLine()) return std::nullopt;
  return Change(row, {rows_[row], rows_[row + 1]}, {rows_[row + 1], rows_[row]}, row + 1);
}

std::optional<std::size_t> Plan::Clear() {
  if (rows_.empty()) return std::nullopt;
  // The whole list is the step's `before`, so undo brings every row back.
  return Change(0, rows_, {}, 0);
}

std::optional<std::size_t> Plan::Open(std::vector<PlanRow> rows) {
  // Opening rows equal to the current ones, row by row, takes no step and keeps the history as it
  // is.
  if (SameRows(rows, rows_)) return std::nullopt;
  return Change(0, rows_, std::move(rows), 0);
}

template <typename From, typename To>
std::optional<std::size_t> Plan::Replay(From& from, To& to, bool forward) {
  if (from.empty()) return std::nullopt;
  Step step = std::move(from.back());
  from.pop_back();
  Splice(step.index, forward ? step.before : step.after, forward ? step.after : step.before);
  state_ = forward ? step.stateAfter : step.stateBefore;
  const std::size_t row = step.index;
  to.push_back(std::move(step));
  return row;
}

std::optional<std::size_t> Plan::Undo() { return Replay(undo_, redo_, false); }

std::optional<std::size_t> Plan::Redo() { return Replay(redo_, undo_, true); }

// A fresh state number makes the reset plan differ from any state number recorded earlier.
void Plan::Reset(std::vector<PlanRow> rows) {
  rows_ = std::move(rows);
  Stand();
  undo_.clear();
  redo_.clear();
  state_ = ++lastState_;
}

PlanFigures FiguresOf(std::span<const Ticket> tickets) {
  PlanFigures figures;
  // The map orders the pools by bet type, then by race.
  std::map<std::pair<BetType, int>, PoolFigures> pools;
  for (const Ticket& ticket : tickets) {
    // A ticket of an unknown bet type is counted nowhere, neither in its pool nor in the plan's
    // totals.
    if (!IsValidBetType(ticket.betType)) continue;
    const TicketFigures one = FiguresOfTicket(ticket);
    // The key takes race 0 for tickets naming no race, so they form one pool per bet type.
    PoolFigures& pool = pools[{ticket.betType, ticket.race}];
    pool.betType = ticket.betType;
    pool.race = ticket.race;
    ++pool.tickets;
    pool.bets.Add(one.bets);
    ++figures.tickets;
    figures.bets.Add(one.bets);
    figures.cents.Add(one.cents);
  }
  for (const auto& [key, pool] : pools) figures.byPool.push_back(pool);
  return figures;
}

TicketRowTexts RowTextsOf(const Ticket& ticket) {
  const std::string lines = PrintedLines(ticket);
  const TicketFigures figures = FiguresOfTicket(ticket);
  std::string cost(1, '$');
  cost.append(GroupedDollars(figures.cents));
  // The line is the first of the two; PrintedLines always ends it.
  return TicketRowTexts{lines.substr(0, lines.find('\n')), GroupedDigits(WideNumber(figures.bets)), std::move(cost)};
}

std::string PlanSummaryText(const PlanFigures& figures, const std::optional<DistinctByPool>& distinct,
                            std::span<const PoolChance> chances) {
  if (figures.tickets == 0) return "No tickets yet: Ctrl+Enter in the calculator adds its ticket to the plan.";
  std::string text;
  for (const PoolFigures& type : figures.byPool) {
    text += BetTypeTable[static_cast<std::size_t>(type.betType)].name;
    // Race 0 writes no race, as for a one-race bet named without a race.
    if (type.race != 0) text.append(" R").append(std::to_string(type.race));
    text.append(": ").append(Tickets(type.tickets)).append(", ").append(Bets(type.bets)).append(", ");
    std::optional<CombinationCount> count;
    if (distinct) {
      for (const PoolCount& pool : *distinct) {
        // Should the counts hold the same pool twice, the last one wins.
        if (pool.betType == type.betType && pool.race == type.race) count = pool.count;
      }
    }
    if (count) {
      // The distinct combinations are never more than the bets; a count
      // that came from other tickets is shown as it is, the repeats as 0.
      const auto covered = static_cast<std::uint64_t>(*count);
      WideNumber repeats = type.bets;
      // High() != 0 means the bets exceed 64 bits and so cover any count. Example: 36 bets and 30
      // distinct give 6 repeats; a stale count of 40 against 36 bets shows 40 distinct and 0
      // repeats.
      const bool fits = type.bets.High() != 0 || type.bets.Low() >= covered;
      text.append(GroupedDigits(WideNumber(covered))).append(" distinct, ");
      text.append(GroupedDigits(fits ? repeats.Subtract(covered) : WideNumber())).append(" repeats");
    } else {
      text += kCountingText;
    }
    for (const PoolChance& chance : chances) {
      if (chance.betType != type.betType || chance.race != type.race) continue;
      text += "; chance " + ChanceText(chance.chance);
      // The break-even amount is left out at a chance of zero, just as the table's header leaves
      // it out.
      if (chance.chance > 0) text += ", a hit must pay $" + BreakEvenText(chance.cents, chance.chance);
    }
    // Every pool line ends with "\r\n"; the closing Plan line has no ending.
    text += "\r\n";
  }
  text.append("Plan: ").append(Tickets(figures.tickets)).append(", ").append(Bets(figures.bets));
  text.append(", total $").append(GroupedDollars(figures.cents));
  return text;
}

std::string PlanCopyText(std::span<const Ticket> tickets, const Card& card, CombinationCount distinct,
                         std::size_t refused, const std::string& tables) {
  std::string text;
  // The writer hands its text over in pieces, which are gathered in order; the pool tables follow
  // unchanged.
  WriteTicketsOnCardText(tickets, card, distinct, refused, [&text](std::string_view piece) { text += piece; });
  return text + tables;
}

}  // namespace tallyhorn
