// One copy of tallyhorn.exe per data folder: real processes, each started
// with TALLYHORN_DATA_DIR at a fresh folder, driven and read only through
// their windows from outside, as a person (or another program) would.
#include <gtest/gtest.h>

#include <algorithm>
#include <cwctype>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "res/resource.h"
#include "tests/files/temp_folder.h"
#include "ui/app/application.h"
#include "ui/app/one_copy.h"
#include "ui/win32/file_io.h"
#include "ui/win32/unicode.h"

namespace tallyhorn {
namespace {

// Tickets as the ticket box writes them, so a saved plan reads back the same.
const std::string kTrifecta = "$1 Trifecta: 1,2 / 5 / 3,4";
const std::string kExacta = "$2 Exacta: 1 / 2,3";
const std::string kPick4 = "$0.10 Pick-4: 1,2,3 / 4 / 5,6 / 7";

std::wstring ProgramPath() {
  wchar_t self[MAX_PATH];
  GetModuleFileNameW(nullptr, self, MAX_PATH);
  std::wstring path = self;
  path.resize(path.find_last_of(L'\\') + 1);
  path += Utf16Of(TALLYHORN_PROGRAM_FROM_TESTS);
  std::replace(path.begin(), path.end(), L'/', L'\\');
  return path;
}

// Polls until `done` holds or `milliseconds` have passed; whether it held.
bool WaitFor(const std::function<bool()>& done, DWORD milliseconds) {
  const ULONGLONG deadline = GetTickCount64() + milliseconds;
  for (;;) {
    if (done()) return true;
    if (GetTickCount64() >= deadline) return false;
    Sleep(50);
  }
}

// A window's text through WM_GETTEXT, which crosses processes (GetWindowText
// does not read another process's controls).
std::wstring TextOf(HWND window) {
  wchar_t text[1024]{};
  DWORD_PTR copied = 0;
  if (SendMessageTimeoutW(window, WM_GETTEXT, 1024, reinterpret_cast<LPARAM>(text), SMTO_NORMAL, 5000, &copied) == 0) {
    return L"";
  }
  return text;
}

std::wstring FirstLine(const std::wstring& text) { return text.substr(0, text.find_first_of(L"\r\n")); }

// A person's click on a button of another process's window.
void ClickButton(HWND button) {
  DWORD_PTR ignored = 0;
  SendMessageTimeoutW(button, BM_CLICK, 0, 0, SMTO_NORMAL, 10000, &ignored);
}

std::vector<std::string> FileLines(const std::wstring& path) {
  std::vector<std::string> lines;
  const FileRead read = ReadWholeFile(path);
  if (!read.bytes) return lines;
  std::size_t start = 0;
  while (start < read.bytes->size()) {
    std::size_t end = read.bytes->find('\n', start);
    if (end == std::string::npos) end = read.bytes->size();
    std::string line = read.bytes->substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty()) lines.push_back(line);
    start = end + 1;
  }
  return lines;
}

std::string PlanText(const std::vector<std::string>& tickets) {
  std::string text;
  for (const std::string& ticket : tickets) text += ticket + "\r\n";
  return text;
}

// The visible top-level windows of a process of a class, that `also`
// accepts.
std::vector<HWND> WindowsOf(DWORD process, const wchar_t* className, const std::function<bool(HWND)>& also) {
  struct Search {
    DWORD process;
    const wchar_t* className;
    const std::function<bool(HWND)>* also;
    std::vector<HWND> found;
  } search{process, className, &also, {}};
  EnumWindows(
      [](HWND window, LPARAM parameter) -> BOOL {
        auto& s = *reinterpret_cast<Search*>(parameter);
        DWORD owner = 0;
        GetWindowThreadProcessId(window, &owner);
        wchar_t name[64]{};
        GetClassNameW(window, name, 64);
        if (owner == s.process && IsWindowVisible(window) && lstrcmpiW(name, s.className) == 0 && (*s.also)(window)) {
          s.found.push_back(window);
        }
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

// One start of tallyhorn.exe with its own data folder; whatever the test
// does, the process is gone when this is.
class Copy {
 public:
  Copy(const std::wstring& dataFolder, const std::wstring& arguments, const std::wstring& currentFolder = L"") {
    SetEnvironmentVariableW(L"TALLYHORN_DATA_DIR", dataFolder.c_str());
    const std::wstring program = ProgramPath();
    std::wstring command = L"\"" + program + L"\"" + (arguments.empty() ? L"" : L" " + arguments);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    started_ = CreateProcessW(program.c_str(), command.data(), nullptr, nullptr, FALSE, 0, nullptr,
                              currentFolder.empty() ? nullptr : currentFolder.c_str(), &startup, &process_) != FALSE;
    EXPECT_TRUE(started_) << "could not start " << Utf8Of(program);
  }
  ~Copy() {
    if (!started_) return;
    ResumeThread(process_.hThread);
    if (WaitForSingleObject(process_.hProcess, 0) == WAIT_TIMEOUT) {
      TerminateProcess(process_.hProcess, 99);
      WaitForSingleObject(process_.hProcess, 30000);
    }
    CloseHandle(process_.hThread);
    CloseHandle(process_.hProcess);
  }
  Copy(const Copy&) = delete;
  Copy& operator=(const Copy&) = delete;

  // The exit code, once it has ended within `milliseconds`.
  std::optional<DWORD> Exit(DWORD milliseconds) const {
    if (!started_ || WaitForSingleObject(process_.hProcess, milliseconds) != WAIT_OBJECT_0) return std::nullopt;
    DWORD code = 0;
    GetExitCodeProcess(process_.hProcess, &code);
    return code;
  }
  bool Running() const { return started_ && WaitForSingleObject(process_.hProcess, 0) == WAIT_TIMEOUT; }

  // Its calculator: the dialog with the ticket box, once shown.
  HWND Calculator(DWORD milliseconds = 60000) const {
    return Find(L"#32770", [](HWND window) { return GetDlgItem(window, IDC_TICKET) != nullptr; }, milliseconds);
  }
  HWND Plan(DWORD milliseconds = 30000) const {
    return Find(L"TallyhornPlan", [](HWND) { return true; }, milliseconds);
  }
  // A message box of its own (a dialog without the ticket box).
  HWND Box(DWORD milliseconds) const {
    return Find(L"#32770", [](HWND window) { return GetDlgItem(window, IDC_TICKET) == nullptr; }, milliseconds);
  }
  // The boxes one of its windows has up.
  std::vector<HWND> BoxesOf(HWND owner) const {
    return WindowsOf(process_.dwProcessId, L"#32770", [owner](HWND window) { return GetWindow(window, GW_OWNER) == owner; });
  }

  std::wstring TicketBox() const { return FirstLine(TextOf(GetDlgItem(Calculator(0), IDC_TICKET))); }

  // Closes the calculator as its close box does, and waits for the process
  // to end.
  void Close() const {
    PostMessageW(Calculator(0), WM_SYSCOMMAND, SC_CLOSE, 0);
    EXPECT_TRUE(Exit(30000).has_value()) << "the calculator did not close";
  }
  void Suspend() const { SuspendThread(process_.hThread); }

 private:
  HWND Find(const wchar_t* className, const std::function<bool(HWND)>& also, DWORD milliseconds) const {
    HWND found = nullptr;
    WaitFor(
        [&] {
          const std::vector<HWND> windows = WindowsOf(process_.dwProcessId, className, also);
          found = windows.empty() ? nullptr : windows.front();
          return found != nullptr;
        },
        milliseconds);
    return found;
  }

  bool started_ = false;
  PROCESS_INFORMATION process_{};
};

// A second start with a ticket ends at once and the running copy shows the
// ticket; only that copy keeps the plan, with the ticket it added after.
TEST(OneCopy, ASecondStartHandsItsTicketToTheRunningCopy) {
  const TempFolder folder;
  WritePlainly(folder / L"plan.txt", PlanText({kTrifecta, kExacta}));
  const Copy first(folder.Path(), L"");
  ASSERT_NE(first.Calculator(), nullptr) << "the first copy shows no calculator";

  const Copy second(folder.Path(), L"\"" + Utf16Of(kPick4) + L"\"");
  EXPECT_EQ(second.Exit(30000), std::optional<DWORD>(0)) << "the second start ran on";
  EXPECT_TRUE(WaitFor([&] { return first.TicketBox() == Utf16Of(kPick4); }, 10000))
      << "the running copy's ticket box shows " << Utf8Of(first.TicketBox());
  EXPECT_EQ(second.Calculator(0), nullptr) << "the second start showed a calculator of its own";

  const HWND plan = first.Plan();
  ASSERT_NE(plan, nullptr);
  ClickButton(GetDlgItem(plan, kPlanAddId));
  first.Close();
  EXPECT_EQ(FileLines(folder / L"plan.txt"), (std::vector<std::string>{kTrifecta, kExacta, kPick4}));
}

// While a box of the running copy is up, a handed ticket waits: it is
// entered once the box is closed, not under it.
TEST(OneCopy, AHandedTicketWaitsForTheRunningCopysOpenBox) {
  const TempFolder folder;
  const Copy first(folder.Path(), L"");
  const HWND calculator = first.Calculator();
  ASSERT_NE(calculator, nullptr);
  PostMessageW(GetDlgItem(calculator, IDC_ABOUT_BUTTON), BM_CLICK, 0, 0);
  const HWND box = first.Box(10000);
  ASSERT_NE(box, nullptr) << "the About box did not open";

  const Copy second(folder.Path(), L"\"" + Utf16Of(kPick4) + L"\"");
  EXPECT_EQ(second.Exit(30000), std::optional<DWORD>(0)) << "the second start ran on";
  Sleep(1000);
  EXPECT_NE(first.TicketBox(), Utf16Of(kPick4)) << "the ticket was entered under the box";
  PostMessageW(box, WM_COMMAND, IDOK, 0);
  EXPECT_TRUE(WaitFor([&] { return first.TicketBox() == Utf16Of(kPick4); }, 10000))
      << "after the box the ticket box shows " << Utf8Of(first.TicketBox());
  first.Close();
}

// A plan file named by a path relative to the second start's own current
// folder opens in the running copy, whose current folder is another.
TEST(OneCopy, ASecondStartHandsItsPlanFileToTheRunningCopy) {
  const TempFolder folder;
  const TempFolder elsewhere;  // holds the file, and is the second start's current folder
  WritePlainly(folder / L"plan.txt", PlanText({kTrifecta}));
  WritePlainly(elsewhere / L"friday.txt", PlanText({kExacta, kPick4}));
  const Copy first(folder.Path(), L"");
  ASSERT_NE(first.Calculator(), nullptr);
  const HWND plan = first.Plan();
  ASSERT_NE(plan, nullptr);

  const Copy second(folder.Path(), L"friday.txt", elsewhere.Path());
  EXPECT_EQ(second.Exit(30000), std::optional<DWORD>(0)) << "the second start ran on";
  // The running copy may first ask what becomes of the plan it has; the
  // player keeps nothing of it.
  const bool opened = WaitFor(
      [&] {
        for (const HWND box : first.BoxesOf(plan)) {
          if (const HWND no = GetDlgItem(box, IDNO); no != nullptr) ClickButton(no);
        }
        return TextOf(plan) == L"friday.txt - Tallyhorn plan";
      },
      15000);
  EXPECT_TRUE(opened) << "the running copy's plan window is titled " << Utf8Of(TextOf(plan));
  first.Close();
}

// Copies with different data folders each run their own calculator; two
// starts in the second folder at once, one with a ticket, make one copy of
// it (whichever claims the folder first), which shows the ticket, and the
// copy of the first folder never sees it.
TEST(OneCopy, CopiesOfDifferentDataFoldersStayApart) {
  const TempFolder one;
  const TempFolder two;
  const Copy first(one.Path(), L"");
  ASSERT_NE(first.Calculator(), nullptr);
  const Copy other(two.Path(), L"");
  const Copy second(two.Path(), Utf16Of(kExacta));  // unquoted: five arguments, one ticket

  // One of the two ends at once, handing over; the other runs on.
  const bool oneEnded = WaitFor([&] { return !other.Running() || !second.Running(); }, 30000);
  ASSERT_TRUE(oneEnded) << "two copies run on one data folder";
  const Copy& running = other.Running() ? other : second;
  const Copy& ended = other.Running() ? second : other;
  EXPECT_EQ(ended.Exit(0), std::optional<DWORD>(0));
  ASSERT_NE(running.Calculator(), nullptr) << "the copy of the second folder shows no calculator";
  EXPECT_TRUE(WaitFor([&] { return running.TicketBox() == Utf16Of(kExacta); }, 10000))
      << "the copy of its folder shows " << Utf8Of(running.TicketBox());
  EXPECT_NE(first.TicketBox(), Utf16Of(kExacta)) << "the copy of the other folder took the ticket";
  EXPECT_TRUE(first.Running());
  EXPECT_TRUE(running.Running());
  first.Close();
  running.Close();
}

// A second start with no arguments brings the running calculator back from
// the taskbar.
TEST(OneCopy, ASecondStartWithNothingBringsTheCalculatorBack) {
  const TempFolder folder;
  const Copy first(folder.Path(), L"");
  const HWND calculator = first.Calculator();
  ASSERT_NE(calculator, nullptr);
  PostMessageW(calculator, WM_SYSCOMMAND, SC_MINIMIZE, 0);
  ASSERT_TRUE(WaitFor([&] { return IsIconic(calculator) != FALSE; }, 10000));

  const Copy second(folder.Path(), L"");
  EXPECT_EQ(second.Exit(30000), std::optional<DWORD>(0)) << "the second start ran on";
  EXPECT_TRUE(WaitFor([&] { return IsIconic(calculator) == FALSE; }, 10000)) << "the calculator stays minimized";
  first.Close();
}

// A running copy that does not answer is not joined by a second
// calculator: the second start says so in a message box and ends.
TEST(OneCopy, ACopyThatDoesNotAnswerIsNotJoinedByASecond) {
  const TempFolder folder;
  WritePlainly(folder / L"plan.txt", PlanText({kTrifecta}));
  const Copy first(folder.Path(), L"");
  ASSERT_NE(first.Calculator(), nullptr);
  first.Suspend();

  const Copy second(folder.Path(), L"\"" + Utf16Of(kPick4) + L"\"");
  const HWND box = second.Box(60000);
  ASSERT_NE(box, nullptr) << "the second start said nothing";
  EXPECT_EQ(second.Calculator(0), nullptr) << "the second start showed a calculator of its own";
  PostMessageW(box, WM_COMMAND, IDOK, 0);
  const std::optional<DWORD> code = second.Exit(30000);
  ASSERT_TRUE(code.has_value()) << "the second start ran on after its message";
  EXPECT_NE(*code, 0u);
  EXPECT_EQ(FileLines(folder / L"plan.txt"), std::vector<std::string>{kTrifecta});
}

// --- the parts a running copy is found and handed arguments by -------------------

// Every spelling of one folder gives one key; another folder another key.
TEST(OneCopyKey, OneFolderHasOneKeyHoweverItIsSpelled) {
  const TempFolder folder;
  const TempFolder other;
  const std::wstring path = folder.Path();
  std::wstring lower = path;
  std::transform(lower.begin(), lower.end(), lower.begin(), [](wchar_t c) { return static_cast<wchar_t>(std::towlower(c)); });
  std::wstring slashes = path;
  std::replace(slashes.begin(), slashes.end(), L'\\', L'/');
  const std::size_t last = path.find_last_of(L'\\');
  std::vector<std::wstring> spellings{path + L"\\", lower, slashes, path.substr(0, last) + L"\\.\\" + path.substr(last + 1),
                                      path + L"\\sub\\.."};
  wchar_t shortPath[MAX_PATH]{};
  if (GetShortPathNameW(path.c_str(), shortPath, MAX_PATH) != 0) spellings.emplace_back(shortPath);

  const std::wstring key = OneCopyKey(path);
  for (const std::wstring& spelling : spellings) EXPECT_EQ(OneCopyKey(spelling), key) << Utf8Of(spelling);
  EXPECT_NE(OneCopyKey(other.Path()), key);
}

// Arguments come through the block as they were: none and one empty one
// differ, and blanks and characters beyond the BMP stay.
TEST(HandedArguments, ComeThroughTheBlockAsTheyWere) {
  const std::vector<std::vector<std::wstring>> cases{
      {}, {L""}, {L"", L""}, {L"$1", L"Trifecta:", L"1,2", L"/", L"5"}, {L"C:\\a b\\plan.txt"}, {L"\u00e9 \U0001F40E"}};
  for (const std::vector<std::wstring>& arguments : cases) {
    EXPECT_EQ(SplitArguments(JoinArguments(arguments)), arguments) << arguments.size() << " arguments";
  }
}

}  // namespace
}  // namespace tallyhorn
