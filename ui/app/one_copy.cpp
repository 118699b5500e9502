#include "ui/app/one_copy.h"

#include <cstdint>
#include <deque>
#include <utility>

#include "ui/win32/message_box.h"
#include "ui/win32/unicode.h"

namespace tallyhorn {
namespace {

constexpr const wchar_t* kReceiverClass = L"TallyhornOneCopy";
// Marks our own WM_COPYDATA, so a stray one from another program is refused.
constexpr ULONG_PTR kArgumentsTag = 0x54484131;  // "THA1"
// Posted by the receiver to itself: take the command lines waiting.
constexpr UINT kTakeWaiting = WM_APP + 1;
constexpr UINT_PTR kRetryTimer = 1;
constexpr UINT kRetryMilliseconds = 250;
// A command line longer than this is no ticket and no path.
constexpr DWORD kLargestBlock = 256 * 1024;

// How long a later start looks for the receiver while the holding copy
// starts, how long it waits for an answer, and how often it looks again.
// The receiver answers only once the holder's message loop runs, which on
// a slow machine may be some seconds after it was created.
constexpr ULONGLONG kLookMilliseconds = 10'000;
constexpr UINT kAnswerMilliseconds = 10'000;
constexpr DWORD kPollMilliseconds = 100;

// This copy's hold on its data folder, while it has one.
HANDLE heldMutex = nullptr;
HWND receiver = nullptr;
HandedArguments taker;
std::deque<std::vector<std::wstring>> waiting;
bool taking = false;

/*
 * A path as one spelling of its folder: full, long names for short ones
 * (where the folder exists), no trailing separator, upper case. Where the
 * system cannot make a path full or long, the path goes on as it is.
 */
std::wstring CanonicalPath(const std::wstring& path) {
  std::wstring full = path;
  if (const DWORD size = GetFullPathNameW(path.c_str(), 0, nullptr, nullptr); size != 0) {
    std::wstring buffer(size, L'\0');
    const DWORD length = GetFullPathNameW(path.c_str(), size, buffer.data(), nullptr);
    if (length != 0 && length < size) full.assign(buffer, 0, length);
  }
  if (const DWORD size = GetLongPathNameW(full.c_str(), nullptr, 0); size != 0) {
    std::wstring buffer(size, L'\0');
    const DWORD length = GetLongPathNameW(full.c_str(), buffer.data(), size);
    if (length != 0 && length < size) full.assign(buffer, 0, length);
  }
  while (full.size() > 1 && (full.back() == L'\\' || full.back() == L'/')) full.pop_back();
  if (!full.empty()) CharUpperBuffW(full.data(), static_cast<DWORD>(full.size()));
  return full;
}

/*
 * Offers each waiting command line to the taker, oldest first. One it
 * cannot take yet stays first in line and is offered again when the timer
 * fires. A modal box the taker opens runs its own message loop, which may
 * bring us here again: that inner call leaves the line to the outer one.
 */
void TakeWaiting() {
  if (taking || !taker) return;
  taking = true;
  while (!waiting.empty()) {
    const std::vector<std::wstring> arguments = waiting.front();
    if (!taker(arguments)) {
      SetTimer(receiver, kRetryTimer, kRetryMilliseconds, nullptr);
      break;
    }
    waiting.pop_front();
  }
  taking = false;
}

/*
 * The receiver's procedure. WM_COPYDATA only copies the arguments and posts
 * the work to the message loop: the sender waits for the answer, and a
 * modal box opened inside the send would keep it waiting.
 */
LRESULT CALLBACK ReceiverProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_COPYDATA: {
      const auto* data = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
      if (data == nullptr || data->dwData != kArgumentsTag || data->cbData % sizeof(wchar_t) != 0 ||
          data->cbData > kLargestBlock || (data->cbData != 0 && data->lpData == nullptr)) {
        return FALSE;
      }
      const std::wstring_view block(static_cast<const wchar_t*>(data->lpData), data->cbData / sizeof(wchar_t));
      waiting.push_back(SplitArguments(block));
      PostMessageW(window, kTakeWaiting, 0, 0);
      return TRUE;
    }
    case kTakeWaiting:
      TakeWaiting();
      return 0;
    case WM_TIMER:
      if (wParam != kRetryTimer) break;
      KillTimer(window, kRetryTimer);
      TakeWaiting();
      return 0;
    default:
      break;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

// Creates the hidden receiver window, titled by the key so a later start
// finds it; nullptr when it cannot be made.
HWND CreateReceiver(HINSTANCE instance, const std::wstring& key) {
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof windowClass;
  windowClass.lpfnWndProc = ReceiverProcedure;
  windowClass.hInstance = instance;
  windowClass.lpszClassName = kReceiverClass;
  if (RegisterClassExW(&windowClass) == 0 && GetLastError() != ERROR_CLASS_ALREADY_EXISTS) return nullptr;
  // A top-level window (not a message-only one), so FindWindow finds it;
  // never shown, and a tool window so it would stay off the taskbar if it
  // were.
  return CreateWindowExW(WS_EX_TOOLWINDOW, kReceiverClass, key.c_str(), WS_POPUP, 0, 0, 0, 0, nullptr, nullptr,
                         instance, nullptr);
}

// What handing the arguments over came to.
enum class HandOver { kTaken, kHolderEnded, kNoAnswer };

/*
 * Sends the arguments to the receiver of the copy holding the folder,
 * looking for it until kLookMilliseconds have passed. Between looks it
 * waits on the mutex, so when the holder ends (or lets the folder go as it
 * closes, its receiver already gone) this process owns the mutex at once.
 * A receiver that does not answer within kAnswerMilliseconds is not sent to
 * again: the arguments might then arrive twice.
 */
HandOver SendToHolder(HANDLE mutex, const std::wstring& key, const std::vector<std::wstring>& arguments) {
  const std::wstring block = JoinArguments(arguments);
  COPYDATASTRUCT data{};
  data.dwData = kArgumentsTag;
  data.cbData = static_cast<DWORD>(block.size() * sizeof(wchar_t));
  data.lpData = const_cast<wchar_t*>(block.data());
  // The holder brings its calculator to the front; a process may take the
  // foreground only when one that has it allows.
  AllowSetForegroundWindow(ASFW_ANY);
  const ULONGLONG deadline = GetTickCount64() + kLookMilliseconds;
  for (;;) {
    if (const HWND window = FindWindowW(kReceiverClass, key.c_str()); window != nullptr) {
      DWORD_PTR answer = FALSE;
      const LRESULT sent = SendMessageTimeoutW(window, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data),
                                               SMTO_NORMAL, kAnswerMilliseconds, &answer);
      if (sent != 0 && answer == TRUE) return HandOver::kTaken;
      // Still there but silent: hung, or busy beyond waiting. Gone:
      // the holder is closing, and lets the folder go soon.
      if (IsWindow(window)) return HandOver::kNoAnswer;
    }
    const DWORD wait = WaitForSingleObject(mutex, kPollMilliseconds);
    if (wait == WAIT_OBJECT_0 || wait == WAIT_ABANDONED) return HandOver::kHolderEnded;
    if (GetTickCount64() >= deadline) return HandOver::kNoAnswer;
  }
}

}  // namespace

std::wstring OneCopyKey(const std::wstring& dataFolder) {
  const std::wstring path = CanonicalPath(dataFolder);
  std::uint64_t hash = 0xcbf29ce484222325u;
  constexpr std::uint64_t kPrime = 0x100000001b3u;
  // The path's UTF-16 bytes, low byte first.
  for (const wchar_t unit : path) {
    const auto value = static_cast<std::uint16_t>(unit);
    hash = (hash ^ (value & 0xffu)) * kPrime;
    hash = (hash ^ (value >> 8)) * kPrime;
  }
  constexpr const wchar_t* kDigits = L"0123456789abcdef";
  std::wstring key = L"Tallyhorn-";
  for (int shift = 60; shift >= 0; shift -= 4) key += kDigits[(hash >> shift) & 0xfu];
  return key;
}

std::wstring JoinArguments(const std::vector<std::wstring>& arguments) {
  std::wstring block;
  for (const std::wstring& argument : arguments) {
    block += argument;
    block += L'\0';
  }
  return block;
}

std::vector<std::wstring> SplitArguments(std::wstring_view block) {
  std::vector<std::wstring> arguments;
  std::size_t start = 0;
  for (std::size_t end = block.find(L'\0'); end != std::wstring_view::npos; end = block.find(L'\0', start)) {
    arguments.emplace_back(block.substr(start, end - start));
    start = end + 1;
  }
  return arguments;
}

StartRole ClaimDataFolder(HINSTANCE instance, const std::wstring& dataFolder,
                          const std::vector<std::wstring>& arguments, HandedArguments take) {
  if (dataFolder.empty()) return StartRole::kOneCopy;
  const std::wstring key = OneCopyKey(dataFolder);
  // Per session: the data folder belongs to the user signed in there.
  const HANDLE mutex = CreateMutexW(nullptr, TRUE, (L"Local\\" + key).c_str());
  // A name the system refuses leaves no way to tell copies apart: run as
  // every copy did before.
  if (mutex == nullptr) return StartRole::kOneCopy;
  if (GetLastError() == ERROR_ALREADY_EXISTS) {
    switch (SendToHolder(mutex, key, arguments)) {
      case HandOver::kTaken:
        CloseHandle(mutex);
        return StartRole::kHandedOver;
      case HandOver::kNoAnswer:
        CloseHandle(mutex);
        ShowMessageBox(nullptr,
                       "Tallyhorn is already running with this data folder, and it does not answer.\n\n"
                       "Close it, or wait until it answers, and start Tallyhorn again. A second calculator "
                       "is not started: it would overwrite the plan of the one running.",
                       "Tallyhorn", MB_ICONWARNING | MB_OK);
        return StartRole::kNoAnswer;
      case HandOver::kHolderEnded:
        break;  // this process owns the mutex now
    }
  }
  heldMutex = mutex;
  taker = std::move(take);
  receiver = CreateReceiver(instance, key);
  return StartRole::kOneCopy;
}

void StopTakingArguments() {
  if (receiver != nullptr) DestroyWindow(receiver);
  receiver = nullptr;
  waiting.clear();
  taker = nullptr;
}

void ReleaseDataFolder() {
  if (heldMutex == nullptr) return;
  ReleaseMutex(heldMutex);
  CloseHandle(heldMutex);
  heldMutex = nullptr;
}

}  // namespace tallyhorn
