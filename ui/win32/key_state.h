// The questions every key handler of the program asks: is a key held down
// now, which modifiers go with it, is a key message only the repeat of a
// key held down, and is the control it came to a push button.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

namespace tallyhorn {

// True while the key is down, by the state the message being handled saw.
inline bool KeyHeld(int key) { return (GetKeyState(key) & 0x8000) != 0; }

// True for a key message that a held key repeats (the key was down
// already).
inline bool IsRepeatedKey(const MSG& message) {
  return (message.message == WM_KEYDOWN || message.message == WM_CHAR) && (message.lParam & (LPARAM{1} << 30)) != 0;
}

// The modifiers held with a key. Ctrl counts only without Alt: Ctrl+Alt
// is AltGr on many keyboards, which types characters.
struct Modifiers {
  bool control = false;
  bool shift = false;
  bool alt = false;
};

inline Modifiers HeldModifiers() {
  const bool alt = KeyHeld(VK_MENU);
  return Modifiers{KeyHeld(VK_CONTROL) && !alt, KeyHeld(VK_SHIFT), alt};
}

// True for a control of the given window class ("Edit", "Button").
inline bool HasClass(HWND control, const wchar_t* className) {
  wchar_t name[16]{};
  GetClassNameW(control, name, static_cast<int>(sizeof name / sizeof name[0]));
  return lstrcmpiW(name, className) == 0;
}

// True for a push button (plain or default), not a check box or radio
// button.
inline bool IsPushButton(HWND control) {
  if (!HasClass(control, L"Button")) return false;
  const LONG type = GetWindowLongW(control, GWL_STYLE) & BS_TYPEMASK;
  return type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON;
}

}  // namespace tallyhorn
