// The card of the day as the player grades it: one line per race, "Race 6:
// A 3  B 1,2,5  C 8-10  field 10". A marks the top horses, B the next, C the
// long shots worth a saver; a horse the line does not grade is X.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "calc/counting.h"
#include "calc/wager.h"

namespace tallyhorn {

enum class Grade : std::uint8_t { kA, kB, kC, kX };
inline constexpr int kGradeCount = 4;

// The letter of a grade: 'A', 'B', 'C' or 'X'.
constexpr char GradeLetter(Grade grade) { return "ABCX"[static_cast<int>(grade)]; }

// A set of grades as bits. Rows of a ticket name sets of A, B and C ("A,12");
// X, the horses left ungraded, has its bit so that every horse of a field
// lies in some set.
using GradeSet = std::uint8_t;
inline constexpr GradeSet kGradeA = 1;
inline constexpr GradeSet kGradeB = 2;
inline constexpr GradeSet kGradeC = 4;
inline constexpr GradeSet kGradeX = 8;

constexpr GradeSet GradeBit(Grade grade) { return static_cast<GradeSet>(1u << static_cast<unsigned>(grade)); }

inline constexpr int kFirstRace = 1;
inline constexpr int kLastRace = 99;

// One race as its line grades it. Horses of the three masks lie within the
// field and no horse is in two of them.
struct RaceLine {
  int race = kFirstRace;
  FieldSize field = kDefaultFieldSize;
  std::array<HorseMask, 3> graded{};  // A, B and C

  bool operator==(const RaceLine&) const = default;
};

// The grade of horse (numbered from 1) in the race: X for a horse no grade
// names, and for one outside the field.
Grade GradeOf(const RaceLine& race, int horse);

// The race's horses whose grade is in the set; X takes the field's ungraded
// horses.
HorseMask HorsesOf(const RaceLine& race, GradeSet grades);

// Either a race line or the reason the text is not one: a sentence, first
// letter in capitals, full stop at the end ("Horse 14 is above the field of
// 10."). The caller names the line.
struct RaceLineReading {
  std::optional<RaceLine> race;
  std::string error;
};

/*
 * Reads "Race N: CLAUSE  CLAUSE ...". N is a race from 1 to 99. The clauses
 * come in any order, separated by blanks: "A HORSES", "B HORSES", "C
 * HORSES" and "field F". HORSES is written as a ticket's row is (numbers,
 * ranges like 8-10, commas, blanks around separators) but never ALL; F is
 * from 1 to 20. Words are read in any case. Without a field the race has
 * 12 horses, or as many as its highest graded horse when that is more. A
 * line must give at least one clause; each clause at most once.
 */
RaceLineReading ReadRaceLine(std::string_view text);

// Whether the line starts as a race line does: "Race", a number and a
// colon, in any case, blanks allowed around the number. Such a line is read
// by ReadRaceLine and never as a ticket.
bool IsRaceLine(std::string_view text);

// The line's one written form: "Race 6: A 3  B 1,2,5  C 8,9,10  field 10".
// Grades A, B and C in order, each horse listed, a grade without horses
// left out, then the field, always; two blanks between clauses. Reading it
// back gives the same race.
std::string RaceLineText(const RaceLine& race);

// The races of a card by number, each with the line it was read from.
class Card {
 public:
  // Reads a race line and adds it; "" when it is added, otherwise the
  // reason (ReadRaceLine's, or that the race is on the card already).
  std::string Add(std::size_t line, std::string_view text);
  std::string Add(std::size_t line, const RaceLine& race);

  // The race's line, or nothing when the card does not grade the race.
  const RaceLine* Find(int race) const;
  // The line of text the race was read from; 0 for a race not on the card.
  std::size_t LineOf(int race) const;

  // The race's field; 0 for a race not on the card.
  FieldSize FieldOf(int race) const;
  // The horse's grade; X in a race not on the card.
  Grade GradeOf(int race, int horse) const;
  // The horses of the grades; none in a race not on the card.
  HorseMask HorsesOf(int race, GradeSet grades) const;

  bool Empty() const { return races_.empty(); }
  std::size_t Size() const { return races_.size(); }

  // The card's race lines in race order, each ended by "\n".
  std::string Text() const;

 private:
  struct Entry {
    RaceLine race;
    std::size_t line = 0;
  };
  std::map<int, Entry> races_;
};

}  // namespace tallyhorn
