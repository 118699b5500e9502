// A calculator with its plan window for each test, the data folder pointed
// at a fresh temporary folder (so the plan starts empty and no test touches
// a real autosave), and the plan read back through its controls.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "tests/files/temp_folder.h"
#include "tests/ui/calculator_fixture.h"
#include "ui/app/application.h"

namespace tallyhorn::uitest {

class PlanTest : public CalculatorTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Closes the calculator and the plan, and starts both again as a new run
  // of the program would (the folder stays).
  void Restart(const std::wstring& planFile = L"");

  TempFolder folder;  // made before SetUp, so the plan starts from it
};

// A mixed plan of bet types and bases, as the ticket box writes each one.
extern const std::vector<std::string> kMixedPlan;

// --- reading the plan -----------------------------------------------------------

HWND PlanControl(int id);
// Each row of the list: number, ticket line, bets, cost.
std::vector<std::vector<std::string>> PlanRows();
// The ticket lines of the list, in order.
std::vector<std::string> PlanLines();
std::string PlanSummary();
std::string PlanTitle();
bool PlanShown();
// True when the window lies wholly in its monitor's work area.
bool InWorkArea(HWND window);
// The selected row, or -1.
int SelectedPlanRow();
// The clipboard's Unicode text as UTF-8.
std::string ClipboardUnicodeText();
std::string FileBytes(const std::wstring& path);
// A plan file's bytes for these lines, each ended by "\r\n" as a save
// writes them.
std::string TextOf(const std::vector<std::string>& lines);

// --- a person's actions ---------------------------------------------------------

// Types a ticket into the calculator's ticket box and presses Enter.
void TypeTicket(const std::string& text);
// Types each ticket into the calculator and presses Ctrl+Enter there.
void AddToPlan(const std::vector<std::string>& tickets);
// A click on one of the plan's buttons.
void ClickPlan(int id);
// A click on a row of the list, and a double-click.
void ClickPlanRow(int row);
void DoubleClickPlanRow(int row);
// Puts the keyboard focus on a control of the plan window.
void FocusPlan(int id);
// Presses a key in the plan window, on the control that has its focus (the
// list when none has).
int PressPlanKey(UINT virtualKey, bool control = false, bool shift = false);
// Alt and a letter, as a mnemonic is pressed.
void PressPlanMnemonic(char letter);
// What the scratch box showed: whether it opened, and the race it had
// filled in.
struct ScratchBox {
  bool shown = false;
  std::string filledRace;
};

// Presses Ctrl+K in the plan window and answers the box it opens: `race`
// typed over the race filled in (unless empty), `horse` typed, then OK.
ScratchBox ScratchWithCtrlK(const std::wstring& race, const std::wstring& horse);

// Runs the message loop until the summary no longer says it is counting
// (ten seconds at most).
void WaitForCount();

// What a common Open or Save As dialog showed, the question that followed
// it (Save, Don't Save, Cancel), if one did, and the last message box.
struct FileDialog {
  bool shown = false;
  std::string title;
  bool questionShown = false;
  std::string questionText;
  std::vector<std::string> questionButtons;
  bool boxShown = false;
  std::string boxText;
};

// Runs an action that opens a common file dialog, types `path` into its
// file name box and presses its OK button, or Cancel when path is empty.
// A question that follows is answered with `answer` (IDYES: Save, IDNO:
// Don't Save, IDCANCEL); every other message box is read and closed with
// OK.
FileDialog ChooseInFileDialog(const std::function<void()>& action, const std::wstring& path, int answer = IDNO);

// Presses a key in the program (as PressKey) that may ask whether to save
// the plan first, and answers the question with `answer`; the box read.
ModalBox PressKeyAndAnswer(UINT virtualKey, bool control, int answer);

}  // namespace tallyhorn::uitest
