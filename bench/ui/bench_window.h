// What the window benchmarks share: the --samples argument, the calculator
// opened, a clock in milliseconds, the message pump, a click on one of the
// calculator's controls, a click timed with the repaint it causes, and the
// median.
#pragma once

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "ui/app/application.h"

namespace tallyhorn::bench {

// The N of "--samples N" on the command line (at least 1); 200 without it.
inline int SamplesAsked(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "--samples") == 0) return std::max(1, std::atoi(argv[2]));
  return 200;
}

inline double Milliseconds(LONGLONG ticks) {
  static const LONGLONG frequency = [] {
    LARGE_INTEGER f;
    QueryPerformanceFrequency(&f);
    return f.QuadPart;
  }();
  return 1000.0 * static_cast<double>(ticks) / static_cast<double>(frequency);
}

inline LONGLONG Now() {
  LARGE_INTEGER counter;
  QueryPerformanceCounter(&counter);
  return counter.QuadPart;
}

// Handles every message waiting, as the message loop would.
inline void Pump() {
  MSG message;
  while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
    if (!IsDialogMessageA(CalculatorDialog(), &message)) {
      TranslateMessage(&message);
      DispatchMessageA(&message);
    }
  }
}

// Clicks one of the calculator's controls and handles what follows.
inline void Click(int id) {
  SendMessageA(GetDlgItem(CalculatorDialog(), id), BM_CLICK, 0, 0);
  Pump();
}

// Creates the calculator dialog and handles its first messages; null, said
// on stderr under the program's name, when it cannot be created.
inline HWND OpenCalculator(const char* program) {
  const HWND dialog = CreateCalculator(GetModuleHandleA(nullptr));
  if (dialog == nullptr) {
    std::fprintf(stderr, "%s: the calculator dialog could not be created\n", program);
    return nullptr;
  }
  Pump();
  return dialog;
}

// The times of timed clicks, in milliseconds.
struct ClickSamples {
  std::vector<double> clicks;       // the command and its recalculation
  std::vector<double> withRepaint;  // with the repaint it causes
};

// Clicks `control` (its handle looked up beforehand, as a person's click
// needs no lookup), has the calculator repainted and the messages that
// follow handled, and adds the times to `samples`.
inline void TimeClick(HWND control, ClickSamples& samples) {
  const HWND dialog = CalculatorDialog();
  const LONGLONG start = Now();
  SendMessageA(control, BM_CLICK, 0, 0);
  const LONGLONG handled = Now();
  RedrawWindow(dialog, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
  Pump();
  const LONGLONG painted = Now();
  samples.clicks.push_back(Milliseconds(handled - start));
  samples.withRepaint.push_back(Milliseconds(painted - start));
}

inline double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t middle = values.size() / 2;
  return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

}  // namespace tallyhorn::bench
