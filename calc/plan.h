// A betting plan: the tickets a player means to bet together, in their
// order, the day's card they may be written against, the history of its
// changes for undo and redo, and the figures of its summary by pool.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "calc/card.h"
#include "calc/distinct.h"
#include "calc/figures.h"
#include "calc/outcomes.h"
#include "calc/plan_row.h"
#include "calc/scratches.h"
#include "calc/ticket.h"

namespace tallyhorn {

// How many steps back a plan's undo goes.
inline constexpr std::size_t kPlanHistoryDepth = 500;

// How a ticket row stands against the plan's card: the ticket made whole
// (its grades turned into the horses the card grades so, its legs on
// graded races given their fields), or why it cannot be (a grade on a
// race without a race line), with a note for a row that stands for no
// horse.
struct TicketStanding {
  Ticket ticket;       // whole; as written when error is set
  std::string error;   // "" for a ticket that stands
  std::string note;
  // The ticket after the card's scratches (ApplyScratches): what is bet,
  // its refunds gone; with what each scratched horse did to it.
  Ticket afterScratches;
  std::vector<ScratchTally> scratches;
};

/*
 * The rows of a plan (its race lines, its tickets, and the notes among
 * them) and the steps that made them. The race lines lead, one per race in
 * race order (SetRaceLine keeps them so), and make the plan's card; every
 * ticket is kept as written and stands against the card as it is now, so a
 * race regraded reprices every ticket written in grades on it. Every change is one step, and every step is the same
 * splice: the rows from `index` on that held `before` now hold `after`
 * (adding puts one ticket in, removing takes one row out, a move swaps two,
 * New and Open swap the whole list). Undo splices the other way. The history
 * keeps the latest `historyDepth` steps; a new change drops the steps that
 * could have been redone. A change that leaves the rows as they were takes
 * no step.
 */
class Plan {
 public:
  explicit Plan(std::size_t historyDepth);

  // Every row, notes included, in order.
  const std::vector<PlanRow>& Rows() const { return rows_; }
  // The tickets that stand, made whole, in order, before the card's
  // scratches: what is counted and copied, each as it runs after them
  // (TicketsAsTheyRun, PoolsOnCard, WriteTicketsOnCardText). A ticket the
  // card refuses is left out (Refused counts them).
  const std::vector<Ticket>& Tickets() const { return tickets_; }
  // The same tickets after the card's scratches: what is bet and costs
  // (FiguresOf), refunds gone.
  const std::vector<Ticket>& AfterScratches() const { return afterScratches_; }
  // What each scratched horse did to the tickets, in race order.
  const std::vector<ScratchTally>& ScratchTallies() const { return scratchTallies_; }
  std::size_t Refused() const { return refused_; }
  // The card the race lines make.
  const Card& Races() const { return card_; }
  // The standing of a ticket row (for another row, an empty one).
  const TicketStanding& StandingOf(std::size_t row) const { return standings_[row]; }
  std::size_t Size() const { return rows_.size(); }
  bool Empty() const { return rows_.empty(); }

  // Each change returns the row to select afterwards, or nothing when it
  // changed nothing (a row past the end, a move past either end, a row
  // replaced by the same bet, New on an empty plan). Replace puts a ticket
  // in the place of a ticket or a note. Race lines keep their places: a
  // race line is neither replaced by a ticket nor moved, and no row moves
  // past one.
  std::size_t Add(const Ticket& ticket);
  // Adds the tickets at the end as one step; nothing for none.
  std::optional<std::size_t> AddTickets(const std::vector<Ticket>& tickets);
  // The race's line becomes `line` (added in race order among the race
  // lines when the race has none), as one step; nothing when it is so
  // already.
  std::optional<std::size_t> SetRaceLine(const RaceLine& line);
  std::optional<std::size_t> Replace(std::size_t row, const Ticket& ticket);
  std::optional<std::size_t> Remove(std::size_t row);
  std::optional<std::size_t> MoveUp(std::size_t row);
  std::optional<std::size_t> MoveDown(std::size_t row);
  std::optional<std::size_t> Clear();
  // The plan becomes these rows (a file opened), as one step.
  std::optional<std::size_t> Open(std::vector<PlanRow> rows);

  // Undo and redo one step; the row the step changed, or nothing when
  // there is no step to take.
  std::optional<std::size_t> Undo();
  std::optional<std::size_t> Redo();
  bool CanUndo() const { return !undo_.empty(); }
  bool CanRedo() const { return !redo_.empty(); }

  // The plan becomes these rows with its history started afresh (the
  // plan a start-up brings back).
  void Reset(std::vector<PlanRow> rows);

  /*
   * A number for the rows as they stand: each change gives a new one,
   * and undo and redo give back the number the rows had then. A window
   * compares it with the number at the last save to know whether the plan
   * has changes not saved.
   */
  std::uint64_t State() const { return state_; }

 private:
  struct Step {
    std::size_t index = 0;
    std::vector<PlanRow> before;
    std::vector<PlanRow> after;
    std::uint64_t stateBefore = 0;
    std::uint64_t stateAfter = 0;
  };

  // Applies a new step and records it; returns `select`.
  std::size_t Change(std::size_t index, std::vector<PlanRow> before, std::vector<PlanRow> after, std::size_t select);
  // Moves the newest step of `from` to `to`, putting the tickets as the
  // step left them (forward, redo) or found them (undo); returns its row.
  template <typename From, typename To>
  std::optional<std::size_t> Replay(From& from, To& to, bool forward);
  // Rows [index, index + out.size()) become `in`; the card and the
  // tickets follow.
  void Splice(std::size_t index, const std::vector<PlanRow>& out, const std::vector<PlanRow>& in);
  // The card from the race lines, and every ticket's standing against it.
  void Stand();

  std::size_t depth_;
  std::vector<PlanRow> rows_;
  Card card_;                              // the race lines of rows_
  std::vector<TicketStanding> standings_;  // one per row of rows_
  std::vector<Ticket> tickets_;            // the tickets that stand, whole
  std::vector<Ticket> afterScratches_;     // and after the scratches
  std::vector<ScratchTally> scratchTallies_;
  std::size_t refused_ = 0;
  std::deque<Step> undo_;   // newest last
  std::vector<Step> redo_;  // the next to redo last
  std::uint64_t state_ = 0;
  std::uint64_t lastState_ = 0;  // the highest number given out
};

// --- the figures ------------------------------------------------------------

// What the plan holds of one pool: the tickets of one bet type on one race
// (race 0 for those naming no race).
struct PoolFigures {
  BetType betType = kTrifecta;
  int race = 0;
  std::size_t tickets = 0;
  WideNumber bets;
};

// The plan's figures that need no distinct count: by pool (in bet-type
// order, then by race, only the pools present) and in all, with the whole
// cost in cents.
struct PlanFigures {
  std::vector<PoolFigures> byPool;
  std::size_t tickets = 0;
  WideNumber bets;
  WideNumber cents;
};

PlanFigures FiguresOf(std::span<const Ticket> tickets);

// The three figures a row of the plan's list shows for a ticket: its line
// as the ticket box writes it ("$1 Trifecta: 1,2 / 5 / 3,4"), its bets
// ("4", in full past a billion) and its cost ("$4", "$0.60").
struct TicketRowTexts {
  std::string line;
  std::string bets;
  std::string cost;
};

TicketRowTexts RowTextsOf(const Ticket& ticket);

// What the summary shows while the distinct count runs.
inline constexpr std::string_view kCountingText = "counting\xE2\x80\xA6";  // "counting…"

/*
 * The summary's text, one line for each pool in the plan and a last line
 * for the whole plan, ended by "\r\n" between lines:
 *   Trifecta: 2 tickets, 36 bets, 30 distinct, 6 repeats
 *   Pick-4 R5: 1 ticket, 1,200 bets, 1,200 distinct, 0 repeats
 *   Plan: 3 tickets, 1,236 bets, total $1,436.50
 * Repeats are bets less distinct combinations: a combination bet twice in
 * one pool. Tickets of different bet types, or on different races, are
 * different pools and never repeat each other. While `distinct` is nothing
 * (the count is running) each pool's line ends "counting…" after its bets.
 * A pool with a chance among `chances` (counted with its table) ends its
 * line with it and what a hit must pay, as its table's header words them:
 *   Exacta R6: 2 tickets, 4 bets, 4 distinct, 0 repeats; chance 42.40%, a hit must pay $14.15
 * An empty plan says how to add a ticket.
 */
std::string PlanSummaryText(const PlanFigures& figures, const std::optional<DistinctByPool>& distinct,
                            std::span<const PoolChance> chances = {});

/*
 * What the plan's Copy puts on the clipboard, which is what tallyhorn-cli
 * prints for the plan's file: the tickets that stand, made whole, as they
 * stand after the card's scratches, with the scratched horses' lines
 * (WriteTicketsOnCardText, so a ticket whose races have odds shows its
 * chance; the refused counted as rejected), then the outcome tables of the
 * pools on the card (OutcomeTablesText, counted with the distinct
 * combinations of the tickets as they run).
 */
std::string PlanCopyText(std::span<const Ticket> tickets, const Card& card, CombinationCount distinct,
                         std::size_t refused, const std::string& tables);

}  // namespace tallyhorn
