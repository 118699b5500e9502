#include "ui/win32/window_place.h"

#include <cstdio>

#include "ui/win32/file_io.h"

namespace tallyhorn {

void KeepWindowPlace(HWND window, const std::wstring& path) {
  if (window == nullptr || path.empty()) return;
  WINDOWPLACEMENT placement{};
  placement.length = sizeof placement;
  if (!GetWindowPlacement(window, &placement)) return;
  const RECT& r = placement.rcNormalPosition;
  char line[64];
  std::snprintf(line, sizeof line, "%ld %ld %ld %ld\r\n", r.left, r.top, r.right - r.left, r.bottom - r.top);
  WriteFileAtomically(path, line);
}

std::optional<RECT> KeptWindowPlace(const std::wstring& path) {
  if (path.empty()) return std::nullopt;
  const FileRead read = ReadWholeFile(path);
  if (!read.bytes) return std::nullopt;
  long left = 0, top = 0, width = 0, height = 0;
  if (std::sscanf(read.bytes->c_str(), "%ld %ld %ld %ld", &left, &top, &width, &height) != 4) return std::nullopt;
  if (width < 100 || height < 100 || width > 20000 || height > 20000) return std::nullopt;
  const RECT rect{left, top, left + width, top + height};
  // A place on a monitor that is gone (or mostly off every monitor) is not
  // used: the window would open where nobody can see it.
  RECT title{rect.left, rect.top, rect.right, rect.top + 24};
  if (MonitorFromRect(&title, MONITOR_DEFAULTTONULL) == nullptr) return std::nullopt;
  return rect;
}

}  // namespace tallyhorn
