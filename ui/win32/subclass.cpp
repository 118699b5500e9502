#include "ui/win32/subclass.h"

namespace tallyhorn {
namespace {

// Every subclass of ours is told apart by its procedure alone.
constexpr UINT_PTR kSubclassId = 1;

}  // namespace

bool Subclass(HWND window, SUBCLASSPROC procedure) {
  // Set again with the same procedure and ID, a subclass stays where it
  // stands in the chain: there is never a second copy of it.
  return window != nullptr && SetWindowSubclass(window, procedure, kSubclassId, 0) != FALSE;
}

LRESULT PassOn(HWND window, UINT message, WPARAM wParam, LPARAM lParam, SUBCLASSPROC procedure) {
  if (message == WM_NCDESTROY) RemoveWindowSubclass(window, procedure, kSubclassId);
  return DefSubclassProc(window, message, wParam, lParam);
}

}  // namespace tallyhorn
