/*
 * Adds a command to the calculator dialog's system menu and answers it with a modal information
 * box that shows kKeysHelpText. AddKeysHelpCommand appends a separator and the item, then
 * subclasses the dialog so that KeysHelpProcedure sees each of its messages first. The procedure
 * catches only WM_SYSCOMMAND carrying the command and hands every other message on through PassOn.
 */
#include "ui/calculator/keys_help.h"

#include "ui/win32/message_box.h"
#include "ui/win32/subclass.h"

namespace tallyhorn {
namespace {

// Shows the box, modal, with the information icon.
void ShowKeysHelp(HWND dialog) { ShowMessageBox(dialog, kKeysHelpText, kKeysHelpCaption, MB_ICONINFORMATION); }

// Answers the command however the system menu was reached; every other
// message goes on to the dialog.
LRESULT CALLBACK KeysHelpProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR) {
  // For WM_SYSCOMMAND the system uses the low four bits of wParam for its own flags, so masking
  // with 0xFFF0 lets the command match whether it came from the mouse or the keyboard.
  if (message == WM_SYSCOMMAND && (wParam & 0xFFF0) == kKeysHelpCommand) {
    ShowKeysHelp(dialog);
    // Returning here stops the command, so the dialog's default handling never sees it.
    return 0;
  }
  return PassOn(dialog, message, wParam, lParam, KeysHelpProcedure);
}

}  // namespace

const std::string_view kKeysHelpText =
    "Reading a ticket\n"
    "Type a ticket into the white box at the bottom and press Enter, for example\n"
    "    $1 Trifecta: 1,2 / 5 / 3,4\n"
    "    $0.50 Pick-4: 1-3 / ALL / 7 / 2,9\n"
    "The form then shows it. A row lists horses, ranges such as 1-4, and ALL.\n"
    "The price of one combination may be any amount from $0.01 to $1,000; a price\n"
    "that is not on one of the unit buttons checks none of them.\n"
    "Type a price alone, such as $0.50, and press Enter to change the price and\n"
    "keep every tick.\n"
    "A ticket may name its race after the bet name: $1 Trifecta R5: 1,2 / 5 / 3,4.\n"
    "The calculator keeps the race until RESET or a ticket without one.\n"
    "Enter on the ticket the calculator wrote, or on an empty box, changes nothing.\n"
    "A text that is not a ticket is explained in a warning, and stays in the box\n"
    "for you to mend.\n"
    "\n"
    "Pasting\n"
    "Ctrl+V or Shift+Insert pastes a copied ticket into the form, wherever you are;\n"
    "so does Paste in the white box's menu. A text that is not a ticket is pasted\n"
    "into the white box as text; elsewhere the calculator beeps. In a box of horses\n"
    "per race they paste the number.\n"
    "\n"
    "Undo\n"
    "Ctrl+Z undoes the last change of the form, typing in the white box included;\n"
    "Ctrl+Y or Ctrl+Shift+Z redoes it. Up to 500 changes are kept.\n"
    "\n"
    "Other keys\n"
    "Ctrl+A selects the whole text of a box. Enter in a box of horses per race\n"
    "selects its number, and on a button presses it. Escape closes the calculator.";

void AddKeysHelpCommand(HWND dialog) {
  HMENU menu = GetSystemMenu(dialog, FALSE);
  // A dialog without a system menu gets no item, but the subclass below is still installed.
  if (menu != nullptr) {
    AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    AppendMenuW(menu, MF_STRING, kKeysHelpCommand, L"Keys and tickets...");
  }
  Subclass(dialog, KeysHelpProcedure);
}

}  // namespace tallyhorn
