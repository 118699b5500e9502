// A plan that holds the day's card: race lines lead the rows in race order,
// tickets written in grades keep their grades and stand against the card as
// it is now, a regrade is one step, and the file writes the card first.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

#include "calc/outcomes.h"
#include "calc/plan.h"
#include "calc/plan_file.h"
#include "calc/scratches.h"
#include "calc/summary.h"

namespace tallyhorn {
namespace {

RaceLine Race(const std::string& text) {
  const RaceLineReading reading = ReadRaceLine(text);
  EXPECT_TRUE(reading.race.has_value()) << text << ": " << reading.error;
  return reading.race.value_or(RaceLine{});
}

// The plan's standing tickets as tallyhorn-cli prints their first lines.
std::vector<std::string> Lines(const Plan& plan) {
  std::vector<std::string> lines;
  for (const Ticket& ticket : plan.Tickets()) {
    const std::string printed = PrintedLines(ticket);
    lines.push_back(printed.substr(0, printed.find('\n')));
  }
  return lines;
}

Plan PlanOf(const std::string& file) {
  const PlanFileReading reading = ReadPlanFile(file);
  EXPECT_TRUE(reading.faults.empty()) << PlanFaultMessage(reading);
  Plan plan(kPlanHistoryDepth);
  plan.Reset(reading.rows);
  return plan;
}

// Race lines anywhere in the file, out of order; grade tickets, numbered
// tickets on a race, a plain ticket and a note.
const std::string kFile =
    "$0.50 Pick-3 R5: A / AB / A,12\r\n"
    "# saver\r\n"
    "Race 7: A 3  B 4  field 12\r\n"
    "$1 Trifecta: 1 / 2 / 3\r\n"
    "Race 5: A 1,4  B 2  field 10\r\n"
    "Race 6: A 3  B 6,7  C 9\r\n"
    "$1 Exacta R6: B / A\r\n";

TEST(PlanCard, FileWritesTheCardFirstAndKeepsTheGrades) {
  const Plan plan = PlanOf(kFile);
  const std::string written = PlanFileText(plan.Rows());
  EXPECT_EQ(written,
            "Race 5: A 1,4  B 2  field 10\r\n"
            "Race 6: A 3  B 6,7  C 9  field 12\r\n"
            "Race 7: A 3  B 4  field 12\r\n"
            "$0.50 Pick-3 R5: A / AB / A,12\r\n"
            "# saver\r\n"
            "$1 Trifecta: 1 / 2 / 3\r\n"
            "$1 Exacta R6: B / A\r\n");
  // The rows are held as the file is written, so a second round is the
  // same, and the plan holds the same rows.
  const Plan again = PlanOf(written);
  EXPECT_EQ(PlanFileText(again.Rows()), written);
  ASSERT_EQ(again.Rows().size(), plan.Rows().size());
  for (std::size_t r = 0; r < plan.Rows().size(); ++r) EXPECT_TRUE(SameRow(again.Rows()[r], plan.Rows()[r])) << r;

  EXPECT_EQ(Lines(plan), (std::vector<std::string>{"$0.50 Pick-3 R5: 1,4 / 3,6,7 / 3,12",
                                                   "$1 Trifecta: 1 / 2 / 3", "$1 Exacta R6: 6,7 / 3"}));
  EXPECT_EQ(plan.Refused(), 0u);
}

TEST(PlanCard, ARegradeIsOneStepThatRepricesEveryTicketInGrades) {
  Plan plan = PlanOf(kFile);
  const std::string before = PlanFileText(plan.Rows());
  // Horse 5 joins race 6's B: both grade tickets on race 6 grow.
  ASSERT_TRUE(plan.SetRaceLine(Race("Race 6: A 3  B 5,6,7  C 9")).has_value());
  EXPECT_EQ(Lines(plan), (std::vector<std::string>{"$0.50 Pick-3 R5: 1,4 / 3,5,6,7 / 3,12",
                                                   "$1 Trifecta: 1 / 2 / 3", "$1 Exacta R6: 5,6,7 / 3"}));
  EXPECT_EQ(GroupedDollars(FiguresOf(plan.Tickets()).cents), "12");  // $8 + $1 + $3
  // The same line again is no step.
  EXPECT_FALSE(plan.SetRaceLine(Race("Race 6: A 3  B 5-7  C 9  field 12")).has_value());
  ASSERT_TRUE(plan.Undo().has_value());
  EXPECT_EQ(PlanFileText(plan.Rows()), before);
  // A race new to the card takes its place in race order.
  const std::optional<std::size_t> row = plan.SetRaceLine(Race("Race 1: A 2"));
  EXPECT_EQ(row, 0u);
  EXPECT_EQ(plan.Rows()[0].raceLine->race, 1);
  EXPECT_EQ(plan.Races().Size(), 4u);
}

// A scratch is a race line changed: one step that reprices the plan as it
// stands after it, kept in the file, and taken back by undo.
TEST(PlanCard, AScratchIsOneStepThatRepricesThePlan) {
  Plan plan = PlanOf(kFile);
  const std::string before = PlanFileText(plan.Rows());
  const auto cost = [&plan] { return GroupedDollars(FiguresOf(plan.AfterScratches()).cents); };
  EXPECT_EQ(cost(), "9");  // $6 + $1 + $2
  // Horse 7 out of race 6, horse 3 the favourite: the Exacta loses 7 / 3,
  // the Pick-3 keeps its bets, now twice on horse 3.
  ASSERT_TRUE(plan.SetRaceLine(Race("Race 6: A 3  B 6,7  C 9  scratched 7  favourite 3")).has_value());
  EXPECT_EQ(cost(), "8");
  EXPECT_EQ(Lines(plan)[2], "$1 Exacta R6: 6,7 / 3");  // made whole, as written
  const std::string after = PrintedLines(plan.AfterScratches()[2]);
  EXPECT_EQ(after.substr(0, after.find('\n')), "$1 Exacta R6: 6 / 3");
  ASSERT_EQ(plan.ScratchTallies().size(), 1u);
  EXPECT_EQ(ScratchLine(plan.ScratchTallies()[0]),
            "Scratched R6 #7: 2 tickets changed, 1 bet refunded ($1), 4 bets now on #3 (favourite)\n");
  EXPECT_NE(PlanFileText(plan.Rows()).find("Race 6: A 3  B 6,7  C 9  field 12  scratched 7  favourite 3\r\n"),
            std::string::npos);
  ASSERT_TRUE(plan.Undo().has_value());
  EXPECT_EQ(PlanFileText(plan.Rows()), before);
  EXPECT_EQ(cost(), "9");
  EXPECT_TRUE(plan.ScratchTallies().empty());
}

TEST(PlanCard, TicketsTheCardRefusesAreKeptButNotBet) {
  Plan plan = PlanOf("Race 5: A 1  field 8\r\n$1 Exacta R5: A / ALL\r\n$1 Exacta R9: A / B\r\n$1 Exacta R5: 9 / 1\r\n");
  EXPECT_EQ(plan.Tickets().size(), 1u);
  EXPECT_EQ(plan.Refused(), 2u);
  EXPECT_NE(plan.StandingOf(2).error.find("Race 9 has no grades"), std::string::npos) << plan.StandingOf(2).error;
  EXPECT_NE(plan.StandingOf(3).error.find("9"), std::string::npos) << plan.StandingOf(3).error;
  // The card grading race 9 brings its ticket in; a grade no horse has
  // leaves a row empty: the ticket stands, covers nothing and says why.
  plan.SetRaceLine(Race("Race 9: A 2"));
  EXPECT_EQ(plan.Refused(), 1u);
  const TicketStanding& standing = plan.StandingOf(3);
  EXPECT_EQ(standing.error, "");
  EXPECT_EQ(FiguresOfTicket(standing.ticket).bets, 0u);
  EXPECT_NE(standing.note.find("race 9"), std::string::npos) << standing.note;
}

TEST(PlanCard, RaceLinesNeitherMoveNorGiveWayToTickets) {
  Plan plan = PlanOf("Race 5: A 1\r\nRace 6: A 2\r\n$1 Exacta R5: A / ALL\r\n");
  EXPECT_FALSE(plan.MoveUp(2).has_value());
  EXPECT_FALSE(plan.MoveDown(1).has_value());
  EXPECT_FALSE(plan.MoveDown(0).has_value());
  EXPECT_FALSE(plan.Replace(0, plan.Rows()[2].ticket).has_value());
  ASSERT_TRUE(plan.AddTickets({plan.Rows()[2].ticket, plan.Rows()[2].ticket}).has_value());
  EXPECT_EQ(plan.Tickets().size(), 3u);
  ASSERT_TRUE(plan.Undo().has_value());  // both, as one step
  EXPECT_EQ(plan.Tickets().size(), 1u);
}

TEST(PlanCard, SummaryAndCopyArePerPool) {
  const Plan plan = PlanOf(
      "Race 5: A 1,2  B 3\r\nRace 6: A 1  B 2\r\nRace 7: A 1\r\n"
      "$1 Pick-3 R5: A / A / A\r\n$1 Pick-3 R5: AB / AB / A\r\n$1 Pick-3 R6: 1 / 1 / 1\r\n$1 Pick-3: 1 / 1 / 1\r\n");
  const std::atomic<bool> never{false};
  const std::optional<DistinctByPool> distinct = CountDistinctByPool(plan.Tickets(), never);
  ASSERT_TRUE(distinct.has_value());
  EXPECT_EQ(PlanSummaryText(FiguresOf(plan.Tickets()), distinct),
            "Pick-3: 1 ticket, 1 bet, 1 distinct, 0 repeats\r\n"
            "Pick-3 R5: 2 tickets, 8 bets, 6 distinct, 2 repeats\r\n"
            "Pick-3 R6: 1 ticket, 1 bet, 1 distinct, 0 repeats\r\n"
            "Plan: 4 tickets, 10 bets, total $10");
  const std::string copy = PlanCopyText(plan.Tickets(), plan.Races(), DistinctTotal(*distinct), plan.Refused(),
                                        OutcomeTablesText(plan.Tickets(), plan.Races()));
  EXPECT_NE(copy.find("Tickets: 4  Bets: 10  Distinct: 8  Total: $10\nPick-3 R5 by grades:\nA/A/A  2 of 2  $2\n"),
            std::string::npos)
      << copy;
}

TEST(PlanCard, FileFaultsNameRaceLines) {
  const PlanFileReading reading =
      ReadPlanFile("Race 5: A 1\r\nRace 5: A 2\r\nRace 6: A 14  field 10\r\n$1 Exacta R5: A / ALL\r\n");
  ASSERT_EQ(reading.faults.size(), 2u);
  EXPECT_EQ(PlanFaultMessage(reading).substr(0, 30), "Line 2 is not a race line: rac");
  EXPECT_NE(PlanFaultMessage(reading).find("\nLine 3 is not a race line: horse 14"), std::string::npos)
      << PlanFaultMessage(reading);
  // A file holding only race lines holds a plan: the card.
  EXPECT_TRUE(ReadPlanFile("Race 5: A 1\r\n").HasTicket());
}

// A note holding NUL characters, whose bytes alone could make the file
// read as UTF-16, is written after a UTF-8 byte-order mark and reads back as
// it was, once and again.
TEST(PlanCard, ANoteWithNulCharactersReadsBackAsWritten) {
  const std::string note("#f\0 \0 my plan", 14);
  const std::string file = note + "\r\n$1 Exacta: 1 / 2\r\n";
  const PlanFileReading reading = ReadPlanFile(file);
  ASSERT_EQ(reading.rows.size(), 2u) << PlanFaultMessage(reading);
  EXPECT_EQ(reading.rows[0].note, note);
  const std::string written = PlanFileText(reading.rows);
  EXPECT_EQ(written, "\xEF\xBB\xBF" + file);
  const PlanFileReading back = ReadPlanFile(written);
  ASSERT_EQ(back.rows.size(), 2u) << PlanFaultMessage(back);
  EXPECT_EQ(back.rows[0].note, note);
  EXPECT_EQ(PlanFileText(back.rows), written);
}

}  // namespace
}  // namespace tallyhorn
