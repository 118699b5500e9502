// Text as it arrives from outside (standard input, a file): UTF-8 or ASCII
// as it is, UTF-16 converted to UTF-8, which the ticket reader takes. A
// whole text can be decoded at once (DecodeText) or read line by line as
// its bytes arrive (LineReader), by the same rules. Also the blanks text
// copied from elsewhere brings along, and text quoted in a message.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace tallyhorn {

// The text without ASCII blanks (space, tab, the line ends, vertical tab,
// form feed) at either end: a pasted line may end in "\r".
std::string_view Trim(std::string_view text);

// Code points read as blanks besides the ASCII ones: the no-break spaces
// (U+00A0, U+2007, U+202F), the other Unicode spaces (U+2000 to U+200A,
// U+3000), the zero-width space U+200B, the word joiner U+2060 and the
// byte-order mark U+FEFF. In bytes, a lone 0xA0 that is no part of a UTF-8
// sequence is a blank too: the no-break space of the window's code page.
bool IsBlankCodePoint(char32_t codePoint);

// The text with every blank that is not ASCII (IsBlankCodePoint) written as
// one ASCII space; all else is kept byte for byte.
std::string WithPlainBlanks(std::string_view text);

// The text as an error message shows it, in double quotes: control
// characters, backslashes, quotes, bytes that are no part of valid UTF-8 and
// invisible format characters are escaped ("\t", "\x01", "\u202E"), and a
// text longer than kQuotedTextLimit characters is cut there and ends with
// "...". Both front ends quote through here, so a message can neither break
// a terminal's or a message box's lines nor grow without bound.
inline constexpr std::size_t kQuotedTextLimit = 40;
std::string QuoteText(std::string_view text);

// The same without the quotes, for numbers and ranges in a message.
std::string MessageText(std::string_view text);

// Calls visit(number, line) for every line of a text ("\n", "\r\n" or "\r"
// between them), numbered from 1, without its line end.
template <typename Visit>
void ForEachLine(std::string_view text, Visit visit) {
  std::size_t number = 1;
  for (std::size_t start = 0; start <= text.size(); ++number) {
    const std::size_t end = text.find_first_of("\r\n", start);
    if (end == std::string_view::npos) {
      visit(number, text.substr(start));
      return;
    }
    visit(number, text.substr(start, end - start));
    start = end + (text.substr(end, 2) == "\r\n" ? 2 : 1);
  }
}

/*
 * UTF-16 decoded piece by piece: a code unit or a surrogate pair split
 * between two pieces is joined as if the bytes had come at once. An
 * unpaired surrogate, and an odd byte left at the end, become U+FFFD.
 */
class Utf16Decoder {
 public:
  explicit Utf16Decoder(bool bigEndian) : bigEndian_(bigEndian) {}

  // Appends the UTF-8 of the bytes to text, keeping back an odd last byte
  // and a high surrogate whose partner may come in the next piece.
  void Feed(std::string_view bytes, std::string& text);

  // Appends what is still held back, as U+FFFD.
  void Finish(std::string& text);

 private:
  void Unit(std::uint32_t unit, std::string& text);

  bool bigEndian_;
  int oddByte_ = -1;          // the first byte of a split code unit, or -1
  std::uint32_t high_ = 0;    // a high surrogate waiting for its low one, or 0
};

enum class TextEncoding { kUtf8, kUtf16Le, kUtf16Be, kUtf32 };

/*
 * The encoding of a text, told from its first bytes (at most
 * kEncodingSampleBytes), and how many bytes of byte-order mark to drop.
 * UTF-16 has a byte-order mark, or, without one, is evidently UTF-16: its
 * NUL bytes (the high halves of ASCII characters) sit on one side of the
 * byte pairs and make up a quarter of them or more. UTF-32 is known by its
 * byte-order mark. Anything else is UTF-8 (or ASCII), taken as it is,
 * byte-order mark and all.
 */
struct EncodingChoice {
  TextEncoding encoding = TextEncoding::kUtf8;
  std::size_t markBytes = 0;
};

// The encoding is told from this many bytes at the start of a text, so a
// text read as it arrives needs to hold back no more than that.
inline constexpr std::size_t kEncodingSampleBytes = 64 * 1024;

// A text as UTF-8, or the news that it is UTF-32, which is not read.
struct DecodedText {
  std::string text;
  bool utf32 = false;
};

/*
 * The bytes as UTF-8 (or ASCII) text, the encoding told from its first bytes (EncodingChoice).
 * UTF-32 is refused. A stray NUL byte in UTF-8 text stays as it is and
 * shows up escaped in the message about its line.
 */
DecodedText DecodeText(std::string bytes);

// One line from a LineReader, without its line end.
struct TextLine {
  std::size_t number = 0;  // from 1
  std::string_view text;   // for a line too long, its first longestLine bytes
  bool tooLong = false;
};

/*
 * Lines of a text read as its bytes arrive, so that only the line being
 * read is held, never the whole text. Feed it the bytes piece by piece,
 * then Finish; after each call take the lines NextLine gives until it says
 * there are no more for now. The encoding is told (EncodingChoice) once the
 * first kEncodingSampleBytes have arrived, or at Finish for a shorter text.
 * The lines and their numbers are ForEachLine's for the decoded text:
 * "\n", "\r\n" or "\r" end a line, including a "\r\n" split between two
 * pieces, and a last line follows the last line end even when empty. A
 * line longer than longestLine bytes of UTF-8 is given once, marked too
 * long, with only its start kept.
 */
class LineReader {
 public:
  explicit LineReader(std::size_t longestLine) : longestLine_(longestLine) {}

  void Feed(std::string_view bytes);
  void Finish();

  // The next whole line, valid until the next call of any of the three;
  // false when no more lines are complete yet (after Finish: none remain).
  bool NextLine(TextLine& line);

  // True once the text is known to be UTF-32, which gives no lines.
  bool utf32() const { return decided_ && choice_.encoding == TextEncoding::kUtf32; }

 private:
  void Decide();
  void Decode(std::string_view bytes);

  std::size_t longestLine_;
  std::string head_;              // bytes held until the encoding is told
  bool decided_ = false;
  bool finished_ = false;
  EncodingChoice choice_;
  Utf16Decoder utf16_{false};
  std::string pending_;           // decoded text from lineStart_ on
  std::size_t lineStart_ = 0;
  bool skipLineFeed_ = false;     // the last line ended in "\r": a "\n" next is part of it
  bool overlong_ = false;         // within a line too long, dropping its bytes
  std::string longStart_;         // the kept start of that line
  std::size_t number_ = 1;
  bool lastGiven_ = false;
};

/*
 * Reads a comma-separated list ("1,2, 5-7"): calls take(entry) for each
 * entry, blanks around it trimmed, in order, until one returns a reason it
 * is not taken, which is returned; "" when every entry was taken. An empty
 * entry is refused: "there is an empty entry between commas in "LIST"".
 */
template <typename Take>
std::string ReadCommaList(std::string_view list, Take take) {
  std::size_t start = 0;
  while (start <= list.size()) {
    const std::size_t comma = list.find(',', start);
    const std::size_t end = comma == std::string_view::npos ? list.size() : comma;
    const std::string_view entry = Trim(list.substr(start, end - start));
    start = end + 1;
    if (entry.empty()) return "there is an empty entry between commas in " + QuoteText(list);
    if (std::string reason = take(entry); !reason.empty()) return reason;
  }
  return {};
}

}  // namespace tallyhorn
