/*
 * Runs one background thread that builds the outcome table for the latest pool handed in by Start,
 * with the mutex released while it counts. Each Start replaces any pool not yet picked up and
 * raises the generation. Work and Take both drop a table whose generation is no longer the latest.
 */
#include "ui/maker/maker_outcomes.h"

#include <utility>

namespace tallyhorn {

OutcomeWorker::OutcomeWorker(HWND window, UINT message)
    : window_(window), message_(message), worker_([this] { Work(); }) {}

OutcomeWorker::~OutcomeWorker() {
  {
    const std::lock_guard lock(mutex_);
    // Set under the lock so the waiting predicate cannot miss it between its check and its sleep.
    quit_ = true;
  }
  wake_.notify_one();
  worker_.join();
}

std::uint64_t OutcomeWorker::Start(OutcomeRequest request) {
  std::uint64_t generation = 0;
  {
    const std::lock_guard lock(mutex_);
    pending_ = std::move(request);
    // The first call returns 1, so 0 never names a real request.
    generation = ++latest_;
  }
  wake_.notify_one();
  return generation;
}

std::optional<OutcomeAnswer> OutcomeWorker::Take(std::uint64_t generation) {
  const std::lock_guard lock(mutex_);
  if (generation != latest_ || !answer_ || answer_->generation != generation) return std::nullopt;
  std::optional<OutcomeAnswer> answer = std::move(answer_);
  answer_.reset();
  return answer;
}

// Waits for a pool, makes its table outside the lock, and keeps and
// announces it when no newer pool came meanwhile.
void OutcomeWorker::Work() {
  SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_BELOW_NORMAL);
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return quit_ || pending_.has_value(); });
    if (quit_) return;
    const OutcomeRequest request = std::move(*pending_);
    pending_.reset();
    // Read while still locked; a Start during counting moves latest_ past this, and the table is
    // then discarded below.
    const std::uint64_t generation = latest_;
    lock.unlock();

    std::optional<OutcomeTable> table = TableOfOutcomes(request.betType, request.races, request.tickets);

    lock.lock();
    if (generation == latest_ && !quit_) {
      answer_ = OutcomeAnswer{generation, std::move(table)};
      PostMessageW(window_, message_, static_cast<WPARAM>(generation), 0);
    }
  }
}

}  // namespace tallyhorn
