// The plan never loses a player's work: New and Open ask before they
// replace work no file holds, and keep what they replace; undo takes the
// file the plan was tied to back with its rows, so Save never writes into
// a file the title does not name; a file with no ticket is not opened; the
// notes of a plan file survive a save; Tab goes round the whole window.
#include <algorithm>
#include <string>
#include <vector>

#include "calc/plan_file.h"
#include "tests/ui/plan_fixture.h"
#include "ui/plan/autosave.h"

namespace tallyhorn::uitest {
namespace {

using PlanKeepingTest = PlanTest;

// The plans kept in the replaced plans' folder, oldest first.
std::vector<std::string> ReplacedPlans(const TempFolder& folder) {
  std::vector<std::string> plans;
  WIN32_FIND_DATAW found{};
  const std::wstring replaced = folder / L"Replaced plans";
  const HANDLE search = FindFirstFileW((replaced + L"\\plan-*.txt").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return plans;
  std::vector<std::wstring> names;
  do names.emplace_back(found.cFileName);
  while (FindNextFileW(search, &found));
  FindClose(search);
  std::sort(names.begin(), names.end());
  for (const std::wstring& name : names) plans.push_back(FileBytes(replaced + L"\\" + name));
  return plans;
}

// New on three tickets no file holds asks first, in the plan's words, with
// Save, Don't Save and Cancel; Cancel keeps the plan, Don't Save replaces
// it, and the replaced plan is kept as a file that outlives a restart.
TEST_F(PlanKeepingTest, NewAsksFirstAndKeepsWhatItReplaces) {
  const std::vector<std::string> three{kMixedPlan[0], kMixedPlan[1], kMixedPlan[2]};
  AddToPlan(three);
  FocusPlan(kPlanListId);
  const ModalBox cancelled = PressKeyAndAnswer('N', true, IDCANCEL);
  ASSERT_TRUE(cancelled.shown) << "New replaced three unsaved tickets without asking";
  EXPECT_EQ(cancelled.text, "The plan has 3 tickets not saved to a file. Save them first?");
  EXPECT_EQ(cancelled.buttons, (std::vector<std::string>{"&Save", "Do&n't Save", "Cancel"}));
  EXPECT_EQ(PlanLines(), three) << "Cancel keeps the plan";
  EXPECT_TRUE(ReplacedPlans(folder).empty());

  const ModalBox dropped = PressKeyAndAnswer('N', true, IDNO);
  EXPECT_TRUE(dropped.shown);
  EXPECT_TRUE(PlanLines().empty());
  Restart();
  EXPECT_TRUE(PlanLines().empty());
  EXPECT_EQ(ReplacedPlans(folder), std::vector<std::string>{TextOf(three)}) << "the replaced plan is kept";

  // A plan saved to its file, unchanged since, is replaced without a
  // question, and kept all the same.
  AddToPlan({kMixedPlan[3]});
  ChooseInFileDialog([] { ClickPlan(kPlanSaveId); }, folder / L"kept.txt");
  FocusPlan(kPlanListId);
  EXPECT_FALSE(PressKeyAndAnswer('N', true, IDCANCEL).shown);
  EXPECT_TRUE(PlanLines().empty());
  EXPECT_EQ(ReplacedPlans(folder).size(), 2u);
}

// Open asks too, before it replaces a plan with changes not saved to its
// file; Save writes them there first.
TEST_F(PlanKeepingTest, OpenAsksFirstAndSaveWritesTheChangesFirst) {
  const std::wstring first = folder / L"first.txt";
  const std::wstring second = folder / L"second.txt";
  WritePlainly(second, TextOf({kMixedPlan[4], kMixedPlan[2]}));
  AddToPlan({kMixedPlan[0], kMixedPlan[1]});
  ChooseInFileDialog([] { ClickPlan(kPlanSaveId); }, first);
  ClickPlanRow(0);
  PressPlanKey(VK_DELETE);

  const FileDialog open = ChooseInFileDialog([] { ClickPlan(kPlanOpenId); }, second, IDYES);
  ASSERT_TRUE(open.questionShown);
  EXPECT_EQ(open.questionText, "The plan has changes not saved to first.txt. Save them first?");
  EXPECT_EQ(FileBytes(first), TextOf({kMixedPlan[1]})) << "Save wrote the changes first";
  EXPECT_EQ(PlanLines(), (std::vector<std::string>{kMixedPlan[4], kMixedPlan[2]}));
  EXPECT_EQ(PlanTitle(), "second.txt - Tallyhorn plan");

  ClickPlanRow(0);
  PressPlanKey(VK_DELETE);
  const FileDialog cancelled = ChooseInFileDialog([] { ClickPlan(kPlanOpenId); }, first, IDCANCEL);
  EXPECT_TRUE(cancelled.questionShown);
  EXPECT_EQ(PlanLines(), std::vector<std::string>{kMixedPlan[2]}) << "Cancel keeps the plan as it was";
  EXPECT_EQ(PlanTitle(), "*second.txt - Tallyhorn plan");
}

// Undoing an Open gives back the plan and the file it was tied to, so Save
// writes into the file the title names; the title's "*" is true after
// every undo and redo.
TEST_F(PlanKeepingTest, UndoTakesTheFileBackWithThePlan) {
  const std::wstring a = folder / L"A.txt";
  const std::wstring b = folder / L"B.txt";
  std::vector<std::string> sixty;
  for (int i = 1; i <= 60; ++i) {
    std::string line(1, '$');
    line.append(std::to_string(i)).append(" Exacta: 1 / 2");
    sixty.push_back(line);
  }
  WritePlainly(b, TextOf(sixty));
  AddToPlan({kMixedPlan[0]});
  ChooseInFileDialog([] { ClickPlan(kPlanSaveId); }, a);
  ChooseInFileDialog([] { ClickPlan(kPlanOpenId); }, b);
  ASSERT_EQ(PlanRows().size(), 60u);
  EXPECT_EQ(PlanTitle(), "B.txt - Tallyhorn plan");

  FocusPlan(kPlanListId);
  PressPlanKey('Z', true);
  EXPECT_EQ(PlanLines(), std::vector<std::string>{kMixedPlan[0]});
  EXPECT_EQ(PlanTitle(), "A.txt - Tallyhorn plan") << "undo takes the file back with the plan";
  PressPlanKey('S', true);
  EXPECT_EQ(FileBytes(b), TextOf(sixty)) << "Save wrote over the file just opened";
  EXPECT_EQ(FileBytes(a), TextOf({kMixedPlan[0]}));

  PressPlanKey('Y', true);
  EXPECT_EQ(PlanTitle(), "B.txt - Tallyhorn plan");
  ClickPlanRow(5);
  PressPlanKey(VK_DELETE);
  EXPECT_EQ(PlanTitle(), "*B.txt - Tallyhorn plan");
  PressPlanKey('Z', true);
  EXPECT_EQ(PlanTitle(), "B.txt - Tallyhorn plan");
  PressPlanKey('Z', true);
  EXPECT_EQ(PlanTitle(), "A.txt - Tallyhorn plan");
  PressPlanKey('Z', true);
  EXPECT_EQ(PlanTitle(), "*A.txt - Tallyhorn plan") << "the plan before its first save is not what A.txt holds";
}

struct EmptyFileCase {
  std::string name;
  std::string bytes;
};

std::ostream& operator<<(std::ostream& out, const EmptyFileCase& c) { return out << c.name; }

class NoTicketFileTest : public PlanTest, public testing::WithParamInterface<EmptyFileCase> {};

// A file with no ticket in it is not opened: the plan, its file, its title
// and the autosave stay as they were, and a box says why.
TEST_P(NoTicketFileTest, IsNotOpened) {
  const std::wstring saved = folder / L"saved.txt";
  const std::wstring empty = folder / L"notes.txt";
  WritePlainly(empty, GetParam().bytes);
  AddToPlan({kMixedPlan[0], kMixedPlan[1]});
  ChooseInFileDialog([] { ClickPlan(kPlanSaveId); }, saved);
  const std::string autosave = FileBytes(folder / L"plan.txt");

  const FileDialog open = ChooseInFileDialog([] { ClickPlan(kPlanOpenId); }, empty);
  EXPECT_FALSE(open.questionShown);
  ASSERT_TRUE(open.boxShown) << "no word of why the file is not opened";
  EXPECT_EQ(open.boxText, "notes.txt is not opened: it holds no ticket.");
  EXPECT_EQ(PlanLines(), (std::vector<std::string>{kMixedPlan[0], kMixedPlan[1]}));
  EXPECT_EQ(PlanTitle(), "saved.txt - Tallyhorn plan");
  EXPECT_EQ(FileBytes(folder / L"plan.txt"), autosave);
}

INSTANTIATE_TEST_SUITE_P(Files, NoTicketFileTest,
                         testing::Values(EmptyFileCase{"NoBytes", ""}, EmptyFileCase{"BlankLines", "\r\n  \r\n\r\n"},
                                         EmptyFileCase{"NotesAlone", "# my notes\r\n"},
                                         EmptyFileCase{"CopiedBetsLineAlone", "Bets:  4  Total:  $4 \r\n"}),
                         CaseName());

// The "#" lines of a plan file are notes of the plan: listed where they
// stand, moved and removed as rows, written back where they stand, and
// left out of Copy.
TEST_F(PlanKeepingTest, NotesSurviveASave) {
  const std::wstring path = folder / L"saturday.txt";
  WritePlainly(path, "# Saturday\r\n" + kMixedPlan[0] + "\r\n# backup if 5 scratches\r\n" + kMixedPlan[1] +
                         "\r\n" + kMixedPlan[3] + "\r\n");
  AddToPlan({kMixedPlan[4]});
  ChooseInFileDialog([] { ClickPlan(kPlanOpenId); }, path);
  const std::vector<std::vector<std::string>> rows = PlanRows();
  ASSERT_EQ(rows.size(), 5u);
  EXPECT_EQ(rows[2], (std::vector<std::string>{"", "# backup if 5 scratches", "", ""})) << "a note has no figures";
  EXPECT_EQ(rows[3][0], "2") << "tickets are numbered among themselves";

  // The last ticket moves above the note; Save writes every note back.
  ClickPlanRow(4);
  PressPlanKey(VK_UP, true);
  PressPlanKey(VK_UP, true);
  PressPlanKey('S', true);
  EXPECT_EQ(FileBytes(path), TextOf({"# Saturday", kMixedPlan[0], kMixedPlan[3], "# backup if 5 scratches",
                                     kMixedPlan[1]}));
  EXPECT_EQ(PlanTitle(), "saturday.txt - Tallyhorn plan");

  SetClipboardText("something else");
  PressPlanKey('C', true);
  WaitForCount();
  EXPECT_EQ(ClipboardUnicodeText().find('#'), std::string::npos) << ClipboardUnicodeText();

  ClickPlanRow(0);
  PressPlanKey(VK_DELETE);
  EXPECT_EQ(PlanLines().front(), kMixedPlan[0]) << "a note is removed as a row";
}

// Tab goes from the list to the summary and on through every button, back
// to the list; Shift+Tab goes the other way. The summary keeps no Tab.
TEST_F(PlanKeepingTest, TabGoesRoundTheWholeWindow) {
  AddToPlan({kMixedPlan[0]});
  const std::vector<int> order{kPlanListId,     kPlanSummaryId, kPlanAddId,    kPlanReplaceId,
                               kPlanRemoveId,   kPlanMoveUpId,  kPlanMoveDownId, kPlanOpenId,
                               kPlanSaveId,     kPlanSaveAsId,  kPlanNewId,    kPlanCopyId,
                               kPlanMakerId,    kPlanPrintId};
  FocusPlan(kPlanListId);
  for (std::size_t i = 1; i <= order.size(); ++i) {
    PressPlanKey(VK_TAB);
    ASSERT_EQ(GetDlgCtrlID(GetFocus()), order[i % order.size()]) << "Tab number " << i;
  }
  for (std::size_t i = order.size(); i-- > 0;) {
    PressPlanKey(VK_TAB, false, true);
    ASSERT_EQ(GetDlgCtrlID(GetFocus()), order[i]) << "Shift+Tab to the control at " << i;
  }
}

// A plan file's bad line is named in one sentence with one full stop.
TEST_F(PlanKeepingTest, ABadLineIsNamedInOneSentence) {
  const std::wstring path = folder / L"bad.txt";
  WritePlainly(path, kMixedPlan[0] + "\r\n$1 Trifecta: 1 / 2 / 21\r\n");
  AddToPlan({kMixedPlan[4]});
  const FileDialog open = ChooseInFileDialog([] { ClickPlan(kPlanOpenId); }, path);
  ASSERT_TRUE(open.boxShown);
  EXPECT_NE(open.boxText.find("Line 2 is not a ticket: in the 3rd row, there is no horse 21; a race has at most 20 "
                              "horses.\n"),
            std::string::npos)
      << open.boxText;
}

}  // namespace
}  // namespace tallyhorn::uitest
