/*
 * Converts UTF-16 to UTF-8, and UTF-8 or another code page to UTF-16, through the Win32 conversion
 * calls, and reads a window's text. Each conversion runs two passes: one to size the output, then
 * one to fill it.
 */
#include "ui/win32/unicode.h"

namespace tallyhorn {

std::string Utf8Of(std::wstring_view wide) {
  if (wide.empty()) return {};
  const int size = static_cast<int>(wide.size());
  // With no output buffer, the call returns the needed byte count; a result of zero leaves the
  // string empty.
  const int bytes = WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, nullptr, 0, nullptr, nullptr);
  std::string text(static_cast<std::size_t>(bytes > 0 ? bytes : 0), '\0');
  if (bytes > 0) WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, text.data(), bytes, nullptr, nullptr);
  return text;
}

std::wstring Utf16Of(std::string_view text) { return Utf16Of(text, CP_UTF8); }

std::wstring Utf16Of(std::string_view text, UINT codePage) {
  if (text.empty()) return {};
  const int size = static_cast<int>(text.size());
  // The result counts UTF-16 units, not characters: for example, one emoji needs two units.
  const int units = MultiByteToWideChar(codePage, 0, text.data(), size, nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(units > 0 ? units : 0), L'\0');
  if (units > 0) MultiByteToWideChar(codePage, 0, text.data(), size, wide.data(), units);
  return wide;
}

std::wstring WideWindowText(HWND window) {
  if (window == nullptr) return {};
  // The length may count more than the text holds (never less), so the
  // text is cut to what was copied.
  std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
  text.resize(static_cast<std::size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
  return text;
}

}  // namespace tallyhorn
