// Everything the calculator window holds, in one object: the wager state
// the dialog procedure reads and writes, the dialog and its controls, the
// history of its changes, what it last wrote in its ticket box, and what the
// application linked it to. The process has one calculator: CreateCalculator
// starts this state afresh and DestroyCalculator resets it.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <array>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "calc/counting.h"
#include "calc/wager.h"

namespace tallyhorn {

// The handles of the controls the logic reads and writes, looked up once
// when the dialog is created. Looking a control up by ID costs a round trip
// to the window server under some hosts, and a recalculation touches
// hundreds of controls.
struct FormControls {
  std::array<std::array<HWND, kSlotCount>, kRowCount> boxes{};
  std::array<HWND, kRowCount> labels{};
  std::array<HWND, kRowCount> clearButtons{};
  std::array<HWND, kRowCount> allButtons{};
  std::array<HWND, kRowCount> sizeEdits{};
  std::array<HWND, kBetTypeCount> betTypeButtons{};
  std::array<HWND, kUnitCount> unitButtons{};
  HWND countField = nullptr;
  HWND costField = nullptr;
  HWND ticket = nullptr;
};

// What the form holds that undo brings back.
struct FormRecord {
  std::array<HorseMask, kRowCount> ticks{};  // every box, hidden ones too
  std::array<std::wstring, kRowCount> sizeTexts;
  BetType betType = kTrifecta;
  UnitCents unitCents = 100;
  int race = 0;  // the race the form's ticket is on, 0 for none
  // The ticket box's text when it is not what the calculator wrote there.
  std::optional<std::wstring> typedTicket;

  bool operator==(const FormRecord&) const = default;
};

// The control the last step typed into: a size edit's or the ticket box's
// ID, or none.
inline constexpr int kNoTyping = 0;

// The history of the form's changes (ui/calculator/history.h).
struct FormHistory {
  bool running = false;
  FormRecord current;            // what the form showed after the last step
  std::deque<FormRecord> undo;   // older records, newest last
  std::vector<FormRecord> redo;  // records undone, the next to redo last
  int lastTyped = kNoTyping;     // the edit the last step typed into
  int actionDepth = 0;
  bool replaying = false;        // undo or redo is setting the form
};

// What the application links the calculator to: the plan, which the
// calculator knows only as this.
struct CalculatorLinks {
  // Ctrl+Enter: the calculator's ticket goes into the plan.
  std::function<void()> addTicketToPlan;
};

struct CalculatorWindowState {
  // The form holds the master copy of the ticks and of the size edits'
  // texts; the wager state keeps the copies taken by the last read of the
  // form.
  WagerState wager;
  // The race of the ticket the form shows, 0 for none: taken from a ticket
  // read or put into the calculator ("$1 Trifecta R5: ..."), written after
  // the bet name in the ticket box and carried by CalculatorTicket. The
  // calculator has no card, so the race only names the ticket; it changes
  // no count.
  int race = 0;
  HWND dialog = nullptr;  // nullptr while there is no calculator
  FormControls controls;
  FormHistory history;
  std::wstring writtenTicket;  // what the last recalculation wrote in the ticket box
  CalculatorLinks links;
};

// The calculator of the process.
CalculatorWindowState& Calculator();

// The calculator's state as a process starts: no dialog, a fresh wager
// state, no history.
void ResetCalculator();

}  // namespace tallyhorn
