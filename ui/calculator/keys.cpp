#include "ui/calculator/keys.h"

#include "res/resource.h"
#include "ui/calculator/calculator_state.h"
#include "ui/calculator/form.h"
#include "ui/calculator/history.h"
#include "ui/calculator/ticket_entry.h"
#include "ui/win32/key_state.h"

namespace tallyhorn {
namespace {

// Enter on the control that has it.
void TakeEnter(HWND dialog, HWND target) {
  if (RowOfSizeEdit(GetDlgCtrlID(target)) >= 0) {
    // The form already follows the number typed: keep it, selected, so the
    // next digits replace it.
    SendMessageA(target, EM_SETSEL, 0, -1);
  } else if (target == Controls().ticket) {
    EnterTypedTicket(dialog);
  } else if (IsPushButton(target)) {
    SendMessageA(target, BM_CLICK, 0, 0);
  }
}

// Ctrl+V or Shift+Insert on the control that has them. A size edit pastes
// the clipboard's digits itself; the ticket box pastes through its own
// paste, which reads a ticket first; elsewhere a ticket sets the form, and
// any other text earns a beep rather than silence.
bool TakePaste(HWND dialog, HWND target) {
  if (RowOfSizeEdit(GetDlgCtrlID(target)) >= 0) return false;
  if (target == Controls().ticket) {
    SendMessageW(target, WM_PASTE, 0, 0);
  } else if (!PasteTicket(dialog)) {
    keyBeep(MB_OK);
  }
  return true;
}

}  // namespace

BOOL(WINAPI* keyBeep)(UINT) = MessageBeep;

bool TakeCalculatorKey(const MSG& message) {
  const HWND dialog = Calculator().dialog;
  if (message.message != WM_KEYDOWN || dialog == nullptr) return false;
  if (message.hwnd != dialog && !IsChild(dialog, message.hwnd)) return false;
  const Modifiers held = HeldModifiers();
  const bool control = held.control;
  const bool shift = held.shift;
  const HWND target = message.hwnd;

  // Ctrl+Enter, anywhere in the calculator: its ticket goes into the plan,
  // once however long the keys are held.
  if (message.wParam == VK_RETURN && control) {
    if (!IsRepeatedKey(message) && Calculator().links.addTicketToPlan) Calculator().links.addTicketToPlan();
    return true;
  }
  if (message.wParam == VK_RETURN && !held.alt) {
    // Held down, Enter acts once: its repeats would read the same ticket
    // again, or open the same warning once per repeat.
    if (!IsRepeatedKey(message)) TakeEnter(dialog, target);
    return true;
  }
  if (message.wParam == VK_INSERT && shift && !control && !held.alt) return TakePaste(dialog, target);
  if (!control) return false;
  switch (message.wParam) {
    case 'A':
      if (!HasClass(target, L"Edit")) return false;
      SendMessageA(target, EM_SETSEL, 0, -1);
      return true;
    case 'V':
      return TakePaste(dialog, target);
    case 'Z':
      if (shift) {
        RedoFormChange(dialog);
      } else {
        UndoFormChange(dialog);
      }
      return true;
    case 'Y':
      RedoFormChange(dialog);
      return true;
    default:
      return false;
  }
}

}  // namespace tallyhorn
