// A window's place and size, kept in a file between runs.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <optional>
#include <string>

namespace tallyhorn {

// Keeps the window's place and size in the file (atomically): the place it
// comes back to from being minimised or maximised, as "left top width
// height". Nothing is kept when the path is empty.
void KeepWindowPlace(HWND window, const std::wstring& path);

// The place the file keeps, when it reads as one and its title bar still
// lies on a monitor (a monitor that is gone leaves no place).
std::optional<RECT> KeptWindowPlace(const std::wstring& path);

}  // namespace tallyhorn
