// The chance of each horse to win its race, from the odds of its race line,
// and the chance of one ticket to hit.
#pragma once

#include <array>
#include <optional>
#include <span>
#include <string>

#include "calc/card.h"
#include "calc/counting.h"
#include "calc/ticket.h"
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
 * scaled by the same factor so that the running horses' chances add up to
 * 1 (odds carry the bookmaker's margin, and a player's own chances need not
 * add up either). A scratched horse has chance 0 and needs no odds.
 * Nothing when a running horse has no odds, or no horse is running.
 */
WinChances WinChancesOf(const RaceLine& race);

/*
 * The race's post-time favourite: the horse its line names, otherwise the
 * running horse with the highest win chance (the lowest odds), the lower
 * number on a tie. Nothing when the line names none and the race has no
 * win chances.
 */
std::optional<int> FavouriteOf(const RaceLine& race);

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

// The chance of a ticket on a race, its races' lines taken from the card
// and its combinations as they run after the card's scratches (a Pick-N's
// scratched horse counting as the favourite: TicketAsItRuns); nothing for a ticket without a race, or when a race it runs over is not
// on the card or lacks odds.
std::optional<double> TicketChance(const Ticket& ticket, const Card& card);

/*
 * A chance as a percentage with two decimals, rounded to the nearest:
 * "12.34%", "100.00%"; "0%" for exactly none, and "<0.01%" for one that
 * would round to none.
 */
std::string ChanceText(double chance);

/*
 * What a hit must pay to give back what the tickets cost, on average: the
 * cost divided by the chance, rounded to the nearest cent, as the totals
 * write money without the "$" ("527.47", "1,200"). The chance is above 0.
 */
std::string BreakEvenText(const WideNumber& cents, double chance);

}  // namespace tallyhorn
