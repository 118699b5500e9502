#include "ui/plan/autosave.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "calc/format.h"
#include "calc/plan_file.h"
#include "ui/win32/file_io.h"
#include "ui/win32/unicode.h"

namespace tallyhorn {
namespace {

// The local date and time as "20261211-031500", to the second.
std::wstring TimeStamp(const SYSTEMTIME& time) {
  wchar_t stamp[32];
  std::swprintf(stamp, sizeof stamp / sizeof stamp[0], L"%04u%02u%02u-%02u%02u%02u", time.wYear, time.wMonth,
                time.wDay, time.wHour, time.wMinute, time.wSecond);
  return stamp;
}

// "plan.damaged-20261211-031500.txt" beside the plan file, with "-2", "-3"
// ... after the time when that name is taken.
std::wstring DamagedName(const std::wstring& folder, int attempt) {
  SYSTEMTIME now{};
  GetLocalTime(&now);
  std::wstring name = folder + L"plan.damaged-" + TimeStamp(now);
  if (attempt > 1) name += L"-" + std::to_wstring(attempt);
  return name + L".txt";
}

/*
 * Moves the damaged plan file aside under a new name, or, when it cannot be
 * moved but its bytes were read, writes a copy of them there. Returns the
 * new path, or L"" when the file could not be kept.
 */
std::wstring KeepAside(const std::wstring& path, const std::string* bytes) {
  const std::wstring folder = FolderOf(path);
  for (int attempt = 1; attempt <= 100; ++attempt) {
    const std::wstring aside = DamagedName(folder, attempt);
    if (MoveFileExW(path.c_str(), aside.c_str(), MOVEFILE_WRITE_THROUGH) != FALSE) return aside;
    const DWORD error = GetLastError();
    if (error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS) continue;
    if (bytes == nullptr) return {};
    // Not movable (it may be open elsewhere): keep a copy of what was read.
    if (GetFileAttributesW(aside.c_str()) != INVALID_FILE_ATTRIBUTES) continue;
    return WriteFileAtomically(aside, *bytes).empty() ? aside : std::wstring();
  }
  return {};
}

}  // namespace

std::wstring AutosavePath() { return DataFilePath(L"plan.txt"); }

AutosaveLoad LoadAutosave() {
  AutosaveLoad load;
  const std::wstring path = AutosavePath();
  if (path.empty()) {
    load.message = "The plan cannot be kept between runs: there is no folder for it (%APPDATA%\\Tallyhorn could not be made).";
    return load;
  }
  FileRead read = ReadWholeFile(path);
  if (read.missing) return load;

  std::string problem;
  PlanFileReading reading;
  if (!read.bytes) {
    problem = read.error;
  } else {
    reading = ReadPlanFile(*read.bytes);
    if (reading.faults.empty() && !reading.utf32) {
      load.rows = std::move(reading.rows);
      return load;
    }
    problem = "The saved plan " + Utf8Of(path) + " is damaged";
    problem += reading.utf32 ? " (it is UTF-32 text, which is not read)."
                             : ": " +
                                   CountWithNoun(std::to_string(reading.faults.size()), "line is not a ticket",
                                                 "lines are not tickets") +
                                   ".";
    load.rows = std::move(reading.rows);
  }

  const std::wstring aside = KeepAside(path, read.bytes ? &*read.bytes : nullptr);
  std::string message = problem;
  if (!aside.empty()) {
    message += " The file as it was is kept as " + Utf8Of(aside) + ".";
  } else {
    message += " The file could not be kept under another name, and the next save replaces it.";
  }
  const std::size_t good = TicketsOf(load.rows).size();
  message += " " + CountWithNoun(std::to_string(good), "good ticket is", "good tickets are") + " loaded.";
  // The good tickets become the saved plan now, so they are there at the
  // next start even when nothing changes in this run.
  if (!aside.empty()) {
    if (const std::string failed = SaveAutosave(load.rows); !failed.empty()) message += " " + failed;
  }
  if (!reading.faults.empty()) message += "\n" + PlanFaultMessage(reading);
  load.message = std::move(message);
  return load;
}

std::string SaveAutosave(std::span<const PlanRow> rows) {
  const std::wstring path = AutosavePath();
  if (path.empty()) return "Could not keep the plan: there is no folder for it (%APPDATA%\\Tallyhorn could not be made).";
  return WriteFileAtomically(path, PlanFileText(rows));
}

std::wstring ReplacedPlansFolder() { return DataFilePath(L"Replaced plans"); }

std::string KeepReplacedPlan(std::span<const PlanRow> rows) {
  if (rows.empty()) return {};
  const std::wstring folder = ReplacedPlansFolder();
  if (folder.empty()) return "There is no folder to keep the replaced plan in.";
  CreateDirectoryW(folder.c_str(), nullptr);

  // Named by the time to the millisecond; a name already taken (two
  // replacements within one millisecond) waits for the next one, so the
  // names still sort in the order the plans were kept.
  std::wstring path;
  for (int attempt = 0; attempt < 100; ++attempt) {
    SYSTEMTIME now{};
    GetLocalTime(&now);
    wchar_t milliseconds[8];
    std::swprintf(milliseconds, sizeof milliseconds / sizeof milliseconds[0], L"-%03u", now.wMilliseconds);
    path = folder + L"\\plan-" + TimeStamp(now) + milliseconds + L".txt";
    if (GetFileAttributesW(path.c_str()) == INVALID_FILE_ATTRIBUTES) break;
    Sleep(1);
  }
  if (const std::string error = WriteFileAtomically(path, PlanFileText(rows)); !error.empty()) return error;

  // The oldest go once there are more than kReplacedPlansKept.
  std::vector<std::wstring> kept;
  WIN32_FIND_DATAW found{};
  const HANDLE search = FindFirstFileW((folder + L"\\plan-*.txt").c_str(), &found);
  if (search != INVALID_HANDLE_VALUE) {
    do {
      if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0) kept.emplace_back(found.cFileName);
    } while (FindNextFileW(search, &found));
    FindClose(search);
  }
  std::sort(kept.begin(), kept.end());
  for (std::size_t i = 0; i + kReplacedPlansKept < kept.size(); ++i) DeleteFileW((folder + L"\\" + kept[i]).c_str());
  return {};
}

}  // namespace tallyhorn
