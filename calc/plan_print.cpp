// The plan on paper: its blocks of lines and their pages.
#include "calc/plan_print.h"

#include <map>
#include <utility>

#include "calc/chances.h"
#include "calc/figures.h"
#include "calc/format.h"
#include "calc/outcomes.h"
#include "calc/scratches.h"
#include "calc/summary.h"

namespace tallyhorn {
namespace {

PrintLine Line(PrintStyle style, std::string text) { return PrintLine{style, {std::move(text)}}; }

// A block of one line.
PrintBlock Single(PrintStyle style, std::string text, bool keepWithNext = false) {
  PrintBlock block;
  block.lines.push_back(Line(style, std::move(text)));
  // Headings pass true, so PaginateBlocks moves a heading to the next page with the block under it
  // rather than leave it at a page's foot.
  block.keepWithNext = keepWithNext;
  return block;
}

// The text's lines, split at "\n", each without the blanks (and "\r") at
// its end; no empty last line.
std::vector<std::string> LinesOf(const std::string& text) {
  // Inner empty lines are kept, but a text ending in "\n" adds none. Example: "a \r\n\nb\n" gives
  // "a", "", "b", and an empty text gives no lines.
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
    lines.push_back(std::move(line));
    start = end + 1;
  }
  return lines;
}

// "Trifecta R5", or "Trifecta" for a pool naming no race.
std::string PoolName(BetType betType, int race) {
  // Indexes BetTypeTable by the enum's value; race 0 adds no suffix.
  std::string name = BetTypeTable[static_cast<std::size_t>(betType)].name;
  if (race != 0) name += " R" + std::to_string(race);
  return name;
}

void AddCard(const Plan& plan, std::vector<PrintBlock>& blocks) {
  // With no races there is no section at all, heading included; otherwise race lines print in row
  // order, a block each.
  if (plan.Races().Empty()) return;
  blocks.push_back(Single(PrintStyle::kHeading, "Card", true));
  for (const PlanRow& row : plan.Rows()) {
    if (row.IsRaceLine()) blocks.push_back(Single(PrintStyle::kText, RaceLineText(*row.raceLine)));
  }
}

// The tickets that stand, by pool, and those the card refuses, each
// numbered as the list numbers it (tickets from 1, refused ones among them).
void AddTickets(const Plan& plan, std::vector<PrintBlock>& blocks) {
  struct Numbered {
    std::size_t number;
    const TicketStanding* standing;
  };
  // std::map orders the pools by bet type, then race: Trifecta R3 before Trifecta R5.
  std::map<std::pair<BetType, int>, std::vector<Numbered>> pools;
  std::vector<PrintBlock> refused;
  std::size_t number = 0;
  for (std::size_t row = 0; row < plan.Size(); ++row) {
    const PlanRow& planRow = plan.Rows()[row];
    if (!planRow.IsTicket()) continue;
    // Counted before the refusal test, so refused tickets take numbers too and every number
    // matches the list's; notes and race lines take none.
    ++number;
    const TicketStanding& standing = plan.StandingOf(row);
    if (!standing.error.empty()) {
      refused.push_back(Single(PrintStyle::kText, std::to_string(number) + ".  " + WrittenLine(planRow.ticket) +
                                                      "  (not counted: " + standing.error + ")"));
    } else {
      pools[{standing.ticket.betType, standing.ticket.race}].push_back({number, &standing});
    }
  }
  if (!pools.empty()) blocks.push_back(Single(PrintStyle::kHeading, "Tickets", true));
  for (const auto& [key, tickets] : pools) {
    const std::string name = PoolName(key.first, key.second);
    blocks.push_back(Single(PrintStyle::kSubheading,
                            name + ": " + CountWithNoun(std::to_string(tickets.size()), "ticket", "tickets"), true));
    for (const Numbered& numbered : tickets) {
      PrintBlock block;
      const TicketStanding& standing = *numbered.standing;
      // The first of the ticket's lines is numbered and the rest are indented under it, all in one
      // block, so a ticket never splits across pages.
      const std::vector<std::string> lines =
          LinesOf(ScratchedLines(standing.ticket, standing.afterScratches, plan.Races()));
      for (std::size_t i = 0; i < lines.size(); ++i) {
        block.lines.push_back(i == 0 ? Line(PrintStyle::kText, std::to_string(numbered.number) + ".  " + lines[i])
                                     : Line(PrintStyle::kIndented, lines[i]));
      }
      // Every ticket block carries its pool's continued heading; PaginateBlocks prints it only
      // when the block opens a page after the first.
      block.repeat.push_back(Line(PrintStyle::kSubheading, name + " (continued)"));
      blocks.push_back(std::move(block));
    }
  }
  if (!refused.empty()) {
    blocks.push_back(Single(PrintStyle::kHeading, "Not counted", true));
    for (PrintBlock& block : refused) blocks.push_back(std::move(block));
  }
}

void AddTotals(const Plan& plan, const DistinctByPool& distinct, std::vector<PrintBlock>& blocks) {
  // A plan of notes and race lines alone prints no totals.
  if (plan.Tickets().empty() && plan.Refused() == 0) return;
  blocks.push_back(Single(PrintStyle::kHeading, "Totals", true));
  // All the totals lines go in one block, so they never split across pages.
  PrintBlock totals;
  if (!plan.Tickets().empty()) {
    for (std::string& line : LinesOf(PlanSummaryText(FiguresOf(plan.AfterScratches()), distinct))) {
      totals.lines.push_back(Line(PrintStyle::kText, std::move(line)));
    }
    for (const ScratchTally& tally : plan.ScratchTallies()) {
      std::string line = ScratchLine(tally);
      line.pop_back();  // its "\n"
      totals.lines.push_back(Line(PrintStyle::kText, std::move(line)));
    }
  }
  if (const std::size_t refused = plan.Refused(); refused != 0) {
    totals.lines.push_back(Line(PrintStyle::kText, "Not counted: " +
                                                       CountWithNoun(std::to_string(refused), "ticket", "tickets") +
                                                       " the card refuses."));
  }
  blocks.push_back(std::move(totals));
}

// "$1.50", or "$0.50 to $1" when the pool holds different sums on the
// pattern's outcomes; nothing for a pattern no ticket covers.
std::string HoldsText(const PatternFigures& figures) {
  if (figures.covered == 0) return "";
  std::string text(1, '$');
  text.append(GroupedDollars(WideNumber(figures.leastCents)));
  if (figures.mostCents != figures.leastCents) text.append(" to $").append(GroupedDollars(WideNumber(figures.mostCents)));
  return text;
}

void AddTables(const Plan& plan, std::vector<PrintBlock>& blocks) {
  const std::vector<CardPool> pools = PoolsOnCard(plan.Tickets(), plan.Races());
  if (pools.empty()) return;
  blocks.push_back(Single(PrintStyle::kHeading, "Outcomes by grades", true));
  for (const CardPool& pool : pools) {
    // No table means the pool is too large to tabulate; only the first line of the explanation
    // prints, as a subheading.
    const std::optional<OutcomeTable> table = TableOfOutcomes(pool.betType, pool.races, pool.tickets);
    if (!table) {
      blocks.push_back(Single(PrintStyle::kSubheading, LinesOf(TooManyForTableText(pool.betType, pool.race)).front()));
      continue;
    }
    // The header as OutcomeTableText writes it: the table without its rows.
    OutcomeTable bare = *table;
    bare.patterns.clear();
    const std::string header = LinesOf(OutcomeTableText(bare)).front();
    const bool chances = table->chance.has_value();
    PrintLine heads{PrintStyle::kColumns, {"Pattern", "Covered", "Of", "Holds"}};
    // The Chance column exists only when the table holds chances; every row then adds a fifth
    // cell, which is blank where a pattern's chance is unknown.
    if (chances) heads.cells.push_back("Chance");

    PrintBlock head;
    head.lines = {Line(PrintStyle::kSubheading, header), heads};
    // Kept with the next only when a pattern row follows, so a header with no rows does not pull
    // the next pool onto its page.
    head.keepWithNext = !table->patterns.empty();
    blocks.push_back(std::move(head));
    // Printed above a table resumed on a new page: the continued heading and the column heads.
    const std::vector<PrintLine> repeat{Line(PrintStyle::kSubheading, PoolName(pool.betType, pool.race) +
                                                                          " by grades (continued)"),
                                        heads};
    for (const PatternFigures& figures : table->patterns) {
      PrintLine row{PrintStyle::kColumns,
                    {PatternText(figures.pattern), GroupedDigits(WideNumber(figures.covered)),
                     GroupedDigits(WideNumber(figures.outcomes)), HoldsText(figures)}};
      if (chances) {
        row.cells.push_back(figures.chance && figures.coveredChance
                                ? ChanceText(*figures.coveredChance) + " of " + ChanceText(*figures.chance)
                                : std::string());
      }
      // Each pattern row gets its own block, so a table can break between any two rows.
      PrintBlock block;
      block.lines.push_back(std::move(row));
      block.repeat = repeat;
      blocks.push_back(std::move(block));
    }
  }
}

}  // namespace

std::vector<PrintBlock> PlanPrintBlocks(const Plan& plan, const DistinctByPool& distinct, std::string_view name,
                                        std::string_view date) {
  std::vector<PrintBlock> blocks;
  PrintBlock title;
  title.lines.push_back(Line(PrintStyle::kTitle, "Tallyhorn plan: " + std::string(name)));
  title.lines.push_back(Line(PrintStyle::kText, "Printed " + std::string(date)));
  blocks.push_back(std::move(title));
  // Sections go in this order; each Add function leaves out its own section when the plan gives it
  // nothing.
  AddCard(plan, blocks);
  AddTickets(plan, blocks);
  AddTotals(plan, distinct, blocks);
  AddTables(plan, blocks);
  return blocks;
}

std::vector<PrintPage> PaginateBlocks(std::span<const BlockSize> blocks, int pageHeight) {
  std::vector<PrintPage> pages;
  PrintPage page;
  int used = 0;
  for (std::size_t i = 0; i < blocks.size(); ++i) {
    // What must fit below what the page holds: the block, or a run of
    // blocks kept with the next and the one after them, when that run
    // fits on a page at all.
    int need = blocks[i].height;
    if (blocks[i].keepWithNext) {
      // The run is block i and each block after it, up to the first not kept with the next or to
      // the last block. Example: on a page 10 high with 7 used, a heading of 1 kept with a ticket
      // of 3 gives a need of 4, and 7 + 4 > 10 sends the heading to a new page.
      int run = 0;
      std::size_t j = i;
      for (; j < blocks.size(); ++j) {
        run += blocks[j].height;
        if (!blocks[j].keepWithNext) break;
      }
      // A run taller than a page cannot stay together, so only the block's own height counts.
      if (run <= pageHeight) need = run;
    }
    // An empty page takes any block, so a block taller than a page lands alone on a fresh one.
    if (!page.empty() && used + need > pageHeight) {
      pages.push_back(std::move(page));
      page.clear();
      used = 0;
    }
    // A block that opens any page but the first continues its section there.
    const bool repeat = page.empty() && !pages.empty() && blocks[i].repeatHeight > 0;
    page.push_back(PagePiece{i, repeat});
    // The repeated lines take room too, so the blocks after them fit by what is left.
    used += blocks[i].height + (repeat ? blocks[i].repeatHeight : 0);
  }
  if (!page.empty()) pages.push_back(std::move(page));
  return pages;
}

std::string PageNumberText(std::size_t page, std::size_t pages) {
  return "Page " + std::to_string(page) + " of " + std::to_string(pages);
}

}  // namespace tallyhorn
