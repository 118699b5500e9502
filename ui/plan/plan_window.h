// The plan window: a second top-level window beside the calculator that
// lists the tickets a player means to bet together, with a running summary
// by bet type, and keeps them in files and between runs. It knows no other
// window: what it needs of the calculator comes through PlanLinks, which
// the application fills.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <string>
#include <vector>

#include "calc/card.h"
#include "calc/ticket.h"

#include "ui/plan/plan_parts.h"

namespace tallyhorn {

/*
 * Creates the plan window (hidden), which holds its own state for as long
 * as it lives; loads the plan the last run left (%APPDATA%\Tallyhorn\plan.txt)
 * with its history started afresh, and opens `planFile` on top of it when
 * one is given, as Open does. The window shows, beside the calculator and
 * without taking the keyboard from it, when the plan has tickets or a file
 * was given; a damaged autosave or plan file is explained in a message box.
 * Returns the window, or nullptr when it cannot be created.
 */
HWND OpenPlanWindow(PlanLinks links, const std::wstring& planFile = L"");

// Closes the plan window for good: its place is kept for the next start,
// the count in progress is stopped, and its state goes with it. The plan
// itself is already saved.
void ClosePlanWindow(HWND plan);

/*
 * Offers a message to the plan window ahead of the calculator: the plan's
 * own keys, then the dialog keys (Tab, Alt+mnemonic, Escape) of its
 * controls. Returns true when the message was for the plan window and
 * taken.
 */
bool TakePlanMessage(HWND plan, MSG& message);

/*
 * Ctrl+Enter in the calculator: adds the calculator's ticket to the plan
 * and shows the plan window (without taking the keyboard from the
 * calculator). A ticket that covers no combination is not added; a warning
 * box says why.
 */
void AddCalculatorTicket(HWND plan);

/*
 * A plan file handed over by another start of the program: the plan
 * window is shown and brought to the front, and the file is opened as Open
 * opens it.
 */
void OpenHandedPlanFile(HWND plan, const std::wstring& path);

/*
 * The plan for the ticket maker: its card, and its tickets as they stand
 * against the card (whole); nothing without a plan window.
 */
Card PlanCardOf(HWND plan);
std::vector<Ticket> PlanTicketsOf(HWND plan);
// One step of the plan each, as the plan's own buttons make: the race's
// line becomes `line`; the tickets (written in grades) are added at the
// end.
void SetPlanRaceLine(HWND plan, const RaceLine& line);
void AddPlanTickets(HWND plan, const std::vector<Ticket>& tickets);
// The plan's last step undone (true) or redone (false), as Ctrl+Z and
// Ctrl+Y do in the plan window.
void UndoPlanStep(HWND plan, bool undo);

}  // namespace tallyhorn
