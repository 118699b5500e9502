/*
 * Turns the process's UTF-16 command line into arguments without the program's name, then reads
 * them either as one ticket joined by spaces (converted to UTF-8) or as a plan file when there is
 * a single argument that names an existing file.
 */
#include "ui/win32/command_line.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#include <shellapi.h>

#include "ui/win32/unicode.h"

namespace tallyhorn {

std::vector<std::wstring> SplitCommandLine(const wchar_t* commandLine) {
  std::vector<std::wstring> arguments;
  // A null or empty line gives no arguments without asking the system to split it.
  if (commandLine == nullptr || *commandLine == L'\0') return arguments;
  int count = 0;
  wchar_t** split = CommandLineToArgvW(commandLine, &count);
  if (split == nullptr) return arguments;
  // Index 0 is the program's name; the array from CommandLineToArgvW is one block freed by
  // LocalFree.
  for (int i = 1; i < count; ++i) arguments.emplace_back(split[i]);
  LocalFree(split);
  return arguments;
}

std::vector<std::wstring> ProgramArguments() { return SplitCommandLine(GetCommandLineW()); }

std::wstring JoinedArguments(const std::vector<std::wstring>& arguments) {
  std::wstring joined;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    if (i > 0) joined += L' ';
    joined += arguments[i];
  }
  return joined;
}

std::string StartTicketOf(const std::vector<std::wstring>& arguments) { return Utf8Of(JoinedArguments(arguments)); }

std::wstring PlanFileOf(const std::vector<std::wstring>& arguments) {
  // Two or more arguments, such as a ticket given unquoted, never count as a plan file.
  if (arguments.size() != 1) return {};
  const DWORD attributes = GetFileAttributesW(arguments.front().c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) return {};
  return arguments.front();
}

}  // namespace tallyhorn
