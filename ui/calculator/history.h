// The history of the form's changes, for undo and redo. A step is whatever
// one action of the person changed: the ticks of all 160 boxes, the text of
// every size edit, the bet type, the unit and the ticket's race, and what
// was typed into the ticket box. The rewrites an action causes (a size of
// 25 becoming 20, RESET's eight size writes) belong to it.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "calc/counting.h"
#include "ui/calculator/calculator_state.h"

namespace tallyhorn {

// How many steps back the history keeps; older ones are dropped.
inline constexpr std::size_t kHistoryDepth = 500;

// Starts the history afresh from what the form shows; StopHistory ends it
// (no step is taken until it starts again).
void StartHistory();
void StopHistory();

/*
 * Brackets one action of the person. Commands the action causes inside it
 * (a size edit reporting a write) are part of it. When the outermost action
 * ends and the form differs from the last step, that is a new step, and the
 * steps that could have been redone are dropped; an action that changed
 * nothing leaves the history as it was. `typedSizeEdit` is the row of the
 * size edit whose text the person changed, or -1: two such changes of the
 * same edit in a row, with nothing else between them, make one step.
 */
void BeginFormAction();
void EndFormAction(Row typedSizeEdit = -1);

/*
 * Typing in the ticket box takes its steps too, taken when the typing is
 * left: when the next action begins, and before an undo or a redo. Typing
 * with nothing between, however many changes of the box, is one step.
 * EndTypedTicketAction ends the action that reads what was typed (Enter):
 * the typing and its reading are one step, so undo goes back to the form as
 * it was before the typing, and redo brings the ticket back.
 */
void EndTypedTicketAction();

// Undo and redo one step; false when there is none. Typing not yet taken
// as a step is taken first, so undo brings the box back as it was before
// the typing and redo brings the typing back.
bool UndoFormChange(HWND dialog);
bool RedoFormChange(HWND dialog);

}  // namespace tallyhorn
