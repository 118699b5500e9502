#include "ui/calculator/ticket_entry.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ui/calculator/calculator_state.h"
#include "ui/calculator/form.h"
#include "ui/calculator/history.h"
#include "ui/calculator/ticket_box.h"
#include "ui/win32/clipboard.h"
#include "ui/win32/message_box.h"
#include "ui/win32/subclass.h"
#include "ui/win32/unicode.h"

namespace tallyhorn {
namespace {

constexpr const char* kWarningCaption = "Tallyhorn";

// Clipboard text longer than this is no ticket; it is not read at all.
constexpr std::size_t kLongestTicketText = 64 * 1024;

// The clipboard's text as UTF-8, which the reader takes in full (a no-break
// or zero-width space copied from a web page stays a blank), or nothing
// when it holds none or more than a ticket text can be.
std::optional<std::string> ClipboardTicketText(HWND owner) {
  const std::optional<std::wstring> text = ClipboardText(owner, kLongestTicketText);
  if (!text) return std::nullopt;
  return Utf8Of(*text);
}

/*
 * The box's paste: a paste that finds a ticket on the clipboard shows it
 * in the form (which rewrites the box); otherwise the edit control pastes
 * the text itself.
 */
LRESULT CALLBACK TicketBoxPaste(HWND box, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR) {
  const HWND dialog = Calculator().dialog;
  if (message == WM_PASTE && dialog != nullptr && PasteTicket(dialog)) return 0;
  return PassOn(box, message, wParam, lParam, TicketBoxPaste);
}

// Shows why a text is not one ticket, in a modal warning box.
void ShowReadingFault(HWND dialog, const char* what, const std::string& error) {
  const std::string text = std::string("Tallyhorn could not read ") + what + ":\n\n" + error;
  ShowMessageBox(dialog, text, kWarningCaption, MB_ICONWARNING | MB_OK);
}

// Reads the text and shows its ticket, or explains why there is none.
void ShowTicketOrFault(HWND dialog, std::string_view text, const char* what) {
  const TicketReading reading = ReadFormTicket(text);
  if (reading.ticket) {
    ShowTicket(dialog, *reading.ticket);
  } else {
    ShowReadingFault(dialog, what, reading.error);
  }
}

// The price of a text whose one ticket line is a price alone ("$0.50").
std::optional<UnitCents> PriceAlone(std::string_view text) {
  const std::vector<std::string_view> lines = TicketLines(text);
  if (lines.size() != 1) return std::nullopt;
  return ReadUnitPrice(lines.front());
}

/*
 * Sets the price of one combination as one action, every tick and size
 * kept: any whole number of cents from $0.01 to $1,000, one of the eight
 * unit buttons' or not.
 */
void SetUnitPrice(HWND dialog, UnitCents price) {
  BeginFormAction();
  Calculator().wager.unitCents = price;
  Recalculate(dialog, true);
  EndFormAction();
}

}  // namespace

TicketReading ReadFormTicket(std::string_view text) {
  // A ticket may name its race ("$1 Trifecta R5: ..."). The calculator has
  // no card, so a ticket on a race is made whole against an empty one: its
  // fields grow from the form's as any typed ticket's do, and a ticket
  // written in grades is refused with the reason (no race has grades).
  const FieldSizes fields = ReadSizeEdits();
  TicketReading reading = ReadOneTicket(text, fields, FieldRule::kGrow, TicketNotation::kRacesAndGrades);
  if (!reading.ticket) return reading;
  if (Resolution resolution = ResolveTicket(*reading.ticket, Card{}, fields, FieldRule::kGrow);
      !resolution.error.empty()) {
    return TicketReading{std::nullopt, std::move(resolution.error), ReadFault::kOther};
  }
  return reading;
}

void ShowTicket(HWND dialog, const Ticket& ticket) {
  BeginFormAction();
  Calculator().wager.betType = ticket.betType;
  Calculator().wager.unitCents = ticket.unitCents;
  Calculator().race = ticket.race;
  for (Row r = 0; r < kRowCount; ++r) {
    const HorseMask horses = ticket.rows[static_cast<std::size_t>(r)];
    for (int slot = 0; slot < kSlotCount; ++slot) SetHorseBox(r, slot, ((horses >> slot) & 1u) != 0);
  }
  // Only a field the ticket grew is rewritten: the others keep their text.
  // A one-race bet has one size edit, the first.
  const FieldSizes sizes = ReadSizeEdits();
  const Row edits = IsPositionBet(ticket.betType) ? 1 : RowCountOf(ticket.betType);
  for (Row r = 0; r < edits; ++r) {
    const auto row = static_cast<std::size_t>(r);
    if (ticket.fieldSize[row] > sizes[row]) SetSizeEditText(r, std::to_wstring(ticket.fieldSize[row]));
  }
  Recalculate(dialog, true);
  EndFormAction();
}

bool PasteTicket(HWND dialog) {
  const std::optional<std::string> text = ClipboardTicketText(dialog);
  if (!text) return false;
  const TicketReading reading = ReadFormTicket(*text);
  if (!reading.ticket) return false;
  ShowTicket(dialog, *reading.ticket);
  return true;
}

void EnterTypedTicket(HWND dialog) {
  // The calculator's own text holds nothing new: reading it back would
  // only drop the hidden ticks it leaves out.
  const std::optional<std::wstring> typed = TypedTicketText();
  if (!typed) return;
  const std::string text = Utf8Of(*typed);
  if (TicketLines(text).empty()) return;  // nothing to read, nothing to warn of

  // What was typed and its reading are one step (see EndTypedTicketAction).
  if (const std::optional<UnitCents> price = PriceAlone(text)) {
    BeginFormAction();
    SetUnitPrice(dialog, *price);
    EndTypedTicketAction();
    return;
  }
  const TicketReading reading = ReadFormTicket(text);
  if (!reading.ticket) {
    // The typing stays for the player to mend.
    ShowReadingFault(dialog, "the ticket in the box", reading.error);
    return;
  }
  BeginFormAction();
  ShowTicket(dialog, *reading.ticket);
  EndTypedTicketAction();
}

void TakeOverTicketBoxPaste(HWND box) { Subclass(box, TicketBoxPaste); }

void EnterTicketText(HWND dialog, const std::wstring& text) {
  SetWindowTextW(Calculator().controls.ticket, text.c_str());
  EnterTypedTicket(dialog);
}

void OpenStartTicket(HWND dialog, std::string_view text) {
  ShowTicketOrFault(dialog, text, "the ticket on the command line");
}

}  // namespace tallyhorn
