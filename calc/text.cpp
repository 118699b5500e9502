#include "calc/text.h"

#include <algorithm>
#include <cstdint>

namespace tallyhorn {
namespace {

constexpr std::string_view kBlank = " \t\r\n\v\f";

// One character of a text: its code point and its length in bytes. Length 0
// marks a byte that starts no valid UTF-8 sequence (a stray continuation
// byte, an overlong form, a surrogate, a sequence cut short).
struct Utf8Char {
  char32_t codePoint = 0;
  std::size_t length = 0;
};

// The character starting at text[at], which lies within the text.
Utf8Char DecodeUtf8(std::string_view text, std::size_t at) {
  const auto byteAt = [text](std::size_t i) -> unsigned { return i < text.size() ? static_cast<unsigned char>(text[i]) : 0u; };
  const unsigned lead = byteAt(at);
  if (lead < 0x80) return {static_cast<char32_t>(lead), 1};
  std::size_t length = 0;
  unsigned value = 0;
  // The range the second byte must lie in; it excludes overlong forms,
  // surrogates and code points above U+10FFFF.
  unsigned low = 0x80;
  unsigned high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    value = lead & 0x1Fu;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    value = lead & 0x0Fu;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    value = lead & 0x07u;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return {};
  }
  for (std::size_t i = 1; i < length; ++i) {
    const unsigned next = byteAt(at + i);  // 0 past the end, which fails
    if (next < low || next > high) return {};
    low = 0x80;
    high = 0xBF;
    value = (value << 6) | (next & 0x3Fu);
  }
  return {static_cast<char32_t>(value), length};
}

// Characters a message shows as an escape, being invisible or able to change
// how the text around them is shown: the C1 controls, the soft hyphen, the
// blanks that are not ASCII, the zero-width and direction marks, the line
// and paragraph separators, the direction embeddings, overrides and
// isolates, the byte-order mark, the interlinear annotation marks and the
// tag characters.
bool IsShownEscaped(char32_t c) {
  return (c >= 0x80 && c <= 0x9F) || c == 0xAD || IsBlankCodePoint(c) || (c >= 0x200C && c <= 0x200F) ||
         (c >= 0x2028 && c <= 0x202E) || (c >= 0x2060 && c <= 0x206F) || (c >= 0xFFF9 && c <= 0xFFFB) ||
         (c >= 0xE0000 && c <= 0xE007F);
}

// value in upper-case hexadecimal, at least `digits` digits long.
std::string Hex(std::uint32_t value, int digits) {
  constexpr std::string_view kHexDigits = "0123456789ABCDEF";
  std::string text;
  while (value != 0 || digits > 0) {
    text.insert(text.begin(), kHexDigits[value & 0xFu]);
    value >>= 4;
    --digits;
  }
  return text;
}

// Appends the UTF-8 bytes of one code point; a surrogate on its own becomes
// U+FFFD.
void AppendUtf8(std::string& text, std::uint32_t code) {
  if (code >= 0xD800 && code <= 0xDFFF) code = 0xFFFD;
  const auto byte = [&text](std::uint32_t value) { text += static_cast<char>(static_cast<unsigned char>(value)); };
  if (code < 0x80) {
    byte(code);
  } else if (code < 0x800) {
    byte(0xC0 | (code >> 6));
    byte(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    byte(0xE0 | (code >> 12));
    byte(0x80 | ((code >> 6) & 0x3F));
    byte(0x80 | (code & 0x3F));
  } else {
    byte(0xF0 | (code >> 18));
    byte(0x80 | ((code >> 12) & 0x3F));
    byte(0x80 | ((code >> 6) & 0x3F));
    byte(0x80 | (code & 0x3F));
  }
}

// The encoding of a text from its first bytes, as EncodingChoice tells it.
EncodingChoice DetectEncoding(std::string_view head) {
  head = head.substr(0, std::min(head.size(), kEncodingSampleBytes));
  if (head.starts_with(std::string_view("\xFF\xFE\0\0", 4)) || head.starts_with(std::string_view("\0\0\xFE\xFF", 4))) {
    return {TextEncoding::kUtf32, 4};
  }
  // A UTF-8 byte-order mark says UTF-8 whatever follows; it stays in the
  // text, where it reads as a blank.
  if (head.starts_with("\xEF\xBB\xBF")) return {TextEncoding::kUtf8, 0};
  if (head.starts_with("\xFF\xFE")) return {TextEncoding::kUtf16Le, 2};
  if (head.starts_with("\xFE\xFF")) return {TextEncoding::kUtf16Be, 2};
  std::size_t nulEven = 0;
  std::size_t nulOdd = 0;
  for (std::size_t at = 0; at < head.size(); ++at) {
    if (head[at] == '\0') ++(at % 2 == 0 ? nulEven : nulOdd);
  }
  const std::size_t pairs = head.size() / 2;
  if (nulOdd > 0 && nulEven == 0 && nulOdd * 4 >= pairs) return {TextEncoding::kUtf16Le, 0};
  if (nulEven > 0 && nulOdd == 0 && nulEven * 4 >= pairs) return {TextEncoding::kUtf16Be, 0};
  return {};
}

}  // namespace

std::string_view Trim(std::string_view text) {
  const std::size_t first = text.find_first_not_of(kBlank);
  if (first == std::string_view::npos) return {};
  const std::size_t last = text.find_last_not_of(kBlank);
  return text.substr(first, last - first + 1);
}

bool IsBlankCodePoint(char32_t c) {
  return c == 0xA0 || (c >= 0x2000 && c <= 0x200B) || c == 0x202F || c == 0x2060 || c == 0x3000 || c == 0xFEFF;
}

std::string WithPlainBlanks(std::string_view text) {
  std::string plain;
  plain.reserve(text.size());
  for (std::size_t at = 0; at < text.size();) {
    const Utf8Char c = DecodeUtf8(text, at);
    if (c.length == 0) {
      // A lone 0xA0 is the window code page's no-break space.
      plain += static_cast<unsigned char>(text[at]) == 0xA0 ? ' ' : text[at];
      ++at;
      continue;
    }
    if (c.length > 1 && IsBlankCodePoint(c.codePoint)) {
      plain += ' ';
    } else {
      plain += text.substr(at, c.length);
    }
    at += c.length;
  }
  return plain;
}

std::string MessageText(std::string_view text) {
  std::string shown;
  std::size_t characters = 0;
  for (std::size_t at = 0; at < text.size(); ++characters) {
    if (characters == kQuotedTextLimit) {
      shown += "...";
      break;
    }
    const Utf8Char c = DecodeUtf8(text, at);
    if (c.length == 0) {
      shown += "\\x" + Hex(static_cast<unsigned char>(text[at]), 2);
      ++at;
      continue;
    }
    const auto code = static_cast<std::uint32_t>(c.codePoint);
    if (c.length == 1) {
      switch (code) {
        case '\t': shown += "\\t"; break;
        case '\n': shown += "\\n"; break;
        case '\r': shown += "\\r"; break;
        case '\\': shown += "\\\\"; break;
        case '"': shown += "\\\""; break;
        default:
          if (code < 0x20 || code == 0x7F) {
            shown += "\\x" + Hex(code, 2);
          } else {
            shown += text[at];
          }
      }
    } else if (IsShownEscaped(c.codePoint)) {
      shown += "\\u" + Hex(code, 4);
    } else {
      shown += text.substr(at, c.length);
    }
    at += c.length;
  }
  return shown;
}

std::string QuoteText(std::string_view text) {
  // Built by appending: GCC 12 warns falsely (-Wrestrict) about a literal
  // added to a temporary string.
  std::string quoted;
  quoted += '"';
  quoted += MessageText(text);
  quoted += '"';
  return quoted;
}

// One code unit after the ones before it: a high surrogate waits for the
// next unit; a low one joins it, anything else leaves it unpaired.
void Utf16Decoder::Unit(std::uint32_t unit, std::string& text) {
  if (high_ != 0) {
    if (unit >= 0xDC00 && unit <= 0xDFFF) {
      AppendUtf8(text, 0x10000 + ((high_ - 0xD800) << 10) + (unit - 0xDC00));
      high_ = 0;
      return;
    }
    AppendUtf8(text, 0xFFFD);
    high_ = 0;
  }
  if (unit >= 0xD800 && unit <= 0xDBFF) {
    high_ = unit;
  } else {
    AppendUtf8(text, unit);
  }
}

void Utf16Decoder::Feed(std::string_view bytes, std::string& text) {
  std::size_t at = 0;
  const auto unitOf = [this](unsigned first, unsigned second) -> std::uint32_t {
    return bigEndian_ ? (std::uint32_t{first} << 8 | second) : (std::uint32_t{second} << 8 | first);
  };
  if (oddByte_ >= 0 && !bytes.empty()) {
    Unit(unitOf(static_cast<unsigned>(oddByte_), static_cast<unsigned char>(bytes[0])), text);
    oddByte_ = -1;
    at = 1;
  }
  for (; at + 1 < bytes.size(); at += 2) {
    Unit(unitOf(static_cast<unsigned char>(bytes[at]), static_cast<unsigned char>(bytes[at + 1])), text);
  }
  if (at < bytes.size()) oddByte_ = static_cast<unsigned char>(bytes[at]);
}

void Utf16Decoder::Finish(std::string& text) {
  if (high_ != 0) AppendUtf8(text, 0xFFFD);
  if (oddByte_ >= 0) AppendUtf8(text, 0xFFFD);
  high_ = 0;
  oddByte_ = -1;
}

namespace {

// UTF-16 text, little- or big-endian, as UTF-8. Surrogate pairs are joined;
// an unpaired surrogate or an odd last byte becomes U+FFFD.
std::string Utf16ToUtf8(std::string_view bytes, bool bigEndian) {
  std::string text;
  text.reserve(bytes.size() / 2);
  Utf16Decoder decoder(bigEndian);
  decoder.Feed(bytes, text);
  decoder.Finish(text);
  return text;
}

}  // namespace

DecodedText DecodeText(std::string bytes) {
  const EncodingChoice choice = DetectEncoding(bytes);
  const std::string_view body = std::string_view(bytes).substr(choice.markBytes);
  switch (choice.encoding) {
    case TextEncoding::kUtf32:
      return {{}, true};
    case TextEncoding::kUtf16Le:
      return {Utf16ToUtf8(body, false), false};
    case TextEncoding::kUtf16Be:
      return {Utf16ToUtf8(body, true), false};
    case TextEncoding::kUtf8:
      break;
  }
  return {std::move(bytes), false};
}

void LineReader::Decide() {
  choice_ = DetectEncoding(head_);
  decided_ = true;
  utf16_ = Utf16Decoder(choice_.encoding == TextEncoding::kUtf16Be);
  Decode(std::string_view(head_).substr(std::min(choice_.markBytes, head_.size())));
  std::string().swap(head_);
}

void LineReader::Decode(std::string_view bytes) {
  switch (choice_.encoding) {
    case TextEncoding::kUtf8:
      pending_.append(bytes);
      break;
    case TextEncoding::kUtf16Le:
    case TextEncoding::kUtf16Be:
      utf16_.Feed(bytes, pending_);
      break;
    case TextEncoding::kUtf32:
      break;
  }
}

void LineReader::Feed(std::string_view bytes) {
  if (finished_) return;
  // The lines already given are dropped, so only the line being read stays.
  pending_.erase(0, lineStart_);
  lineStart_ = 0;
  if (decided_) {
    Decode(bytes);
    return;
  }
  head_.append(bytes);
  if (head_.size() >= kEncodingSampleBytes) Decide();
}

void LineReader::Finish() {
  if (finished_) return;
  if (!decided_) Decide();
  if (choice_.encoding == TextEncoding::kUtf16Le || choice_.encoding == TextEncoding::kUtf16Be) {
    utf16_.Finish(pending_);
  }
  finished_ = true;
}

bool LineReader::NextLine(TextLine& line) {
  if (!decided_ || utf32() || lastGiven_) return false;
  if (skipLineFeed_) {
    if (lineStart_ == pending_.size() && !finished_) return false;  // the "\n" may come next
    if (lineStart_ < pending_.size() && pending_[lineStart_] == '\n') ++lineStart_;
    skipLineFeed_ = false;
  }
  const std::size_t end = pending_.find_first_of("\r\n", lineStart_);
  if (overlong_) {
    if (end == std::string::npos && !finished_) {
      lineStart_ = pending_.size();  // dropped at the next Feed
      return false;
    }
    line = TextLine{number_++, longStart_, true};
    overlong_ = false;
    if (end == std::string::npos) {
      lastGiven_ = true;
      lineStart_ = pending_.size();
    } else {
      skipLineFeed_ = pending_[end] == '\r';
      lineStart_ = end + 1;
    }
    return true;
  }
  if (end == std::string::npos) {
    const std::size_t length = pending_.size() - lineStart_;
    if (length > longestLine_) {
      // Keep the start, drop the rest up to the line end.
      longStart_.assign(pending_, lineStart_, longestLine_);
      overlong_ = true;
      lineStart_ = pending_.size();
      return NextLine(line);
    }
    if (!finished_) return false;
    line = TextLine{number_++, std::string_view(pending_).substr(lineStart_), false};
    lastGiven_ = true;
    lineStart_ = pending_.size();
    return true;
  }
  const std::size_t length = end - lineStart_;
  line = TextLine{number_++, std::string_view(pending_).substr(lineStart_, std::min(length, longestLine_)),
                  length > longestLine_};
  skipLineFeed_ = pending_[end] == '\r';
  lineStart_ = end + 1;
  return true;
}

}  // namespace tallyhorn
