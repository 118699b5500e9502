#include "ui/win32/clipboard.h"

#include <cstring>

#include "ui/win32/unicode.h"

namespace tallyhorn {
namespace {

// The text of a clipboard block of characters of type Char, up to its NUL
// or the end of the block if a careless program left the NUL out; nothing
// when it is longer than `longest`.
template <typename Char>
std::optional<std::basic_string<Char>> BlockText(HANDLE data, std::size_t longest) {
  std::optional<std::basic_string<Char>> text;
  const auto* chars = static_cast<const Char*>(GlobalLock(data));
  if (chars == nullptr) return text;
  const std::size_t size = GlobalSize(data) / sizeof(Char);
  std::size_t length = 0;
  while (length < size && chars[length] != 0) ++length;
  if (length <= longest) text.emplace(chars, length);
  GlobalUnlock(data);
  return text;
}

}  // namespace

std::optional<std::wstring> ClipboardText(HWND owner, std::size_t longest) {
  const bool unicode = IsClipboardFormatAvailable(CF_UNICODETEXT) != FALSE;
  if ((!unicode && !IsClipboardFormatAvailable(CF_TEXT)) || !OpenClipboard(owner)) return std::nullopt;
  std::optional<std::wstring> text;
  if (HANDLE data = GetClipboardData(unicode ? CF_UNICODETEXT : CF_TEXT); data != nullptr) {
    if (unicode) {
      text = BlockText<wchar_t>(data, longest);
    } else if (const std::optional<std::string> narrow = BlockText<char>(data, longest)) {
      text = Utf16Of(*narrow, CP_ACP);
    }
  }
  CloseClipboard();
  return text;
}

bool PutClipboardText(HWND owner, std::wstring_view text) {
  if (!OpenClipboard(owner)) return false;
  EmptyClipboard();
  const std::size_t bytes = (text.size() + 1) * sizeof(wchar_t);
  if (HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes); block != nullptr) {
    if (auto* memory = static_cast<wchar_t*>(GlobalLock(block)); memory != nullptr) {
      std::memcpy(memory, text.data(), text.size() * sizeof(wchar_t));
      memory[text.size()] = L'\0';
      GlobalUnlock(block);
      // The clipboard owns the block once it takes it.
      if (SetClipboardData(CF_UNICODETEXT, block) == nullptr) GlobalFree(block);
    } else {
      GlobalFree(block);
    }
  }
  CloseClipboard();
  return true;
}

}  // namespace tallyhorn
