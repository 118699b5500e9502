// The table of outcomes by grades on large graded cards, and, where it can
// finish, the plain walk over every outcome it replaces: a Pick-6 of fields
// of 12 to 14 with 60 tickets, a Pick-8 of fields of 20 (65,536 patterns)
// with 30 tickets, and a Superfecta-6 on a field of 20 with 30 tickets; the
// Pick-6 and the Superfecta-6 again with odds, chances counted besides.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <vector>

#include "calc/card.h"
#include "calc/chances.h"
#include "calc/outcomes.h"

namespace {

using namespace tallyhorn;

// A race of the field with 2 to 4 horses in each of A, B and C, drawn at
// random; the rest ungraded.
RaceLine GradedRace(std::mt19937& random, int number, FieldSize field) {
  std::vector<int> horses(static_cast<std::size_t>(field));
  for (int h = 0; h < field; ++h) horses[static_cast<std::size_t>(h)] = h;
  std::shuffle(horses.begin(), horses.end(), random);
  RaceLine race;
  race.race = number;
  race.field = field;
  std::size_t next = 0;
  for (std::size_t g = 0; g < 3; ++g) {
    const auto count = 2 + random() % 3;
    for (std::size_t i = 0; i < count; ++i) race.graded[g] |= HorseMask{1} << horses[next++];
  }
  return race;
}

// Rows as a player grading the card writes them: a union of grades, the
// top grades more often.
HorseMask GradeLikeRow(std::mt19937& random, const RaceLine& race) {
  constexpr std::array<GradeSet, 6> kSets{kGradeA, kGradeA, kGradeA | kGradeB, kGradeA | kGradeB, kGradeA | kGradeB | kGradeC,
                                          kGradeB | kGradeC};
  return HorsesOf(race, kSets[random() % kSets.size()]);
}

// One to five horses of the field, by number.
HorseMask NumberedRow(std::mt19937& random, const RaceLine& race) {
  HorseMask row = 0;
  const auto count = 1 + random() % 5;
  for (std::size_t i = 0; i < count; ++i) row |= HorseMask{1} << (random() % static_cast<unsigned>(race.field));
  return row;
}

struct Pool {
  BetType betType;
  std::vector<RaceLine> races;
  std::vector<PoolTicket> tickets;
};

Pool MakePool(BetType betType, std::vector<FieldSize> fields, int gradeLike, int numbered) {
  std::mt19937 random(20240611u + static_cast<unsigned>(betType));
  Pool pool{betType, {}, {}};
  for (std::size_t r = 0; r < fields.size(); ++r) pool.races.push_back(GradedRace(random, 3 + static_cast<int>(r), fields[r]));
  constexpr std::array<UnitCents, 4> kBases{10, 50, 100, 200};
  for (int t = 0; t < gradeLike + numbered; ++t) {
    PoolTicket ticket;
    ticket.baseCents = kBases[random() % kBases.size()];
    for (int r = 0; r < RowCountOf(betType); ++r) {
      const RaceLine& race = pool.races[IsPositionBet(betType) ? 0 : static_cast<std::size_t>(r)];
      ticket.rows[static_cast<std::size_t>(r)] = t < gradeLike ? GradeLikeRow(random, race) : NumberedRow(random, race);
    }
    pool.tickets.push_back(ticket);
  }
  return pool;
}

Pool Pick6Pool() { return MakePool(kPick6, {12, 13, 14, 12, 13, 14}, 30, 30); }
Pool Pick8Pool() { return MakePool(kPick8, std::vector<FieldSize>(8, 20), 15, 15); }
Pool Superfecta6Pool() { return MakePool(kSuperfecta6, {20}, 15, 15); }
// The walk's worst case: a ticket on every horse in every position makes all
// 27,907,200 outcomes covered.
Pool Superfecta6EveryOutcomePool() {
  Pool pool = Superfecta6Pool();
  pool.tickets.back().rows.fill(0xFFFFF);
  return pool;
}

// The same pools on races with odds for every horse, from 6/5 to 30/1, so
// the table carries chances and every ticket has its own.
Pool WithOdds(Pool pool) {
  std::mt19937 random(20261213u);
  constexpr std::array<std::uint32_t, 8> kToOne{2, 3, 4, 5, 8, 12, 20, 30};
  for (RaceLine& race : pool.races) {
    for (int h = 0; h < race.field; ++h) {
      race.odds[static_cast<std::size_t>(h)] =
          h == 0 ? HorseOdds{OddsKind::kToOne, 6, 5} : HorseOdds{OddsKind::kToOne, kToOne[random() % kToOne.size()], 1};
    }
  }
  return pool;
}
Pool Pick6OddsPool() { return WithOdds(Pick6Pool()); }
Pool Superfecta6OddsPool() { return WithOdds(Superfecta6Pool()); }

// The plain way: every outcome walked, every ticket asked whether it covers
// it; the covered count and the total held, summed over all patterns.
std::uint64_t WalkEveryOutcome(const Pool& pool) {
  const int legs = RowCountOf(pool.betType);
  std::array<int, kRowCount> horses{};
  std::uint64_t sum = 0;
  auto walk = [&](auto& self, int leg, HorseMask used) -> void {
    if (leg == legs) {
      std::uint64_t cents = 0;
      for (const PoolTicket& ticket : pool.tickets) {
        bool holds = true;
        for (int l = 0; l < legs && holds; ++l) holds = (ticket.rows[static_cast<std::size_t>(l)] >> horses[static_cast<std::size_t>(l)] & 1u) != 0;
        if (holds) cents += ticket.baseCents;
      }
      sum += cents;
      return;
    }
    const RaceLine& race = pool.races[IsPositionBet(pool.betType) ? 0 : static_cast<std::size_t>(leg)];
    for (int h = 0; h < race.field; ++h) {
      if (IsPositionBet(pool.betType) && (used >> h & 1u) != 0) continue;
      horses[static_cast<std::size_t>(leg)] = h;
      self(self, leg + 1, used | HorseMask{1} << h);
    }
  };
  walk(walk, 0, 0);
  return sum;
}

template <Pool (*MakePoolOf)()>
void Table(benchmark::State& run) {
  const Pool pool = MakePoolOf();
  std::size_t patterns = 0;
  for (auto _ : run) {
    const auto table = TableOfOutcomes(pool.betType, pool.races, pool.tickets);
    patterns = table ? table->patterns.size() : 0;
    benchmark::DoNotOptimize(patterns);
  }
  run.counters["patterns"] = static_cast<double>(patterns);
}

// What the plan counts for a pool on races with odds: its table with the
// pool's and every pattern's chances, and each ticket's chance to hit.
template <Pool (*MakePoolOf)()>
void TableAndChances(benchmark::State& run) {
  const Pool pool = MakePoolOf();
  double chances = 0;
  for (auto _ : run) {
    const auto table = TableOfOutcomes(pool.betType, pool.races, pool.tickets);
    chances = table && table->chance ? *table->chance : 0;
    for (const PoolTicket& ticket : pool.tickets) chances += TicketChance(pool.betType, pool.races, ticket.rows).value_or(0);
    benchmark::DoNotOptimize(chances);
  }
}

template <Pool (*MakePoolOf)()>
void Plain(benchmark::State& run) {
  const Pool pool = MakePoolOf();
  for (auto _ : run) benchmark::DoNotOptimize(WalkEveryOutcome(pool));
}

}  // namespace

BENCHMARK(Table<Pick6Pool>)->Name("Pick6/table")->Unit(benchmark::kMillisecond);
BENCHMARK(Plain<Pick6Pool>)->Name("Pick6/plain")->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(Table<Pick8Pool>)->Name("Pick8/table")->Unit(benchmark::kMillisecond);
BENCHMARK(Table<Superfecta6Pool>)->Name("Superfecta6/table")->Unit(benchmark::kMillisecond);
BENCHMARK(Plain<Superfecta6Pool>)->Name("Superfecta6/plain")->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(TableAndChances<Pick6OddsPool>)->Name("Pick6WithOdds/table+chances")->Unit(benchmark::kMillisecond);
BENCHMARK(TableAndChances<Superfecta6OddsPool>)->Name("Superfecta6WithOdds/table+chances")->Unit(benchmark::kMillisecond);
BENCHMARK(Table<Superfecta6EveryOutcomePool>)->Name("Superfecta6EveryOutcome/table")->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
