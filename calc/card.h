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

// A horse's odds as its race line writes them: none, N to M ("5/2", "5-2",
// "3" for 3 to 1, EVEN for 1 to 1), or the player's own chance in percent
// ("12.5%"), kept as the digits without the point over a power of ten
// (125 over 10), trailing zeros of the decimals dropped.
enum class OddsKind : std::uint8_t { kNone, kToOne, kPercent };

struct HorseOdds {
  OddsKind kind = OddsKind::kNone;
  std::uint32_t numerator = 0;    // N of N to M; the percent's digits
  std::uint32_t denominator = 0;  // M of N to M; the power of ten under them

  bool operator==(const HorseOdds&) const = default;
};

// The numbers of odds N to M each lie from 1 to this.
inline constexpr int kMostOddsNumber = 10'000;
// A percentage has at most this many decimals.
inline constexpr int kMostPercentDecimals = 6;

// One race as its line grades it. Horses of the three masks lie within the
// field and no horse is in two of them; only horses of the field have odds.
// Scratched horses lie within the field and keep their grades and odds as
// written; the favourite named by the line is a running horse of the field.
struct RaceLine {
  int race = kFirstRace;
  FieldSize field = kDefaultFieldSize;
  std::array<HorseMask, 3> graded{};  // A, B and C
  std::array<HorseOdds, kMaxFieldSize> odds{};  // horse 1 first
  HorseMask scratched = 0;  // horses taken out of the race
  int favourite = 0;        // the favourite the line names; 0 for none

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
 *   "scratched HORSES" names the horses taken out of the race, written as
 * a grade's are; "favourite H" names the race's favourite, one horse.
 * Both lie within the field, and the favourite is not scratched.
 *   "odds ENTRY ENTRY ..." comes last: every word after it is an entry, one
 * per horse from horse 1, each "N/M" or "N-M" (N to M), "N" (N to 1),
 * EVEN, "P%" (the player's chance, 0 < P <= 100, decimals allowed) or "-"
 * for a horse without odds. Horses past the last entry have none; an
 * entry past the field is an error.
 */
RaceLineReading ReadRaceLine(std::string_view text);

// Whether the line starts as a race line does: "Race", a number and a
// colon, in any case, blanks allowed around the number. Such a line is read
// by ReadRaceLine and never as a ticket.
bool IsRaceLine(std::string_view text);

// The line's one written form: "Race 6: A 3  B 1,2,5  C 8,9,10  field 10".
// Grades A, B and C in order, each horse listed, a grade without horses
// left out, then the field, always, then the scratched horses and the
// favourite when the line has them ("scratched 4,7  favourite 2"), then
// the odds when any horse has them ("odds 5/2 3 EVEN - 12.5%", trailing
// horses without odds left out); two blanks between clauses. Reading it
// back gives the same race.
std::string RaceLineText(const RaceLine& race);

// One horse's odds as RaceLineText writes them: "5/2", "3" for 3 to 1,
// "EVEN" for 1 to 1, "12.5%", "-" for none.
std::string OddsText(const HorseOdds& odds);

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
