// The plan on paper: what a printed plan holds, as blocks of lines that
// stay together on a page, and how the blocks fall onto pages. The drawing
// (fonts, measuring, the printer) is the window's; this knows no device.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "calc/distinct.h"
#include "calc/plan.h"

namespace tallyhorn {

// How a printed line looks: the title at the top, a section's heading, a
// pool's or a table's heading, a line of text (indented under the line
// before it), and a table's row in columns.
enum class PrintStyle : std::uint8_t { kTitle, kHeading, kSubheading, kText, kIndented, kColumns };

struct PrintLine {
  PrintStyle style = PrintStyle::kText;
  // The line's text, or for kColumns one text per column: the first
  // column left-aligned, the others right-aligned.
  std::vector<std::string> cells;

  bool operator==(const PrintLine&) const = default;
};

/*
 * Lines printed together: a block is never split across pages. When a
 * block opens a page while the section it belongs to began on an earlier one
 * (a pool's tickets, a table's rows), `repeat` is printed above it: the
 * section's heading, "(continued)", and a table's column heads. A block kept
 * with the next (a heading) goes to the next page rather than end a page.
 */
struct PrintBlock {
  std::vector<PrintLine> lines;
  std::vector<PrintLine> repeat;
  bool keepWithNext = false;
};

/*
 * The plan as it prints, in this order:
 *   the title, "Tallyhorn plan: NAME", and "Printed DATE";
 *   "Card": each race line as the plan holds it (RaceLineText);
 *   "Tickets": each pool (bet type, then race, as the summary orders them)
 *   under its name, with each of its tickets numbered as the list numbers
 *   them, its line and "Bets: ... Total: ... Chance: ..." as it stands
 *   after the card's scratches (ScratchedLines, as Copy prints it);
 *   "Not counted": the tickets the card refuses, as the list shows them;
 *   "Totals": the summary's lines (PlanSummaryText of the tickets after the
 *   scratches, with the distinct count of the tickets as they run), and a
 *   line for each scratched horse (ScratchLine);
 *   "Outcomes by grades": each pool on the card, its header as
 *   OutcomeTableText writes it, then its patterns in columns (Pattern,
 *   Covered, Of, Holds, and Chance when the table has chances).
 * A section the plan lacks (no card, no ticket refused) is left out; notes
 * are not printed. The tables are made here, which for pools of many long
 * tickets can take a while.
 */
std::vector<PrintBlock> PlanPrintBlocks(const Plan& plan, const DistinctByPool& distinct, std::string_view name,
                                        std::string_view date);

// A block's height on the page, the height of its repeated lines, and
// whether it is kept with the next; in any unit, the same for all.
struct BlockSize {
  int height = 0;
  int repeatHeight = 0;
  bool keepWithNext = false;
};

// One block placed on a page, with its repeated lines above it or not.
struct PagePiece {
  std::size_t block = 0;
  bool repeat = false;

  bool operator==(const PagePiece&) const = default;
};

using PrintPage = std::vector<PagePiece>;

/*
 * The blocks laid on pages `pageHeight` high, in order: a block that does
 * not fit below what the page holds opens the next page, with its repeated
 * lines above it; a block kept with the next opens the next page with it
 * when the two (or the whole run of kept blocks and the one after them)
 * fit on one page but not below what this page holds. A block higher than
 * a page has a page of its own and runs off its foot: the only block ever
 * cut. No blocks, no pages.
 */
std::vector<PrintPage> PaginateBlocks(std::span<const BlockSize> blocks, int pageHeight);

// "Page 2 of 3".
std::string PageNumberText(std::size_t page, std::size_t pages);

}  // namespace tallyhorn
