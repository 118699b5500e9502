/*
 * Reads typed whole numbers and horse entries and writes horse masks back as text. Numbers are
 * tested by AllDigits, then valued by DigitsValue with a cap, and ReadHorseEntry combines the two
 * to turn "5" or "3-7" into a mask where bit h-1 stands for horse h. A failed read returns a
 * phrase without a closing full stop for the caller to put in a sentence; success returns an empty
 * string.
 */
#include "calc/horses.h"

#include "calc/text.h"

namespace tallyhorn {
namespace {

// A number that is no horse and no price: large enough to fail every range
// test, small enough that the arithmetic on it never overflows.
constexpr int kTooLarge = 1'000'000;

}  // namespace

bool AllDigits(std::string_view text) {
  if (text.empty()) return false;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

// Expects only digits; once the value reaches kTooLarge it returns that cap, so "99999999999"
// gives 1,000,000 instead of overflowing, and "0007" gives 7.
int DigitsValue(std::string_view digits) {
  int value = 0;
  for (char c : digits) {
    value = value * 10 + (c - '0');
    if (value >= kTooLarge) return kTooLarge;
  }
  return value;
}

std::optional<int> ReadWholeNumber(std::string_view text) {
  const std::string plain = WithPlainBlanks(text);
  const std::string_view digits = Trim(plain);
  // After trimming, anything but digits, signs, points and the empty text included, reads as
  // nothing.
  if (!AllDigits(digits)) return std::nullopt;
  return DigitsValue(digits);
}

// Only the ASCII letters A to Z are folded; every other byte must match exactly.
bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const char x = a[i] >= 'A' && a[i] <= 'Z' ? static_cast<char>(a[i] - 'A' + 'a') : a[i];
    const char y = b[i] >= 'A' && b[i] <= 'Z' ? static_cast<char>(b[i] - 'A' + 'a') : b[i];
    if (x != y) return false;
  }
  return true;
}

std::string HorseListText(HorseMask horses) {
  std::string text;
  for (int horse = 1; horse <= kMaxFieldSize; ++horse) {
    // Horses come out ascending, joined by commas without spaces, so a mask of 0b101 gives "1,3"
    // and 0 gives an empty string.
    if ((horses >> (horse - 1) & 1u) == 0) continue;
    if (!text.empty()) text += ',';
    text += std::to_string(horse);
  }
  return text;
}

// first above last gives 0; ReadHorseEntry checks both lie from 1 to kMaxFieldSize before calling.
HorseMask HorseSpan(int first, int last) {
  HorseMask mask = 0;
  for (int horse = first; horse <= last; ++horse) mask |= HorseMask{1} << (horse - 1);
  return mask;
}

std::string ReadHorseEntry(std::string_view item, HorseEntry& entry, std::string_view expected) {
  entry = HorseEntry{};
  // Without a dash the last text is the first, so a single horse runs as the range h-h; text after
  // a second dash, as in "3-4-5", fails the digit test.
  const std::size_t dash = item.find('-');
  const std::string_view firstText = Trim(item.substr(0, dash));
  const std::string_view lastText = dash == std::string_view::npos ? firstText : Trim(item.substr(dash + 1));
  if (!AllDigits(firstText) || !AllDigits(lastText)) return QuoteText(item) + " is not " + std::string(expected);
  const int first = DigitsValue(firstText);
  const int last = DigitsValue(lastText);
  // Zero is checked before size, and a backward range before its end past the field, so "0-30"
  // reports horse 0 and "30-3" reports the backward order.
  if (first == 0 || last == 0) return "there is no horse 0; horses are numbered from 1";
  if (dash == std::string_view::npos) {
    if (first > kMaxFieldSize) return "there is no horse " + MessageText(firstText) + "; a race has at most 20 horses";
    entry.text = MessageText(firstText);
  } else {
    entry.text = MessageText(firstText) + "-" + MessageText(lastText);
    if (first > last) {
      return "the range " + entry.text + " runs backwards; write " + MessageText(lastText) + "-" + MessageText(firstText);
    }
    if (last > kMaxFieldSize) return "the range " + entry.text + " runs beyond horse 20; a race has at most 20 horses";
  }
  // On success highest is the range's last horse, which for a single horse is the horse itself.
  entry.horses = HorseSpan(first, last);
  entry.highest = last;
  return {};
}

}  // namespace tallyhorn
