#include "ui/calculator/history.h"

#include <deque>
#include <vector>

#include "res/resource.h"
#include "ui/calculator/form.h"
#include "ui/calculator/ticket_box.h"

namespace tallyhorn {
namespace {

// The calculator's history.
FormHistory& Steps() { return Calculator().history; }

// The record of what the form shows now: the ticks and sizes as the last
// recalculation read them, and the edits' texts as they stand.
FormRecord ReadFormRecord() {
  FormRecord record;
  for (Row r = 0; r < kRowCount; ++r) {
    const auto row = static_cast<std::size_t>(r);
    HorseMask ticks = 0;
    for (int slot = 0; slot < kSlotCount; ++slot) {
      if (Calculator().wager.selections[row][static_cast<std::size_t>(slot)] != 0) ticks |= HorseMask{1} << slot;
    }
    record.ticks[row] = ticks;
    record.sizeTexts[row] = SizeEditText(r);
  }
  record.betType = Calculator().wager.betType;
  record.unitCents = Calculator().wager.unitCents;
  record.race = Calculator().race;
  record.typedTicket = TypedTicketText();
  return record;
}

// Sets the form to a record: ticks, size texts, bet type, unit and race,
// then one recalculation, and then the typing in the ticket box, if it
// holds any.
void ShowFormRecord(HWND dialog, const FormRecord& record) {
  BeginFormAction();
  Calculator().wager.betType = record.betType;
  Calculator().wager.unitCents = record.unitCents;
  Calculator().race = record.race;
  for (Row r = 0; r < kRowCount; ++r) {
    for (int slot = 0; slot < kSlotCount; ++slot) {
      SetHorseBox(r, slot, ((record.ticks[static_cast<std::size_t>(r)] >> slot) & 1u) != 0);
    }
  }
  // Each write reports itself and recalculates; the last cycle below reads
  // everything afresh.
  for (Row r = 0; r < kRowCount; ++r) SetSizeEditText(r, record.sizeTexts[static_cast<std::size_t>(r)]);
  Recalculate(dialog, true);
  // The recalculation wrote the form's ticket; typing comes back over it.
  if (record.typedTicket) ShowTypedTicketText(*record.typedTicket);
  EndFormAction();
}

// True when the two records differ only in the text typed into one edit
// (a size edit or the ticket box).
bool DifferOnlyInTypedText(const FormRecord& a, const FormRecord& b, int edit) {
  FormRecord merged = a;
  if (edit == IDC_TICKET) {
    merged.typedTicket = b.typedTicket;
  } else {
    const auto row = static_cast<std::size_t>(RowOfSizeEdit(edit));
    merged.sizeTexts[row] = b.sizeTexts[row];
  }
  return merged == b;
}

// Makes `now` the current record without a step of its own: it joins the
// last one. When that brings the form back to where the step began, the
// step is dropped: typing undone by hand, or a typed ticket the form
// already showed, leaves nothing to undo.
void JoinLastStep(const FormRecord& now) {
  Steps().current = now;
  if (!Steps().undo.empty() && Steps().undo.back() == now) {
    Steps().undo.pop_back();
    Steps().lastTyped = kNoTyping;
  }
}

// Takes a step to `now` when it differs from the current record. Typing
// into the same edit as the step before, with nothing else between, joins
// that step.
void TakeStep(const FormRecord& now, int typedEdit) {
  if (now == Steps().current) return;
  Steps().redo.clear();
  if (typedEdit != kNoTyping && typedEdit == Steps().lastTyped &&
      DifferOnlyInTypedText(Steps().current, now, typedEdit)) {
    JoinLastStep(now);
    return;
  }
  Steps().undo.push_back(Steps().current);
  if (Steps().undo.size() > kHistoryDepth) Steps().undo.pop_front();
  Steps().current = now;
  Steps().lastTyped = typedEdit;
}

// Takes what was typed into the ticket box since the last step as a step
// of its own (joining typing just before), when nothing else is under way.
void TakeTyping() {
  if (!Steps().running || Steps().replaying || Steps().actionDepth != 0) return;
  std::optional<std::wstring> typed = TypedTicketText();
  if (typed == Steps().current.typedTicket) return;
  FormRecord now = Steps().current;
  now.typedTicket = std::move(typed);
  TakeStep(now, IDC_TICKET);
}

// Moves one record from `from` to the form, keeping the current one in `to`.
template <typename From, typename To>
bool Replay(HWND dialog, From& from, To& to) {
  if (!Steps().running) return false;
  TakeTyping();
  if (from.empty()) return false;
  to.push_back(Steps().current);
  Steps().current = from.back();
  from.pop_back();
  Steps().lastTyped = kNoTyping;
  Steps().replaying = true;
  ShowFormRecord(dialog, Steps().current);
  Steps().replaying = false;
  return true;
}

// Ends an action; `typedEdit` is the edit it typed into, or kNoTyping.
void EndAction(int typedEdit, bool readsTypedTicket) {
  if (Steps().actionDepth > 0) --Steps().actionDepth;
  if (Steps().actionDepth != 0 || !Steps().running || Steps().replaying) return;
  const FormRecord now = ReadFormRecord();
  if (readsTypedTicket && Steps().lastTyped == IDC_TICKET) {
    if (now != Steps().current) {
      Steps().redo.clear();
      JoinLastStep(now);
    }
    Steps().lastTyped = kNoTyping;
    return;
  }
  TakeStep(now, typedEdit);
}

}  // namespace

void StartHistory() {
  Calculator().history = FormHistory{};
  Steps().running = true;
  Steps().current = ReadFormRecord();
}

void StopHistory() { Calculator().history = FormHistory{}; }

void BeginFormAction() {
  // Typing in the ticket box ends where another action begins.
  TakeTyping();
  ++Steps().actionDepth;
}

void EndFormAction(Row typedSizeEdit) { EndAction(typedSizeEdit >= 0 ? SizeEditId(typedSizeEdit) : kNoTyping, false); }

void EndTypedTicketAction() { EndAction(kNoTyping, true); }

bool UndoFormChange(HWND dialog) { return Replay(dialog, Steps().undo, Steps().redo); }

bool RedoFormChange(HWND dialog) { return Replay(dialog, Steps().redo, Steps().undo); }

}  // namespace tallyhorn
