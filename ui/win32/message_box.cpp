#include "ui/win32/message_box.h"

#include "ui/win32/key_state.h"
#include "ui/win32/unicode.h"

namespace tallyhorn {
namespace {

// While a box is up, the repeats of a held Enter are dropped: the press
// that opened the box (Enter on a ticket, on Help) would otherwise close it
// at once, and the next repeat open it again. A fresh press closes it as
// usual.
LRESULT CALLBACK DropRepeatedEnter(int code, WPARAM wParam, LPARAM lParam) {
  const auto* message = reinterpret_cast<const MSG*>(lParam);
  if (code >= 0 && message->wParam == VK_RETURN && IsRepeatedKey(*message)) return TRUE;
  return CallNextHookEx(nullptr, code, wParam, lParam);
}

// Names a question's Yes and No buttons after what they do, as the box
// comes up (the box itself knows only Yes, No and Cancel).
LRESULT CALLBACK NameSaveButtons(int code, WPARAM wParam, LPARAM lParam) {
  if (code == HCBT_ACTIVATE) {
    const auto box = reinterpret_cast<HWND>(wParam);
    if (HWND yes = GetDlgItem(box, IDYES); yes != nullptr) SetWindowTextW(yes, L"&Save");
    if (HWND no = GetDlgItem(box, IDNO); no != nullptr) SetWindowTextW(no, L"Do&n't Save");
  }
  return CallNextHookEx(nullptr, code, wParam, lParam);
}

}  // namespace

int ShowMessageBox(HWND owner, std::string_view text, std::string_view caption, UINT type) {
  const HHOOK hook = SetWindowsHookExW(WH_MSGFILTER, DropRepeatedEnter, nullptr, GetCurrentThreadId());
  const int answer = MessageBoxW(owner, Utf16Of(text).c_str(), Utf16Of(caption).c_str(), type);
  if (hook != nullptr) UnhookWindowsHookEx(hook);
  return answer;
}

SaveAnswer AskSaveFirst(HWND owner, std::string_view question, std::string_view caption) {
  const HHOOK hook = SetWindowsHookExW(WH_CBT, NameSaveButtons, nullptr, GetCurrentThreadId());
  const int answer = ShowMessageBox(owner, question, caption, MB_YESNOCANCEL | MB_ICONWARNING);
  if (hook != nullptr) UnhookWindowsHookEx(hook);
  return answer == IDYES ? SaveAnswer::kSave : answer == IDNO ? SaveAnswer::kDontSave : SaveAnswer::kCancel;
}

}  // namespace tallyhorn
