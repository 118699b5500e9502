/*
 * Keeps the ticket box and Calculator().writtenTicket in step. WriteTicketBox sets both,
 * TypedTicketText compares the box with the remembered text, and ShowTypedTicketText changes only
 * the box, so restored typing still counts as typed.
 */
#include "ui/calculator/ticket_box.h"

#include "ui/calculator/calculator_state.h"
#include "ui/win32/unicode.h"

namespace tallyhorn {
namespace {

// The box's whole text as it stands.
std::wstring TicketBoxText() { return WideWindowText(Calculator().controls.ticket); }

}  // namespace

void WriteTicketBox(std::string_view ticket) {
  const HWND box = Calculator().controls.ticket;
  if (box == nullptr) return;
  // The box is filled from this same stored string, so right after the write TypedTicketText finds
  // an exact match and returns nothing.
  Calculator().writtenTicket = Utf16Of(ticket);
  SetWindowTextW(box, Calculator().writtenTicket.c_str());
}

std::optional<std::wstring> TypedTicketText() {
  if (Calculator().controls.ticket == nullptr) return std::nullopt;
  std::wstring text = TicketBoxText();
  if (text == Calculator().writtenTicket) return std::nullopt;
  return text;
}

void ShowTypedTicketText(const std::wstring& typed) {
  const HWND box = Calculator().controls.ticket;
  if (box == nullptr) return;
  SetWindowTextW(box, typed.c_str());
  const auto end = static_cast<LPARAM>(typed.size());
  SendMessageW(box, EM_SETSEL, static_cast<WPARAM>(end), end);
}

}  // namespace tallyhorn
