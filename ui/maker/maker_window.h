// The ticket maker: a window that grades the card horse by horse, writes
// families of tickets from those grades (all A, one B, two B, one C, one B
// and one C, and a pattern typed by hand), fits their bases to a budget,
// shows what the pool holds on every pattern of outcomes, and hands the
// tickets to the plan. It knows no other window: what it needs of the plan
// comes through MakerLinks, which the application fills.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <functional>
#include <vector>

#include "calc/card.h"
#include "calc/ticket.h"

namespace tallyhorn {

inline constexpr const wchar_t* kMakerTitle = L"Tallyhorn ticket maker";

struct MakerLinks {
  std::function<Card()> card;                          // the card the plan holds now
  std::function<std::vector<Ticket>()> planTickets;    // the plan's tickets, resolved to horses
  std::function<void(const RaceLine&)> setRaceLine;    // one step of the plan: this race's line becomes `line`
  std::function<void(std::vector<Ticket>)> addTickets;  // one step of the plan: tickets written in grades
  std::function<void(bool)> undo;                      // the plan's last step undone (true) or redone (false)
};

// Creates the maker, visible, its card read through the links; the caller
// places it. nullptr when it cannot be created.
HWND OpenMakerWindow(HINSTANCE instance, MakerLinks links);

// Closes the maker for good; Esc and the close box do the same.
void CloseMakerWindow(HWND maker);

/*
 * Offers a message from the message loop to the maker: its own keys
 * (Enter adds the checked families to the plan, Esc closes, Ctrl+Z and
 * Ctrl+Y undo and redo the plan's steps outside the edits), then the
 * dialog keys (Tab, arrows, Alt+mnemonic) of its controls. True when the
 * message was for the maker and taken.
 */
bool TakeMakerMessage(HWND maker, MSG* msg);

// The plan changed (an undo, a file opened): the card and the plan's
// tickets are read again and everything shown follows them.
void RefreshMaker(HWND maker);

// The middle of the grid's cell for a horse (from 1) of a leg (from 0), in
// the grid's client coordinates, for whoever drives the window as a person
// would; {-1, -1} for a cell the grid does not show.
POINT MakerCellCenter(HWND maker, int leg, int horse);

}  // namespace tallyhorn
