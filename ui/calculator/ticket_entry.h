// Tickets into the form: a ticket pasted from the clipboard, typed into the
// ticket box, or given on the command line sets the form to that ticket.
#pragma once

#include <string_view>

#include "calc/ticket_read.h"
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

namespace tallyhorn {

/*
 * Reads a text that is to hold exactly one ticket (blank lines, "#" lines
 * and "Bets:" lines aside) against the form's field sizes, letting a row's
 * field grow to the highest horse it lists. The ticket may name its race
 * after the bet name ("$1 Trifecta R5: 1,2 / 5 / 3,4"); one that lists
 * grades is refused, since the calculator has no card to grade its races.
 */
TicketReading ReadFormTicket(std::string_view text);

/*
 * Sets the form to a ticket as one action: its bet type, unit and race (0
 * clears the race the form had), every box
 * unticked (hidden ones too) and then its horses ticked, the size edits
 * whose field the ticket grew rewritten, and one recalculation.
 */
void ShowTicket(HWND dialog, const Ticket& ticket);

/*
 * Ctrl+V: when the clipboard's text is one ticket, the form shows it and
 * this returns true; otherwise nothing changes and it returns false.
 */
bool PasteTicket(HWND dialog);

/*
 * Enter in the ticket box. The text the calculator wrote there, unchanged,
 * and a text with nothing to read (empty, blanks) change nothing. A price
 * alone ("$0.50") sets the price and keeps the ticks; one ticket sets the
 * form to it. Anything else leaves the form and the text as they are and
 * says why in a warning box, once however long Enter is held.
 */
void EnterTypedTicket(HWND dialog);

/*
 * Takes over the ticket box's paste, wherever it comes from (Ctrl+V,
 * Shift+Insert, the box's context menu): a clipboard holding one ticket
 * sets the form to it, any other text is pasted into the box as the edit
 * control pastes.
 */
void TakeOverTicketBoxPaste(HWND box);

/*
 * A ticket handed in as text (by another start of the program), read as
 * one typed into the ticket box: the box shows it, and Enter there reads
 * it, as one step of the history.
 */
void EnterTicketText(HWND dialog, const std::wstring& text);

/*
 * The ticket given on the command line, read from the start state; a text
 * that is not one ticket is explained in a warning box and leaves the start
 * state as it is.
 */
void OpenStartTicket(HWND dialog, std::string_view text);

}  // namespace tallyhorn
