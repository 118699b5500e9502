/*
 * Drives the calculator dialog the way a person would and reads it back through USER32 calls. Form
 * readers walk controls by ID or in child order, and clicks and typed sizes are sent straight to
 * the controls. Keys and characters are posted instead, and the thread's message loop then runs
 * until a WM_QUIT carrying kLoopStoppedByTest ends it. Two hooks on the current thread fill the
 * shared Counts record that CycleCounter reads. A thread timer fires inside whichever loop is
 * running, including a message box's own loop, to find, read and close the box into the ModalBox
 * that watchedBox points at; quitAfterBox, boxAnswer and holding are set before such a loop runs
 * and reset after.
 */
#include "tests/ui/calculator_fixture.h"

#include <array>
#include <cstring>

namespace tallyhorn::uitest {
namespace {

// Removes every message still queued, WM_QUIT included.
void DrainMessages() {
  // Called before creating and after destroying the calculator, so a key or WM_QUIT left by one
  // test cannot reach the next test's message loop.
  MSG message;
  while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
  }
}

std::string WindowText(HWND window) {
  // The zeroed buffer makes the result empty when the call fails; text longer than 4095 characters
  // comes back cut short.
  std::array<char, 4096> buffer{};
  GetWindowTextA(window, buffer.data(), static_cast<int>(buffer.size()));
  return buffer.data();
}

std::string ClassName(HWND window) {
  // Class names longer than 63 characters would be cut short; the classes compared here are far
  // shorter.
  std::array<char, 64> buffer{};
  GetClassNameA(window, buffer.data(), static_cast<int>(buffer.size()));
  return buffer.data();
}

// The compare ignores case, and check boxes and radio buttons share the Button class, so they
// count as buttons here too.
bool IsButton(HWND window) { return _stricmp(ClassName(window).c_str(), "Button") == 0; }

// --- cycle counting ---

struct Counts {
  // One per WM_INITDIALOG sent to the calculator, which the header treats as the end of a
  // recalculation.
  int cycles = 0;
  // One per EN_CHANGE command from a size edit, nested or not.
  int sizeChanges = 0;
  // Raised before the dialog handles a size change and lowered after it returns, so a deepest of 1
  // means no size change was sent while another was being handled, and 2 means one arrived inside
  // another.
  int depth = 0;
  int deepest = 0;
} counts;

// Only EN_CHANGE notifications sent to the calculator from an edit that RowOfSizeEdit maps to a
// row (0 or more) match.
bool IsSizeChange(HWND target, UINT message, WPARAM wParam) {
  return target == CalculatorDialog() && message == WM_COMMAND && HIWORD(wParam) == EN_CHANGE &&
         RowOfSizeEdit(LOWORD(wParam)) >= 0;
}

// WH_CALLWNDPROC sees a message sent with SendMessage before the window procedure runs; only
// HC_ACTION carries a CWPSTRUCT.
LRESULT CALLBACK BeforeProcedure(int code, WPARAM wParam, LPARAM lParam) {
  if (code == HC_ACTION) {
    const auto* sent = reinterpret_cast<const CWPSTRUCT*>(lParam);
    if (sent->hwnd == CalculatorDialog() && sent->message == WM_INITDIALOG) ++counts.cycles;
    if (IsSizeChange(sent->hwnd, sent->message, sent->wParam)) {
      ++counts.sizeChanges;
      if (++counts.depth > counts.deepest) counts.deepest = counts.depth;
    }
  }
  // The message is always passed on, so the dialog behaves as it would without the counter.
  return CallNextHookEx(nullptr, code, wParam, lParam);
}

// WH_CALLWNDPROCRET sees the same sent message after the procedure returns, so each raise of depth
// in BeforeProcedure is matched here.
LRESULT CALLBACK AfterProcedure(int code, WPARAM wParam, LPARAM lParam) {
  if (code == HC_ACTION) {
    const auto* sent = reinterpret_cast<const CWPRETSTRUCT*>(lParam);
    if (IsSizeChange(sent->hwnd, sent->message, sent->wParam)) --counts.depth;
  }
  return CallNextHookEx(nullptr, code, wParam, lParam);
}

// --- modal boxes ---

ModalBox* watchedBox = nullptr;
// Empty timer ticks since WatchModalBox reset it; CloseModalBox gives up once it passes its limit.
int timerTicks = 0;
// The button a watched box is answered with; AnswerBoxesWith changes it for its lifetime.
int boxAnswer = IDOK;
// Set while a key that may open a box is pressed: the message loop is
// ended once the box is closed, or once it is clear that none opened (a
// WM_QUIT queued earlier would end the box's own modal loop at once).
bool quitAfterBox = false;

// Called for each child of a box, in enumeration order: button captions are appended to buttons,
// an icon static sets the two icon flags, and any other static with text replaces text and
// wideText, so the last such static wins. Every path returns TRUE, so every child is visited.
BOOL CALLBACK ReadBoxChild(HWND child, LPARAM) {
  if (_stricmp(ClassName(child).c_str(), "Button") == 0) {
    watchedBox->buttons.push_back(WindowText(child));
    return TRUE;
  }
  if (_stricmp(ClassName(child).c_str(), "Static") != 0) return TRUE;
  const LONG style = GetWindowLongA(child, GWL_STYLE);
  if ((style & SS_TYPEMASK) == SS_ICON) {
    const auto icon = reinterpret_cast<HICON>(SendMessageA(child, STM_GETICON, 0, 0));
    // The icon handle is compared with the system's stock icons; a static with no icon sets
    // neither flag.
    watchedBox->informationIcon = icon != nullptr && icon == LoadIconA(nullptr, IDI_INFORMATION);
    watchedBox->warningIcon = icon != nullptr && icon == LoadIconA(nullptr, IDI_WARNING);
  } else if (const std::string text = WindowText(child); !text.empty()) {
    watchedBox->text = text;
    // The same static is read again as UTF-16, so wideText keeps characters that the ANSI read
    // cannot hold.
    std::array<wchar_t, 4096> wide{};
    GetWindowTextW(child, wide.data(), static_cast<int>(wide.size()));
    watchedBox->wideText = wide.data();
  }
  return TRUE;
}

// Stops at the first visible window of class #32770 (the system dialog class) that is not the
// calculator; the HWND behind `found` stays null when there is none.
BOOL CALLBACK FindBox(HWND window, LPARAM found) {
  if (window != CalculatorDialog() && IsWindowVisible(window) && ClassName(window) == "#32770") {
    *reinterpret_cast<HWND*>(found) = window;
    return FALSE;
  }
  return TRUE;
}

// Runs inside the message box's own modal loop: reads the box, then
// presses its OK button.
void CALLBACK CloseModalBox(HWND, UINT, UINT_PTR timer, DWORD) {
  HWND box = nullptr;
  EnumThreadWindows(GetCurrentThreadId(), FindBox, reinterpret_cast<LPARAM>(&box));
  if (box == nullptr) {
    // No box came: give up. A key is handled at once, so a box it opens
    // is up within a few ticks.
    if (++timerTicks > (quitAfterBox ? 5 : 100)) {
      KillTimer(nullptr, timer);
      if (quitAfterBox) PostQuitMessage(kLoopStoppedByTest);
    }
    return;
  }
  // The box is read only once, so the timer is stopped before the box is clicked.
  KillTimer(nullptr, timer);
  watchedBox->shown = true;
  // Read while the box is still up; a modal box disables its owner until it closes.
  watchedBox->ownerDisabled = !IsWindowEnabled(CalculatorDialog());
  watchedBox->caption = WindowText(box);
  EnumChildWindows(box, ReadBoxChild, 0);
  HWND button = GetDlgItem(box, boxAnswer);
  // A box without the asked button, such as a plain OK box, is closed with OK instead.
  if (button == nullptr) button = GetDlgItem(box, IDOK);
  // The click ends the box's modal loop, so control returns to the action that opened it.
  SendMessageA(button, BM_CLICK, 0, 0);
  // The quit is posted only now, once the box's own loop has ended, so it stops the test's loop
  // and not the box's.
  if (quitAfterBox) PostQuitMessage(kLoopStoppedByTest);
}

// Posts a key's press and release to the focused control (or the dialog),
// with Ctrl and Shift held as asked, and runs the message loop until
// WM_QUIT: posted right behind the key, or by the box watcher.
int RunKey(UINT virtualKey, bool control, bool shift, bool postQuit) {
  // The key goes where a person's would: to the control with the focus, in
  // whichever of the program's windows it is (the calculator when none).
  HWND target = GetFocus();
  // No focus, or focus in a hidden window, sends the key to the calculator itself.
  const HWND root = target != nullptr ? GetAncestor(target, GA_ROOT) : nullptr;
  if (root == nullptr || !IsWindowVisible(root)) target = CalculatorDialog();
  // Posted keys do not move the thread's key state, so Ctrl and Shift are
  // held down in it for as long as the loop runs.
  BYTE keys[256]{};
  // Only the Ctrl and Shift bytes are changed, and only those two are put back after the loop;
  // 0x80 marks a key as down.
  GetKeyboardState(keys);
  const BYTE controlBefore = keys[VK_CONTROL];
  const BYTE shiftBefore = keys[VK_SHIFT];
  if (control || shift) {
    if (control) keys[VK_CONTROL] = 0x80;
    if (shift) keys[VK_SHIFT] = 0x80;
    SetKeyboardState(keys);
  }
  // The scan code goes in bits 16 to 23 of lParam, and the low bits carry a repeat count of 1.
  const auto scan = static_cast<LPARAM>(MapVirtualKeyA(virtualKey, MAPVK_VK_TO_VSC)) << 16;
  PostMessageA(target, WM_KEYDOWN, virtualKey, scan | 1);
  // Bits 30 and 31 mark a release: the key was down and is now going up.
  PostMessageA(target, WM_KEYUP, virtualKey, scan | 1 | (LPARAM{3} << 30));
  // The quit is queued behind both key messages; with postQuit false, CloseModalBox posts it
  // instead.
  if (postQuit) PostQuitMessage(kLoopStoppedByTest);
  const int result = RunMessageLoop();
  if (control || shift) {
    keys[VK_CONTROL] = controlBefore;
    keys[VK_SHIFT] = shiftBefore;
    SetKeyboardState(keys);
  }
  return result;
}

}  // namespace

void CalculatorTest::SetUp() {
  DrainMessages();
  dialog = CreateCalculator(GetModuleHandleA(nullptr));
  // A failed assert in SetUp skips the test body; TearDown still runs.
  ASSERT_NE(dialog, nullptr) << "the dialog could not be created from template " << IDD_CALCULATOR;
}

void CalculatorTest::TearDown() {
  DestroyCalculator();
  DrainMessages();
}

HWND Control(int id) { return GetDlgItem(CalculatorDialog(), id); }

std::string Text(int id) { return WindowText(Control(id)); }

bool Checked(int id) { return IsDlgButtonChecked(CalculatorDialog(), id) == BST_CHECKED; }

// False as well when the dialog itself is hidden.
bool Visible(int id) { return IsWindowVisible(Control(id)) != FALSE; }

std::vector<int> TickedHorses(Row row) {
  std::vector<int> horses;
  for (int slot = 0; slot < kSlotCount; ++slot) {
    // Hidden boxes are read too, so a ticked box hidden by its field size still counts: slot 14
    // gives horse 15.
    if (Checked(BoxId(row, slot))) horses.push_back(slot + 1);
  }
  return horses;
}

std::vector<int> VisibleHorses(Row row) {
  std::vector<int> horses;
  for (int slot = 0; slot < kSlotCount; ++slot) {
    if (Visible(BoxId(row, slot))) horses.push_back(slot + 1);
  }
  return horses;
}

std::vector<int> CheckedBetButtons() {
  std::vector<int> ids;
  for (int id : BetTypeButtonIds) {
    if (Checked(id)) ids.push_back(id);
  }
  return ids;
}

std::vector<int> CheckedUnitButtons() {
  std::vector<int> ids;
  for (int id : UnitButtonIds) {
    if (Checked(id)) ids.push_back(id);
  }
  return ids;
}

std::vector<std::string> FormSnapshot() {
  std::vector<std::string> controls;
  // Dialog children are walked in z-order, which follows the template's order.
  for (HWND child = GetWindow(CalculatorDialog(), GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
    std::string line = std::to_string(GetDlgCtrlID(child)) + " \"" + WindowText(child) + "\"";
    // Only Button-class controls get a check state.
    if (IsButton(child)) line += SendMessageA(child, BM_GETCHECK, 0, 0) == BST_CHECKED ? " checked" : " unchecked";
    // The control's own WS_VISIBLE style is read, so a shown control reads "shown" even while the
    // dialog is hidden.
    line += (GetWindowLongA(child, GWL_STYLE) & WS_VISIBLE) != 0 ? " shown" : " hidden";
    controls.push_back(line);
  }
  return controls;
}

void Click(int id) {
  HWND control = Control(id);
  // ADD_FAILURE lets the test go on; no click is sent.
  if (control == nullptr || !IsWindowVisible(control) || !IsWindowEnabled(control)) {
    ADD_FAILURE() << "control " << id << " cannot be clicked: it is missing, hidden or disabled";
    return;
  }
  // BM_CLICK is sent, not posted, so the dialog has handled the click's command before this
  // returns.
  SendMessageA(control, BM_CLICK, 0, 0);
}

void ClickHorses(Row row, const std::vector<int>& horses) {
  // Horses are numbered from 1, so horse 1 is slot 0.
  for (int horse : horses) Click(BoxId(row, horse - 1));
}

void BuildBusyPick4() {
  Click(IDC_BET_PICK_4);
  Click(IDC_UNIT_2);
  // Row A is widened to 20 first so that horse 15's box is shown and can be ticked; the size of 12
  // typed next hides it but leaves it ticked.
  TypeSize(0, "20");
  ClickHorses(0, {1, 2, 15});
  TypeSize(0, "12");
  TypeSize(1, "9");
  TypeSize(2, "14");
  TypeSize(3, "10");
  ClickHorses(1, {3, 4});
  ClickHorses(2, {14});
  ClickHorses(3, {2, 9});
}

void TypeSize(Row row, const char* text) {
  HWND edit = Control(SizeEditId(row));
  if (edit == nullptr || !IsWindowVisible(edit)) {
    ADD_FAILURE() << "the size edit of row " << row << " is hidden: nobody could type \"" << text << "\" into it";
    return;
  }
  // WM_SETTEXT replaces the whole text at once; the edit reports it to the dialog as one
  // EN_CHANGE.
  SendMessageA(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text));
}

int PressKey(UINT virtualKey, bool control, bool shift) { return RunKey(virtualKey, control, shift, true); }

int FocusId() {
  HWND focus = GetFocus();
  // 0 also when the focus is in a window that is not a child of the calculator.
  return focus != nullptr && IsChild(CalculatorDialog(), focus) ? GetDlgCtrlID(focus) : 0;
}

CycleCounter::CycleCounter()
    : before_(SetWindowsHookExA(WH_CALLWNDPROC, BeforeProcedure, nullptr, GetCurrentThreadId())),
      after_(SetWindowsHookExA(WH_CALLWNDPROCRET, AfterProcedure, nullptr, GetCurrentThreadId())) {
  // Counts are shared file-wide, so each new counter resets them and sees only what happens during
  // its own lifetime.
  counts = Counts{};
}

CycleCounter::~CycleCounter() {
  UnhookWindowsHookEx(before_);
  UnhookWindowsHookEx(after_);
}

int CycleCounter::cycles() const { return counts.cycles; }
int CycleCounter::sizeChanges() const { return counts.sizeChanges; }
int CycleCounter::deepestSizeChange() const { return counts.deepest; }

void Focus(int id) { SetFocus(Control(id)); }

namespace {

// Puts one block of text of the given format on the clipboard, alone.
void PutOnClipboard(UINT format, const void* text, std::size_t bytes) {
  // The assert returns at once, leaving the clipboard unchanged.
  ASSERT_TRUE(OpenClipboard(CalculatorDialog())) << "the clipboard is taken";
  // Emptying the clipboard clears every format, so the new text is the only one.
  EmptyClipboard();
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes);
  if (block != nullptr) {
    std::memcpy(GlobalLock(block), text, bytes);
    GlobalUnlock(block);
    // Once SetClipboardData accepts the block, the clipboard owns it; it is freed here only when
    // the call fails.
    if (SetClipboardData(format, block) == nullptr) GlobalFree(block);
  }
  CloseClipboard();
}

}  // namespace

// The size includes the terminating zero.
void SetClipboardText(const std::string& text) { PutOnClipboard(CF_TEXT, text.c_str(), text.size() + 1); }

void SetClipboardUnicodeText(const std::wstring& text) {
  // Bytes, not characters: L"ab" takes 3 units of 2 bytes each, so 6 bytes.
  PutOnClipboard(CF_UNICODETEXT, text.c_str(), (text.size() + 1) * sizeof(wchar_t));
}

std::string ClipboardText() {
  std::string text;
  if (!OpenClipboard(CalculatorDialog())) return text;
  // The system also supplies CF_TEXT converted from Unicode text; the result stays empty when the
  // clipboard cannot be opened or holds no text.
  if (HANDLE data = GetClipboardData(CF_TEXT); data != nullptr) {
    if (const auto* bytes = static_cast<const char*>(GlobalLock(data)); bytes != nullptr) {
      text = bytes;
      GlobalUnlock(data);
    }
  }
  CloseClipboard();
  return text;
}

// The previous answer is saved and restored, so nested answerers undo in order.
AnswerBoxesWith::AnswerBoxesWith(int button) : before_(boxAnswer) { boxAnswer = button; }

AnswerBoxesWith::~AnswerBoxesWith() { boxAnswer = before_; }

ModalBox WatchModalBox(const std::function<void()>& action) {
  ModalBox box;
  // ReadBoxChild and CloseModalBox write through this pointer into the local box; it is cleared
  // before the box is returned.
  watchedBox = &box;
  timerTicks = 0;
  // A timer with no window is dispatched by whatever message loop runs on this thread, including
  // the box's own modal loop.
  const UINT_PTR timer = SetTimer(nullptr, 0, 20, CloseModalBox);
  action();
  KillTimer(nullptr, timer);
  watchedBox = nullptr;
  return box;
}

ModalBox ClickAndCloseModalBox(int id) {
  return WatchModalBox([id] { Click(id); });
}

ModalBox PressKeyAndCloseModalBox(UINT virtualKey, bool control, bool shift) {
  // RunKey is called without its own quit, which would end the box's modal loop at once; the
  // watcher posts it instead.
  quitAfterBox = true;
  const ModalBox box = WatchModalBox([virtualKey, control, shift] {
    // Any exit code other than the test's means the dialog ended the loop itself.
    EXPECT_EQ(RunKey(virtualKey, control, shift, false), kLoopStoppedByTest) << "the key closed the calculator";
  });
  quitAfterBox = false;
  return box;
}

ModalBox PostAndCloseModalBox(UINT message, WPARAM wParam, LPARAM lParam) {
  quitAfterBox = true;
  // The message is posted to the calculator and the loop runs; the box watcher posts the quit that
  // ends it.
  const ModalBox box = WatchModalBox([=] {
    PostMessageW(CalculatorDialog(), message, wParam, lParam);
    EXPECT_EQ(RunMessageLoop(), kLoopStoppedByTest) << "the message closed the calculator";
  });
  quitAfterBox = false;
  return box;
}

void TypeText(const std::wstring& text) {
  HWND target = GetFocus();
  // The assert returns before anything is posted.
  ASSERT_TRUE(target != nullptr && IsChild(CalculatorDialog(), target)) << "no control of the calculator has the focus";
  // Each UTF-16 unit is its own message, so a character outside the BMP arrives as two WM_CHAR
  // messages; an lParam of 1 is a repeat count of one.
  for (const wchar_t unit : text) PostMessageW(target, WM_CHAR, static_cast<WPARAM>(unit), 1);
  // The quit is queued behind the characters.
  PostQuitMessage(kLoopStoppedByTest);
  EXPECT_EQ(RunMessageLoop(), kLoopStoppedByTest);
}

namespace {

// --- a held key ---

struct Holding {
  // The key being held, its scan code already in bits 16 to 23, and the repeats still to post.
  UINT key = 0;
  LPARAM scan = 0;
  // Counts down to 0 with each repeat, becomes -1 once the release is posted, and stays there
  // while boxes are closed.
  int repeatsLeft = 0;
  // Filled in by CountBoxes and NextKeyMessage, and returned by HoldKeyAndCloseModalBoxes.
  HeldKey result;
} holding;

// The window a key goes to: the focus, when it is one of this thread's.
HWND KeyTarget() {
  HWND focus = GetFocus();
  // With no focus, the key goes to the calculator.
  return focus != nullptr ? focus : CalculatorDialog();
}

// Counts the dialog boxes created while the key is held.
LRESULT CALLBACK CountBoxes(int code, WPARAM wParam, LPARAM lParam) {
  // For HCBT_CREATEWND, wParam is the window being created; every #32770 window created is
  // counted, whether or not it is ever shown.
  if (code == HCBT_CREATEWND && ClassName(reinterpret_cast<HWND>(wParam)) == "#32770") ++holding.result.boxesOpened;
  return CallNextHookEx(nullptr, code, wParam, lParam);
}

// Runs in whichever message loop is running: sends the next repeat, then
// the release, then closes the boxes still up and ends the test's loop.
void CALLBACK NextKeyMessage(HWND, UINT, UINT_PTR timer, DWORD) {
  // One step per 30 ms tick. With repeats = 2: ticks 1 and 2 post repeats, tick 3 posts the
  // release, and each later tick closes one box, until a tick finds none and ends the loop.
  if (holding.repeatsLeft > 0) {
    --holding.repeatsLeft;
    // The target is looked up again on every tick, so it follows a focus the key moved; bit 30
    // marks the key as already down.
    PostMessageW(KeyTarget(), WM_KEYDOWN, holding.key, holding.scan | 1 | (LPARAM{1} << 30));
    return;
  }
  if (holding.repeatsLeft == 0) {
    --holding.repeatsLeft;
    PostMessageW(KeyTarget(), WM_KEYUP, holding.key, holding.scan | 1 | (LPARAM{3} << 30));
    HWND box = nullptr;
    EnumThreadWindows(GetCurrentThreadId(), FindBox, reinterpret_cast<LPARAM>(&box));
    // Checked as the release is posted, before that release is handled.
    holding.result.boxUpAtRelease = box != nullptr;
    return;
  }
  HWND box = nullptr;
  EnumThreadWindows(GetCurrentThreadId(), FindBox, reinterpret_cast<LPARAM>(&box));
  if (box != nullptr) {
    // Each box found replaces lastBox, so it ends up holding the last box closed; ownerDisabled is
    // left false here.
    holding.result.lastBox = ModalBox{};
    watchedBox = &holding.result.lastBox;
    watchedBox->shown = true;
    watchedBox->caption = WindowText(box);
    EnumChildWindows(box, ReadBoxChild, 0);
    watchedBox = nullptr;
    // Boxes are closed with OK whatever boxAnswer says.
    SendMessageA(GetDlgItem(box, IDOK), BM_CLICK, 0, 0);
    return;
  }
  // The timer is stopped once no box is left, and the test's loop is then ended.
  KillTimer(nullptr, timer);
  PostQuitMessage(kLoopStoppedByTest);
}

}  // namespace

HeldKey HoldKeyAndCloseModalBoxes(UINT virtualKey, int repeats) {
  // All state from an earlier hold is cleared, including the result.
  holding = Holding{};
  holding.key = virtualKey;
  holding.scan = static_cast<LPARAM>(MapVirtualKeyA(virtualKey, MAPVK_VK_TO_VSC)) << 16;
  holding.repeatsLeft = repeats;
  const HHOOK hook = SetWindowsHookExA(WH_CBT, CountBoxes, nullptr, GetCurrentThreadId());
  // The first press has bit 30 clear, as a fresh press does; the repeats follow from the timer.
  PostMessageW(KeyTarget(), WM_KEYDOWN, virtualKey, holding.scan | 1);
  SetTimer(nullptr, 0, 30, NextKeyMessage);
  EXPECT_EQ(RunMessageLoop(), kLoopStoppedByTest) << "the key closed the calculator";
  // The hook is removed only after the loop has ended, so boxes opened while closing others are
  // counted too.
  UnhookWindowsHookEx(hook);
  return holding.result;
}

}  // namespace tallyhorn::uitest
