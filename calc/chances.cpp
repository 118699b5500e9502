#include "calc/chances.h"

#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <string_view>
#include <system_error>
#include <vector>

#include "calc/scratches.h"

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

// Digits grouped by commas in threes, as GroupedDigits writes them.
std::string GroupDigits(std::string_view digits) {
  std::string text;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) text += ',';
    text += digits[i];
  }
  return text;
}

// A non-negative double in fixed notation with the given decimals, rounded
// to the nearest: the same digits on every platform.
std::string Fixed(double value, int decimals) {
  std::array<char, 400> buffer{};
  const auto [end, error] =
      std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::fixed, decimals);
  if (error != std::errc{}) return "0";
  return std::string(buffer.data(), end);
}

// A whole double of at least 1 written out with the fewest significant
// digits that read back as it, the rest zeros: 1e32 is "1" and 32 zeros,
// where its exact value has other digits past the 17th.
std::string Shortest(double value) {
  std::array<char, 64> buffer{};
  const auto [end, error] =
      std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::scientific);
  if (error != std::errc{}) return "0";
  const std::string_view text(buffer.data(), static_cast<std::size_t>(end - buffer.data()));
  const std::size_t e = text.find('e');
  std::string digits;
  for (const char c : text.substr(0, e)) {
    if (c != '.') digits += c;
  }
  const int exponent = std::stoi(std::string(text.substr(e + 1)));
  if (static_cast<int>(digits.size()) <= exponent) digits.append(static_cast<std::size_t>(exponent + 1) - digits.size(), '0');
  return digits;
}

}  // namespace

std::optional<double> TicketChance(const Ticket& ticket, const Card& card) {
  if (ticket.race == 0 || !IsValidBetType(ticket.betType)) return std::nullopt;
  const int raceCount = IsPositionBet(ticket.betType) ? 1 : RowCountOf(ticket.betType);
  std::vector<RaceLine> races;
  for (int leg = 0; leg < raceCount; ++leg) {
    const RaceLine* line = card.Find(ticket.race + leg);
    if (line == nullptr) return std::nullopt;
    races.push_back(*line);
  }
  return TicketChance(ticket.betType, races, TicketAsItRuns(ticket, card).rows);
}

std::string ChanceText(double chance) {
  if (chance <= 0) return "0%";
  const double percent = chance * 100;
  if (percent < 0.005) return "<0.01%";
  return Fixed(percent, 2) + "%";
}

std::string BreakEvenText(const WideNumber& cents, double chance) {
  const double cost = static_cast<double>(cents.High()) * 18446744073709551616.0 + static_cast<double>(cents.Low());
  // Past 2^53 a double's last digits are not known; the shortest digits
  // that give the same double are written, the rest as zeros.
  const double rounded = std::round(cost / chance);
  std::string digits = rounded < 9007199254740992.0 ? Fixed(rounded, 0) : Shortest(rounded);
  if (digits.size() < 3) digits.insert(0, 3 - digits.size(), '0');
  std::string text = GroupDigits(std::string_view(digits).substr(0, digits.size() - 2));
  const std::string_view part = std::string_view(digits).substr(digits.size() - 2);
  if (part != "00") {
    text += '.';
    text += part;
  }
  return text;
}

WinChances WinChancesOf(const RaceLine& race) {
  const auto field = static_cast<std::size_t>(ClampFieldSize(race.field));
  HorseChances chances{};
  double total = 0;
  bool running = false;
  for (std::size_t h = 0; h < field; ++h) {
    if ((race.scratched & HorseMask{1} << h) != 0) continue;
    running = true;
    if (race.odds[h].kind == OddsKind::kNone) {
      return WinChances{std::nullopt, "Race " + std::to_string(race.race) + " has no odds for horse " +
                                          std::to_string(h + 1) + "."};
    }
    chances[h] = RawChance(race.odds[h]);
    total += chances[h];
  }
  if (field == 0) return WinChances{std::nullopt, "Race " + std::to_string(race.race) + " has no horses."};
  if (!running) return WinChances{std::nullopt, "Race " + std::to_string(race.race) + " has no horse running."};
  for (std::size_t h = 0; h < field; ++h) chances[h] /= total;
  return WinChances{chances, {}};
}

std::optional<int> FavouriteOf(const RaceLine& race) {
  if (race.favourite != 0) return race.favourite;
  const WinChances win = WinChancesOf(race);
  if (!win.chances) return std::nullopt;
  // Scratched horses have chance 0 and some running horse has more, so the
  // strictly-greater test never picks a scratched one; equal odds give equal
  // doubles, so a tie keeps the lower number.
  std::size_t best = 0;
  for (std::size_t h = 1; h < win.chances->size(); ++h) {
    if ((*win.chances)[h] > (*win.chances)[best]) best = h;
  }
  return static_cast<int>(best) + 1;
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
