/*
 * Reads a race line of a graded card into a RaceLine, writes one back as text, and keeps a card of
 * such lines by race number. ReadRaceLine runs in stages: it checks the "Race N:" head, splits the
 * words into keyword clauses plus a trailing odds list, checks each clause, settles the field, and
 * only then checks scratches, the favourite and the odds against that field. Every failure comes
 * back as a whole sentence naming the fault. RaceLineText and OddsText write the forms the reader
 * accepts. Card keeps the first line given for each race number, and its lookups answer null, 0 or
 * kX for a race it lacks.
 */
#include "calc/card.h"

#include <algorithm>
#include <bit>
#include <vector>

#include "calc/figures.h"
#include "calc/horses.h"
#include "calc/text.h"

namespace tallyhorn {
namespace {

constexpr std::string_view kBlank = " \t\r\n\v\f";

// An all-blank or empty text gives an empty view; otherwise blanks are cut from both ends, so "
// Race 6 " gives "Race 6".
std::string_view Trim(std::string_view text) {
  const std::size_t first = text.find_first_not_of(kBlank);
  if (first == std::string_view::npos) return {};
  const std::size_t last = text.find_last_not_of(kBlank);
  return text.substr(first, last - first + 1);
}

// An ASCII letter in lower case, whatever the locale.
char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// One low bit per horse of the clamped field: a field of 10 gives 0x3FF, with bit 0 for horse 1.
HorseMask FieldMask(FieldSize field) { return (HorseMask{1} << ClampFieldSize(field)) - 1; }

// The highest horse of a mask (numbered from 1); 0 for none.
int HighestHorse(HorseMask mask) { return 32 - std::countl_zero(mask); }

// Where the clauses of a race line start, with the race's number as written;
// nothing when the text does not start "Race N:". Blanks are plain ones.
struct RaceHead {
  std::string_view number;
  std::string_view rest;  // after the colon
};

// "race" is matched in any case, and blanks around the number and before the colon are optional.
// So "Race 6: A 3" gives number "6" and rest " A 3", and "race6:" is read too, while "Racecourse"
// finds no digits and is not a head.
std::optional<RaceHead> ReadHead(std::string_view plain) {
  std::string_view text = Trim(plain);
  if (text.size() < 4 || !EqualsIgnoringCase(text.substr(0, 4), "race")) return std::nullopt;
  text = Trim(text.substr(4));
  std::size_t digits = 0;
  while (digits < text.size() && AllDigits(text.substr(digits, 1))) ++digits;
  if (digits == 0) return std::nullopt;
  const std::string_view number = text.substr(0, digits);
  text = Trim(text.substr(digits));
  if (text.empty() || text.front() != ':') return std::nullopt;
  return RaceHead{number, text.substr(1)};
}

// The clauses of a line: each keyword with the words that follow it up to
// the next keyword, joined by one blank.
struct Clause {
  std::string_view keyword;
  std::string text;
};

// Each grade keyword is one letter, matched in any case, so "a 1,2" opens grade A. "odds" is not a
// keyword here because ReadRaceLine treats every word after it as an odds entry.
bool IsKeyword(std::string_view word) {
  return EqualsIgnoringCase(word, "A") || EqualsIgnoringCase(word, "B") || EqualsIgnoringCase(word, "C") ||
         EqualsIgnoringCase(word, "field") || EqualsIgnoringCase(word, "scratched") ||
         EqualsIgnoringCase(word, "favourite");
}

/*
 * Reads the horses a grade lists, "1,2, 5", "8-10": entries between commas,
 * each a horse or a range, blanks around every separator. Returns "" and
 * the horses in `horses`, or the reason, a lower-case clause the caller
 * names the grade in front of.
 */
std::string ReadHorses(std::string_view list, HorseMask& horses,
                       std::string_view noAll = "ALL is not allowed; a grade lists its horses by number") {
  // Cleared first so the mask holds only this list; each entry's horses are ORed in as it is read.
  horses = 0;
  return ReadCommaList(list, [&](std::string_view item) -> std::string {
    // ALL is refused with the caller's wording, so scratched horses and grades get their own
    // messages.
    if (EqualsIgnoringCase(item, "ALL")) return std::string(noAll);
    HorseEntry entry;
    std::string error = ReadHorseEntry(item, entry, "a horse number or a range like 8-10");
    horses |= entry.horses;
    return error;
  });
}

RaceLineReading Failure(std::string error) { return RaceLineReading{std::nullopt, std::move(error)}; }

std::optional<std::uint32_t> OddsNumber(std::string_view digits) {
  if (!AllDigits(digits)) return std::nullopt;
  const int value = DigitsValue(digits);
  if (value < 1 || value > kMostOddsNumber) return std::nullopt;
  return static_cast<std::uint32_t>(value);
}

// A percentage's number, "12.5", "0.25", "100": digits, a point and
// digits on either side of it; the digits without the point over a power
// of ten, trailing zeros of the decimals dropped. Nothing when it is not
// such a number or not above 0 and at most 100.
std::optional<HorseOdds> ReadPercent(std::string_view number, std::string& error) {
  // Worked examples: "12.50" drops the trailing zero to "12.5", so the denominator is 10 and the
  // numerator 12*10+5 = 125. ".5" gives 5/10, "5." gives 5/1, and "." alone is not a number.
  const std::size_t point = number.find('.');
  const std::string_view whole = number.substr(0, point);
  std::string_view decimals = point == std::string_view::npos ? std::string_view{} : number.substr(point + 1);
  if ((!whole.empty() && !AllDigits(whole)) || (!decimals.empty() && !AllDigits(decimals)) ||
      (whole.empty() && decimals.empty())) {
    // The error stays empty here, so ReadOddsEntry falls back to its general "not a percentage"
    // message.
    return std::nullopt;
  }
  while (!decimals.empty() && decimals.back() == '0') decimals.remove_suffix(1);
  if (decimals.size() > static_cast<std::size_t>(kMostPercentDecimals)) {
    error = "has more than " + std::to_string(kMostPercentDecimals) + " decimals";
    return std::nullopt;
  }
  const int wholeValue = whole.empty() ? 0 : DigitsValue(whole);
  HorseOdds odds;
  odds.kind = OddsKind::kPercent;
  odds.denominator = 1;
  for (std::size_t d = 0; d < decimals.size(); ++d) odds.denominator *= 10;
  // Above 100 the value is refused below whatever its decimals, so the
  // whole part is held at 101 to keep the digits inside 32 bits.
  odds.numerator = static_cast<std::uint32_t>(std::min(wholeValue, 101)) * odds.denominator +
                   (decimals.empty() ? 0u : static_cast<std::uint32_t>(DigitsValue(decimals)));
  // "0" and "0.00" give numerator 0 and are refused. "100.5" gives 1005 > 100*10 and is refused
  // too, as is "5000.5", since its whole part is clamped to 101 and gives 1015.
  if (odds.numerator == 0 || odds.numerator > 100 * odds.denominator) {
    error = "is not a chance; a percentage is above 0 and at most 100";
    return std::nullopt;
  }
  return odds;
}

/*
 * Reads one entry of the odds clause: "N/M", "N-M", "N", EVEN, "P%" or
 * "-". Returns "" and the odds, or the reason, a lower-case clause that
 * follows the entry as quoted by the caller.
 */
std::string ReadOddsEntry(std::string_view entry, HorseOdds& odds) {
  // Reset first, so "-" leaves the horse with kind kNone and a failed entry leaves no partial
  // odds.
  odds = HorseOdds{};
  if (entry == "-") return {};
  if (EqualsIgnoringCase(entry, "EVEN")) {
    odds = HorseOdds{OddsKind::kToOne, 1, 1};
    return {};
  }
  // Requires more than the sign, so a lone "%" falls through to the N/M reading and is reported as
  // not odds.
  if (entry.size() > 1 && entry.back() == '%') {
    std::string error;
    const std::optional<HorseOdds> percent = ReadPercent(entry.substr(0, entry.size() - 1), error);
    if (percent) {
      odds = *percent;
      return {};
    }
    return error.empty() ? "is not a percentage; write it as in \"12.5%\"" : error;
  }
  // The text is split at the first / or -. With neither, the second number is "1", so "3" reads as
  // 3/1 and "5-2" as 5/2. "5/2/1" fails because its second part "2/1" is not all digits.
  const std::size_t to = entry.find_first_of("/-");
  const std::string_view first = entry.substr(0, to);
  const std::string_view second = to == std::string_view::npos ? std::string_view("1") : entry.substr(to + 1);
  if (!AllDigits(first) || !AllDigits(second)) {
    return "is not odds; write N/M, N-M, N (N to 1), EVEN, a percentage like 12.5% or - for none";
  }
  const std::optional<std::uint32_t> n = OddsNumber(first);
  const std::optional<std::uint32_t> m = OddsNumber(second);
  // A zero or a number above kMostOddsNumber lands here.
  if (!n || !m) return "has a number outside 1 to " + GroupedDigits(WideNumber(kMostOddsNumber));
  odds = HorseOdds{OddsKind::kToOne, *n, *m};
  return {};
}

}  // namespace

// Horses outside 1 to the clamped field, and horses in no grade, are kX. The first grade holding
// the bit wins, in A, B, C order.
Grade GradeOf(const RaceLine& race, int horse) {
  if (horse < 1 || horse > ClampFieldSize(race.field)) return Grade::kX;
  const HorseMask bit = HorseMask{1} << (horse - 1);
  for (int g = 0; g < 3; ++g) {
    if ((race.graded[static_cast<std::size_t>(g)] & bit) != 0) return static_cast<Grade>(g);
  }
  return Grade::kX;
}

// Returns the union of the asked grades, each cut to the field. kGradeX adds the field's ungraded
// horses: for field 8 with A = {1,2} and B = {3}, A|X gives horses 1, 2 and 4 to 8.
HorseMask HorsesOf(const RaceLine& race, GradeSet grades) {
  const HorseMask field = FieldMask(race.field);
  HorseMask horses = 0;
  HorseMask anyGrade = 0;
  for (int g = 0; g < 3; ++g) {
    const HorseMask graded = race.graded[static_cast<std::size_t>(g)] & field;
    anyGrade |= graded;
    if ((grades & GradeBit(static_cast<Grade>(g))) != 0) horses |= graded;
  }
  if ((grades & kGradeX) != 0) horses |= field & ~anyGrade;
  return horses;
}

RaceLineReading ReadRaceLine(std::string_view text) {
  // Blanks are made plain first, so the head reader and the word split below need only kBlank.
  const std::string plain = WithPlainBlanks(text);
  const std::optional<RaceHead> head = ReadHead(plain);
  if (!head) return Failure("A race line starts with \"Race\", the race's number and a colon, as in \"Race 6: A 3\".");

  const std::optional<int> number = ReadWholeNumber(head->number);
  if (!number || *number < kFirstRace || *number > kLastRace) {
    return Failure("There is no race " + MessageText(head->number) + "; races are numbered 1 to 99.");
  }
  RaceLine race;
  race.race = *number;
  const std::string raceName = "Race " + std::to_string(race.race);

  // Split the clauses at their keywords: horse lists hold only digits,
  // commas, dashes and blanks, so no keyword can be part of one.
  std::vector<Clause> clauses;
  std::vector<std::string_view> oddsEntries;
  bool oddsGiven = false;
  std::string_view rest = head->rest;
  // A word before any keyword fails. A word after a keyword joins its clause, so "A 1, 2" gives
  // clause A with text "1, 2". Once "odds" is seen, every later word, keywords included, is an
  // odds entry, so odds must come last.
  while (true) {
    const std::size_t start = rest.find_first_not_of(kBlank);
    if (start == std::string_view::npos) break;
    rest = rest.substr(start);
    const std::size_t end = std::min(rest.find_first_of(kBlank), rest.size());
    const std::string_view word = rest.substr(0, end);
    rest = rest.substr(end);
    if (oddsGiven) {
      oddsEntries.push_back(word);
    } else if (EqualsIgnoringCase(word, "odds")) {
      oddsGiven = true;
    } else if (IsKeyword(word)) {
      clauses.push_back(Clause{word, {}});
    } else if (clauses.empty()) {
      return Failure(QuoteText(word) + " is not a clause; write A, B or C and its horses, or field and a number.");
    } else {
      std::string& clauseText = clauses.back().text;
      if (!clauseText.empty()) clauseText += ' ';
      clauseText += word;
    }
  }
  // "Race 6:" alone fails, while a line of only odds passes this check.
  if (clauses.empty() && !oddsGiven) return Failure(raceName + " grades no horses and gives no field.");
  if (oddsGiven && oddsEntries.empty()) {
    return Failure("The odds name no horse; write one entry per horse, as in \"odds 5/2 3 EVEN\".");
  }

  // Each clause kind may appear once. A field must be 1 to kMaxFieldSize, and its check against
  // the graded horses waits until all the grades are read.
  std::optional<FieldSize> field;
  std::array<bool, 3> seen{};
  bool scratchedSeen = false;
  std::optional<std::string> favourite;  // as written
  for (const Clause& clause : clauses) {
    if (EqualsIgnoringCase(clause.keyword, "field")) {
      if (field) return Failure("The field is given twice.");
      if (clause.text.empty()) return Failure("The field has no number; write it as in \"field 10\".");
      const std::optional<int> size = ReadWholeNumber(clause.text);
      if (!size) return Failure(QuoteText(clause.text) + " is not a field; a field has 1 to 20 horses.");
      if (*size < 1 || *size > kMaxFieldSize) {
        return Failure("A field of " + MessageText(clause.text) + " is not possible; a field has 1 to 20 horses.");
      }
      field = *size;
      continue;
    }
    if (EqualsIgnoringCase(clause.keyword, "scratched")) {
      if (scratchedSeen) return Failure("The scratched horses are given twice.");
      scratchedSeen = true;
      if (clause.text.empty()) return Failure("The scratched clause names no horses; write it as in \"scratched 4,7\".");
      const std::string reason =
          ReadHorses(clause.text, race.scratched, "ALL is not allowed; scratched horses are listed by number");
      if (!reason.empty()) return Failure("In the scratched horses, " + reason + ".");
      continue;
    }
    if (EqualsIgnoringCase(clause.keyword, "favourite")) {
      if (favourite) return Failure("The favourite is given twice.");
      if (clause.text.empty()) return Failure("The favourite has no horse; write it as in \"favourite 2\".");
      favourite = clause.text;
      continue;
    }
    // Only A, B or C reach here, since the other keywords continue above, so g is 0, 1 or 2.
    const int g = Lower(clause.keyword.front()) - 'a';
    const char letter = GradeLetter(static_cast<Grade>(g));
    if (seen[static_cast<std::size_t>(g)]) return Failure(std::string("Grade ") + letter + " is given twice.");
    seen[static_cast<std::size_t>(g)] = true;
    if (clause.text.empty()) return Failure(std::string("Grade ") + letter + " names no horses.");
    HorseMask horses = 0;
    const std::string reason = ReadHorses(clause.text, horses);
    if (!reason.empty()) return Failure(std::string("In grade ") + letter + ", " + reason + ".");
    // The grade is stored only once its whole list reads without error.
    race.graded[static_cast<std::size_t>(g)] = horses;
  }

  // A horse in two grades: name the lowest such horse and its first two.
  for (int g = 0; g < 3; ++g) {
    for (int h = g + 1; h < 3; ++h) {
      const HorseMask both = race.graded[static_cast<std::size_t>(g)] & race.graded[static_cast<std::size_t>(h)];
      if (both == 0) continue;
      // countr_zero picks the lowest shared horse. With horse 3 in both A and C, the message names
      // grade A and grade C.
      const int horse = std::countr_zero(both) + 1;
      return Failure("Horse " + std::to_string(horse) + " is in grade " + GradeLetter(static_cast<Grade>(g)) +
                     " and in grade " + GradeLetter(static_cast<Grade>(h)) + "; a horse has one grade.");
    }
  }

  // With no field clause, the field is the larger of the highest graded horse and
  // kDefaultFieldSize, so grades reaching horse 14 give a field of 14 when that exceeds the
  // default.
  const int highest = HighestHorse(race.graded[0] | race.graded[1] | race.graded[2]);
  if (field) {
    if (highest > *field) {
      return Failure("Horse " + std::to_string(highest) + " is above the field of " + std::to_string(*field) + ".");
    }
    race.field = *field;
  } else {
    race.field = highest > kDefaultFieldSize ? highest : kDefaultFieldSize;
  }

  // Scratches and the favourite are checked against the field once it is
  // known, since the field clause may come after them.
  if (const int scratched = HighestHorse(race.scratched); scratched > race.field) {
    return Failure("Scratched horse " + std::to_string(scratched) + " is above the field of " +
                   std::to_string(race.field) + ".");
  }
  // The favourite is only kept as text until now, because the field may be given after it. It must
  // be a number of at least 1, within the field, and not scratched.
  if (favourite) {
    const std::optional<int> horse = ReadWholeNumber(*favourite);
    if (!horse || *horse < 1) {
      return Failure(QuoteText(*favourite) + " is not a favourite; name one horse by its number, as in \"favourite 2\".");
    }
    if (*horse > race.field) {
      return Failure("The favourite, horse " + std::to_string(*horse) + ", is above the field of " +
                     std::to_string(race.field) + ".");
    }
    if ((race.scratched & HorseMask{1} << (*horse - 1)) != 0) {
      return Failure("The favourite, horse " + std::to_string(*horse) + ", is scratched.");
    }
    race.favourite = *horse;
  }

  // Entries run in horse order from horse 1, and fewer than the field are allowed, leaving the
  // rest at kNone. Too many is refused before any entry is read.
  if (oddsEntries.size() > static_cast<std::size_t>(race.field)) {
    return Failure(raceName + " gives odds for " + std::to_string(oddsEntries.size()) +
                   " horses, more than its field of " + std::to_string(race.field) + ".");
  }
  for (std::size_t h = 0; h < oddsEntries.size(); ++h) {
    const std::string reason = ReadOddsEntry(oddsEntries[h], race.odds[h]);
    if (!reason.empty()) {
      return Failure("In the odds, " + QuoteText(oddsEntries[h]) + " for horse " + std::to_string(h + 1) + " " +
                     reason + ".");
    }
  }
  return RaceLineReading{race, {}};
}

// Only the head is checked, so a line whose clauses are bad still counts as a race line here, and
// ReadRaceLine gives its error.
bool IsRaceLine(std::string_view text) { return ReadHead(WithPlainBlanks(text)).has_value(); }

// Grades are written in A, B, C order, and the field is always written, so reading the text back
// does not depend on the default field.
std::string RaceLineText(const RaceLine& race) {
  std::string text = "Race " + std::to_string(race.race) + ":";
  for (int g = 0; g < 3; ++g) {
    const HorseMask horses = race.graded[static_cast<std::size_t>(g)];
    if (horses == 0) continue;
    // One blank after the colon, and two between clauses.
    text += text.back() == ':' ? " " : "  ";
    text += GradeLetter(static_cast<Grade>(g));
    text += ' ';
    text += HorseListText(horses);
  }
  text += text.back() == ':' ? " " : "  ";
  text += "field " + std::to_string(race.field);
  if (race.scratched != 0) text += "  scratched " + HorseListText(race.scratched);
  if (race.favourite != 0) text += "  favourite " + std::to_string(race.favourite);
  // Trailing horses without odds are dropped, but inner ones are written as "-", so each entry
  // keeps its place and thus its horse number.
  std::size_t withOdds = race.odds.size();
  while (withOdds > 0 && race.odds[withOdds - 1].kind == OddsKind::kNone) --withOdds;
  if (withOdds > 0) {
    text += "  odds";
    for (std::size_t h = 0; h < withOdds; ++h) {
      text += ' ';
      text += OddsText(race.odds[h]);
    }
  }
  return text;
}

std::string OddsText(const HorseOdds& odds) {
  switch (odds.kind) {
    case OddsKind::kNone:
      return "-";
    case OddsKind::kToOne:
      // 1/1 is written EVEN and N/1 as N alone, both forms ReadOddsEntry accepts.
      if (odds.numerator == 1 && odds.denominator == 1) return "EVEN";
      if (odds.denominator == 1) return std::to_string(odds.numerator);
      {
        std::string text = std::to_string(odds.numerator);
        text += '/';
        text += std::to_string(odds.denominator);
        return text;
      }
    case OddsKind::kPercent: {
      std::string text = std::to_string(odds.numerator / odds.denominator);
      if (odds.denominator > 1) {
        // Adding the denominator pads the leading zeros. 125/10 gives 12 and 5+10 = 15, so
        // "12.5%". 5/100 gives 0 and 105, so "0.05%".
        std::string decimals = std::to_string(odds.numerator % odds.denominator + odds.denominator);
        decimals.front() = '.';  // in place of the leading 1 of the power of ten
        text += decimals;
      }
      text += '%';
      return text;
    }
  }
  return "-";
}

// The text is read, then added. The result is the error sentence, or empty on success.
std::string Card::Add(std::size_t line, std::string_view text) {
  const RaceLineReading reading = ReadRaceLine(text);
  if (!reading.race) return reading.error;
  return Add(line, *reading.race);
}

std::string Card::Add(std::size_t line, const RaceLine& race) {
  // try_emplace keeps the first line for a race number. A second one is refused, naming the line
  // the first came from.
  const auto [at, added] = races_.try_emplace(race.race, Entry{race, line});
  if (!added) {
    return "Race " + std::to_string(race.race) + " is on the card already, from line " +
           std::to_string(at->second.line) + ".";
  }
  return {};
}

// Null when the race is not on the card, and the helpers below turn that into 0, kX or an empty
// mask.
const RaceLine* Card::Find(int race) const {
  const auto at = races_.find(race);
  return at == races_.end() ? nullptr : &at->second.race;
}

std::size_t Card::LineOf(int race) const {
  const auto at = races_.find(race);
  // 0 when the race is not on the card.
  return at == races_.end() ? 0 : at->second.line;
}

FieldSize Card::FieldOf(int race) const {
  const RaceLine* line = Find(race);
  return line == nullptr ? 0 : line->field;
}

Grade Card::GradeOf(int race, int horse) const {
  const RaceLine* line = Find(race);
  return line == nullptr ? Grade::kX : tallyhorn::GradeOf(*line, horse);
}

HorseMask Card::HorsesOf(int race, GradeSet grades) const {
  const RaceLine* line = Find(race);
  return line == nullptr ? 0 : tallyhorn::HorsesOf(*line, grades);
}

std::string Card::Text() const {
  std::string text;
  // One line per race, each ending in a newline, so an empty card gives empty text.
  for (const auto& [number, entry] : races_) text += RaceLineText(entry.race) + "\n";
  return text;
}

}  // namespace tallyhorn
