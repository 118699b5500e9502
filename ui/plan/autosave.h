// The plan kept between runs: after every change the plan is saved to
// plan.txt in the calculator's data folder, and the next start loads it.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "calc/plan_row.h"

namespace tallyhorn {

// TallyhornDataFolder() + L"\\plan.txt"; L"" when there is no data folder.
std::wstring AutosavePath();

// What the last run left: its rows, and "" or a message for the player.
struct AutosaveLoad {
  std::vector<PlanRow> rows;
  std::string message;
};

/*
 * Loads the saved plan. No file is an empty plan, and no message. A file
 * that is damaged (lines that are not tickets, UTF-32, too large or not
 * readable) is kept beside it as plan.damaged-YYYYMMDD-HHMMSS.txt, its good
 * lines are loaded and saved at once as the new plan.txt (so they survive a
 * run that changes nothing), and the message says what was wrong and where
 * the old file is.
 */
AutosaveLoad LoadAutosave();

// Saves the plan to AutosavePath() atomically; "" or why it failed.
std::string SaveAutosave(std::span<const PlanRow> rows);

// The folder replaced plans are kept in: TallyhornDataFolder() +
// L"\\Replaced plans"; L"" when there is no data folder.
std::wstring ReplacedPlansFolder();

// How many replaced plans are kept; the oldest beyond it are deleted.
inline constexpr std::size_t kReplacedPlansKept = 20;

/*
 * Keeps a plan that New or Open is about to replace, as a plan file of its
 * own in ReplacedPlansFolder(), named by the local date and time to the
 * millisecond ("plan-20261212-231500-042.txt"), so the names sort from the
 * oldest to the newest. Only the newest kReplacedPlansKept are kept. An
 * empty plan is not kept. Returns "" or why it could not be kept.
 */
std::string KeepReplacedPlan(std::span<const PlanRow> rows);

}  // namespace tallyhorn
