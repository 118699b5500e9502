/*
 * Keeps the process's one calculator state in a function-local static, built on first call.
 */
#include "ui/calculator/calculator_state.h"

namespace tallyhorn {

CalculatorWindowState& Calculator() {
  static CalculatorWindowState calculator;
  return calculator;
}

// Assigning a default object clears the dialog handle, cached controls, history and links in one
// step; the window itself is left alone.
void ResetCalculator() { Calculator() = CalculatorWindowState{}; }

}  // namespace tallyhorn
