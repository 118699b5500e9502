// Printing the plan as a person does: Ctrl+P (or the Print... button) in
// the plan window, the Print dialog answered with "Print to file" ticked,
// the file named in the dialog that follows, and the printed pages read
// back as text with ghostscript. The printer is Wine's PostScript driver
// on the FILE: port, added to the prefix by the first test that needs it.
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#include <winspool.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "tests/ui/plan_fixture.h"
#include "ui/plan/plan_parts.h"
#include "ui/win32/unicode.h"

namespace tallyhorn::uitest {
namespace {

constexpr const wchar_t* kPrinterName = L"Tallyhorn Test Printer";
constexpr int kPrintToFileBox = 0x410;  // the Print dialog's "Print to file" check box (chx1)

/*
 * The test printer: Wine's PostScript driver (wineps.drv) with the generic
 * printer description Wine itself falls back on, its jobs handed on as they
 * are by the plain print processor, on the FILE: port, which asks for a
 * file for each document. Made once in the prefix; the default printer.
 * "" when it is there, otherwise what failed.
 */
std::string SetUpFilePrinter() {
  HANDLE printer = nullptr;
  if (!OpenPrinterW(const_cast<wchar_t*>(kPrinterName), &printer, nullptr)) {
    // The description Wine writes for a printer of its own, from its
    // spooler's resources.
    const HMODULE spooler = LoadLibraryExW(L"winspool.drv", nullptr, LOAD_LIBRARY_AS_DATAFILE);
    const HRSRC found = spooler != nullptr ? FindResourceW(spooler, MAKEINTRESOURCEW(1), L"PPDFILE") : nullptr;
    if (found == nullptr) return "Wine's generic printer description is not in winspool.drv";
    const char* bytes = static_cast<const char*>(LockResource(LoadResource(spooler, found)));
    const std::string description(bytes, strnlen(bytes, SizeofResource(spooler, found)));
    std::array<wchar_t, MAX_PATH> temp{};
    GetTempPathW(static_cast<DWORD>(temp.size()), temp.data());
    std::wstring ppd = std::wstring(temp.data()) + L"tallyhorn-test-printer.ppd";
    WritePlainly(ppd, description);

    std::wstring driver = L"wineps.drv", raw = L"RAW", processor = L"winprint", port = L"FILE:", empty;
    std::wstring name = kPrinterName;
    DRIVER_INFO_3W info{};
    info.cVersion = 3;
    info.pName = name.data();
    info.pDriverPath = driver.data();
    info.pDataFile = ppd.data();
    info.pConfigFile = driver.data();
    info.pDefaultDataType = raw.data();
    if (!AddPrinterDriverExW(nullptr, 3, reinterpret_cast<BYTE*>(&info), APD_COPY_NEW_FILES | APD_COPY_FROM_DIRECTORY) &&
        GetLastError() != ERROR_PRINTER_DRIVER_ALREADY_INSTALLED) {
      return "AddPrinterDriverEx failed with " + std::to_string(GetLastError());
    }
    PRINTER_INFO_2W added{};
    added.pPrinterName = name.data();
    added.pDriverName = name.data();
    added.pPortName = port.data();
    added.pPrintProcessor = processor.data();
    added.pDatatype = raw.data();
    added.pComment = empty.data();
    added.pLocation = empty.data();
    added.pParameters = empty.data();
    added.pShareName = empty.data();
    added.pSepFile = empty.data();
    printer = AddPrinterW(nullptr, 2, reinterpret_cast<BYTE*>(&added));
    if (printer == nullptr) return "AddPrinter failed with " + std::to_string(GetLastError());
  }
  ClosePrinter(printer);
  if (!SetDefaultPrinterW(kPrinterName)) return "SetDefaultPrinter failed with " + std::to_string(GetLastError());
  return "";
}

// The Unix name of a Windows path, for ghostscript.
std::string UnixPath(const std::wstring& path) {
  using Convert = char*(CDECL*)(const wchar_t*);
  const auto convert = reinterpret_cast<Convert>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
  if (convert == nullptr) return "";
  char* name = convert(path.c_str());
  if (name == nullptr) return "";
  std::string unix(name);
  HeapFree(GetProcessHeap(), 0, name);
  return unix;
}

bool Exists(const std::wstring& path) { return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

std::string ReadAll(const std::wstring& path) {
  std::string bytes;
  if (FILE* file = _wfopen(path.c_str(), L"rb")) {
    std::array<char, 4096> buffer{};
    std::size_t got = 0;
    while ((got = std::fread(buffer.data(), 1, buffer.size(), file)) > 0) bytes.append(buffer.data(), got);
    std::fclose(file);
  }
  return bytes;
}

/*
 * The text of each printed page, read by ghostscript (its txtwrite device,
 * one file per page) run as a Unix program beside the test; fails the test
 * when ghostscript is missing or cannot read the file.
 */
std::vector<std::string> PagesOf(const std::wstring& postscript) {
  const std::wstring done = postscript + L".done";
  const std::string ps = UnixPath(postscript);
  if (ps.empty()) {
    ADD_FAILURE() << "no Unix path for the printed file: not running under Wine?";
    return {};
  }
  const std::string script = "if command -v gs >/dev/null 2>&1; then gs -q -dNOPAUSE -dBATCH -dSAFER -sDEVICE=txtwrite "
                             "-sOutputFile='" + ps + "-page%d.txt' '" + ps + "' >'" + ps + ".gs' 2>&1; echo $? >'" + ps +
                             ".done'; else echo missing >'" + ps + ".done'; fi";
  std::wstring command = L"Z:\\bin\\sh -c \"" + Utf16Of(script) + L"\"";
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process)) {
    ADD_FAILURE() << "/bin/sh could not be started (" << GetLastError() << ")";
    return {};
  }
  // A Unix program's process cannot be waited for: its mark is.
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  const DWORD start = GetTickCount();
  while (!Exists(done) && GetTickCount() - start < 30000) Sleep(50);
  Sleep(50);
  const std::string result = ReadAll(done);
  if (result.rfind("missing", 0) == 0) {
    ADD_FAILURE() << "ghostscript (gs) is missing: the printing tests read the pages with it; run 'make setup'";
    return {};
  }
  if (result.rfind("0", 0) != 0) {
    ADD_FAILURE() << "ghostscript could not read the printed file (" << (result.empty() ? "no answer" : result)
                  << "): " << ReadAll(postscript + L".gs");
    return {};
  }
  std::vector<std::string> pages;
  for (int page = 1; Exists(postscript + L"-page" + std::to_wstring(page) + L".txt"); ++page) {
    pages.push_back(ReadAll(postscript + L"-page" + std::to_wstring(page) + L".txt"));
  }
  return pages;
}

// What the person saw while printing, and how it was answered.
struct Printing {
  bool printDialogShown = false;
  bool fileDialogShown = false;
  std::vector<std::string> boxes;  // the plan's message boxes, read and closed
};

// The answers, for the timer that gives them while the dialogs are up.
struct Answers {
  std::wstring file;  // the file to print to; "" to cancel the Print dialog
  Printing* seen = nullptr;
  HWND printDialog = nullptr;
  HWND fileDialog = nullptr;
  bool stopLoop = false;  // stop the message loop once printing is over
  std::wstring removeOnceChosen;  // a folder taken away once the file is chosen in it
};
Answers answers;

std::wstring TitleOf(HWND window) {
  std::array<wchar_t, 128> title{};
  GetWindowTextW(window, title.data(), static_cast<int>(title.size()));
  return title.data();
}

BOOL CALLBACK ReadStatic(HWND child, LPARAM lParam) {
  std::array<wchar_t, 16> name{};
  GetClassNameW(child, name.data(), static_cast<int>(name.size()));
  if (_wcsicmp(name.data(), L"Static") == 0 && (GetWindowLongW(child, GWL_STYLE) & SS_TYPEMASK) != SS_ICON) {
    const int length = GetWindowTextLengthW(child);
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    GetWindowTextW(child, text.data(), length + 1);
    text.resize(static_cast<std::size_t>(length));
    if (!text.empty()) *reinterpret_cast<std::string*>(lParam) = Utf8Of(text);
  }
  return TRUE;
}

// Answers each dialog of the thread once, as a person would: the Print
// dialog ("Print to file" ticked, OK; or Cancel), the file it asks for,
// and any message box of the plan (read, then OK).
BOOL CALLBACK AnswerDialog(HWND window, LPARAM) {
  if (!IsWindowVisible(window) || window == CalculatorDialog()) return TRUE;
  std::array<wchar_t, 32> name{};
  GetClassNameW(window, name.data(), static_cast<int>(name.size()));
  if (std::wstring(name.data()) != L"#32770") return TRUE;
  const std::wstring title = TitleOf(window);
  if (title == kPlanTitle) {
    std::string text;
    EnumChildWindows(window, ReadStatic, reinterpret_cast<LPARAM>(&text));
    answers.seen->boxes.push_back(text);
    SendMessageW(GetDlgItem(window, IDOK), BM_CLICK, 0, 0);
  } else if (GetDlgItem(window, kPrintToFileBox) != nullptr && answers.printDialog == nullptr) {
    answers.printDialog = window;
    answers.seen->printDialogShown = true;
    if (answers.file.empty()) {
      SendMessageW(GetDlgItem(window, IDCANCEL), BM_CLICK, 0, 0);
    } else {
      SendMessageW(GetDlgItem(window, kPrintToFileBox), BM_CLICK, 0, 0);
      SendMessageW(GetDlgItem(window, IDOK), BM_CLICK, 0, 0);
    }
  } else if (answers.fileDialog != nullptr && window != answers.fileDialog && GetDlgItem(window, IDYES) != nullptr) {
    // The file dialog asks whether to replace a file that is there: yes.
    SendMessageW(GetDlgItem(window, IDYES), BM_CLICK, 0, 0);
  } else if (answers.printDialog != nullptr && window != answers.printDialog && answers.fileDialog == nullptr) {
    // The file name box: a combo box in the Explorer-style dialog, an edit
    // in the older one.
    answers.fileDialog = window;
    answers.seen->fileDialogShown = true;
    HWND box = GetDlgItem(window, 0x47c);
    if (box == nullptr) box = GetDlgItem(window, 0x480);
    SendMessageW(box, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(answers.file.c_str()));
    SendMessageW(GetDlgItem(window, IDOK), BM_CLICK, 0, 0);
    if (!answers.removeOnceChosen.empty() && !RemoveDirectoryW(answers.removeOnceChosen.c_str())) {
      ADD_FAILURE() << "the folder could not be removed (" << GetLastError() << ")";
    }
  }
  return TRUE;
}

void CALLBACK AnswerDialogs(HWND, UINT, UINT_PTR, DWORD) {
  if (answers.seen == nullptr) return;
  EnumThreadWindows(GetCurrentThreadId(), AnswerDialog, 0);
  // Printing is over when the last dialog it asks (the Print dialog for
  // Cancel, the file's otherwise) has been answered and is gone, and the
  // plan window takes input again (no box of its own is up).
  const HWND last = answers.file.empty() ? answers.printDialog : answers.fileDialog;
  if (answers.stopLoop && last != nullptr && !IsWindow(last) && IsWindowEnabled(PlanWindow())) {
    answers.stopLoop = false;
    PostQuitMessage(kLoopStoppedByTest);
  }
}

// A key posted to the plan window's control with the focus while Ctrl or
// Alt is held, and the message loop run until printing is over (the quit
// that ends the loop must not reach the Print dialog's own loop, which it
// would close).
void PressWhileHeld(BYTE heldKey, UINT message, WPARAM key, LPARAM bits) {
  HWND target = GetFocus();
  if (target == nullptr || !IsChild(PlanWindow(), target)) target = PlanControl(kPlanListId);
  std::array<BYTE, 256> before{};
  GetKeyboardState(before.data());
  std::array<BYTE, 256> held = before;
  held[heldKey] = 0x80;
  SetKeyboardState(held.data());
  PostMessageW(target, message, key, bits);
  if (message == WM_KEYDOWN) PostMessageW(target, WM_KEYUP, key, bits | (LPARAM{3} << 30));
  answers.stopLoop = true;
  RunMessageLoop();
  SetKeyboardState(before.data());
}

void PressCtrlP() {
  PressWhileHeld(VK_CONTROL, WM_KEYDOWN, 'P', (static_cast<LPARAM>(MapVirtualKeyW('P', MAPVK_VK_TO_VSC)) << 16) | 1);
}

// Alt+P as a mnemonic is pressed: the character, bit 29 saying Alt is down.
void PressAltP() { PressWhileHeld(VK_MENU, WM_SYSCHAR, 'p', LPARAM{1} | (LPARAM{1} << 29)); }

// Runs an action that prints, answering its dialogs with `file` ("" for
// Cancel), and taking the folder `remove` away once the file is chosen.
Printing PrintWith(const std::function<void()>& action, const std::wstring& file, const std::wstring& remove = L"") {
  Printing seen;
  answers = Answers{file, &seen, nullptr, nullptr, false, remove};
  const UINT_PTR timer = SetTimer(nullptr, 0, 50, AnswerDialogs);
  action();
  KillTimer(nullptr, timer);
  answers.seen = nullptr;
  return seen;
}

// Lines of a page's text with their blanks around them trimmed, empty ones
// left out. Ghostscript reads the driver's blanks as no-break spaces and its
// hyphens as soft ones: they are read back as the plain characters.
std::vector<std::string> LinesOf(std::string page) {
  for (const auto& [from, to] : {std::pair<std::string, std::string>{"\xC2\xA0", " "}, {"\xC2\xAD", "-"}}) {
    for (std::size_t at = page.find(from); at != std::string::npos; at = page.find(from, at + to.size())) {
      page.replace(at, from.size(), to);
    }
  }
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start <= page.size()) {
    std::size_t end = page.find('\n', start);
    if (end == std::string::npos) end = page.size();
    std::string line = page.substr(start, end - start);
    const std::size_t first = line.find_first_not_of(" \t\r");
    const std::size_t last = line.find_last_not_of(" \t\r");
    if (first != std::string::npos) lines.push_back(line.substr(first, last - first + 1));
    start = end + 1;
  }
  return lines;
}

bool HasLine(const std::vector<std::string>& lines, const std::string& wanted) {
  for (const std::string& line : lines) {
    if (line.find(wanted) != std::string::npos) return true;
  }
  return false;
}

class PlanPrintTest : public PlanTest {
 protected:
  void SetUp() override {
    PlanTest::SetUp();
    const std::string problem = SetUpFilePrinter();
    ASSERT_EQ(problem, "") << "the test printer could not be set up";
  }
};

// A card with odds, tickets in a pool on it, one naming no race, and one
// on a race the card lacks (refused).
const std::string kCardPlan =
    "Race 5: A 1,4  B 2  field 6  odds 2 5/2 4 3 8 10\r\n"
    "Race 6: A 3  B 6,7  C 9  field 9\r\n"
    "$1 Exacta R5: 1,4 / 1,2,4\r\n"
    "$2 Exacta R5: 2 / 1\r\n"
    "$1 Trifecta: 1 / 2 / 3\r\n"
    "$0.50 Pick-3 R5: A / AB / 1\r\n";

TEST_F(PlanPrintTest, CtrlPPrintsTitleCardTicketsTotalsAndTables) {
  const std::wstring path = folder / L"day.plan";
  WritePlainly(path, kCardPlan);
  Restart(path);
  WaitForCount();
  ASSERT_EQ(PlanLines().size(), 6u) << PlanTitle();
  const std::wstring printed = folder / L"day.ps";
  const Printing seen = PrintWith(PressCtrlP, printed);
  EXPECT_TRUE(seen.printDialogShown);
  EXPECT_TRUE(seen.fileDialogShown);
  EXPECT_EQ(seen.boxes, std::vector<std::string>{});
  ASSERT_TRUE(Exists(printed)) << "nothing was printed to the file";
  const std::vector<std::string> pages = PagesOf(printed);
  ASSERT_EQ(pages.size(), 1u);
  const std::vector<std::string> lines = LinesOf(pages[0]);
  EXPECT_TRUE(HasLine(lines, "Tallyhorn plan: day.plan")) << pages[0];
  EXPECT_TRUE(HasLine(lines, "Printed ")) << pages[0];
  EXPECT_TRUE(HasLine(lines, "Race 5: A 1,4  B 2  field 6  odds 2 5/2 4 3 8 10")) << pages[0];
  EXPECT_TRUE(HasLine(lines, "Exacta R5: 2 tickets")) << pages[0];
  EXPECT_TRUE(HasLine(lines, "1.  $1 Exacta R5: 1,4 / 1,2,4")) << pages[0];
  EXPECT_TRUE(HasLine(lines, "Chance: ")) << pages[0];
  EXPECT_TRUE(HasLine(lines, "Plan: 3 tickets, 6 bets, total $7")) << pages[0];
  EXPECT_TRUE(HasLine(lines, "4.  $0.50 Pick-3 R5: A / AB / 1  (not counted: Race 7 has no grades")) << pages[0];
  EXPECT_TRUE(HasLine(lines, "Exacta R5 by grades: chance ")) << pages[0];
  EXPECT_TRUE(HasLine(lines, "Pattern")) << pages[0];
  EXPECT_TRUE(HasLine(lines, "Page 1 of 1")) << pages[0];
}

// Many tickets, and a table of 256 patterns (four legs graded A, B and C):
// pages that continue a pool or a table say so, and a table's column heads
// head every page it runs over.
TEST_F(PlanPrintTest, ALongPlanRunsOverPagesWithNoTicketSplit) {
  std::string file;
  for (int race = 1; race <= 4; ++race) file += "Race " + std::to_string(race) + ": A 1  B 2  C 3  field 6\r\n";
  for (int i = 0; i < 90; ++i) file += "$1 Trifecta: " + std::to_string(1 + i % 9) + " / ALL / ALL\r\n";
  file += "$0.50 Pick-4 R1: AB / AB / ABC / ALL\r\n";
  const std::wstring path = folder / L"long.plan";
  WritePlainly(path, file);
  Restart(path);
  WaitForCount();
  const std::wstring printed = folder / L"long.ps";
  const Printing seen = PrintWith([] { ClickPlan(kPlanPrintId); }, printed);
  EXPECT_EQ(seen.boxes, std::vector<std::string>{});
  const std::vector<std::string> pages = PagesOf(printed);
  ASSERT_GE(pages.size(), 3u);
  int ticketsSeen = 0;
  int patternsSeen = 0;
  bool tableBegun = false;
  bool totalsSeen = false;
  for (std::size_t p = 0; p < pages.size(); ++p) {
    const std::vector<std::string> lines = LinesOf(pages[p]);
    EXPECT_EQ(lines.back(), "Page " + std::to_string(p + 1) + " of " + std::to_string(pages.size())) << pages[p];
    bool tableHeadSeen = false;
    for (std::size_t i = 0; i < lines.size(); ++i) {
      const std::string& line = lines[i];
      if (line.find("$1 Trifecta:") != std::string::npos || line.find("$0.50 Pick-4 R1:") != std::string::npos) {
        // Every ticket's line has its figures below it on the same page,
        // and a page opening on a pool's ticket names the pool.
        ++ticketsSeen;
        ASSERT_LT(i + 1, lines.size()) << "a ticket ends page " << p + 1;
        EXPECT_EQ(lines[i + 1].rfind("Bets:", 0), 0u) << "page " << p + 1 << ": " << line;
        if (i == 0) ADD_FAILURE() << "page " << p + 1 << " opens on a ticket without its pool";
        if (p > 0 && ticketsSeen > 1 && !totalsSeen && i == 1) {
          EXPECT_NE(lines[0].find("(continued)"), std::string::npos) << "page " << p + 1;
        }
      }
      if (line.rfind("Plan: 91 tickets", 0) == 0) totalsSeen = true;
      if (line.find("Pick-4 R1 by grades") != std::string::npos) {
        EXPECT_EQ(line.find("(continued)") != std::string::npos, tableBegun) << "page " << p + 1 << ": " << line;
        tableBegun = true;
      }
      if (line.rfind("Pattern", 0) == 0) tableHeadSeen = true;
      const bool patternRow = line.size() > 8 && line[1] == '/' && line[3] == '/' && line[5] == '/' && line[7] == ' ';
      if (patternRow) {
        ++patternsSeen;
        EXPECT_TRUE(tableHeadSeen) << "a row of the table on page " << p + 1 << " has no column heads above it";
      }
    }
  }
  EXPECT_EQ(ticketsSeen, 91);
  EXPECT_TRUE(totalsSeen);
  EXPECT_EQ(patternsSeen, 256);
}

// A printer that cannot write its file (its folder is gone by the time
// the document is printed): the plan says so in a message box, and the
// window goes on.
TEST_F(PlanPrintTest, APrinterThatFailsIsNamedInAMessageBox) {
  AddToPlan({kMixedPlan[0], kMixedPlan[1]});
  WaitForCount();
  const std::wstring gone = folder / L"gone";
  ASSERT_TRUE(CreateDirectoryW(gone.c_str(), nullptr));
  const Printing seen = PrintWith(PressCtrlP, gone + L"\\plan.prn", gone);
  EXPECT_TRUE(seen.fileDialogShown);
  ASSERT_EQ(seen.boxes.size(), 1u) << "no message box, or more than one";
  EXPECT_EQ(seen.boxes[0].rfind("The plan is not printed: ", 0), 0u) << seen.boxes[0];
  EXPECT_EQ(PlanLines().size(), 2u);
}

// Each way to Print opens the Print dialog; Cancel there prints nothing and
// asks nothing more.
TEST_F(PlanPrintTest, CancelInThePrintDialogPrintsNothing) {
  AddToPlan({kMixedPlan[0]});
  const std::vector<std::pair<const char*, void (*)()>> ways{
      {"the Print... button", [] { ClickPlan(kPlanPrintId); }}, {"Ctrl+P", PressCtrlP}, {"Alt+P", PressAltP}};
  for (const auto& [way, press] : ways) {
    const Printing seen = PrintWith(press, L"");
    EXPECT_TRUE(seen.printDialogShown) << way;
    EXPECT_FALSE(seen.fileDialogShown) << way;
    EXPECT_EQ(seen.boxes, std::vector<std::string>{}) << way;
  }
}

}  // namespace
}  // namespace tallyhorn::uitest
