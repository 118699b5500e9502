// The ticket maker's families: each family's base and weight read from its
// edits, its tickets worked out against the card (calc/families) and shown
// as tickets, bets and cost, with its chance to hit when its races have
// odds, or as why it has none; the checked families' total; the fit of their bases to a budget; and Add, which hands every
// checked family's tickets to the plan in one step.
#include <string>
#include <utility>
#include <vector>

#include "calc/chances.h"
#include "calc/outcomes.h"
#include "calc/scratches.h"
#include "calc/ticket_read.h"
#include "ui/maker/maker_state.h"

namespace tallyhorn {
namespace {

// "3 tickets  48 bets  $48.00", and "  chance 12.34%" when it is known.
std::string FiguresText(const TicketTotals& totals, std::optional<double> chance) {
  return GroupedDigits(WideNumber(totals.tickets)) + (totals.tickets == 1 ? " ticket  " : " tickets  ") +
         GroupedDigits(totals.bets) + " bets  $" + GroupedDollars(totals.cents) +
         (chance ? "  chance " + ChanceText(*chance) : std::string());
}

/*
 * The chance that one of the tickets hits, when every race they run over
 * has odds. As written, a family's tickets differ in the grade of some leg
 * (position), and so do two families', so no two of them cover the same
 * outcome and the chance of any of them is the sum of their chances. A
 * Pick-N's scratched horse running as its race's favourite can make two of
 * them cover one outcome; then the table of their outcomes, which counts
 * each outcome once, gives the chance.
 */
std::optional<double> ChanceOf(const std::vector<Ticket>& written, const Card& card) {
  if (written.empty()) return std::nullopt;
  std::vector<Ticket> tickets;
  double sum = 0;
  bool substituted = false;
  for (Ticket ticket : written) {
    ResolveTicket(ticket, card, FieldSizes{}, FieldRule::kFixed);
    const std::optional<double> chance = TicketChance(ticket, card);
    if (!chance) return std::nullopt;
    sum += *chance;
    substituted = substituted || TicketAsItRuns(ticket, card).rows != ApplyScratches(ticket, card).ticket.rows;
    tickets.push_back(ticket);
  }
  if (!substituted) return sum;
  const std::vector<CardPool> pools = PoolsOnCard(tickets, card);
  if (pools.size() != 1) return std::nullopt;
  const std::optional<OutcomeTable> table = TableOfOutcomes(pools[0].betType, pools[0].races, pools[0].tickets);
  return table ? table->chance : std::nullopt;
}

// Reads a family's edits and works out its tickets against the card.
void FigureFamily(MakerState& state, FamilyKind kind) {
  FamilyRow& row = state.families[static_cast<std::size_t>(kind)];
  row = FamilyRow{};
  // The weight counts for the fit even when the base does not read.
  const std::optional<int> weight =
      ReadWhole(ControlText(state, FamilyControl(kMakerWeightId, kind)), 1, static_cast<int>(kHighestUnitCents));
  const std::optional<std::uint64_t> base = ReadDollars(ControlText(state, FamilyControl(kMakerBaseId, kind)));
  if (weight) row.weight = *weight;
  if (!weight) {
    row.problem = "The weight is a whole number from 1 to 100,000.";
  } else if (!base || *base < kLowestUnitCents || *base > kHighestUnitCents) {
    row.problem = "The base is a price from $0.01 to $1,000.";
  } else {
    row.base = static_cast<UnitCents>(*base);
  }
  if (!row.problem.empty() || !LegsFit(state)) return;
  FamilySetting setting;
  setting.kind = kind;
  setting.checked = true;
  setting.baseCents = row.base;
  setting.weight = row.weight;
  setting.pattern = ControlText(state, kMakerPatternId);
  row.figures = FiguresOfFamily(setting, state.betType, state.firstRace, state.card);
  row.chance = ChanceOf(row.figures.kept, state.card);
}

}  // namespace

bool Checked(const MakerState& state, FamilyKind kind) {
  return IsDlgButtonChecked(state.window, FamilyControl(kMakerCheckId, kind)) == BST_CHECKED;
}

// A family shows what stops it (an edit that does not read, a family with
// no tickets), nothing while the legs run past the card, or its figures;
// the total counts the checked families whose edits read.
void ShowFamilies(MakerState& state) {
  TicketTotals total;
  std::vector<Ticket> checked;  // the checked families' tickets, for their chance
  for (int k = 0; k < kFamilyCount; ++k) {
    const auto kind = static_cast<FamilyKind>(k);
    FigureFamily(state, kind);
    const FamilyRow& row = state.families[static_cast<std::size_t>(k)];
    std::string text;
    if (!row.problem.empty()) {
      text = row.problem;
    } else if (!LegsFit(state)) {
      text = "";
    } else if (!row.figures.why.empty()) {
      text = row.figures.why;
    } else {
      text = FiguresText(row.figures.totals, row.chance);
    }
    SetControlText(state, FamilyControl(kMakerFiguresId, kind), text);
    if (Checked(state, kind) && row.problem.empty()) {
      total.tickets += row.figures.totals.tickets;
      total.bets.Add(row.figures.totals.bets);
      total.cents.Add(row.figures.totals.cents);
      checked.insert(checked.end(), row.figures.kept.begin(), row.figures.kept.end());
    }
  }
  SetControlText(state, kMakerTotalId, "Checked families: " + FiguresText(total, ChanceOf(checked, state.card)));
}

// The checked families' bases set to their weights times the largest
// multiple of the step whose cost stays within the budget; a budget, step
// or weight that does not read, or a budget too small, says why on the
// status line and changes nothing.
void Fit(MakerState& state) {
  const std::optional<std::uint64_t> budget = ReadDollars(ControlText(state, kMakerBudgetId));
  if (!budget) {
    SetStatus(state, "Type a budget in dollars, such as 50 or 120.50.");
    return;
  }
  const std::optional<std::uint64_t> step = ReadDollars(ControlText(state, kMakerStepId));
  if (!step || *step < kLowestUnitCents || *step > kHighestUnitCents) {
    SetStatus(state, "The step is to be from $0.01 to $1,000.");
    return;
  }
  std::vector<FitFamily> fitted;
  std::vector<FamilyKind> kinds;
  for (int k = 0; k < kFamilyCount; ++k) {
    const auto kind = static_cast<FamilyKind>(k);
    if (!Checked(state, kind)) continue;
    const FamilyRow& row = state.families[static_cast<std::size_t>(k)];
    if (row.problem.find("weight") != std::string::npos) {
      SetStatus(state, std::string(FamilyCaption(kind)) + ": " + row.problem);
      return;
    }
    // A family whose base does not read still takes its weight's share.
    fitted.push_back({row.weight, row.figures.totals.bets.Low()});
    kinds.push_back(kind);
  }
  const FitResult result = FitToBudget(fitted, *budget, static_cast<UnitCents>(*step));
  if (!result.fitted) {
    SetStatus(state, result.error);
    return;
  }
  for (std::size_t i = 0; i < kinds.size(); ++i) {
    SetControlText(state, FamilyControl(kMakerBaseId, kinds[i]), GroupedDollars(WideNumber(result.bases[i])));
  }
  Refresh(state);
  SetStatus(state, "Fitted: " + Dollars(result.unitCents) + " a weight, " + Dollars(result.totalCents) +
                       " in all, within the budget of " + Dollars(*budget) + ".");
}

// Every checked family's tickets to the plan, in one step; a checked family
// that gives none says why on the status line.
void AddToPlan(MakerState& state) {
  std::vector<Ticket> tickets;
  std::string missing;
  bool anyChecked = false;
  for (int k = 0; k < kFamilyCount; ++k) {
    const auto kind = static_cast<FamilyKind>(k);
    if (!Checked(state, kind)) continue;
    anyChecked = true;
    const FamilyRow& row = state.families[static_cast<std::size_t>(k)];
    const std::string why = !row.problem.empty() ? row.problem : row.figures.why;
    if (!why.empty()) {
      missing += std::string(missing.empty() ? "" : " ") + "Nothing from " + FamilyCaption(kind) + ": " + why;
      continue;
    }
    tickets.insert(tickets.end(), row.figures.kept.begin(), row.figures.kept.end());
  }
  if (!anyChecked) {
    SetStatus(state, "Check a family to add its tickets to the plan.");
    return;
  }
  if (!LegsFit(state)) {
    SetStatus(state, "The legs run past race 99; choose an earlier first race.");
    return;
  }
  if (tickets.empty()) {
    SetStatus(state, missing);
    return;
  }
  const std::size_t count = tickets.size();
  if (state.links.addTickets) state.links.addTickets(std::move(tickets));
  Refresh(state);
  SetStatus(state, "Added " + GroupedDigits(WideNumber(count)) + (count == 1 ? " ticket" : " tickets") +
                       " to the plan." + (missing.empty() ? "" : " " + missing));
}

}  // namespace tallyhorn
