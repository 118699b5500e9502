#include "calc/outcomes.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <limits>
#include <map>
#include <utility>

#include "calc/chances.h"
#include "calc/scratches.h"
#include "calc/figures.h"
#include "calc/text.h"

namespace tallyhorn {
namespace {

/*
 * The method.
 *
 * Walking every outcome is out of reach: a Pick-8 of fields of 20 has
 * 25,600,000,000. What an outcome needs to be known by is small, though:
 * its pattern, and the set of tickets covering it, from which whether it is
 * covered (the set is not empty) and the amount on it (the sum of the set's
 * bases) follow.
 *
 * The tickets covering an outcome are those whose row holds the outcome's
 * horse in every leg: the AND, over the legs, of each horse's signature,
 * the set of tickets whose row for that leg holds the horse. Tickets are
 * bits of a Signature, W words of 64 bits.
 *
 * Pick-N. The legs are independent: an outcome of a pattern is any horse of
 * the pattern's first grade in leg 1, with any of its second grade in leg
 * 2, and so on. Horses of one leg and grade with the same signature are
 * interchangeable, so each leg's horses of each grade are grouped by
 * signature with their number. The walk goes leg by leg holding a map from
 * the running AND to the number of outcomes so far that reach it; a step
 * ANDs every entry with every group of the next leg's grade and multiplies
 * the numbers. The map never holds more entries than there are different
 * sets of tickets, nor more than the outcomes so far.
 *   Two shortcuts keep the walk to the covered part. An outcome whose
 * running AND is empty stays uncovered whatever follows, so it is dropped:
 * how many outcomes a pattern has is the product of its grades' sizes,
 * found without the walk, and the walk counts only covered ones. And
 * patterns with a common prefix share the steps of the prefix: the walk is
 * depth first over the legs with the grade letters as branches, each depth
 * keeping its own map, so a Pick-8's 65,536 patterns take 87,380 steps, not
 * 65,536 walks of 8. The last leg builds no map: each entry meets each
 * group and the covered count and the least and most amount of the pattern
 * are taken there.
 *
 * One-race bets. The positions share the race, and an outcome takes
 * different horses, so the legs are no longer independent; the walk goes
 * depth first over the positions choosing an unused horse, with the
 * running AND, and stops as soon as the AND is empty. Only covered
 * outcomes reach the last position, at most 20*19*18*17*16*15, about 27.9
 * million, for a Superfecta-6. How many outcomes a pattern has is again
 * found without the walk: with n_g horses of grade g in the field and k_g
 * positions of the pattern graded g, it is the product over g of the
 * falling factorials n_g (n_g - 1) ... (n_g - k_g + 1).
 *
 * Amounts. The amount of a set is found by tables: one for each byte of
 * the signature, giving the sum of the bases of the tickets of that byte,
 * so a word takes eight lookups.
 *
 * Pool size. Tickets with the same rows (within the fields) act as one
 * whose base is the sum of theirs, and a ticket with an empty row covers
 * nothing; what remains picks W, the smallest of 1, 2, 4, ... 64 words that
 * holds a bit for each ticket. Beyond 4,096 such tickets there is no table
 * (the maps would be many kilobytes an entry).
 *
 * Exactness. Counts are below 20^8 < 2^35 and amounts below 4,096 * 100,000
 * times the number of merged tickets, far inside 64 bits. *
 * Chances. When the races have odds, the walks carry chances beside the
 * counts. In a Pick-N each group of horses carries the sum of its win
 * chances and each map entry the chance of the outcomes it counts: a step
 * multiplies chances as it multiplies numbers, and merging entries adds
 * both. A one-race walk carries the chance of the finish so far and the
 * win chance of the horses not yet placed, the next place going to a horse
 * in proportion to its win chance among them. A pattern's whole chance is
 * the product of its legs' grade chances for a Pick-N; for a one-race bet
 * it takes one more walk over every finish, the last place summed grade by
 * grade. Chances are doubles: sums of positive products, good to about
 * 1e-15 relatively.
 */

constexpr std::size_t kMaxWords = kMaxPoolTickets / 64;

template <std::size_t W>
using Signature = std::array<std::uint64_t, W>;

template <std::size_t W>
Signature<W> And(const Signature<W>& a, const Signature<W>& b) {
  Signature<W> s;
  for (std::size_t w = 0; w < W; ++w) s[w] = a[w] & b[w];
  return s;
}

template <std::size_t W>
bool IsEmpty(const Signature<W>& s) {
  std::uint64_t any = 0;
  for (std::size_t w = 0; w < W; ++w) any |= s[w];
  return any == 0;
}

template <std::size_t W>
void SetBit(Signature<W>& s, std::size_t ticket) {
  s[ticket / 64] |= std::uint64_t{1} << (ticket % 64);
}

// The sum of the bases of a set of tickets, by one table per byte.
template <std::size_t W>
class Amounts {
 public:
  explicit Amounts(const std::vector<std::uint64_t>& bases) : table_(W * 8 * 256, 0) {
    for (std::size_t byte = 0; byte < W * 8; ++byte) {
      for (std::size_t value = 1; value < 256; ++value) {
        // The table of a byte value is that of the value without its lowest
        // bit, plus the base of the ticket of that bit.
        const std::size_t low = static_cast<std::size_t>(std::countr_zero(value));
        const std::size_t ticket = byte * 8 + low;
        const std::uint64_t base = ticket < bases.size() ? bases[ticket] : 0;
        table_[byte * 256 + value] = table_[byte * 256 + (value & (value - 1))] + base;
      }
    }
  }

  std::uint64_t Of(const Signature<W>& s) const {
    std::uint64_t sum = 0;
    for (std::size_t w = 0; w < W; ++w) {
      const std::uint64_t word = s[w];
      if (word == 0) continue;
      for (std::size_t b = 0; b < 8; ++b) sum += table_[(w * 8 + b) * 256 + ((word >> (8 * b)) & 0xFF)];
    }
    return sum;
  }

 private:
  std::vector<std::uint64_t> table_;
};

// Map from a non-empty signature to a number of outcomes, kept flat: the
// entries in a vector, an open-addressed index of them beside, cleared by
// the entries' own slots so that a map once large costs nothing later.
template <std::size_t W>
class SignatureCounts {
 public:
  struct Entry {
    Signature<W> signature;
    std::uint64_t count;
    double chance;  // the chance of the outcomes counted
    std::size_t slot;
  };

  SignatureCounts() : slots_(16, 0) {}

  void Clear() {
    for (const Entry& entry : entries_) slots_[entry.slot] = 0;
    entries_.clear();
  }

  void Add(const Signature<W>& signature, std::uint64_t count, double chance) {
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t at = Hash(signature) & mask;; at = (at + 1) & mask) {
      const std::uint32_t index = slots_[at];
      if (index == 0) {
        entries_.push_back(Entry{signature, count, chance, at});
        slots_[at] = static_cast<std::uint32_t>(entries_.size());
        if (entries_.size() * 2 > slots_.size()) Grow();
        return;
      }
      Entry& entry = entries_[index - 1];
      if (entry.signature == signature) {
        entry.count += count;
        entry.chance += chance;
        return;
      }
    }
  }

  const std::vector<Entry>& Entries() const { return entries_; }

 private:
  static std::size_t Hash(const Signature<W>& signature) {
    std::uint64_t h = 0;
    for (std::size_t w = 0; w < W; ++w) h = (h ^ signature[w]) * 0x9E3779B97F4A7C15u;
    return static_cast<std::size_t>(h ^ (h >> 31));
  }

  void Grow() {
    slots_.assign(slots_.size() * 2, 0);
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = 0; i < entries_.size(); ++i) {
      std::size_t at = Hash(entries_[i].signature) & mask;
      while (slots_[at] != 0) at = (at + 1) & mask;
      slots_[at] = static_cast<std::uint32_t>(i + 1);
      entries_[i].slot = at;
    }
  }

  std::vector<Entry> entries_;
  std::vector<std::uint32_t> slots_;  // entry index + 1; 0 for a free slot
};

// What the walk finds for one pattern.
struct Tally {
  std::uint64_t covered = 0;
  std::uint64_t least = std::numeric_limits<std::uint64_t>::max();
  std::uint64_t most = 0;
  double chance = 0;  // of the covered outcomes

  void Add(std::uint64_t count, std::uint64_t cents, double coveredChance) {
    covered += count;
    chance += coveredChance;
    least = std::min(least, cents);
    most = std::max(most, cents);
  }
};

// The pool made ready: tickets with equal rows merged, tickets covering
// nothing dropped, rows cut to their fields.
struct Pool {
  std::vector<std::array<HorseMask, kRowCount>> rows;
  std::vector<std::uint64_t> bases;
};

Pool PoolOf(std::span<const PoolTicket> tickets, std::span<const HorseMask> fields) {
  std::vector<std::pair<std::array<HorseMask, kRowCount>, std::uint64_t>> kept;
  for (const PoolTicket& ticket : tickets) {
    std::array<HorseMask, kRowCount> rows{};
    bool coversSome = true;
    for (std::size_t r = 0; r < fields.size(); ++r) {
      rows[r] = ticket.rows[r] & fields[r];
      coversSome = coversSome && rows[r] != 0;
    }
    if (coversSome) kept.emplace_back(rows, ticket.baseCents);
  }
  std::sort(kept.begin(), kept.end());
  Pool pool;
  for (const auto& [rows, base] : kept) {
    if (!pool.rows.empty() && pool.rows.back() == rows) {
      pool.bases.back() += base;
    } else {
      pool.rows.push_back(rows);
      pool.bases.push_back(base);
    }
  }
  return pool;
}

HorseMask FieldMask(FieldSize field) { return (HorseMask{1} << field) - 1; }

// Everything a walk reads: the legs (positions), the grade of every horse
// of every leg and the pool.
struct Setup {
  int legs = 0;
  std::array<HorseMask, kRowCount> fields{};
  std::array<std::array<Grade, kMaxFieldSize>, kRowCount> grades{};
  // The win chance of every horse of every leg; all 0 when a race lacks
  // odds, and the table then has no chances.
  std::array<HorseChances, kRowCount> chances{};
  bool hasChances = false;
  Pool pool;
  // Looked at before each step into a leg (position) but the last; once
  // it is seen set the walks stop and the tallies are short.
  const std::atomic<bool>* cancelled = nullptr;
  bool Cancelled() const { return cancelled != nullptr && cancelled->load(std::memory_order_relaxed); }
};

template <std::size_t W>
Signature<W> AllTickets(std::size_t count) {
  Signature<W> s{};
  for (std::size_t t = 0; t < count; ++t) SetBit(s, t);
  return s;
}

// The signature of every horse of every leg.
template <std::size_t W>
std::array<std::array<Signature<W>, kMaxFieldSize>, kRowCount> HorseSignatures(const Setup& setup) {
  std::array<std::array<Signature<W>, kMaxFieldSize>, kRowCount> signatures{};
  for (std::size_t t = 0; t < setup.pool.rows.size(); ++t) {
    for (std::size_t leg = 0; leg < static_cast<std::size_t>(setup.legs); ++leg) {
      for (std::size_t h = 0; h < static_cast<std::size_t>(kMaxFieldSize); ++h) {
        if ((setup.pool.rows[t][leg] >> h & 1u) != 0) SetBit(signatures[leg][h], t);
      }
    }
  }
  return signatures;
}

template <std::size_t W>
class PickWalk {
 public:
  PickWalk(const Setup& setup, std::vector<Tally>& tallies)
      : setup_(setup), amounts_(setup.pool.bases), tallies_(tallies), levels_(static_cast<std::size_t>(setup.legs)) {
    const auto signatures = HorseSignatures<W>(setup);
    for (std::size_t leg = 0; leg < static_cast<std::size_t>(setup.legs); ++leg) {
      for (std::size_t h = 0; h < static_cast<std::size_t>(kMaxFieldSize); ++h) {
        if ((setup.fields[leg] >> h & 1u) == 0 || IsEmpty(signatures[leg][h])) continue;
        auto& group = groups_[leg][static_cast<std::size_t>(setup.grades[leg][h])];
        const double chance = setup.chances[leg][h];
        const auto same =
            std::find_if(group.begin(), group.end(), [&](const Group& g) { return g.signature == signatures[leg][h]; });
        if (same == group.end()) {
          group.push_back(Group{signatures[leg][h], 1, chance});
        } else {
          ++same->horses;
          same->chance += chance;
        }
      }
    }
  }

  void Run() {
    if (setup_.pool.rows.empty()) return;
    levels_[0].Clear();
    levels_[0].Add(AllTickets<W>(setup_.pool.rows.size()), 1, 1.0);
    Walk(0, 0);
  }

 private:
  void Walk(std::size_t leg, std::size_t code) {
    const SignatureCounts<W>& in = levels_[leg];
    const bool last = leg + 1 == static_cast<std::size_t>(setup_.legs);
    for (std::size_t g = 0; g < static_cast<std::size_t>(kGradeCount); ++g) {
      const auto& group = groups_[leg][g];
      if (group.empty()) continue;
      const std::size_t next = code * kGradeCount + g;
      if (last) {
        Tally& tally = tallies_[next];
        for (const auto& entry : in.Entries()) {
          for (const Group& horses : group) {
            const Signature<W> both = And(entry.signature, horses.signature);
            if (!IsEmpty(both)) tally.Add(entry.count * horses.horses, amounts_.Of(both), entry.chance * horses.chance);
          }
        }
        continue;
      }
      if (setup_.Cancelled()) return;
      SignatureCounts<W>& out = levels_[leg + 1];
      out.Clear();
      for (const auto& entry : in.Entries()) {
        for (const Group& horses : group) {
          const Signature<W> both = And(entry.signature, horses.signature);
          if (!IsEmpty(both)) out.Add(both, entry.count * horses.horses, entry.chance * horses.chance);
        }
      }
      if (!out.Entries().empty()) Walk(leg + 1, next);
    }
  }

  const Setup& setup_;
  Amounts<W> amounts_;
  std::vector<Tally>& tallies_;
  // Horses of one leg and grade with the same signature: their number and
  // the sum of their win chances.
  struct Group {
    Signature<W> signature;
    std::uint64_t horses;
    double chance;
  };
  // Each leg's horses of each grade with covering tickets, by signature.
  std::array<std::array<std::vector<Group>, kGradeCount>, kRowCount> groups_;
  std::vector<SignatureCounts<W>> levels_;  // the map on arriving at each leg
};

template <std::size_t W>
class PositionWalk {
 public:
  PositionWalk(const Setup& setup, std::vector<Tally>& tallies)
      : setup_(setup), amounts_(setup.pool.bases), tallies_(tallies), signatures_(HorseSignatures<W>(setup)) {
    for (std::size_t p = 0; p < static_cast<std::size_t>(setup.legs); ++p) {
      for (std::size_t h = 0; h < static_cast<std::size_t>(kMaxFieldSize); ++h) {
        if ((setup.fields[p] >> h & 1u) != 0 && !IsEmpty(signatures_[p][h])) candidates_[p] |= HorseMask{1} << h;
      }
    }
  }

  void Run() {
    if (setup_.pool.rows.empty()) return;
    Walk(0, 0, 0, AllTickets<W>(setup_.pool.rows.size()), 1.0, 1.0);
  }

 private:
  /*
   * chance is that of the finish so far (the product of each placed
   * horse's win chance over the chance still running before it), running
   * the win chance of the horses not yet placed: the next place goes to
   * horse h with p_h / running.
   */
  void Walk(std::size_t position, std::size_t code, HorseMask used, const Signature<W>& tickets, double chance,
            double running) {
    const bool last = position + 1 == static_cast<std::size_t>(setup_.legs);
    const std::array<double, kMaxFieldSize>& p = setup_.chances[0];
    for (HorseMask left = candidates_[position] & ~used; left != 0; left &= left - 1) {
      const auto h = static_cast<std::size_t>(std::countr_zero(left));
      const Signature<W> both = And(tickets, signatures_[position][h]);
      if (IsEmpty(both)) continue;
      const std::size_t next = code * kGradeCount + static_cast<std::size_t>(setup_.grades[0][h]);
      const double placed = running > 0 ? chance * p[h] / running : 0.0;
      if (last) {
        tallies_[next].Add(1, amounts_.Of(both), placed);
      } else {
        if (setup_.Cancelled()) return;
        Walk(position + 1, next, used | HorseMask{1} << h, both, placed, running - p[h]);
      }
    }
  }

  const Setup& setup_;
  Amounts<W> amounts_;
  std::vector<Tally>& tallies_;
  std::array<std::array<Signature<W>, kMaxFieldSize>, kRowCount> signatures_;
  std::array<HorseMask, kRowCount> candidates_{};  // horses some ticket holds, by position
};

template <std::size_t W>
void RunWalk(BetType betType, const Setup& setup, std::vector<Tally>& tallies) {
  if (IsPositionBet(betType)) {
    PositionWalk<W>(setup, tallies).Run();
  } else {
    PickWalk<W>(setup, tallies).Run();
  }
}

// n (n - 1) ... (n - k + 1); 0 when k > n.
std::uint64_t Falling(std::uint64_t n, std::uint64_t k) {
  std::uint64_t product = 1;
  for (std::uint64_t i = 0; i < k; ++i) product *= n >= i ? n - i : 0;
  return product;
}

// The outcomes of the pattern of the given code.
std::uint64_t OutcomesOf(BetType betType, const Setup& setup, const GradePattern& pattern) {
  std::array<std::array<std::uint64_t, kGradeCount>, kRowCount> sizes{};
  for (std::size_t leg = 0; leg < static_cast<std::size_t>(setup.legs); ++leg) {
    for (std::size_t h = 0; h < static_cast<std::size_t>(kMaxFieldSize); ++h) {
      if ((setup.fields[leg] >> h & 1u) != 0) ++sizes[leg][static_cast<std::size_t>(setup.grades[leg][h])];
    }
  }
  if (IsPositionBet(betType)) {
    std::array<std::uint64_t, kGradeCount> taken{};
    for (int p = 0; p < pattern.length; ++p) ++taken[static_cast<std::size_t>(pattern.grades[static_cast<std::size_t>(p)])];
    std::uint64_t product = 1;
    for (std::size_t g = 0; g < static_cast<std::size_t>(kGradeCount); ++g) product *= Falling(sizes[0][g], taken[g]);
    return product;
  }
  std::uint64_t product = 1;
  for (int leg = 0; leg < pattern.length; ++leg) {
    const auto l = static_cast<std::size_t>(leg);
    product *= sizes[l][static_cast<std::size_t>(pattern.grades[l])];
  }
  return product;
}

// The chance of every pattern of a one-race bet, by pattern code: every
// finish walked as PositionWalk walks covered ones, the last place taken
// grade by grade at once (the chance still running shares its
// denominator). Short once cancelled.
void FinishChances(const Setup& setup, std::size_t position, std::size_t code, HorseMask used, double chance,
                   double running, std::vector<double>& chances) {
  const std::array<double, kMaxFieldSize>& p = setup.chances[0];
  const HorseMask free = setup.fields[0] & ~used;
  if (position + 1 == static_cast<std::size_t>(setup.legs)) {
    if (running <= 0) return;
    std::array<double, kGradeCount> byGrade{};
    for (HorseMask left = free; left != 0; left &= left - 1) {
      const auto h = static_cast<std::size_t>(std::countr_zero(left));
      byGrade[static_cast<std::size_t>(setup.grades[0][h])] += p[h];
    }
    for (std::size_t g = 0; g < static_cast<std::size_t>(kGradeCount); ++g) {
      chances[code * kGradeCount + g] += chance * byGrade[g] / running;
    }
    return;
  }
  if (setup.Cancelled()) return;
  for (HorseMask left = free; left != 0; left &= left - 1) {
    const auto h = static_cast<std::size_t>(std::countr_zero(left));
    const std::size_t next = code * kGradeCount + static_cast<std::size_t>(setup.grades[0][h]);
    const double placed = running > 0 ? chance * p[h] / running : 0.0;
    FinishChances(setup, position + 1, next, used | HorseMask{1} << h, placed, running - p[h], chances);
  }
}

// The chance of a Pick-N pattern: the product, over the legs, of the win
// chances of the leg's horses of the pattern's grade.
double PickPatternChance(const Setup& setup, const GradePattern& pattern) {
  double product = 1;
  for (std::size_t leg = 0; leg < static_cast<std::size_t>(pattern.length); ++leg) {
    double sum = 0;
    for (std::size_t h = 0; h < static_cast<std::size_t>(kMaxFieldSize); ++h) {
      if ((setup.fields[leg] >> h & 1u) != 0 && setup.grades[leg][h] == pattern.grades[leg]) sum += setup.chances[leg][h];
    }
    product *= sum;
  }
  return product;
}

}  // namespace

std::string PatternText(const GradePattern& pattern) {
  std::string text;
  for (int i = 0; i < pattern.length; ++i) {
    if (i > 0) text += '/';
    text += GradeLetter(pattern.grades[static_cast<std::size_t>(i)]);
  }
  return text;
}

std::optional<OutcomeTable> TableOfOutcomes(BetType betType, std::span<const RaceLine> races,
                                            std::span<const PoolTicket> tickets) {
  const std::atomic<bool> never{false};
  return TableOfOutcomes(betType, races, tickets, never);
}

std::optional<OutcomeTable> TableOfOutcomes(BetType betType, std::span<const RaceLine> races,
                                            std::span<const PoolTicket> tickets, const std::atomic<bool>& cancelled) {
  if (!IsValidBetType(betType)) return std::nullopt;
  const int legs = RowCountOf(betType);
  const std::size_t raceCount = IsPositionBet(betType) ? 1 : static_cast<std::size_t>(legs);
  if (races.size() != raceCount) return std::nullopt;
  for (const RaceLine& race : races) {
    if (race.field < 1 || race.field > kMaxFieldSize) return std::nullopt;
  }

  Setup setup;
  setup.legs = legs;
  for (std::size_t leg = 0; leg < static_cast<std::size_t>(legs); ++leg) {
    const RaceLine& race = races[IsPositionBet(betType) ? 0 : leg];
    setup.fields[leg] = FieldMask(race.field) & ~race.scratched;  // a scratched horse is no outcome
    for (int h = 0; h < kMaxFieldSize; ++h) setup.grades[leg][static_cast<std::size_t>(h)] = GradeOf(race, h + 1);
  }
  setup.hasChances = true;
  for (std::size_t r = 0; r < raceCount; ++r) {
    const WinChances win = WinChancesOf(races[r]);
    if (!win.chances) {
      setup.hasChances = false;
      break;
    }
    for (std::size_t leg = 0; leg < static_cast<std::size_t>(legs); ++leg) {
      if (leg == r || raceCount == 1) setup.chances[leg] = *win.chances;
    }
  }
  if (!setup.hasChances) setup.chances = {};
  setup.pool = PoolOf(tickets, std::span<const HorseMask>(setup.fields).first(static_cast<std::size_t>(legs)));
  setup.cancelled = &cancelled;

  std::size_t codes = 1;
  for (int leg = 0; leg < legs; ++leg) codes *= kGradeCount;
  std::vector<Tally> tallies(codes);
  const std::size_t words = (setup.pool.rows.size() + 63) / 64;
  if (words <= 1) {
    RunWalk<1>(betType, setup, tallies);
  } else if (words <= 2) {
    RunWalk<2>(betType, setup, tallies);
  } else if (words <= 4) {
    RunWalk<4>(betType, setup, tallies);
  } else if (words <= 8) {
    RunWalk<8>(betType, setup, tallies);
  } else if (words <= 16) {
    RunWalk<16>(betType, setup, tallies);
  } else if (words <= 32) {
    RunWalk<32>(betType, setup, tallies);
  } else if (words <= kMaxWords) {
    RunWalk<kMaxWords>(betType, setup, tallies);
  } else {
    return std::nullopt;
  }

  std::vector<double> patternChances;
  if (setup.hasChances && IsPositionBet(betType)) {
    patternChances.assign(codes, 0.0);
    FinishChances(setup, 0, 0, 0, 1.0, 1.0, patternChances);
  }

  if (setup.Cancelled()) return std::nullopt;

  OutcomeTable table;
  table.betType = betType;
  table.firstRace = races.front().race;
  if (setup.hasChances) table.chance = 0.0;
  for (const PoolTicket& ticket : tickets) {
    std::array<HorseMask, kRowCount> rows{};
    for (std::size_t r = 0; r < static_cast<std::size_t>(legs); ++r) rows[r] = ticket.rows[r] & setup.fields[r];
    const std::span<const HorseMask> used = std::span<const HorseMask>(rows).first(static_cast<std::size_t>(legs));
    const CombinationCount combinations = IsPositionBet(betType) ? CountOrderedDistinct(used) : CountPick(used);
    table.cents.AddWideProduct(static_cast<std::uint64_t>(combinations), ticket.baseCents);
  }
  for (std::size_t code = 0; code < codes; ++code) {
    PatternFigures figures;
    figures.pattern.length = legs;
    for (std::size_t leg = 0, rest = code; leg < static_cast<std::size_t>(legs); ++leg, rest /= kGradeCount) {
      figures.pattern.grades[static_cast<std::size_t>(legs) - 1 - leg] = static_cast<Grade>(rest % kGradeCount);
    }
    figures.outcomes = OutcomesOf(betType, setup, figures.pattern);
    if (figures.outcomes == 0) continue;
    const Tally& tally = tallies[code];
    figures.covered = tally.covered;
    if (tally.covered != 0) {
      figures.leastCents = tally.least;
      figures.mostCents = tally.most;
    }
    if (setup.hasChances) {
      figures.chance = IsPositionBet(betType) ? patternChances[code] : PickPatternChance(setup, figures.pattern);
      figures.coveredChance = tally.chance;
      *table.chance += tally.chance;
    }
    table.patterns.push_back(figures);
  }
  return table;
}

std::string OutcomeTableText(const OutcomeTable& table) {
  std::string text = std::string(IsValidBetType(table.betType) ? BetTypeTable[static_cast<std::size_t>(table.betType)].name : "") +
                     " R" + std::to_string(table.firstRace) + " by grades:";
  if (table.chance) {
    text += " chance " + ChanceText(*table.chance);
    if (*table.chance > 0) text += ", a hit must pay $" + BreakEvenText(table.cents, *table.chance);
  }
  text += '\n';
  for (const PatternFigures& figures : table.patterns) {
    text += PatternText(figures.pattern) + "  " + GroupedDigits(WideNumber(figures.covered)) + " of " +
            GroupedDigits(WideNumber(figures.outcomes));
    if (figures.covered != 0) {
      text += "  $" + GroupedDollars(WideNumber(figures.leastCents));
      if (figures.mostCents != figures.leastCents) text += " to $" + GroupedDollars(WideNumber(figures.mostCents));
    }
    if (figures.chance && figures.coveredChance) {
      text += "  chance " + ChanceText(*figures.coveredChance) + " of " + ChanceText(*figures.chance);
    }
    text += '\n';
  }
  return text;
}

std::vector<CardPool> PoolsOnCard(std::span<const Ticket> tickets, const Card& card) {
  // The map orders pools by bet type, then race.
  std::map<std::pair<BetType, int>, std::vector<PoolTicket>> grouped;
  for (const Ticket& ticket : tickets) {
    if (ticket.race == 0 || !IsValidBetType(ticket.betType)) continue;
    std::vector<PoolTicket>& pool = grouped[{ticket.betType, ticket.race}];
    for (const PoolTicket& piece : PoolTicketsOf(ticket, card)) pool.push_back(piece);
  }
  std::vector<CardPool> pools;
  for (auto& [key, pooled] : grouped) {
    CardPool pool;
    pool.betType = key.first;
    pool.race = key.second;
    const int races = IsPositionBet(pool.betType) ? 1 : RowCountOf(pool.betType);
    for (int leg = 0; leg < races; ++leg) {
      const RaceLine* line = card.Find(pool.race + leg);
      if (line == nullptr) break;
      pool.races.push_back(*line);
    }
    if (pool.races.size() != static_cast<std::size_t>(races)) continue;
    pool.tickets = std::move(pooled);
    pools.push_back(std::move(pool));
  }
  return pools;
}

std::string OutcomeTablesText(std::span<const Ticket> tickets, const Card& card) {
  const std::atomic<bool> never{false};
  return *OutcomeTablesText(tickets, card, never);
}

std::optional<PoolTables> OutcomeTablesOf(std::span<const Ticket> tickets, const Card& card,
                                          const std::atomic<bool>& cancelled) {
  PoolTables tables;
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

std::optional<std::string> OutcomeTablesText(std::span<const Ticket> tickets, const Card& card,
                                             const std::atomic<bool>& cancelled) {
  std::optional<PoolTables> tables = OutcomeTablesOf(tickets, card, cancelled);
  if (!tables) return std::nullopt;
  return std::move(tables->text);
}

std::string TooManyForTableText(BetType betType, int firstRace) {
  return std::string(IsValidBetType(betType) ? BetTypeTable[static_cast<std::size_t>(betType)].name : "") + " R" +
         std::to_string(firstRace) + " by grades: more than " + GroupedDigits(WideNumber(kMaxPoolTickets)) +
         " different tickets\n";
}

bool IsOutcomeTableLine(std::string_view line) {
  const std::string plain = WithPlainBlanks(line);
  const std::string_view text = Trim(plain);
  const auto isDigit = [](char c) { return c >= '0' && c <= '9'; };

  // "Pick-4 R5 by grades:", and whatever follows it.
  if (const std::size_t by = text.find(" by grades:"); by != std::string_view::npos) {
    const std::string_view head = text.substr(0, by);
    const std::size_t r = head.rfind(" R");
    if (r == std::string_view::npos || r + 2 == head.size()) return false;
    for (char c : head.substr(r + 2)) {
      if (!isDigit(c)) return false;
    }
    const std::string_view name = head.substr(0, r);
    return std::any_of(BetTypeTable.begin(), BetTypeTable.end(),
                       [name](const BetTypeInfo& info) { return name == info.name; });
  }

  // "A/A/B/X  16 of 48 ...": grades joined by "/", blanks, then a count.
  const std::size_t blank = text.find(' ');
  if (blank == std::string_view::npos) return false;
  const std::string_view pattern = text.substr(0, blank);
  if (pattern.size() < 3 || pattern.size() % 2 == 0) return false;
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    const char c = pattern[i];
    const bool ok = i % 2 == 0 ? (c == 'A' || c == 'B' || c == 'C' || c == 'X') : c == '/';
    if (!ok) return false;
  }
  const std::string_view rest = Trim(text.substr(blank));
  return !rest.empty() && isDigit(rest.front()) && rest.find(" of ") != std::string_view::npos;
}

}  // namespace tallyhorn
