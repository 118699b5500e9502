#include "calc/chances.h"

#include <bit>
#include <cstddef>
#include <vector>

namespace tallyhorn {
namespace {

// The chance odds stand for before scaling.
double RawChance(const HorseOdds& odds) {
  if (odds.kind == OddsKind::kPercent) return odds.numerator / (100.0 * odds.denominator);
  return static_cast<double>(odds.denominator) / (static_cast<double>(odds.numerator) + odds.denominator);
}

// The chance mass of the finishes that place a horse of rows[position],
// rows[position + 1], ... in turn, none of them in used, given that the
// horses still running hold `running` of the win chance between them.
double FinishChance(const HorseChances& p, std::span<const HorseMask> rows, std::size_t position, HorseMask used,
                    double running) {
  if (running <= 0) return 0;
  const HorseMask free = rows[position] & ~used;
  if (position + 1 == rows.size()) {
    double sum = 0;
    for (HorseMask left = free; left != 0; left &= left - 1) sum += p[static_cast<std::size_t>(std::countr_zero(left))];
    return sum / running;
  }
  double sum = 0;
  for (HorseMask left = free; left != 0; left &= left - 1) {
    const auto h = static_cast<std::size_t>(std::countr_zero(left));
    sum += p[h] / running * FinishChance(p, rows, position + 1, used | HorseMask{1} << h, running - p[h]);
  }
  return sum;
}

}  // namespace

WinChances WinChancesOf(const RaceLine& race) {
  const auto field = static_cast<std::size_t>(ClampFieldSize(race.field));
  HorseChances chances{};
  double total = 0;
  for (std::size_t h = 0; h < field; ++h) {
    if (race.odds[h].kind == OddsKind::kNone) {
      return WinChances{std::nullopt, "Race " + std::to_string(race.race) + " has no odds for horse " +
                                          std::to_string(h + 1) + "."};
    }
    chances[h] = RawChance(race.odds[h]);
    total += chances[h];
  }
  if (field == 0) return WinChances{std::nullopt, "Race " + std::to_string(race.race) + " has no horses."};
  for (std::size_t h = 0; h < field; ++h) chances[h] /= total;
  return WinChances{chances, {}};
}

std::optional<double> TicketChance(BetType betType, std::span<const RaceLine> races,
                                   const std::array<HorseMask, kRowCount>& rows) {
  if (!IsValidBetType(betType)) return std::nullopt;
  const auto legs = static_cast<std::size_t>(RowCountOf(betType));
  const bool oneRace = IsPositionBet(betType);
  if (races.size() != (oneRace ? 1 : legs)) return std::nullopt;
  std::vector<HorseChances> chances;
  for (const RaceLine& race : races) {
    const WinChances win = WinChancesOf(race);
    if (!win.chances) return std::nullopt;
    chances.push_back(*win.chances);
  }
  if (oneRace) {
    const HorseMask field = (HorseMask{1} << ClampFieldSize(races[0].field)) - 1;
    std::array<HorseMask, kRowCount> cut{};
    for (std::size_t r = 0; r < legs; ++r) cut[r] = rows[r] & field;
    return FinishChance(chances[0], std::span<const HorseMask>(cut).first(legs), 0, 0, 1.0);
  }
  double product = 1;
  for (std::size_t leg = 0; leg < legs; ++leg) {
    double sum = 0;
    for (HorseMask left = rows[leg]; left != 0; left &= left - 1) {
      const auto h = static_cast<std::size_t>(std::countr_zero(left));
      if (h < chances[leg].size()) sum += chances[leg][h];
    }
    product *= sum;
  }
  return product;
}

}  // namespace tallyhorn
