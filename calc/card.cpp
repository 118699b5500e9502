#include "calc/card.h"

#include <algorithm>
#include <bit>
#include <vector>

#include "calc/text.h"
#include "calc/horses.h"

namespace tallyhorn {
namespace {

constexpr std::string_view kBlank = " \t\r\n\v\f";

std::string_view Trim(std::string_view text) {
  const std::size_t first = text.find_first_not_of(kBlank);
  if (first == std::string_view::npos) return {};
  const std::size_t last = text.find_last_not_of(kBlank);
  return text.substr(first, last - first + 1);
}

// An ASCII letter in lower case, whatever the locale.
char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

HorseMask FieldMask(FieldSize field) { return (HorseMask{1} << ClampFieldSize(field)) - 1; }

// The highest horse of a mask (numbered from 1); 0 for none.
int HighestHorse(HorseMask mask) { return 32 - std::countl_zero(mask); }

// Where the clauses of a race line start, with the race's number as written;
// nothing when the text does not start "Race N:". Blanks are plain ones.
struct RaceHead {
  std::string_view number;
  std::string_view rest;  // after the colon
};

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

bool IsKeyword(std::string_view word) {
  return EqualsIgnoringCase(word, "A") || EqualsIgnoringCase(word, "B") || EqualsIgnoringCase(word, "C") ||
         EqualsIgnoringCase(word, "field");
}

/*
 * Reads the horses a grade lists, "1,2, 5", "8-10": entries between commas,
 * each a horse or a range, blanks around every separator. Returns "" and
 * the horses in `horses`, or the reason, a lower-case clause the caller
 * names the grade in front of.
 */
std::string ReadHorses(std::string_view list, HorseMask& horses) {
  horses = 0;
  return ReadCommaList(list, [&](std::string_view item) -> std::string {
    if (EqualsIgnoringCase(item, "ALL")) return "ALL is not allowed; a grade lists its horses by number";
    HorseEntry entry;
    std::string error = ReadHorseEntry(item, entry, "a horse number or a range like 8-10");
    horses |= entry.horses;
    return error;
  });
}

RaceLineReading Failure(std::string error) { return RaceLineReading{std::nullopt, std::move(error)}; }

}  // namespace

Grade GradeOf(const RaceLine& race, int horse) {
  if (horse < 1 || horse > ClampFieldSize(race.field)) return Grade::kX;
  const HorseMask bit = HorseMask{1} << (horse - 1);
  for (int g = 0; g < 3; ++g) {
    if ((race.graded[static_cast<std::size_t>(g)] & bit) != 0) return static_cast<Grade>(g);
  }
  return Grade::kX;
}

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
  std::string_view rest = head->rest;
  while (true) {
    const std::size_t start = rest.find_first_not_of(kBlank);
    if (start == std::string_view::npos) break;
    rest = rest.substr(start);
    const std::size_t end = std::min(rest.find_first_of(kBlank), rest.size());
    const std::string_view word = rest.substr(0, end);
    rest = rest.substr(end);
    if (IsKeyword(word)) {
      clauses.push_back(Clause{word, {}});
    } else if (clauses.empty()) {
      return Failure(QuoteText(word) + " is not a clause; write A, B or C and its horses, or field and a number.");
    } else {
      std::string& clauseText = clauses.back().text;
      if (!clauseText.empty()) clauseText += ' ';
      clauseText += word;
    }
  }
  if (clauses.empty()) return Failure(raceName + " grades no horses and gives no field.");

  std::optional<FieldSize> field;
  std::array<bool, 3> seen{};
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
    const int g = Lower(clause.keyword.front()) - 'a';
    const char letter = GradeLetter(static_cast<Grade>(g));
    if (seen[static_cast<std::size_t>(g)]) return Failure(std::string("Grade ") + letter + " is given twice.");
    seen[static_cast<std::size_t>(g)] = true;
    if (clause.text.empty()) return Failure(std::string("Grade ") + letter + " names no horses.");
    HorseMask horses = 0;
    const std::string reason = ReadHorses(clause.text, horses);
    if (!reason.empty()) return Failure(std::string("In grade ") + letter + ", " + reason + ".");
    race.graded[static_cast<std::size_t>(g)] = horses;
  }

  // A horse in two grades: name the lowest such horse and its first two.
  for (int g = 0; g < 3; ++g) {
    for (int h = g + 1; h < 3; ++h) {
      const HorseMask both = race.graded[static_cast<std::size_t>(g)] & race.graded[static_cast<std::size_t>(h)];
      if (both == 0) continue;
      const int horse = std::countr_zero(both) + 1;
      return Failure("Horse " + std::to_string(horse) + " is in grade " + GradeLetter(static_cast<Grade>(g)) +
                     " and in grade " + GradeLetter(static_cast<Grade>(h)) + "; a horse has one grade.");
    }
  }

  const int highest = HighestHorse(race.graded[0] | race.graded[1] | race.graded[2]);
  if (field) {
    if (highest > *field) {
      return Failure("Horse " + std::to_string(highest) + " is above the field of " + std::to_string(*field) + ".");
    }
    race.field = *field;
  } else {
    race.field = highest > kDefaultFieldSize ? highest : kDefaultFieldSize;
  }
  return RaceLineReading{race, {}};
}

bool IsRaceLine(std::string_view text) { return ReadHead(WithPlainBlanks(text)).has_value(); }

std::string RaceLineText(const RaceLine& race) {
  std::string text = "Race " + std::to_string(race.race) + ":";
  for (int g = 0; g < 3; ++g) {
    const HorseMask horses = race.graded[static_cast<std::size_t>(g)];
    if (horses == 0) continue;
    text += text.back() == ':' ? " " : "  ";
    text += GradeLetter(static_cast<Grade>(g));
    text += ' ';
    text += HorseListText(horses);
  }
  text += text.back() == ':' ? " " : "  ";
  text += "field " + std::to_string(race.field);
  return text;
}

std::string Card::Add(std::size_t line, std::string_view text) {
  const RaceLineReading reading = ReadRaceLine(text);
  if (!reading.race) return reading.error;
  return Add(line, *reading.race);
}

std::string Card::Add(std::size_t line, const RaceLine& race) {
  const auto [at, added] = races_.try_emplace(race.race, Entry{race, line});
  if (!added) {
    return "Race " + std::to_string(race.race) + " is on the card already, from line " +
           std::to_string(at->second.line) + ".";
  }
  return {};
}

const RaceLine* Card::Find(int race) const {
  const auto at = races_.find(race);
  return at == races_.end() ? nullptr : &at->second.race;
}

std::size_t Card::LineOf(int race) const {
  const auto at = races_.find(race);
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
  for (const auto& [number, entry] : races_) text += RaceLineText(entry.race) + "\n";
  return text;
}

}  // namespace tallyhorn
