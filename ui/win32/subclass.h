// The one way a window of ours is subclassed: comctl32's window subclasses
// (SetWindowSubclass), so any number of procedures can stand in front of a
// window's own, each passing messages on, and none needs a property or a
// global to find the procedure it wraps.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#include <commctrl.h>

namespace tallyhorn {

/*
 * Puts `procedure` in front of the window's procedure: it sees every
 * message first and hands each on with PassOn. The procedure added last
 * sees a message first. A window takes each procedure once: a second call
 * with the same procedure leaves it as it was. The subclass goes with the
 * window (PassOn removes it at WM_NCDESTROY). False when there is no
 * window, or the system refused.
 */
bool Subclass(HWND window, SUBCLASSPROC procedure);

/*
 * What a subclass procedure returns for a message it does not answer
 * itself (or answers on top of the window's own answer): the answer of the
 * procedures behind it. At WM_NCDESTROY it also removes the subclass.
 */
LRESULT PassOn(HWND window, UINT message, WPARAM wParam, LPARAM lParam, SUBCLASSPROC procedure);

}  // namespace tallyhorn
