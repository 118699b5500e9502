// One copy of the program per data folder. The copy that holds a data folder
// is the only one that loads and saves the plan kept there; a later start
// with the same folder hands its command line to that copy and ends, so two
// copies never overwrite each other's plan. Copies with different data
// folders know nothing of each other.
//
// The copy holding a folder owns a named mutex and keeps a hidden top-level
// window, both named by OneCopyKey(folder); a later start finds the window
// and sends it the arguments with WM_COPYDATA. This file knows no window of
// the calculator's: what a handed command line does is the caller's.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace tallyhorn {

/*
 * The name of a data folder's mutex and receiver window: "Tallyhorn-" and
 * the FNV-1a hash (64 bits, 16 hex digits) of the folder's full path with
 * short names made long, trailing separators dropped and letters upper-cased,
 * so every spelling of one folder gives one key.
 */
std::wstring OneCopyKey(const std::wstring& dataFolder);

/*
 * Arguments as one UTF-16 block for WM_COPYDATA, each followed by a NUL
 * (so none, and one empty argument, differ), and back. A block that does not
 * end in a NUL loses its unended last part.
 */
std::wstring JoinArguments(const std::vector<std::wstring>& arguments);
std::vector<std::wstring> SplitArguments(std::wstring_view block);

// Takes a command line another start handed over, from the message loop.
// Returns false when it cannot act now (a modal box of the program is up,
// or the windows are not up yet): it is offered again a moment later.
using HandedArguments = std::function<bool(const std::vector<std::wstring>&)>;

// What a start of the program is to do after ClaimDataFolder.
enum class StartRole {
  kOneCopy,     // this process holds the folder: bring up the calculator
  kHandedOver,  // the copy holding the folder took the arguments: end (0)
  kNoAnswer,    // that copy did not answer; the player was told: end
};

/*
 * Claims `dataFolder` for this process, or hands `arguments` to the copy
 * that holds it.
 *
 * When no copy holds it (or the one that did has ended), this process takes
 * the folder's mutex, creates its hidden receiver window at once, so a later
 * start finds it before any other window is up, and returns kOneCopy; from
 * then on each command line handed over is copied, and `take` is called
 * with it from the message loop (never inside the sender's call), again
 * after a short wait for as long as it returns false.
 *
 * When another copy holds it, the arguments go to that copy's receiver, which
 * is looked for during a few seconds while that copy starts; the other copy
 * is allowed to come to the front. If that copy ends meanwhile, this process
 * claims the folder itself. If it never answers, a message box says so and
 * kNoAnswer is returned: a second calculator would overwrite its plan.
 *
 * An empty dataFolder (there is none) is no folder to share: kOneCopy, with
 * no mutex and no receiver.
 */
StartRole ClaimDataFolder(HINSTANCE instance, const std::wstring& dataFolder,
                          const std::vector<std::wstring>& arguments, HandedArguments take);

/*
 * Stops taking command lines (the receiver window goes, so later starts wait
 * for this copy to end) and, after the plan is closed, lets the folder go.
 * Call StopTakingArguments when the message loop ends, ReleaseDataFolder
 * last.
 */
void StopTakingArguments();
void ReleaseDataFolder();

}  // namespace tallyhorn
