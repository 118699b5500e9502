/*
 * Drives the calculator's plan window the way a person would and reads its state back through the
 * Win32 controls, for the UI tests. Keys and clicks are posted to the target control, and a quit
 * message is posted behind them, so RunMessageLoop returns only once that input has been handled.
 * Modal dialogs opened by an action are answered from 50 ms thread timers. A timer callback finds
 * the dialog among the thread's windows, records what it showed through a file-level pointer to
 * the caller's FileDialog or ScratchBox, and presses its buttons. Each entry point sets that
 * shared state before starting its timer and clears the pointer after killing it.
 */
#include "tests/ui/plan_fixture.h"

#include <commctrl.h>

#include <array>

#include "ui/win32/file_io.h"
#include "ui/win32/unicode.h"

namespace tallyhorn::uitest {

// The trailing counts multiply the horses per leg, e.g. the first Trifecta is 2 × 1 × 2 = 4 bets
// at $1, and the first Pick-4 is 3 × 1 × 2 × 1 = 6 bets at $0.10 = $0.60.
const std::vector<std::string> kMixedPlan{
    "$1 Trifecta: 1,2 / 5 / 3,4",         // 4 bets, $4
    "$0.10 Pick-4: 1,2,3 / 4 / 5,6 / 7",  // 6 bets, $0.60
    "$1 Trifecta: 1 / 5 / 3,4,6",         // 3 bets, two of them on the first Trifecta
    "$2 Exacta: 1 / 2,3",                 // 2 bets, $4
    "$1.50 Pick-4: 1 / 4 / 5,6,8 / 7",    // 3 bets, two of them on the first Pick-4
};

namespace {

// Asks for the length first and allocates one extra character for the terminator GetWindowTextW
// writes. It then trims back to the length so the UTF-8 text carries no trailing null; a window
// with no text gives "".
std::string WideText(HWND window) {
  const int length = GetWindowTextLengthW(window);
  std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
  GetWindowTextW(window, text.data(), length + 1);
  text.resize(static_cast<std::size_t>(length));
  return Utf8Of(text);
}

// Holds Ctrl, Shift and Alt down in the thread's key state as asked, and
// puts them back when it goes.
class HeldKeys {
 public:
  // Copies the thread's 256-entry key state and sets the down bit 0x80 for each asked modifier.
  // Only the thread's state changes, which is what GetKeyState reads while the posted messages are
  // handled; no real input is sent.
  HeldKeys(bool control, bool shift, bool alt) {
    GetKeyboardState(before_.data());
    std::array<BYTE, 256> keys = before_;
    if (control) keys[VK_CONTROL] = 0x80;
    if (shift) keys[VK_SHIFT] = 0x80;
    if (alt) keys[VK_MENU] = 0x80;
    SetKeyboardState(keys.data());
  }
  // The messages are posted and handled inside the owner's scope, so the keys stay down for them
  // and are put back afterwards.
  ~HeldKeys() { SetKeyboardState(before_.data()); }
  HeldKeys(const HeldKeys&) = delete;
  HeldKeys& operator=(const HeldKeys&) = delete;

 private:
  std::array<BYTE, 256> before_{};
};

// The control of the plan window that has the focus, or its list.
HWND PlanTarget() {
  HWND focus = GetFocus();
  // Focus counts only inside the plan window; with the focus on the calculator, for example, the
  // key goes to the plan's list.
  if (focus != nullptr && IsChild(PlanWindow(), focus)) return focus;
  return PlanControl(kPlanListId);
}

// --- file dialogs ---

FileDialog* watchedDialog = nullptr;
// Empty means the file dialog is cancelled rather than filled in.
std::wstring typedPath;
// The button ID clicked on the save question, IDYES, IDNO or IDCANCEL.
int questionAnswer = IDNO;
bool dialogDone = false;  // the file dialog has been answered
// Keeps a box that is still found on a later tick from being read and clicked twice.
HWND lastBox = nullptr;   // the last message box read and closed

// A visible dialog of this thread other than the calculator, with the title
// asked for (any title when wanted is empty).
struct Search {
  std::wstring wanted;
  bool notWanted = false;  // any title but `wanted`
  HWND found = nullptr;
};

// Skips the calculator, hidden windows and any class but the standard dialog class "#32770", then
// compares at most 63 title characters. The `!= notWanted` flips the match, so notWanted finds the
// first dialog whose title differs. Returning FALSE stops the enumeration at the first match.
BOOL CALLBACK FindDialog(HWND window, LPARAM lParam) {
  auto* search = reinterpret_cast<Search*>(lParam);
  if (window == CalculatorDialog() || !IsWindowVisible(window)) return TRUE;
  std::array<wchar_t, 32> name{};
  GetClassNameW(window, name.data(), static_cast<int>(name.size()));
  if (std::wstring(name.data()) != L"#32770") return TRUE;
  std::array<wchar_t, 64> title{};
  GetWindowTextW(window, title.data(), static_cast<int>(title.size()));
  if ((std::wstring(title.data()) == search->wanted) != search->notWanted) {
    search->found = window;
    return FALSE;
  }
  return TRUE;
}

// Reads a message box's text and button captions.
struct BoxRead {
  std::string text;
  std::vector<std::string> buttons;
};

// Buttons are collected in enumeration order; among Static children that are not icons, the last
// non-empty text wins.
BOOL CALLBACK ReadBoxText(HWND child, LPARAM lParam) {
  auto* read = reinterpret_cast<BoxRead*>(lParam);
  std::array<wchar_t, 16> name{};
  GetClassNameW(child, name.data(), static_cast<int>(name.size()));
  if (_wcsicmp(name.data(), L"Button") == 0) read->buttons.push_back(WideText(child));
  if (_wcsicmp(name.data(), L"Static") == 0 && (GetWindowLongW(child, GWL_STYLE) & SS_TYPEMASK) != SS_ICON) {
    const std::string text = WideText(child);
    if (!text.empty()) read->text = text;
  }
  return TRUE;
}

// A thread timer is dispatched by whichever message loop the thread is running, here the file
// dialog's or a message box's modal loop. Before dialogDone it looks for a dialog not titled as
// the plan, the file dialog. After that it looks only for boxes titled as the plan.
void CALLBACK DriveFileDialog(HWND, UINT, UINT_PTR, DWORD) {
  if (watchedDialog == nullptr) return;
  if (dialogDone) {
    // The message boxes that may follow carry the plan's title: a question
    // (it has a Yes button, named Save) and warnings.
    Search search{kPlanTitle, false, nullptr};
    EnumThreadWindows(GetCurrentThreadId(), FindDialog, reinterpret_cast<LPARAM>(&search));
    if (search.found == nullptr || search.found == lastBox) return;
    lastBox = search.found;
    BoxRead read;
    EnumChildWindows(search.found, ReadBoxText, reinterpret_cast<LPARAM>(&read));
    // A box with a Yes button is taken as the save question and answered with questionAnswer; any
    // other box is read and closed with OK.
    if (GetDlgItem(search.found, IDYES) != nullptr) {
      watchedDialog->questionShown = true;
      watchedDialog->questionText = read.text;
      watchedDialog->questionButtons = read.buttons;
      SendMessageW(GetDlgItem(search.found, questionAnswer), BM_CLICK, 0, 0);
    } else {
      watchedDialog->boxShown = true;
      watchedDialog->boxText = read.text;
      SendMessageW(GetDlgItem(search.found, IDOK), BM_CLICK, 0, 0);
    }
    return;
  }
  Search search{kPlanTitle, true, nullptr};
  EnumThreadWindows(GetCurrentThreadId(), FindDialog, reinterpret_cast<LPARAM>(&search));
  if (search.found == nullptr) return;
  const HWND box = search.found;
  // Set before any button is clicked, so every later tick looks only for the boxes that follow.
  dialogDone = true;
  watchedDialog->shown = true;
  watchedDialog->title = WideText(box);
  if (typedPath.empty()) {
    SendMessageW(GetDlgItem(box, IDCANCEL), BM_CLICK, 0, 0);
    return;
  }
  // The file name box: a combo box in the Explorer-style dialog, an edit in
  // the older one.
  HWND name = GetDlgItem(box, 0x47c);
  if (name == nullptr) name = GetDlgItem(box, 0x480);
  // The name is set outright with WM_SETTEXT and OK pressed at once, so no typing is simulated.
  SendMessageW(name, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(typedPath.c_str()));
  SendMessageW(GetDlgItem(box, IDOK), BM_CLICK, 0, 0);
}

}  // namespace

// An ASSERT failure in SetUp stops the test before its body runs with no plan window.
void PlanTest::SetUp() {
  CalculatorTest::SetUp();
  ASSERT_NE(StartPlan(), nullptr) << "the plan window could not be created";
}

void PlanTest::TearDown() { CalculatorTest::TearDown(); }

// Calls the base class's TearDown and SetUp directly rather than PlanTest's own, so planFile can
// be passed to StartPlan.
void PlanTest::Restart(const std::wstring& planFile) {
  CalculatorTest::TearDown();
  CalculatorTest::SetUp();
  StartPlan(planFile);
}

HWND PlanControl(int id) { return GetDlgItem(PlanWindow(), id); }

// Reads four sub-items per row, each up to 1023 characters; an empty list gives no rows.
std::vector<std::vector<std::string>> PlanRows() {
  const HWND list = PlanControl(kPlanListId);
  std::vector<std::vector<std::string>> rows;
  const auto count = static_cast<int>(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
  for (int row = 0; row < count; ++row) {
    std::vector<std::string> cells;
    for (int column = 0; column < 4; ++column) {
      std::array<wchar_t, 1024> text{};
      LVITEMW item{};
      item.iSubItem = column;
      item.pszText = text.data();
      item.cchTextMax = static_cast<int>(text.size());
      SendMessageW(list, LVM_GETITEMTEXTW, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
      cells.push_back(Utf8Of(text.data()));
    }
    rows.push_back(cells);
  }
  return rows;
}

std::vector<std::string> PlanLines() {
  std::vector<std::string> lines;
  for (const auto& row : PlanRows()) lines.push_back(row[1]);
  return lines;
}

std::string PlanSummary() { return WideText(PlanControl(kPlanSummaryId)); }

std::string PlanTitle() { return WideText(PlanWindow()); }

bool PlanShown() { return IsWindowVisible(PlanWindow()) != FALSE; }

// The intersection equals the window's rectangle only when the window lies wholly inside. A window
// 10 px past the right edge gives a narrower intersection and false.
bool InWorkArea(HWND window) {
  RECT rect{};
  GetWindowRect(window, &rect);
  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTOPRIMARY), &monitor);
  RECT inside{};
  return IntersectRect(&inside, &rect, &monitor.rcWork) && EqualRect(&inside, &rect);
}

// Searching from -1 starts before the first item, so the first selected row comes back, or -1 when
// none is selected.
int SelectedPlanRow() {
  return static_cast<int>(
      SendMessageW(PlanControl(kPlanListId), LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
}

// Gives "" when the clipboard cannot be opened or holds no Unicode text. The memory is read only
// while locked, and the clipboard is always closed once opened.
std::string ClipboardUnicodeText() {
  std::string text;
  if (!OpenClipboard(PlanWindow())) return text;
  if (HANDLE data = GetClipboardData(CF_UNICODETEXT); data != nullptr) {
    if (const auto* chars = static_cast<const wchar_t*>(GlobalLock(data)); chars != nullptr) {
      text = Utf8Of(chars);
      GlobalUnlock(data);
    }
  }
  CloseClipboard();
  return text;
}

// When ReadWholeFile gives no bytes, "(no file)" stands in, so a comparison fails with a readable
// value.
std::string FileBytes(const std::wstring& path) { return ReadWholeFile(path).bytes.value_or("(no file)"); }

std::string TextOf(const std::vector<std::string>& lines) {
  std::string text;
  // {"a", "b"} gives "a\r\nb\r\n", so the last line is ended too; no lines give "".
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

void TypeTicket(const std::string& text) {
  Focus(IDC_TICKET);
  // Replaces the box's text outright, so earlier text never mixes with the ticket.
  SendMessageW(Control(IDC_TICKET), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(Utf16Of(text).c_str()));
  PressKey(VK_RETURN);
}

void AddToPlan(const std::vector<std::string>& tickets) {
  for (const std::string& ticket : tickets) {
    TypeTicket(ticket);
    PressKey(VK_RETURN, true);
  }
}

void ClickPlan(int id) {
  HWND button = PlanControl(id);
  // ADD_FAILURE marks the test failed but lets it go on.
  if (button == nullptr || !IsWindowVisible(button) || !IsWindowEnabled(button)) {
    ADD_FAILURE() << "plan button " << id << " cannot be clicked: it is missing, hidden or disabled";
    return;
  }
  SendMessageW(button, BM_CLICK, 0, 0);
}

void ClickPlanRow(int row) {
  // As a person picks a row from the keyboard: the first, then down.
  FocusPlan(kPlanListId);
  PressPlanKey(VK_HOME);
  // Row 0 takes only the Home key.
  for (int i = 0; i < row; ++i) PressPlanKey(VK_DOWN);
}

void DoubleClickPlanRow(int row) {
  const HWND list = PlanControl(kPlanListId);
  RECT rect{};
  // LVM_GETITEMRECT reads the portion to measure from rect.left on input.
  rect.left = LVIR_BOUNDS;
  SendMessageW(list, LVM_GETITEMRECT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&rect));
  // The centre of the row's bounds gets the down, up, double-click, up order a real double-click
  // produces.
  const LPARAM point = MAKELPARAM((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
  PostMessageW(list, WM_LBUTTONDOWN, MK_LBUTTON, point);
  PostMessageW(list, WM_LBUTTONUP, 0, point);
  PostMessageW(list, WM_LBUTTONDBLCLK, MK_LBUTTON, point);
  PostMessageW(list, WM_LBUTTONUP, 0, point);
  // WM_QUIT is retrieved only once no other posted message waits, so the loop ends after the four
  // clicks are handled.
  PostQuitMessage(kLoopStoppedByTest);
  RunMessageLoop();
}

void FocusPlan(int id) { SetFocus(PlanControl(id)); }

int PressPlanKey(UINT virtualKey, bool control, bool shift) {
  const HWND target = PlanTarget();
  const HeldKeys held(control, shift, false);
  // The scan code goes in bits 16–23 with a repeat count of 1; the key-up adds bits 30 and 31,
  // previous state down and release.
  const auto scan = static_cast<LPARAM>(MapVirtualKeyW(virtualKey, MAPVK_VK_TO_VSC)) << 16;
  PostMessageW(target, WM_KEYDOWN, virtualKey, scan | 1);
  PostMessageW(target, WM_KEYUP, virtualKey, scan | 1 | (LPARAM{3} << 30));
  PostQuitMessage(kLoopStoppedByTest);
  return RunMessageLoop();
}

void PressPlanMnemonic(char letter) {
  const HWND target = PlanTarget();
  const HeldKeys held(false, false, true);
  // The character Alt and the letter make; bit 29 says Alt is down.
  PostMessageW(target, WM_SYSCHAR, static_cast<WPARAM>(letter), LPARAM{1} | (LPARAM{1} << 29));
  PostQuitMessage(kLoopStoppedByTest);
  RunMessageLoop();
}

// Each pass waits up to 20 ms for input, then dispatches everything queued. Unsigned subtraction
// of tick counts keeps the ten-second limit right across a GetTickCount wraparound.
void WaitForCount() {
  const DWORD start = GetTickCount();
  while (PlanSummary().find("counting") != std::string::npos) {
    if (GetTickCount() - start > 10000) {
      ADD_FAILURE() << "the count did not end within ten seconds";
      return;
    }
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
  }
}

namespace {

ScratchBox* watchedScratch = nullptr;
std::wstring scratchRace;
std::wstring scratchHorse;
// Ticks of the 50 ms timer with no box; 40 of them are about two seconds.
int scratchTicks = 0;

// Matches any visible top-level window of the thread by its text alone, with no class check.
BOOL CALLBACK FindScratchBox(HWND window, LPARAM found) {
  if (IsWindowVisible(window) && WideWindowText(window) == kPlanScratchTitle) {
    *reinterpret_cast<HWND*>(found) = window;
    return FALSE;
  }
  return TRUE;
}

// Runs in the box's own loop: fills the box in and presses OK, then ends
// the test's loop; ends it too when no box comes within two seconds.
void CALLBACK DriveScratchBox(HWND, UINT, UINT_PTR timer, DWORD) {
  if (watchedScratch == nullptr) return;
  HWND box = nullptr;
  EnumThreadWindows(GetCurrentThreadId(), FindScratchBox, reinterpret_cast<LPARAM>(&box));
  if (box == nullptr) {
    if (++scratchTicks > 40) {
      KillTimer(nullptr, timer);
      watchedScratch = nullptr;
      PostQuitMessage(kLoopStoppedByTest);
    }
    return;
  }
  KillTimer(nullptr, timer);
  watchedScratch->shown = true;
  // Read before the race is typed over, so it is what the box filled in by itself.
  watchedScratch->filledRace = Utf8Of(WideWindowText(GetDlgItem(box, kPlanScratchRaceId)));
  // Cleared before OK is pressed, so a tick that fires during the click does nothing.
  watchedScratch = nullptr;
  if (!scratchRace.empty()) SetWindowTextW(GetDlgItem(box, kPlanScratchRaceId), scratchRace.c_str());
  SetWindowTextW(GetDlgItem(box, kPlanScratchHorseId), scratchHorse.c_str());
  SendMessageW(GetDlgItem(box, IDOK), BM_CLICK, 0, 0);
  PostQuitMessage(kLoopStoppedByTest);
}

}  // namespace

ScratchBox ScratchWithCtrlK(const std::wstring& race, const std::wstring& horse) {
  ScratchBox box;
  watchedScratch = &box;
  scratchRace = race;
  scratchHorse = horse;
  scratchTicks = 0;
  // The timer starts before Ctrl+K is posted. No quit is posted behind the keys, so the loop ends
  // only through the timer, either after the box is answered or after 40 empty ticks.
  const UINT_PTR timer = SetTimer(nullptr, 0, 50, DriveScratchBox);
  {
    const HWND target = PlanTarget();
    const HeldKeys held(true, false, false);
    const auto scan = static_cast<LPARAM>(MapVirtualKeyW('K', MAPVK_VK_TO_VSC)) << 16;
    PostMessageW(target, WM_KEYDOWN, 'K', scan | 1);
    PostMessageW(target, WM_KEYUP, 'K', scan | 1 | (LPARAM{3} << 30));
    RunMessageLoop();
  }
  KillTimer(nullptr, timer);
  watchedScratch = nullptr;
  return box;
}

// The action runs synchronously; while the dialog it opens is up, that dialog's modal loop
// dispatches the timer. Once the action returns, the timer is killed and the filled FileDialog
// returned.
FileDialog ChooseInFileDialog(const std::function<void()>& action, const std::wstring& path, int answer) {
  FileDialog dialog;
  watchedDialog = &dialog;
  typedPath = path;
  questionAnswer = answer;
  dialogDone = false;
  lastBox = nullptr;
  const UINT_PTR timer = SetTimer(nullptr, 0, 50, DriveFileDialog);
  action();
  KillTimer(nullptr, timer);
  watchedDialog = nullptr;
  return dialog;
}

ModalBox PressKeyAndAnswer(UINT virtualKey, bool control, int answer) {
  const AnswerBoxesWith answering(answer);
  return PressKeyAndCloseModalBox(virtualKey, control);
}

}  // namespace tallyhorn::uitest
