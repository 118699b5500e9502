// The plain way of telling what scratches do to a ticket: every combination
// walked and judged on its own. The yardstick for ApplyScratches.
#pragma once

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "calc/card.h"
#include "calc/scratches.h"
#include "calc/ticket.h"

namespace tallyhorn::reference {

struct ScratchWalk {
  std::uint64_t standing = 0;  // combinations that are not refunded
  std::map<std::pair<int, int>, ScratchTally> tallies;  // by race and horse
  // The outcome each standing combination pays on (a Pick-N's scratched
  // horses replaced by their races' favourites), with the cents it holds
  // there: the ticket's base for each combination paying on it.
  std::map<std::vector<int>, std::uint64_t> paysOn;
};

/*
 * Walks every combination of a ticket on a race (in a one-race bet no horse
 * twice). A combination holding a scratched horse counts for that horse's
 * tickets. In a one-race bet it is refunded on account of its lowest
 * scratched horse. In a Pick-N it is refunded on account of the horse of
 * its first leg whose race has no favourite (FavouriteOf); otherwise each
 * scratched horse in it counts one bet now on its race's favourite.
 */
ScratchWalk WalkScratches(const Ticket& ticket, const Card& card);

}  // namespace tallyhorn::reference
