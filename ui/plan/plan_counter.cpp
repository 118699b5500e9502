#include "ui/plan/plan_counter.h"

#include <span>

#include "calc/outcomes.h"
#include "calc/scratches.h"

namespace tallyhorn {
namespace {

// The outcome tables of the pools on the card, as OutcomeTablesText writes
// them, with each pool's chance taken from its table on the way; nothing
// once cancelled.
struct Tables {
  std::string text;
  std::vector<PoolChance> chances;
};

std::optional<Tables> TablesOf(std::span<const Ticket> tickets, const Card& card, const std::atomic<bool>& cancelled) {
  Tables tables;
  for (const CardPool& pool : PoolsOnCard(tickets, card)) {
    const std::optional<OutcomeTable> table = TableOfOutcomes(pool.betType, pool.races, pool.tickets, cancelled);
    if (cancelled.load(std::memory_order_relaxed)) return std::nullopt;
    if (!table) {
      tables.text += TooManyForTableText(pool.betType, pool.race);
      continue;
    }
    tables.text += OutcomeTableText(*table);
    if (table->chance) tables.chances.push_back(PoolChance{pool.betType, pool.race, *table->chance, table->cents});
  }
  return tables;
}

}  // namespace

DistinctCounter::DistinctCounter(HWND window, UINT message)
    : DistinctCounter([window, message](std::uint64_t generation) {
        PostMessageW(window, message, static_cast<WPARAM>(generation), 0);
      }) {}

DistinctCounter::DistinctCounter(std::function<void(std::uint64_t)> notify)
    : notify_(std::move(notify)), worker_([this] { Work(); }) {}

DistinctCounter::~DistinctCounter() {
  {
    const std::lock_guard lock(mutex_);
    quit_ = true;
    cancelled_ = true;
  }
  wake_.notify_one();
  worker_.join();
}

std::uint64_t DistinctCounter::Start(std::vector<Ticket> tickets, Card card) {
  std::uint64_t generation = 0;
  {
    const std::lock_guard lock(mutex_);
    pending_ = Request{std::move(tickets), std::move(card)};
    generation = ++latest_;
    // The worker clears the flag, under the lock, as it takes a request up;
    // set here, it can only stop a count older than this one.
    cancelled_ = true;
  }
  wake_.notify_one();
  return generation;
}

std::optional<PlanDistinct> DistinctCounter::Result(std::uint64_t generation) const {
  const std::lock_guard lock(mutex_);
  if (generation != latest_ || !result_ || result_->generation != generation) return std::nullopt;
  return result_;
}

bool DistinctCounter::Busy() const {
  const std::lock_guard lock(mutex_);
  return counting_ || pending_.has_value();
}

/*
 * The worker: waits for a request, counts it with the shared flag, and
 * keeps and announces the figures when no newer request came meanwhile.
 */
void DistinctCounter::Work() {
  SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_BELOW_NORMAL);
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return quit_ || pending_.has_value(); });
    if (quit_) return;
    const Request request = std::move(*pending_);
    pending_.reset();
    const std::uint64_t generation = latest_;
    cancelled_ = false;
    counting_ = true;
    lock.unlock();

    std::optional<DistinctByPool> counts = CountDistinctByPool(TicketsAsTheyRun(request.tickets, request.card), cancelled_);
    // The tables are given up as the count is when a newer request comes.
    std::optional<Tables> tables = Tables{};
    if (counts && !request.card.Empty()) tables = TablesOf(request.tickets, request.card, cancelled_);
    if (!tables) counts.reset();

    lock.lock();
    counting_ = false;
    if (counts && generation == latest_) {
      result_ = PlanDistinct{generation, std::move(*counts), std::move(tables->text), std::move(tables->chances)};
      // The figures are in place before the notice goes out, so whoever
      // receives it finds them (unless a newer request came first).
      lock.unlock();
      notify_(generation);
      lock.lock();
    }
  }
}

}  // namespace tallyhorn
