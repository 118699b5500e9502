// The plan kept between runs: it comes back as it was saved; a damaged file
// is kept aside whole, its good lines come back and are saved again, and
// the message says what happened and where the old file is.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "calc/plan_file.h"
#include "tests/files/temp_folder.h"
#include "tests/reference/ticket_sets.h"
#include "ui/plan/autosave.h"
#include "ui/win32/file_io.h"
#include "ui/win32/unicode.h"

namespace tallyhorn {
namespace {

// AutosavePath is expected to lie in the test's fresh TempFolder, so each test starts with no plan
// file. A missing file loads as no rows and an empty message, not as damage.
TEST(Autosave, NoFileIsAnEmptyPlanAndASavedPlanComesBack) {
  const TempFolder folder;
  EXPECT_EQ(AutosavePath(), folder / L"plan.txt");
  const AutosaveLoad none = LoadAutosave();
  EXPECT_TRUE(none.rows.empty());
  EXPECT_EQ(none.message, "");

  std::vector<Ticket> plan = reference::MakeTicketSet(reference::TicketFamily::kBackups, kPick6, 50);
  const std::vector<Ticket> more = reference::MakeTicketSet(reference::TicketFamily::kMiddling, kTrifecta, 50);
  plan.insert(plan.end(), more.begin(), more.end());
  // The unit is 1 plus i*997 modulo kHighestUnitCents, so it always lies from 1 to
  // kHighestUnitCents. Row 0 gets 1, and the step of 997 scatters the other rows over that range
  // instead of counting up.
  for (std::size_t i = 0; i < plan.size(); ++i) plan[i].unitCents = static_cast<UnitCents>(1 + i * 997 % kHighestUnitCents);
  std::vector<PlanRow> rows(plan.begin(), plan.end());
  // A note placed among the tickets checks that notes survive a save and a load at their own
  // place.
  rows.insert(rows.begin() + 3, PlanRow::Note("# backup if 5 scratches"));
  ASSERT_EQ(SaveAutosave(rows), "");
  const AutosaveLoad back = LoadAutosave();
  EXPECT_EQ(back.message, "");
  // The rows are compared through their written form, since that is what a save must reproduce.
  EXPECT_EQ(PlanFileText(back.rows), PlanFileText(rows));

  // Saving an empty plan must succeed and must load back empty, so an emptied plan does not bring
  // the earlier one back.
  ASSERT_EQ(SaveAutosave({}), "");
  EXPECT_TRUE(LoadAutosave().rows.empty());
}

// `bytes` is written as the plan file exactly as given, damage included.
struct DamagedCase {
  std::string name;
  std::string bytes;
  std::vector<std::string> good;  // the tickets loaded, as the plan file writes them
  std::string said;               // a part of the message
};

// Lets gtest print a case by its name instead of its raw bytes.
std::ostream& operator<<(std::ostream& out, const DamagedCase& c) { return out << c.name; }

class DamagedAutosave : public testing::TestWithParam<DamagedCase> {};

TEST_P(DamagedAutosave, IsKeptAsideAndItsGoodLinesLoaded) {
  const DamagedCase& c = GetParam();
  const TempFolder folder;
  std::string good;
  for (const std::string& line : c.good) good += line + "\r\n";
  std::vector<std::wstring> keptBefore;
  // The kept-aside count must reach 2 on the second pass, so a second damaged file must not
  // overwrite the first.
  for (int time = 1; time <= 2; ++time) {  // twice, within a second: two files kept aside
    WritePlainly(AutosavePath(), c.bytes);
    const AutosaveLoad load = LoadAutosave();
    EXPECT_EQ(PlanFileText(load.rows), good);
    EXPECT_NE(load.message.find(c.said), std::string::npos) << load.message;

    // Each kept file must hold the damaged bytes whole. The one name missing from the previous
    // pass is the file this load kept aside.
    const std::vector<std::wstring> kept = folder.Files(L"plan.damaged-*.txt");
    ASSERT_EQ(kept.size(), static_cast<std::size_t>(time));
    std::wstring added;
    for (const std::wstring& name : kept) {
      if (std::find(keptBefore.begin(), keptBefore.end(), name) == keptBefore.end()) added = name;
      EXPECT_EQ(ReadWholeFile(folder / name).bytes, c.bytes);
    }
    // The message gives the full path of the newly kept file, ending with a period.
    EXPECT_NE(load.message.find("kept as " + Utf8Of(folder / added) + "."), std::string::npos) << load.message;
    keptBefore = kept;

    // The good lines are the saved plan now, and load without a word.
    EXPECT_EQ(ReadWholeFile(AutosavePath()).bytes, good);
    const AutosaveLoad again = LoadAutosave();
    EXPECT_EQ(again.message, "");
    EXPECT_EQ(PlanFileText(again.rows), good);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Files, DamagedAutosave,
    testing::Values(DamagedCase{"BadLines", "$1 Exacta: 1 / 2\r\nExacta 1 / 2\r\n$1 Pick-3: 1 / 2 / 3\r\n$1 Exacta: 1 / 22\r\n",
                                {"$1 Exacta: 1 / 2", "$1 Pick-3: 1 / 2 / 3"},
                                "2 lines are not tickets"},
                    DamagedCase{"CutShort", "$1 Exacta: 1 / 2\r\n$1 Pick-3: 1 / 2 /", {"$1 Exacta: 1 / 2"}, "Line 2 is not a ticket"},
                    DamagedCase{"Utf32", std::string("\xFF\xFE\0\0$\0\0\0", 8), {}, "UTF-32"}),
    [](const testing::TestParamInfo<DamagedCase>& test) { return test.param.name; });

// Every plan New or Open replaces is kept as a file of its own, named by
// the time so the names sort oldest first; the newest twenty stay.
TEST(ReplacedPlans, TheNewestTwentyAreKept) {
  const TempFolder folder;
  const std::wstring replaced = folder / L"Replaced plans";
  EXPECT_EQ(ReplacedPlansFolder(), replaced);
  EXPECT_EQ(KeepReplacedPlan({}), "") << "an empty plan is not kept";
  // Keeping an empty plan creates no folder at all.
  EXPECT_EQ(GetFileAttributesW(replaced.c_str()), INVALID_FILE_ATTRIBUTES);

  std::vector<std::string> texts;
  // Two more plans than are kept are saved. After sorting by name, texts[i + 2] must match
  // names[i]. This shows that the two oldest were removed and that name order is save order.
  for (std::size_t i = 1; i <= kReplacedPlansKept + 2; ++i) {
    std::vector<PlanRow> rows{PlanRow::Note("# plan " + std::to_string(i))};
    Ticket ticket;
    ticket.betType = kExacta;
    ticket.unitCents = static_cast<UnitCents>(i);
    ticket.rows = {0b1, 0b10};
    rows.emplace_back(ticket);
    ASSERT_EQ(KeepReplacedPlan(rows), "") << "plan " << i;
    texts.push_back(PlanFileText(rows));
  }
  std::vector<std::wstring> names;
  WIN32_FIND_DATAW found{};
  const HANDLE search = FindFirstFileW((replaced + L"\\*.txt").c_str(), &found);
  ASSERT_NE(search, INVALID_HANDLE_VALUE);
  do names.emplace_back(found.cFileName);
  while (FindNextFileW(search, &found));
  FindClose(search);
  std::sort(names.begin(), names.end());
  ASSERT_EQ(names.size(), kReplacedPlansKept);
  for (std::size_t i = 0; i < names.size(); ++i) {
    EXPECT_TRUE(names[i].starts_with(L"plan-")) << Utf8Of(names[i]);
    EXPECT_EQ(ReadWholeFile(replaced + L"\\" + names[i]).bytes.value_or(""), texts[i + 2]) << Utf8Of(names[i]);
  }
}

TEST(Autosave, KeepsAsideAFileTooLargeToRead) {
  const TempFolder folder;
  // Seeking one byte past kLargestReadFile and setting the end makes the file too large without
  // writing its bytes.
  const HANDLE file = CreateFileW(AutosavePath().c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  LARGE_INTEGER size{};
  size.QuadPart = static_cast<LONGLONG>(kLargestReadFile + 1);
  EXPECT_TRUE(SetFilePointerEx(file, size, nullptr, FILE_BEGIN) && SetEndOfFile(file));
  CloseHandle(file);
  const AutosaveLoad load = LoadAutosave();
  EXPECT_TRUE(load.rows.empty());
  EXPECT_NE(load.message.find("larger than"), std::string::npos) << load.message;
  EXPECT_NE(load.message.find("kept as"), std::string::npos) << load.message;
  EXPECT_EQ(folder.Files(L"plan.damaged-*.txt").size(), 1u);
  // A silent second load shows that the oversized file was moved aside rather than left in place.
  EXPECT_EQ(LoadAutosave().message, "");
}

}  // namespace
}  // namespace tallyhorn
