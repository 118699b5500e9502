// The calculator window as a whole: creating it in its start state, its
// dialog procedure, its part of the message loop, and the little the other
// windows may ask of it (its ticket, showing a ticket in it), which the
// application passes on to them.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <string>
#include <string_view>

#include "calc/ticket_read.h"
#include "calc/wager.h"
#include "ui/calculator/calculator_state.h"

namespace tallyhorn {

/*
 * Brings up the calculator, hidden until it is in its start state: resets
 * the calculator's state, creates the modeless dialog from template 101,
 * gives it its two icons, lays it out, writes 12 into every field-size edit
 * (each write runs a full recalculation), sets the form to `startTicket`
 * when one is given (UTF-8; a text that is not one ticket is explained in
 * a warning box first), shows it and starts the history of changes. The
 * links say what Ctrl+Enter does. A calculator left from an earlier call is
 * closed first. Returns the dialog, or nullptr when the dialog cannot be
 * created.
 */
HWND OpenCalculatorWindow(HINSTANCE instance, std::string_view startTicket, CalculatorLinks links);

/*
 * Destroys the calculator's dialog and resets its state. The program itself
 * never needs this (the process ends with the window); tests and tools that
 * bring up one calculator after another do.
 */
void CloseCalculatorWindow();

// The calculator's dialog, or nullptr while there is none.
HWND CalculatorDialog();

// The wager state as the last recalculation left it.
const WagerState& CalculatorState();

/*
 * The calculator's part of the message loop, for a message meant for it:
 * the keys it answers itself (Ctrl+A, Ctrl+V, Shift+Insert, Ctrl+Z, Ctrl+Y,
 * Enter, Ctrl+Enter; keys.h), then the dialog's keyboard handling. True
 * when the message was taken.
 */
bool TakeCalculatorMessage(MSG& message);

/*
 * The ticket the calculator's form shows: its bet type, unit and race, the
 * horses of each row it counts (the ticked ones within the row's field) and
 * the fields. A ticket that covers no combination is none, with the reason in
 * words ("Race B has no horse ticked") as the reading's error.
 */
TicketReading CalculatorTicket();

// Sets the calculator's form to the ticket, its race too, as one step of its
// undo history; a row's field grows only when the ticket lists a horse
// beyond it.
void ShowTicketInCalculator(const Ticket& ticket);

// A ticket handed in as text, read as one typed into the ticket box and
// entered there.
void EnterTicketInCalculator(const std::wstring& text);

/*
 * The dialog procedure: answers WM_INITDIALOG with the layout refresh and
 * turns every command into a change of the state or the form followed by a
 * recalculation. Returns TRUE only when it closes the dialog.
 */
INT_PTR CALLBACK CalculatorDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace tallyhorn
