// The chance of each horse to win its race, from the odds of its race line,
// and the chance of one ticket to hit.
#pragma once

#include <array>
#include <optional>
#include <span>
#include <string>

#include "calc/card.h"
#include "calc/counting.h"
#include "calc/wager.h"

namespace tallyhorn {

// Win chances by horse, horse 1 first; 0 past the field.
using HorseChances = std::array<double, kMaxFieldSize>;

// Either a race's win chances or why it has none: a sentence naming the
// race and the first horse of its field without odds.
struct WinChances {
  std::optional<HorseChances> chances;
  std::string error;
};

/*
 * The race's win chances: odds N to M give a horse M / (N + M), that is
 * 1 / (odds + 1), and a percentage P gives P / 100; then every chance is
 * scaled by the same factor so that the field's chances add up to 1 (odds
 * carry the bookmaker's margin, and a player's own chances need not add up
 * either). Nothing when a horse of the field has no odds.
 */
WinChances WinChancesOf(const RaceLine& race);

/*
 * The chance that a ticket hits: the sum, over the outcomes it covers, of
 * each outcome's chance. For a Pick-N, races holds one race per leg and an
 * outcome's chance is the product of its winners' win chances. For a
 * one-race bet, races holds the one race and an ordered finish of horses
 * h1, h2, h3, ... has the chance p1 * p2 / (1 - p1) * p3 / (1 - p1 - p2)
 * ... : each place goes to one of the horses still running in proportion
 * to their win chances. Horses of a row beyond its race's field play no
 * part. Nothing when a race lacks odds or the races do not fit the bet
 * type.
 */
std::optional<double> TicketChance(BetType betType, std::span<const RaceLine> races,
                                   const std::array<HorseMask, kRowCount>& rows);

}  // namespace tallyhorn
