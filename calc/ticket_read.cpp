#include "calc/ticket_read.h"

#include <algorithm>
#include <bit>
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <utility>

#include "calc/horses.h"
#include "calc/text.h"

namespace tallyhorn {
namespace {

// What ends the unit price: a blank or the colon after the bet name.
constexpr std::string_view kUnitEnd = " \t\r\n\v\f:";


// "Exacta, Trifecta, ..., Pick-8", for the message about an unknown bet type.
std::string BetTypeList() {
  std::string list;
  for (const BetTypeInfo& info : BetTypeTable) {
    if (!list.empty()) list += ", ";
    list += info.name;
  }
  return list;
}

// A price read from the text after its "$": the cents, or the reason it is
// no price (cents 0).
struct PriceReading {
  UnitCents cents = 0;
  std::string error;
};

/*
 * The price in cents written after the "$": whole dollars, optionally with a
 * point and cents ("1", "1.00", "1.000", "0.5", "0.05", "01"), from
 * kLowestUnitCents to kHighestUnitCents. A point with no digit after it, a
 * fraction of a cent and a price outside the range are refused by name.
 */
PriceReading PriceFromText(std::string_view text) {
  const std::string quoted = QuoteText(std::string("$").append(text));
  const std::size_t point = text.find('.');
  const std::string_view dollars = text.substr(0, point);
  std::string_view cents = point == std::string_view::npos ? std::string_view{} : text.substr(point + 1);
  if (!AllDigits(dollars) || (point != std::string_view::npos && !AllDigits(cents))) {
    return {0, "The unit " + quoted + " is not a price; write one such as $0.50, $1 or $2.50."};
  }
  // Trailing zeros after the point change nothing: "1.000" is "1".
  while (cents.size() > 2 && cents.back() == '0') cents.remove_suffix(1);
  if (cents.size() > 2) return {0, "The unit " + quoted + " has a fraction of a cent."};
  const int dollarValue = DigitsValue(dollars);
  int centValue = cents.empty() ? 0 : DigitsValue(cents);
  if (cents.size() == 1) centValue *= 10;
  const std::int64_t value = std::int64_t{dollarValue} * 100 + centValue;
  if (value < kLowestUnitCents || value > kHighestUnitCents) {
    return {0, "The unit " + quoted + " is not a price from $0.01 to $1,000."};
  }
  return {static_cast<UnitCents>(value), {}};
}

// The bet type with the given name in any case, or -1.
BetType BetTypeFromName(std::string_view name) {
  for (BetType type = 0; type < kBetTypeCount; ++type) {
    if (EqualsIgnoringCase(name, BetTypeTable[static_cast<std::size_t>(type)].name)) return type;
  }
  return -1;
}

// What one row lists: the horses named by number or range, and whether it
// says ALL, which takes its horses from the field once the field is known.
struct RowItems {
  HorseMask named = 0;
  bool all = false;
  int highest = 0;  // the highest horse named, 0 for none
  std::string highestItem;  // the entry that names it: "14" or "10-14"
  GradeSet grades = 0;      // the grade sets the row names, A, B and C
};

// A result holding only the reason the text is not a ticket.
TicketReading Failure(std::string error, ReadFault fault = ReadFault::kOther) {
  return TicketReading{std::nullopt, std::move(error), fault};
}

/*
 * The message for a row: the row as the form labels it for the bet type
 * ("In the 2nd row, " or "In Race B, "), the reason and a full stop.
 */
std::string RowError(BetType betType, Row row, const std::string& reason) {
  const std::string label = RowLabel(betType, row);
  const std::string where = IsPositionBet(betType) ? "In the " + label + " row, " : "In " + label + ", ";
  return where + reason + ".";
}

// A word of the letters A, B and C alone, in any case: a grade set, well
// written or not.
bool IsGradeWord(std::string_view item) {
  if (item.empty()) return false;
  for (char c : item) {
    const char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (upper != 'A' && upper != 'B' && upper != 'C') return false;
  }
  return true;
}

// Adds the grades of a grade word to grades; "" or the reason the word is
// no grade set (a letter twice).
std::string ReadGradeWord(std::string_view item, GradeSet& grades) {
  GradeSet word = 0;
  for (char c : item) {
    const int index = std::toupper(static_cast<unsigned char>(c)) - 'A';
    const auto bit = static_cast<GradeSet>(1u << static_cast<unsigned>(index));
    if ((word & bit) != 0) {
      return "the grades " + QuoteText(item) + " name " + std::string(1, static_cast<char>('A' + index)) +
             " twice; write each grade once";
    }
    word = static_cast<GradeSet>(word | bit);
  }
  grades = static_cast<GradeSet>(grades | word);
  return {};
}

/*
 * Reads one row, "1,2", "1-4, 9", "ALL", into items. Every horse lies from 1
 * to 20; whether it lies within the row's field is the caller's question.
 * Returns "" on success, otherwise the reason, a lower-case clause that the
 * caller puts the row's name in front of.
 */
std::string ReadRow(std::string_view rowText, RowItems& items, TicketNotation notation) {
  items = RowItems{};
  const std::string_view row = Trim(rowText);
  if (row.empty()) return "there are no horses";
  const bool grades = notation == TicketNotation::kRacesAndGrades;
  return ReadCommaList(row, [&](std::string_view item) -> std::string {
    if (EqualsIgnoringCase(item, "ALL")) {
      items.all = true;
      return {};
    }
    if (grades && IsGradeWord(item)) return ReadGradeWord(item, items.grades);
    HorseEntry entry;
    std::string error = ReadHorseEntry(item, entry, "a horse number, a range like 1-4, or ALL");
    items.named |= entry.horses;
    if (entry.highest > items.highest) {
      items.highest = entry.highest;
      items.highestItem = std::move(entry.text);
    }
    return error;
  });
}

// The first reason, in row order, that a row needs a larger field than it
// has, or "".
std::string FieldFault(const std::array<RowItems, kRowCount>& items, const FieldSizes& fields, BetType betType) {
  const int rowCount = RowCountOf(betType);
  for (Row r = 0; r < rowCount; ++r) {
    const auto row = static_cast<std::size_t>(r);
    const FieldSize field = fields[row];
    if (items[row].highest > field) {
      // Name the horse or the range as the player wrote it.
      const std::string& item = items[row].highestItem;
      const bool range = item.find('-') != std::string::npos;
      return RowError(betType, r,
                      (range ? "the range " + item + " runs" : "horse " + item + " is") + " beyond the field of " +
                          std::to_string(field));
    }
    if (items[row].all && field == 0) return RowError(betType, r, "ALL takes no horses from the field of 0");
  }
  return {};
}


// Splits the rows at every "/" into rowTexts, as many as there is room for;
// returns how many rows there are.
int SplitRows(std::string_view rowsText, std::array<std::string_view, kRowCount>& rowTexts) {
  int found = 0;
  std::size_t start = 0;
  while (start <= rowsText.size()) {
    const std::size_t slash = rowsText.find('/', start);
    const std::size_t end = slash == std::string_view::npos ? rowsText.size() : slash;
    if (found < kRowCount) rowTexts[static_cast<std::size_t>(found)] = rowsText.substr(start, end - start);
    ++found;
    start = end + 1;
  }
  return found;
}

// The message for a ticket whose rows are not as many as its bet type has;
// blank says there is nothing after the colon at all.
std::string RowCountError(BetType betType, int found, bool blank) {
  const std::string typeName = BetTypeTable[static_cast<std::size_t>(betType)].name;
  const std::string foundText = found == 1 && blank ? "none" : std::to_string(found);
  return (typeName.front() == 'E' ? "An " : "A ") + typeName + " ticket has " + std::to_string(RowCountOf(betType)) +
         " rows separated by \"/\"; this one has " + foundText + ".";
}

// The fields the rows are read against: one race has one field, the first
// row's; growth takes each field up to the highest horse it must hold.
FieldSizes FieldsFor(const std::array<RowItems, kRowCount>& items, const FieldSizes& fields, BetType betType,
                     FieldRule rule) {
  const bool oneRace = IsPositionBet(betType);
  FieldSizes field{};
  for (std::size_t r = 0; r < field.size(); ++r) field[r] = ClampFieldSize(fields[oneRace ? 0 : r]);
  if (rule == FieldRule::kGrow) {
    int highest = 0;
    for (std::size_t r = 0; r < static_cast<std::size_t>(RowCountOf(betType)); ++r) {
      if (oneRace) {
        highest = std::max(highest, items[r].highest);
      } else {
        field[r] = std::max(field[r], items[r].highest);
      }
    }
    if (oneRace) field.fill(std::max(field[0], highest));
  }
  return field;
}

// The ticket the rows' items make in their fields, ALL taking each field
// whole.
Ticket TicketOf(BetType betType, UnitCents unitCents, const std::array<RowItems, kRowCount>& items,
                const FieldSizes& field) {
  Ticket ticket;
  ticket.betType = betType;
  ticket.unitCents = unitCents;
  ticket.fieldSize = field;
  for (std::size_t r = 0; r < static_cast<std::size_t>(RowCountOf(betType)); ++r) {
    ticket.rows[r] = items[r].named | (items[r].all ? HorseSpan(1, field[r]) : 0);
  }
  return ticket;
}

}  // namespace


TicketReading ReadOneTicket(std::string_view text, const FieldSizes& fields, FieldRule rule) {
  return ReadOneTicket(text, fields, rule, TicketNotation::kPlain);
}

TicketReading ReadOneTicket(std::string_view text, const FieldSizes& fields, FieldRule rule, TicketNotation notation) {
  std::optional<TicketReading> first;       // the first ticket line's reading
  std::optional<TicketReading> firstGood;   // the first good ticket
  std::size_t good = 0;
  std::string stray;                        // why the first bad line is no ticket
  ForEachLine(text, [&](std::size_t number, std::string_view line) {
    if (IsSkippedLine(line)) return;
    TicketReading reading = ReadTicket(line, fields, rule, notation);
    if (reading.ticket) {
      ++good;
      if (!firstGood) firstGood = reading;
    } else if (stray.empty()) {
      stray = NotATicketSentence(number, reading.error);
    }
    if (!first) first = std::move(reading);
  });
  if (!first) return ReadTicket({}, fields, rule, notation);
  if (good > 1) {
    return Failure("The text holds " + std::to_string(good) + " tickets, not one.", ReadFault::kSeveralTickets);
  }
  if (good == 1 && !stray.empty()) return Failure(std::move(stray));
  return good == 1 ? *firstGood : *first;
}

std::string NotATicketSentence(std::size_t line, std::string_view reason, std::string_view kind) {
  std::string sentence = "Line " + std::to_string(line) + " is not " + std::string(kind) + ": ";
  const std::size_t start = sentence.size();
  sentence += reason;
  // Every reason starts with an ASCII word, which becomes a clause here.
  if (sentence.size() > start) {
    sentence[start] = static_cast<char>(std::tolower(static_cast<unsigned char>(sentence[start])));
  }
  if (!sentence.ends_with('.')) sentence += '.';
  return sentence;
}

std::optional<UnitCents> ReadUnitPrice(std::string_view text) {
  const std::string plain = WithPlainBlanks(text);
  const std::string_view line = Trim(plain);
  if (line.empty() || line.front() != '$') return std::nullopt;
  const PriceReading price = PriceFromText(Trim(line.substr(1)));
  if (price.cents == 0) return std::nullopt;
  return price.cents;
}

TicketReading ReadTicket(std::string_view text, const FieldSizes& fields, FieldRule rule) {
  return ReadTicket(text, fields, rule, TicketNotation::kPlain);
}

TicketReading ReadTicket(std::string_view text, const FieldSizes& fields, FieldRule rule, TicketNotation notation) {
  // Every blank is an ASCII one from here on.
  const std::string plain = WithPlainBlanks(text);
  const std::string_view line = Trim(plain);
  if (line.empty() || line.front() != '$') {
    return Failure("There is no unit price; a ticket starts with the price of one combination, as in "
                   "\"$1 Trifecta: 1,2 / 5 / 3,4\".",
                   ReadFault::kNoUnitPrice);
  }

  // The unit runs from the "$" and any blanks after it to the next blank or
  // colon.
  const std::string_view afterDollar = Trim(line.substr(1));
  const std::size_t unitEnd = std::min(afterDollar.find_first_of(kUnitEnd), afterDollar.size());
  const PriceReading price = PriceFromText(afterDollar.substr(0, unitEnd));
  if (price.cents == 0) return Failure(price.error);

  const std::string_view rest = afterDollar.substr(unitEnd);
  const std::size_t colon = rest.find(':');
  if (colon == std::string_view::npos) return Failure("There is no \":\" after the bet type.");
  std::string_view name = Trim(rest.substr(0, colon));
  // "Pick-4 R5": the race after the bet name, in the notation with races.
  int race = 0;
  std::string_view raceText;
  if (notation == TicketNotation::kRacesAndGrades) {
    const std::size_t blank = name.find_last_of(" \t");
    const std::string_view last = blank == std::string_view::npos ? std::string_view{} : name.substr(blank + 1);
    if (last.size() >= 2 && (last.front() == 'R' || last.front() == 'r') && AllDigits(last.substr(1))) {
      race = DigitsValue(last.substr(1));
      raceText = last;
      name = Trim(name.substr(0, blank));
    }
  }
  const BetType betType = BetTypeFromName(name);
  if (betType < 0) return Failure("There is no bet type " + QuoteText(name) + "; the bet types are " + BetTypeList() + ".");

  // Check the number of rows before reading any.
  const std::string_view rowsText = rest.substr(colon + 1);
  std::array<std::string_view, kRowCount> rowTexts{};
  const int found = SplitRows(rowsText, rowTexts);
  if (found != RowCountOf(betType)) return Failure(RowCountError(betType, found, Trim(rowsText).empty()));

  if (!raceText.empty()) {
    const int lastRace = race + (IsPositionBet(betType) ? 0 : RowCountOf(betType) - 1);
    if (race < kFirstRace || lastRace > kLastRace) {
      const std::string typeName = BetTypeTable[static_cast<std::size_t>(betType)].name;
      return Failure("The race " + MessageText(raceText) + " is not one from R1 to R" +
                     std::to_string(kLastRace - (lastRace - race)) + (typeName.front() == 'E' ? " for an " : " for a ") +
                     typeName + ".");
    }
  }

  std::array<RowItems, kRowCount> items{};
  for (Row r = 0; r < RowCountOf(betType); ++r) {
    const auto row = static_cast<std::size_t>(r);
    const std::string error = ReadRow(rowTexts[row], items[row], notation);
    if (!error.empty()) return Failure(RowError(betType, r, error));
    if (race == 0 && items[row].grades != 0) {
      return Failure(RowError(betType, r,
                              "the grades stand for horses of a race, so the ticket names its race after the bet "
                              "name, as in \"$1 Pick-4 R5: A / AB / ALL / C\""));
    }
  }
  if (race != 0) {
    // The fields come from the card: ResolveTicket finishes the ticket.
    Ticket ticket;
    ticket.betType = betType;
    ticket.unitCents = price.cents;
    ticket.race = race;
    for (std::size_t r = 0; r < static_cast<std::size_t>(RowCountOf(betType)); ++r) {
      ticket.rows[r] = items[r].named;
      ticket.grades[r] = static_cast<GradeSet>(items[r].grades | (items[r].all ? kGradeX : 0));
    }
    return TicketReading{ticket, {}, ReadFault::kNone};
  }

  const FieldSizes field = FieldsFor(items, fields, betType, rule);
  if (std::string fault = FieldFault(items, field, betType); !fault.empty()) {
    return Failure(std::move(fault), ReadFault::kFieldTooSmall);
  }
  return TicketReading{TicketOf(betType, price.cents, items, field), {}, ReadFault::kNone};
}

int RaceOfRow(const Ticket& ticket, Row row) {
  return IsPositionBet(ticket.betType) ? ticket.race : ticket.race + row;
}

Resolution ResolveTicket(Ticket& ticket, const Card& card, const FieldSizes& fields, FieldRule rule) {
  if (ticket.race == 0) return {};
  const BetType betType = ticket.betType;
  const auto rowCount = static_cast<std::size_t>(RowCountOf(betType));
  constexpr GradeSet kLetters = kGradeA | kGradeB | kGradeC;
  // A ticket written in grades is on graded races, every one of them.
  bool inGrades = false;
  for (std::size_t r = 0; r < rowCount; ++r) inGrades = inGrades || (ticket.grades[r] & kLetters) != 0;
  std::array<RowItems, kRowCount> items{};
  for (std::size_t r = 0; r < rowCount; ++r) {
    const int race = RaceOfRow(ticket, static_cast<Row>(r));
    if (inGrades && card.Find(race) == nullptr) {
      return {"Race " + std::to_string(race) + " has no grades; a race line such as \"Race " + std::to_string(race) +
                  ": A 3  B 1,2,5  C 8-10\" gives them.",
              {}};
    }
    items[r].named = ticket.rows[r];
    items[r].all = (ticket.grades[r] & kGradeX) != 0;
    items[r].highest = static_cast<int>(std::bit_width(ticket.rows[r]));
    items[r].highestItem = std::to_string(items[r].highest);
  }
  // A leg on a graded race takes the race's field as the card gives it.
  FieldSizes field = FieldsFor(items, fields, betType, rule);
  for (std::size_t r = 0; r < rowCount; ++r) {
    const int race = RaceOfRow(ticket, static_cast<Row>(r));
    if (card.Find(race) != nullptr) field[r] = card.FieldOf(race);
  }
  if (std::string fault = FieldFault(items, field, betType); !fault.empty()) return {std::move(fault), {}};

  Resolution resolution;
  Ticket whole = TicketOf(betType, ticket.unitCents, items, field);
  whole.race = ticket.race;
  whole.grades = ticket.grades;
  for (std::size_t r = 0; r < rowCount; ++r) {
    const int race = RaceOfRow(ticket, static_cast<Row>(r));
    whole.rows[r] |= card.HorsesOf(race, static_cast<GradeSet>(ticket.grades[r] & kLetters));
    if (whole.rows[r] == 0 && resolution.note.empty()) {
      resolution.note = "In race " + std::to_string(race) + ", the row stands for no horse, so the ticket covers nothing.";
    }
  }
  ticket = whole;
  return resolution;
}

bool IsSkippedLine(std::string_view line) {
  const std::string plain = WithPlainBlanks(line);
  const std::string_view text = Trim(plain);
  return text.empty() || text.front() == '#' || text.starts_with("Bets:") || text.starts_with("Tickets:") ||
         text.starts_with("Scratched R");
}

bool IsNoteLine(std::string_view line) {
  const std::string plain = WithPlainBlanks(line);
  const std::string_view text = Trim(plain);
  return !text.empty() && text.front() == '#';
}


std::vector<std::string_view> TicketLines(std::string_view text) {
  std::vector<std::string_view> lines;
  ForEachLine(text, [&lines](std::size_t, std::string_view line) {
    if (!IsSkippedLine(line)) lines.push_back(line);
  });
  return lines;
}

}  // namespace tallyhorn
