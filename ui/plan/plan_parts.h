// The plan window's parts as the rest of the program sees them: its
// controls and its title, and what it asks of the calculator.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <functional>

#include "calc/ticket_read.h"

namespace tallyhorn {

// The plan window's controls, in their Tab order.
inline constexpr int kPlanListId = 2001;
inline constexpr int kPlanSummaryId = 2002;
inline constexpr int kPlanAddId = 2010;
inline constexpr int kPlanReplaceId = 2011;
inline constexpr int kPlanRemoveId = 2012;
inline constexpr int kPlanMoveUpId = 2013;
inline constexpr int kPlanMoveDownId = 2014;
inline constexpr int kPlanOpenId = 2015;
inline constexpr int kPlanSaveId = 2016;
inline constexpr int kPlanSaveAsId = 2017;
inline constexpr int kPlanNewId = 2018;
inline constexpr int kPlanCopyId = 2019;
inline constexpr int kPlanMakerId = 2020;
inline constexpr int kPlanPrintId = 2021;
// The scratch box's edits (Ctrl+K): the race and the horse.
inline constexpr int kPlanScratchRaceId = 2030;
inline constexpr int kPlanScratchHorseId = 2031;
inline constexpr int kPlanScratchHintId = 2032;
inline constexpr const wchar_t* kPlanScratchTitle = L"Scratch a horse";

// The window's title with no file; "NAME - Tallyhorn plan" with one, and a
// leading "*" while the plan has changes the file does not hold.
inline constexpr const wchar_t* kPlanTitle = L"Tallyhorn plan";

// What the plan window asks of the calculator, and all it asks.
struct PlanLinks {
  // The calculator's ticket, or why it is none (the reading's error).
  std::function<TicketReading()> calculatorTicket;
  // Puts a ticket into the calculator, as one step of its history.
  std::function<void(const Ticket&)> showInCalculator;
  // The calculator's window: the plan window goes beside it, and gives it
  // the keyboard back when it is put away.
  std::function<HWND()> calculatorWindow;
  // Told after every change of the plan (a step, undo, redo, a file
  // opened), so another window showing the card can follow it.
  std::function<void()> planChanged;
  // Opens the ticket maker (or brings it to the front).
  std::function<void()> openMaker;
};

}  // namespace tallyhorn
