// The plan on paper: what each section of a printed plan holds, and how its
// blocks fall onto pages without a block cut at a page's foot.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

#include "calc/card.h"
#include "calc/outcomes.h"
#include "calc/plan_file.h"
#include "calc/plan_print.h"
#include "calc/scratches.h"
#include "calc/summary.h"

namespace tallyhorn {
namespace {

Plan PlanOf(const std::string& file) {
  const PlanFileReading reading = ReadPlanFile(file);
  EXPECT_TRUE(reading.faults.empty()) << PlanFaultMessage(reading);
  Plan plan(kPlanHistoryDepth);
  plan.Reset(reading.rows);
  return plan;
}

// Each block's lines, a line's cells joined by " | ".
std::vector<std::vector<std::string>> Texts(const std::vector<PrintBlock>& blocks) {
  std::vector<std::vector<std::string>> texts;
  for (const PrintBlock& block : blocks) {
    std::vector<std::string> lines;
    for (const PrintLine& line : block.lines) {
      std::string text;
      for (const std::string& cell : line.cells) text += (text.empty() ? "" : " | ") + cell;
      lines.push_back(text);
    }
    texts.push_back(lines);
  }
  return texts;
}

// Three races with odds, a Pick-3 on them and an exacta on the first, a
// trifecta without a race, a ticket in grades on a race the card lacks
// (refused), and a note.
const std::string kFile =
    "Race 5: A 1  B 2  field 3  odds EVEN 2 3\r\n"
    "Race 6: A 2  field 2  odds EVEN EVEN\r\n"
    "Race 7: A 1  field 2  odds EVEN EVEN\r\n"
    "$1 Pick-3 R5: 1,2 / 1 / ALL\r\n"
    "# a note\r\n"
    "$2 Exacta R5: 1 / 2,3\r\n"
    "$1 Trifecta: 1 / 2 / 3\r\n"
    "$1 Exacta R8: A / B\r\n"
    "$1 Pick-3 R5: 3 / 2 / 1\r\n";

TEST(PlanPrint, BlocksHoldEveryPartInOrder) {
  const Plan plan = PlanOf(kFile);
  const DistinctByPool distinct = CountDistinctByPool(plan.Tickets(), std::atomic<bool>{false}).value();
  const std::vector<PrintBlock> blocks = PlanPrintBlocks(plan, distinct, "day.plan", "13 December 2026");
  const auto texts = Texts(blocks);

  // A ticket's block: its number and line, and under it its figures.
  const auto ticket = [&plan](std::size_t row, const std::string& number) {
    const std::string printed = PrintedLines(plan.StandingOf(row).ticket, plan.Races());
    const std::size_t end = printed.find('\n');
    std::string figures = printed.substr(end + 1);
    while (!figures.empty() && (figures.back() == '\n' || figures.back() == ' ')) figures.pop_back();
    return std::vector<std::string>{number + ".  " + printed.substr(0, end), figures};
  };
  const std::vector<std::vector<std::string>> expected{
      {"Tallyhorn plan: day.plan", "Printed 13 December 2026"},
      {"Card"},
      {"Race 5: A 1  B 2  field 3  odds EVEN 2 3"},
      {"Race 6: A 2  field 2  odds EVEN EVEN"},
      {"Race 7: A 1  field 2  odds EVEN EVEN"},
      {"Tickets"},
      {"Exacta R5: 1 ticket"},
      ticket(5, "2"),
      {"Trifecta: 1 ticket"},
      {"3.  $1 Trifecta: 1 / 2 / 3", "Bets:  1  Total:  $1"},
      {"Pick-3 R5: 2 tickets"},
      ticket(3, "1"),
      ticket(8, "5"),
      {"Not counted"},
      {"4.  $1 Exacta R8: A / B  (not counted: " + plan.StandingOf(7).error + ")"},
      {"Totals"},
      {"Exacta R5: 1 ticket, 2 bets, 2 distinct, 0 repeats", "Trifecta: 1 ticket, 1 bet, 1 distinct, 0 repeats",
       "Pick-3 R5: 2 tickets, 5 bets, 5 distinct, 0 repeats", "Plan: 4 tickets, 8 bets, total $10",
       "Not counted: 1 ticket the card refuses."},
  };
  ASSERT_GT(texts.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(texts[i], expected[i]) << "block " << i;
  EXPECT_NE(texts[11][1].find("Chance: "), std::string::npos);
  EXPECT_EQ(blocks[0].lines[0].style, PrintStyle::kTitle);
  EXPECT_EQ(blocks[11].lines[1].style, PrintStyle::kIndented);

  // The outcome tables follow, a header block kept with its first row, one
  // block per pattern in columns, each repeating the pool's heading and the
  // column heads.
  std::vector<std::vector<std::string>> tables(texts.begin() + static_cast<long>(expected.size()), texts.end());
  ASSERT_FALSE(tables.empty());
  EXPECT_EQ(tables[0], std::vector<std::string>{"Outcomes by grades"});
  const std::string exactaTable = OutcomeTablesText(plan.Tickets(), plan.Races());
  std::size_t headers = 0;
  std::size_t rows = 0;
  for (std::size_t i = expected.size() + 1; i < blocks.size(); ++i) {
    const PrintBlock& block = blocks[i];
    if (block.keepWithNext) {
      ++headers;
      ASSERT_EQ(block.lines.size(), 2u);
      EXPECT_NE(exactaTable.find(block.lines[0].cells[0] + "\n"), std::string::npos) << block.lines[0].cells[0];
      EXPECT_EQ(block.lines[1].cells, (std::vector<std::string>{"Pattern", "Covered", "Of", "Holds", "Chance"}));
    } else {
      ++rows;
      ASSERT_EQ(block.lines.size(), 1u);
      EXPECT_EQ(block.lines[0].style, PrintStyle::kColumns);
      EXPECT_EQ(block.lines[0].cells.size(), 5u);
      ASSERT_EQ(block.repeat.size(), 2u);
      EXPECT_NE(block.repeat[0].cells[0].find("by grades (continued)"), std::string::npos);
      EXPECT_EQ(block.repeat[1], blocks[i - 1].keepWithNext ? blocks[i - 1].lines[1] : blocks[i - 1].repeat[1]);
    }
  }
  EXPECT_EQ(headers, 2u);  // Exacta R5 and Pick-3 R5; the trifecta names no race
  // Every pattern line of the tables' text is a row here.
  std::size_t patternLines = 0;
  for (char c : exactaTable) patternLines += c == '\n' ? 1 : 0;
  EXPECT_EQ(rows, patternLines - headers);
}

// After a scratch the paper says what the plan copies: each ticket as it
// stands, the totals of what is bet, and a line for the scratched horse.
TEST(PlanPrint, ScratchesPrintAsThePlanCopiesThem) {
  Plan plan = PlanOf(kFile);
  const RaceLineReading scratched = ReadRaceLine("Race 5: A 1  B 2  field 3  scratched 3  odds EVEN 2 3");
  ASSERT_TRUE(scratched.race.has_value()) << scratched.error;
  ASSERT_TRUE(plan.SetRaceLine(*scratched.race).has_value());
  const DistinctByPool distinct =
      CountDistinctByPool(TicketsAsTheyRun(plan.Tickets(), plan.Races()), std::atomic<bool>{false}).value();
  std::string printed;
  for (const auto& block : Texts(PlanPrintBlocks(plan, distinct, "day.plan", "13 December 2026"))) {
    for (const std::string& line : block) printed += line + "\n";
  }
  // The exacta loses 1 / 3; the Pick-3's horse 3 runs as the favourite, 1.
  EXPECT_NE(printed.find("2.  $2 Exacta R5: 1 / 2\nBets:  1  Total:  $2"), std::string::npos) << printed;
  EXPECT_NE(printed.find("5.  $1 Pick-3 R5: 3 / 2 / 1\nBets:  1  Total:  $1"), std::string::npos) << printed;
  EXPECT_NE(printed.find("Plan: 4 tickets, 7 bets, total $8\n"
                         "Scratched R5 #3: 2 tickets changed, 1 bet refunded ($2), 1 bet now on #1 (favourite)\n"),
            std::string::npos)
      << printed;
}

TEST(PlanPrint, PatternRowsReadAsTheTablesText) {
  const Plan plan = PlanOf(kFile);
  const std::vector<PrintBlock> blocks = PlanPrintBlocks(plan, {}, "x", "d");
  // The Exacta R5 table's first row: A/B, one outcome covered, $2, its
  // chance covered of the pattern's.
  const std::string text = OutcomeTablesText(plan.Tickets(), plan.Races());
  const std::string firstRow = text.substr(text.find('\n') + 1, text.find('\n', text.find('\n') + 1) - text.find('\n') - 1);
  for (std::size_t i = 0; i + 1 < blocks.size(); ++i) {
    if (!blocks[i].keepWithNext || blocks[i].lines.size() != 2) continue;
    const std::vector<std::string>& cells = blocks[i + 1].lines[0].cells;
    EXPECT_EQ(cells[0] + "  " + cells[1] + " of " + cells[2] + "  " + cells[3] + "  chance " + cells[4], firstRow);
    break;
  }
}

TEST(PlanPrint, PlanWithoutCardOrTicketsPrintsItsTitleAlone) {
  const Plan plan = PlanOf("# only a note\r\n");
  const auto texts = Texts(PlanPrintBlocks(plan, {}, "Untitled", "1 January 2027"));
  EXPECT_EQ(texts, (std::vector<std::vector<std::string>>{{"Tallyhorn plan: Untitled", "Printed 1 January 2027"}}));
}

struct PaginateCase {
  const char* name;
  std::vector<BlockSize> blocks;
  int pageHeight;
  std::vector<PrintPage> pages;
};

TEST(PlanPrint, PaginateBlocks) {
  const std::vector<PaginateCase> cases{
      {"no blocks, no pages", {}, 100, {}},
      {"all on one page, exactly full", {{40, 0, false}, {60, 0, false}}, 100, {{{0, false}, {1, false}}}},
      {"a block that does not fit opens the next page whole",
       {{40, 0, false}, {50, 0, false}, {20, 0, false}},
       100,
       {{{0, false}, {1, false}}, {{2, false}}}},
      {"a continued block repeats its section's lines on the next page only",
       {{30, 0, true}, {30, 10, false}, {30, 10, false}, {30, 10, false}},
       100,
       {{{0, false}, {1, false}, {2, false}}, {{3, true}}}},
      {"the repeat counts in the page's height",
       {{50, 0, false}, {50, 0, false}, {45, 10, false}, {45, 10, false}, {45, 10, false}},
       100,
       {{{0, false}, {1, false}}, {{2, true}, {3, false}}, {{4, true}}}},
      {"a heading goes with the block after it",
       {{70, 0, false}, {10, 0, true}, {30, 5, false}},
       100,
       {{{0, false}}, {{1, false}, {2, false}}}},
      {"a run of headings goes with the block after them",
       {{60, 0, false}, {10, 0, true}, {10, 0, true}, {30, 0, false}},
       100,
       {{{0, false}}, {{1, false}, {2, false}, {3, false}}}},
      {"a heading stays when the block after it fits below",
       {{50, 0, false}, {10, 0, true}, {40, 0, false}},
       100,
       {{{0, false}, {1, false}, {2, false}}}},
      {"a run higher than a page keeps only its first block whole",
       {{50, 0, false}, {40, 0, true}, {90, 0, false}},
       100,
       {{{0, false}, {1, false}}, {{2, false}}}},
      {"a block higher than a page has one of its own",
       {{20, 0, false}, {150, 0, false}, {20, 0, false}},
       100,
       {{{0, false}}, {{1, false}}, {{2, false}}}},
      {"the first page never repeats", {{30, 10, false}, {30, 10, false}}, 100, {{{0, false}, {1, false}}}},
  };
  for (const PaginateCase& c : cases) {
    EXPECT_EQ(PaginateBlocks(c.blocks, c.pageHeight), c.pages) << c.name;
  }
}

TEST(PlanPrint, PagesOfAPrintedPlanNeverCutATicket) {
  // A long plan, each line 10 high on pages of 95: every page holds whole
  // blocks within its height, repeats included, and every block is placed
  // once, in order.
  std::string file = "Race 1: A 1,2  B 3  field 8\r\n";
  for (int i = 0; i < 60; ++i) file += "$1 Trifecta R1: A / " + std::to_string(3 + i % 5) + " / ALL\r\n";
  const Plan plan = PlanOf(file);
  const std::vector<PrintBlock> blocks = PlanPrintBlocks(plan, {}, "long", "today");
  std::vector<BlockSize> sizes;
  for (const PrintBlock& block : blocks) {
    sizes.push_back({static_cast<int>(block.lines.size()) * 10, static_cast<int>(block.repeat.size()) * 10,
                     block.keepWithNext});
  }
  const std::vector<PrintPage> pages = PaginateBlocks(sizes, 95);
  ASSERT_GT(pages.size(), 5u);
  std::size_t next = 0;
  for (std::size_t p = 0; p < pages.size(); ++p) {
    int used = 0;
    for (const PagePiece& piece : pages[p]) {
      EXPECT_EQ(piece.block, next++);
      used += sizes[piece.block].height + (piece.repeat ? sizes[piece.block].repeatHeight : 0);
    }
    EXPECT_LE(used, 95) << "page " << p + 1;
    // A page that opens on a ticket shows which pool it continues.
    if (p > 0 && !blocks[pages[p][0].block].repeat.empty()) {
      EXPECT_TRUE(pages[p][0].repeat) << "page " << p + 1;
    }
    // No heading ends a page.
    EXPECT_FALSE(sizes[pages[p].back().block].keepWithNext && pages[p].back().block + 1 < blocks.size())
        << "page " << p + 1;
  }
  EXPECT_EQ(next, blocks.size());
}

TEST(PlanPrint, PageNumberText) {
  EXPECT_EQ(PageNumberText(1, 3), "Page 1 of 3");
  EXPECT_EQ(PageNumberText(12, 12), "Page 12 of 12");
}

}  // namespace
}  // namespace tallyhorn
