/*
 * Turns family settings into tickets written in grades, checks them against a card, reads typed
 * dollar amounts and fits bases to a budget. A setting goes to TicketsOfFamily, which either lists
 * every grading with the family's B and C counts or reads the typed pattern into one ticket.
 * FiguresOfFamily resolves a copy of each ticket against the card, keeps the written tickets that
 * cover anything and adds the resolved ones to the totals. FitToBudget takes only weights and bet
 * counts, not tickets. Each failure comes back as a full sentence in an error or why string, never
 * as an exception.
 */
#include "calc/families.h"

#include <algorithm>

#include "calc/counting.h"
#include "calc/text.h"
#include "calc/ticket_read.h"

namespace tallyhorn {
namespace {


// Only the bet type, race and base are set and the rows stay as a default Ticket leaves them;
// callers fill in the grades, which ResolveTicket later turns into horses from the card.
Ticket WrittenTicket(BetType betType, int race, UnitCents baseCents) {
  Ticket ticket;
  ticket.betType = betType;
  ticket.unitCents = baseCents;
  ticket.race = race;
  return ticket;
}

// "A", "B or C", "A, B or C": the letters of a set as a sentence names them.
std::string LettersOf(GradeSet grades) {
  // Letters always come out in A, B, C order whatever bits are set, the last joined by " or " and
  // the others by ", ", so {A, C} gives "A or C" and an empty set gives an empty string.
  std::vector<char> letters;
  for (const Grade grade : {Grade::kA, Grade::kB, Grade::kC}) {
    if ((grades & GradeBit(grade)) != 0) letters.push_back(GradeLetter(grade));
  }
  std::string text;
  for (std::size_t i = 0; i < letters.size(); ++i) {
    if (i > 0) text += i + 1 == letters.size() ? " or " : ", ";
    text += letters[i];
  }
  return text;
}

// Indexes the table by the enum's numeric value, so betType must be one of the table's entries.
std::string BetName(BetType betType) { return BetTypeTable[static_cast<std::size_t>(betType)].name; }

// "A Pick-4", "An Exacta"; "a Pick-4" within a sentence.
std::string WithArticle(BetType betType, bool first = true) {
  // Only a name starting with 'E' takes "An"; with first false the capital is lowered, giving "an
  // Exacta" or "a Pick-4" for use mid-sentence.
  const std::string name = BetName(betType);
  std::string text = name.front() == 'E' ? "An " : "A ";
  if (!first) text[0] = 'a';
  text += name;
  return text;
}

// Why a written ticket, resolved against the card, covers nothing.
std::string WhyNothing(const Ticket& written, const Ticket& resolved, const std::string& error) {
  // A resolution error from the card outranks anything worked out here; otherwise rows are checked
  // in order and the first whose horse mask is 0 is reported with its race from RaceOfRow and the
  // letters it asked for, so only one row is ever named.
  if (!error.empty()) return error;
  const int rowCount = RowCountOf(written.betType);
  for (Row r = 0; r < rowCount; ++r) {
    if (resolved.rows[static_cast<std::size_t>(r)] == 0) {
      return "No horse of race " + std::to_string(RaceOfRow(written, r)) + " is graded " +
             LettersOf(written.grades[static_cast<std::size_t>(r)]) + ".";
    }
  }
  // Every row has horses, yet a one-race bet needs a different horse for
  // each position.
  return "Race " + std::to_string(written.race) + " has too few graded horses to fill the " +
         std::to_string(rowCount) + " places of " + WithArticle(written.betType, false) + ".";
}

}  // namespace

const char* FamilyCaption(FamilyKind kind) {
  switch (kind) {
    case FamilyKind::kAllA: return "All A";
    case FamilyKind::kOneB: return "One B";
    case FamilyKind::kTwoB: return "Two B";
    case FamilyKind::kOneC: return "One C";
    case FamilyKind::kOneBOneC: return "One B, one C";
    case FamilyKind::kPattern: return "Pattern";
  }
  return "";
}

// All A has no B or C legs, so it shares {0, 0} with the pattern; callers tell the two apart by
// kind, as TicketsOfFamily does.
GradeCounts GradeCountsOf(FamilyKind kind) {
  switch (kind) {
    case FamilyKind::kOneB: return {1, 0};
    case FamilyKind::kTwoB: return {2, 0};
    case FamilyKind::kOneC: return {0, 1};
    case FamilyKind::kOneBOneC: return {1, 1};
    case FamilyKind::kAllA:
    case FamilyKind::kPattern: break;
  }
  return {0, 0};
}

std::vector<Ticket> TicketsOfGradeCounts(BetType betType, int race, int bLegs, int cLegs, UnitCents baseCents) {
  std::vector<Ticket> tickets;
  const int legs = RowCountOf(betType);
  // Negative counts or more B and C legs than the bet has rows give no tickets; with valid counts
  // at least one grading always matches, so this is the only way the list comes back empty.
  if (bLegs < 0 || cLegs < 0 || bLegs + cLegs > legs) return tickets;
  // Every way of grading the legs, counted in base 3 with the first leg the
  // most significant digit, so the tickets come in pattern order; at most
  // 3^8 of them to look at.
  int ways = 1;
  for (int leg = 0; leg < legs; ++leg) ways *= 3;
  for (int way = 0; way < ways; ++way) {
    Ticket ticket = WrittenTicket(betType, race, baseCents);
    int bs = 0;
    int cs = 0;
    int rest = way;
    // Digits are peeled from the least significant end, which is the last leg. For a three-leg bet
    // with bLegs 1 and cLegs 0, way 3 gives digits 0, 1, 0 for legs 0 to 2, that is A/B/A; ways 1,
    // 3 and 9 are the only matches, giving A/A/B, A/B/A and B/A/A.
    for (int leg = legs - 1; leg >= 0; --leg) {
      const int digit = rest % 3;
      rest /= 3;
      bs += digit == 1 ? 1 : 0;
      cs += digit == 2 ? 1 : 0;
      ticket.grades[static_cast<std::size_t>(leg)] = digit == 0 ? kGradeA : (digit == 1 ? kGradeB : kGradeC);
    }
    // Only gradings with exactly the asked counts are kept; every other way of the 3^legs is
    // dropped.
    if (bs == bLegs && cs == cLegs) tickets.push_back(ticket);
  }
  return tickets;
}

LegPatternReading ReadLegPattern(std::string_view text, BetType betType) {
  LegPatternReading reading;
  const int legs = RowCountOf(betType);
  // The text goes through WithPlainBlanks and is trimmed first, so an entry of blanks alone gets
  // the prompt below rather than a count error.
  const std::string plain = WithPlainBlanks(text);
  const std::string_view whole = Trim(plain);
  const std::string what = IsPositionBet(betType) ? "position" : "leg";
  if (whole.empty()) {
    reading.error = "Type a pattern of grades, one set per " + what + ", such as " +
                    (legs == 2 ? std::string("A/AB") : std::string("A/AB/ABC")) + ".";
    return reading;
  }
  std::vector<std::string_view> sets;
  std::size_t start = 0;
  // Splits at every '/', trimming each piece; a doubled or trailing slash yields an empty set, so
  // "A/B/" counts as three sets and the empty one is reported by its number below.
  while (true) {
    const std::size_t slash = whole.find('/', start);
    sets.push_back(Trim(whole.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start)));
    if (slash == std::string_view::npos) break;
    start = slash + 1;
  }
  // The count is checked before any set's letters, so a pattern with the wrong number of sets
  // reports that first even when its letters are also wrong.
  if (static_cast<int>(sets.size()) != legs) {
    reading.error = WithArticle(betType) + " takes " + std::to_string(legs) + " grade sets, one per " + what +
                    "; the pattern has " + std::to_string(sets.size()) + ".";
    return reading;
  }
  for (std::size_t p = 0; p < sets.size(); ++p) {
    const std::string number = std::to_string(p + 1);
    if (sets[p].empty()) {
      reading.error = "Set " + number + " of the pattern is empty; write A, B or C, or several of them.";
      return reading;
    }
    GradeSet set = 0;
    // Each character must be A, B or C in either case; a blank inside a set, as in "A B", fails
    // because only the set's ends were trimmed, and a repeated letter such as "ABa" is refused
    // rather than merged.
    for (const char c : sets[p]) {
      GradeSet bit = 0;
      if (c == 'A' || c == 'a') bit = kGradeA;
      if (c == 'B' || c == 'b') bit = kGradeB;
      if (c == 'C' || c == 'c') bit = kGradeC;
      if (bit == 0) {
        reading.error = "Set " + number + " of the pattern, " + QuoteText(sets[p]) +
                        ", holds a character other than the letters A, B and C.";
        return reading;
      }
      if ((set & bit) != 0) {
        reading.error = "Set " + number + " of the pattern names " + LettersOf(bit) + " twice.";
        return reading;
      }
      set = static_cast<GradeSet>(set | bit);
    }
    // A set is stored only once it reads whole, but sets before a failing one stay filled, so
    // callers check error before using grades.
    reading.grades[p] = set;
  }
  return reading;
}

FamilyTickets TicketsOfFamily(const FamilySetting& family, BetType betType, int race) {
  FamilyTickets result;
  // A fixed family's list is empty only when its B and C counts exceed the bet's rows, which is
  // the one reason the error sentence gives.
  if (family.kind != FamilyKind::kPattern) {
    const GradeCounts counts = GradeCountsOf(family.kind);
    result.tickets = TicketsOfGradeCounts(betType, race, counts.bLegs, counts.cLegs, family.baseCents);
    if (result.tickets.empty()) {
      result.error = WithArticle(betType) + " has too few " +
                     (IsPositionBet(betType) ? "positions" : "legs") + " for the family " +
                     FamilyCaption(family.kind) + ".";
    }
    return result;
  }
  LegPatternReading reading = ReadLegPattern(family.pattern, betType);
  if (!reading.error.empty()) {
    result.error = std::move(reading.error);
    return result;
  }
  // A pattern family is always exactly one ticket carrying the read grade sets.
  Ticket ticket = WrittenTicket(betType, race, family.baseCents);
  ticket.grades = reading.grades;
  result.tickets.push_back(ticket);
  return result;
}

FamilyFigures FiguresOfFamily(std::span<const Ticket> written, const Card& card) {
  FamilyFigures figures;
  std::string firstWhy;
  for (const Ticket& ticket : written) {
    // Resolution works on a copy so that kept holds the ticket as written in grades, while totals
    // add the resolved one with its horses.
    Ticket resolved = ticket;
    // The grades need the card's lines, which fix every leg's field.
    const Resolution resolution = ResolveTicket(resolved, card, FieldSizes{}, FieldRule::kFixed);
    // A ticket counts only when it resolves without error and has at least one bet.
    const bool covers = resolution.error.empty() && FiguresOfTicket(resolved).bets != 0;
    if (covers) {
      figures.kept.push_back(ticket);
      figures.totals.Add(resolved);
    } else if (firstWhy.empty()) {
      firstWhy = WhyNothing(ticket, resolved, resolution.error);
    }
  }
  if (figures.kept.empty()) figures.why = firstWhy;
  return figures;
}

FamilyFigures FiguresOfFamily(const FamilySetting& family, BetType betType, int race, const Card& card) {
  // A pattern that does not read never reaches the card; its reading error becomes why and the
  // figures stay empty.
  FamilyTickets tickets = TicketsOfFamily(family, betType, race);
  if (!tickets.error.empty()) {
    FamilyFigures figures;
    figures.why = std::move(tickets.error);
    return figures;
  }
  return FiguresOfFamily(tickets.tickets, card);
}

std::optional<std::uint64_t> ReadDollars(std::string_view text) {
  const std::string plain = WithPlainBlanks(text);
  std::string_view rest = Trim(plain);
  // A leading "$" is dropped and the blanks after it trimmed, so "$ 12" reads as 12 dollars.
  if (!rest.empty() && rest.front() == '$') rest = Trim(rest.substr(1));
  constexpr std::uint64_t kMostDollars = 10'000'000'000'000;  // $10^13, far past any budget
  std::uint64_t dollars = 0;
  std::size_t digits = 0;      // of the whole dollars
  std::size_t sinceComma = 0;  // digits since the last comma
  bool comma = false;
  std::size_t i = 0;
  // Whole dollars run up to the first '.', or to the end when there is none.
  for (; i < rest.size() && rest[i] != '.'; ++i) {
    const char c = rest[i];
    if (c == ',') {
      // A comma closes a group: one to three digits before the first, three
      // between any two.
      if (digits == 0 || (comma ? sinceComma != 3 : sinceComma > 3)) return std::nullopt;
      comma = true;
      sinceComma = 0;
      continue;
    }
    if (c < '0' || c > '9') return std::nullopt;
    dollars = dollars * 10 + static_cast<std::uint64_t>(c - '0');
    // Checked after each digit, so dollars never exceeds 10^13 before the next multiply by 10 and
    // cannot overflow; the result is at most 10^15 cents plus 99.
    if (dollars > kMostDollars) return std::nullopt;
    ++digits;
    ++sinceComma;
  }
  // The group after the last comma must also have three digits: "1,250" passes, while "1,25" and
  // "1,2500" fail.
  if (comma && sinceComma != 3) return std::nullopt;
  std::uint64_t cents = 0;
  std::size_t centDigits = 0;
  // After a point come at most two cent digits and nothing else; ".5" reads as 50 cents and "5."
  // as 500, but a lone "." reads as nothing.
  if (i < rest.size()) {
    for (++i; i < rest.size(); ++i) {
      const char c = rest[i];
      if (c < '0' || c > '9' || centDigits == 2) return std::nullopt;
      cents = cents * 10 + static_cast<std::uint64_t>(c - '0');
      ++centDigits;
    }
    if (centDigits == 0 && digits == 0) return std::nullopt;
  } else if (digits == 0) {
    return std::nullopt;
  }
  // One cent digit means tenths: "1,250.5" gives dollars 1250 and cents 5, raised to 50, so
  // 125,050 cents.
  if (centDigits == 1) cents *= 10;
  return dollars * 100 + cents;
}

FitResult FitToBudget(std::span<const FitFamily> families, std::uint64_t budgetCents, UnitCents stepCents) {
  FitResult result;
  // The step is checked first, then the families, then each weight, so the error names the first
  // rule broken.
  if (stepCents < kLowestUnitCents || stepCents > kHighestUnitCents) {
    result.error = "The step is to be from $0.01 to $1,000.";
    return result;
  }
  if (families.empty()) {
    result.error = "Check a family to fit.";
    return result;
  }
  // Starting at 1 changes nothing, since every weight is checked to be at least 1.
  int heaviest = 1;
  for (const FitFamily& family : families) {
    if (family.weight < 1) {
      result.error = "A weight is a whole number from 1.";
      return result;
    }
    heaviest = std::max(heaviest, family.weight);
  }
  // The heaviest family's base is the largest; one step of it must stay a
  // unit price. Every weight is then at most kHighestUnitCents, so the sum
  // below stays far inside 64 bits (bets of one family stay below 2^41).
  const std::uint64_t heaviestStep = static_cast<std::uint64_t>(heaviest) * stepCents;
  if (heaviestStep > kHighestUnitCents) {
    result.error = "With a weight of " + std::to_string(heaviest) + ", one step makes a base above $1,000.";
    return result;
  }
  // The whole at u is u times the sum of weight times bets.
  std::uint64_t perUnit = 0;
  for (const FitFamily& family : families) perUnit += static_cast<std::uint64_t>(family.weight) * family.bets;
  if (perUnit == 0) {
    result.error = "No checked family covers anything, so no base changes what it costs.";
    return result;
  }
  // With weights 1 and 2 on 24 and 6 bets, perUnit is 36; a budget of 10,000 cents at a step of 10
  // gives 10000 / 36 = 277, then 27 steps, so u is 270 cents when the cap allows, bases 270 and
  // 540, total 9,720.
  const std::uint64_t steps = budgetCents / perUnit / stepCents;  // floor(budget / (perUnit × step))
  if (steps == 0) {
    // The least budget that fits is one step of u, perUnit times the step, kept as a WideNumber so
    // the sentence can group its digits.
    result.leastBudgetCents.AddProduct(perUnit, stepCents);
    result.error = "The budget is below one step of every weight; the least budget that fits is $" +
                   GroupedDollars(result.leastBudgetCents) + ".";
    return result;
  }
  // mostSteps is at least 1 because heaviestStep passed the check above; the smaller of it and
  // steps keeps the heaviest base within the highest unit, and since u is at least one step, every
  // base is at least the lowest unit.
  const std::uint64_t mostSteps = kHighestUnitCents / heaviestStep;
  const std::uint64_t unit = std::min(steps, mostSteps) * stepCents;  // at most kHighestUnitCents
  result.fitted = true;
  result.unitCents = static_cast<UnitCents>(unit);
  // Bases come out in the order the families were given, each its weight times u.
  for (const FitFamily& family : families) {
    result.bases.push_back(static_cast<UnitCents>(static_cast<std::uint64_t>(family.weight) * unit));
  }
  // perUnit times u is at most perUnit times steps times the step, and steps was floored from the
  // budget, so this cannot pass it.
  result.totalCents = perUnit * unit;  // within the budget, so within 64 bits
  return result;
}

}  // namespace tallyhorn
