// The application: it owns the windows of the process, wires each to what
// it needs of the others, and runs the message loop. The windows know
// nothing of each other; everything that passes between them passes here.
// WinMain, the window's tests and its benchmarks bring the windows up
// through these.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <string>
#include <string_view>

#include "ui/calculator/calculator.h"
#include "ui/maker/maker_window.h"
#include "ui/plan/plan_window.h"

namespace tallyhorn {

/*
 * Brings up the calculator in its start state (OpenCalculatorWindow),
 * Ctrl+Enter in it adding its ticket to the plan window, when there is
 * one. A calculator left from an earlier call is destroyed first, with its
 * plan window. Returns the dialog, or nullptr when it cannot be created.
 */
HWND CreateCalculator(HINSTANCE instance, std::string_view startTicket = {});

// Destroys the calculator and the plan window with it (the plan is kept).
void DestroyCalculator();

/*
 * Brings up the plan window beside the calculator (OpenPlanWindow), asking
 * the calculator for its ticket, putting tickets into it and placing itself
 * beside it; `planFile` opens on top of the plan the last run left. A plan
 * window left from an earlier call is closed first. Returns the window.
 */
HWND StartPlan(const std::wstring& planFile = L"");

// Closes the plan window for good (the plan is kept).
void ClosePlan();

// The plan window, or nullptr while there is none.
HWND PlanWindow();

// Ctrl+Enter in the calculator: its ticket into the plan.
void AddCalculatorTicketToPlan();

/*
 * Ctrl+G in any of the program's windows, and the plan window's "Ticket
 * maker..." button: opens
 * the ticket maker on the plan's card, beside the calculator and the plan
 * window (covering none of their controls where the screen has room), or
 * brings the one already open to the front. Its grades and tickets are
 * steps of the plan. Returns the maker, or nullptr without a plan window.
 */
HWND OpenTicketMaker();
// The ticket maker, or nullptr while there is none.
HWND MakerWindow();

/*
 * Runs the message loop until WM_QUIT arrives, and returns the code it
 * carries. Ctrl+G in any of the windows opens the ticket maker; a message
 * meant for the maker or the plan window goes to its keys and dialog keys
 * first, one meant for the calculator to the calculator's; every other
 * message is dispatched.
 */
int RunMessageLoop();

}  // namespace tallyhorn
