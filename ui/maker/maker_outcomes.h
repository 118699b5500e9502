// The maker's table of outcomes, made on a worker thread so a large card
// never holds the window up: the window hands it the pool it shows, and the
// worker posts the finished table back. The latest pool wins; a table made
// for a pool since replaced is dropped.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "calc/outcomes.h"

namespace tallyhorn {

// What the table is made of: the bet type, each leg's race line (one for a
// one-race bet) and the tickets of the pool.
struct OutcomeRequest {
  BetType betType = kPick4;
  std::vector<RaceLine> races;
  std::vector<PoolTicket> tickets;
};

// A finished request: the table, or nothing when the pool holds more
// different tickets than a table takes (or its races do not fit the bet).
struct OutcomeAnswer {
  std::uint64_t generation = 0;
  std::optional<OutcomeTable> table;
};

class OutcomeWorker {
 public:
  // When a table is done the worker posts `message` to `window`, wParam the
  // request's generation.
  OutcomeWorker(HWND window, UINT message);
  ~OutcomeWorker();  // waits for the table in hand, if any, and ends the worker
  OutcomeWorker(const OutcomeWorker&) = delete;
  OutcomeWorker& operator=(const OutcomeWorker&) = delete;

  // Hands over a pool; returns its generation, one more than the last.
  std::uint64_t Start(OutcomeRequest request);
  // The answer of that generation once made; nothing before, and nothing
  // for a generation a later Start replaced.
  std::optional<OutcomeAnswer> Take(std::uint64_t generation);

 private:
  void Work();

  HWND window_;
  UINT message_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::optional<OutcomeRequest> pending_;
  std::uint64_t latest_ = 0;
  bool quit_ = false;
  std::optional<OutcomeAnswer> answer_;
  std::thread worker_;  // last: starts once the rest is ready
};

}  // namespace tallyhorn
