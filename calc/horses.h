// Numbers and horses as the notation writes them, in a ticket's rows and a
// race line's grades alike: digits read as ASCII whatever the locale, words
// matched without regard to case, and a horse or a range of horses.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "calc/counting.h"

namespace tallyhorn {

// True for a non-empty run of ASCII digits and nothing else.
bool AllDigits(std::string_view text);

// The value of a run of digits, held at 1,000,000 when it is larger: no
// horse, field, race or price comes near, and the arithmetic on it never
// overflows.
int DigitsValue(std::string_view digits);

// A whole number written in the notation's one rule: digits with any leading
// zeros, blanks around them allowed. Values above 1,000,000 read as
// 1,000,000; anything else is nullopt.
std::optional<int> ReadWholeNumber(std::string_view text);

// Two words equal but for the case of their ASCII letters ("ALL", "all").
bool EqualsIgnoringCase(std::string_view a, std::string_view b);

// Horses first to last as a mask; both lie between 1 and 20.
HorseMask HorseSpan(int first, int last);

// The horses of a mask as the notation lists them, in number order:
// "1,4,12"; "" for none.
std::string HorseListText(HorseMask horses);

// One entry of a ticket's row or of a race line's grade: a horse ("14") or
// a range ("10-14"), digits with any leading zeros, every horse from 1 to
// 20.
struct HorseEntry {
  HorseMask horses = 0;
  int highest = 0;   // the entry's highest horse
  std::string text;  // the entry as a message names it: "14", "10-14"
};

/*
 * Reads one entry (already trimmed) into `entry`. Returns "" or the reason
 * it is no entry, a lower-case clause the caller names the row or grade in
 * front of; an entry that is neither a number nor a range is "not "
 * followed by `expected` ("a horse number or a range like 8-10").
 */
std::string ReadHorseEntry(std::string_view item, HorseEntry& entry, std::string_view expected);

}  // namespace tallyhorn
