// The program's message boxes: every box goes through here, so each shows
// its text as it is (UTF-16, through the W function) and none is closed by
// the key that opened it.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <string_view>

namespace tallyhorn {

// A message box whose text and caption are UTF-8. While it is up, the
// repeats of a held Enter are dropped, so the press that opened it does
// not close it at once.
int ShowMessageBox(HWND owner, std::string_view text, std::string_view caption, UINT type);

// The three answers to a question whether to save work first.
enum class SaveAnswer { kSave, kDontSave, kCancel };

/*
 * Asks whether to save work before it is replaced: a warning box with the
 * question and three buttons, "Save", "Don't Save" and "Cancel" (the box's
 * Yes, No and Cancel, named after what they do). Closing the box is
 * Cancel.
 */
SaveAnswer AskSaveFirst(HWND owner, std::string_view question, std::string_view caption);

}  // namespace tallyhorn
