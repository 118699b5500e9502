// The clipboard's text, read and written as UTF-16.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace tallyhorn {

/*
 * The clipboard's text, or nothing when it holds none, another program
 * holds the clipboard, or the text is longer than `longest` characters. The
 * Unicode text is read where there is one (it is what most programs put
 * there, and it loses no character); text in the window code page alone is
 * widened. A block without its NUL ends at the block's end.
 */
std::optional<std::wstring> ClipboardText(HWND owner, std::size_t longest);

// Puts the text on the clipboard as Unicode text, alone; false when the
// clipboard could not be opened (another program holds it).
bool PutClipboardText(HWND owner, std::wstring_view text);

}  // namespace tallyhorn
