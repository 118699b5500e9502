// The checks the reader's fuzz targets share: a failed check printed with
// the text that broke it, then a crash the fuzzer keeps; a message that must
// be one bounded line of printable text; and the mask of horses 1 to N.
#pragma once

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "calc/counting.h"
#include "calc/text.h"

namespace tallyhorn::fuzz {

// The target's name, which every failure starts with; each target defines
// it.
extern const char* const kTarget;

// The longest message the reader can write: its fixed words and lists
// (under 300 characters) and at most two quoted or cut texts of 40
// characters, each shown in at most 7 bytes ("\uE0001"), and "...".
inline constexpr std::size_t kMessageLimit = 300 + 2 * (kQuotedTextLimit * 7 + 5);

// Prints what broke a check, with the text when there is one, then stops the
// run as a crash.
[[noreturn]] inline void Fail(const char* what, std::string_view text, std::string_view detail = {}) {
  std::fprintf(stderr, "%s: %s\n  text   %s\n  detail %s\n", kTarget, what, QuoteText(text).c_str(),
               QuoteText(detail).c_str());
  std::abort();
}

inline void Require(bool holds, const char* what, std::string_view text, std::string_view detail = {}) {
  if (!holds) Fail(what, text, detail);
}

// Horses 1 to last as a mask; none for 0 or less, all for 32 or more.
inline HorseMask Span(int last) { return last <= 0 ? 0u : (last >= 32 ? ~0u : (HorseMask{1} << last) - 1u); }

// A message or a quoted text: one line, no control characters, bounded.
inline void CheckShown(std::string_view shown, std::string_view text, const char* what) {
  Require(shown.size() <= kMessageLimit, what, text, shown);
  for (char c : shown) {
    const auto byte = static_cast<unsigned char>(c);
    Require(byte >= 0x20 && byte != 0x7F, what, text, shown);
  }
}

}  // namespace tallyhorn::fuzz
