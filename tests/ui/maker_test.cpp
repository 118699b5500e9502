// The ticket maker driven as a person would, with the plan played by the
// test: a card of four graded races and a list of tickets, and every step
// the maker asks of the plan recorded. Clicks and keys on the grid, the
// families' figures, the fit, Enter adding the checked families, and the
// table of outcomes.
#include <gtest/gtest.h>
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#include <commctrl.h>

#include <array>
#include <chrono>
#include <map>
#include <utility>
#include <string>
#include <thread>
#include <vector>

#include "calc/chances.h"
#include "calc/families.h"
#include "calc/ticket_read.h"
#include "ui/maker/maker_ids.h"
#include "ui/maker/maker_window.h"
#include "ui/win32/unicode.h"

namespace tallyhorn {
namespace {

HorseMask Horses(std::vector<int> horses) {
  HorseMask mask = 0;
  for (int horse : horses) mask |= HorseMask{1} << (horse - 1);
  return mask;
}

RaceLine Line(int race, std::vector<int> a, std::vector<int> b, std::vector<int> c) {
  RaceLine line;
  line.race = race;
  line.field = 6;
  line.graded = {Horses(a), Horses(b), Horses(c)};
  return line;
}

// A ticket's grades as "A/B/A/A".
std::string GradesText(const Ticket& ticket) {
  std::string text;
  for (int r = 0; r < RowCountOf(ticket.betType); ++r) {
    if (r > 0) text += '/';
    for (const Grade grade : {Grade::kA, Grade::kB, Grade::kC}) {
      if ((ticket.grades[static_cast<std::size_t>(r)] & GradeBit(grade)) != 0) text += GradeLetter(grade);
    }
  }
  return text;
}

class MakerTest : public testing::Test {
 protected:
  void SetUp() override {
    // Races 5 to 8, six horses each. All A: 2·1·2·1 = 4 bets. One B: 2 + 8
    // + 2 + 4 = 16 bets on 4 tickets. One C: race 6 grades no C, so 3
    // tickets of 2 + 2 + 4 = 8 bets.
    for (const RaceLine& line : {Line(5, {1, 2}, {3}, {4}), Line(6, {1}, {2, 3}, {}), Line(7, {1, 2}, {4}, {5}),
                                 Line(8, {3}, {1}, {2})}) {
      lines[line.race] = line;
    }
    MakerLinks links;
    links.card = [this] {
      Card card;
      for (const auto& [race, line] : lines) card.Add(static_cast<std::size_t>(race), line);
      return card;
    };
    links.planTickets = [this] { return plan; };
    links.setRaceLine = [this](const RaceLine& line) {
      lineSteps.push_back(line);
      lines[line.race] = line;
    };
    links.addTickets = [this](std::vector<Ticket> tickets) { addSteps.push_back(std::move(tickets)); };
    maker = OpenMakerWindow(GetModuleHandleW(nullptr), std::move(links));
    ASSERT_NE(maker, nullptr);
    Pump();
  }

  void TearDown() override {
    CloseMakerWindow(maker);
    Pump();
  }

  // Runs the message loop as the program's would, the maker taking its own
  // messages first, until nothing is left to do.
  void Pump() {
    MSG message{};
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      if (IsWindow(maker) && TakeMakerMessage(maker, &message)) continue;
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
  }

  HWND Item(int id) const { return GetDlgItem(maker, id); }
  std::string Text(int id) const { return Utf8Of(WideWindowText(Item(id))); }

  // A key pressed on the control with the focus.
  void Press(UINT key) {
    const HWND target = GetFocus();
    const auto scan = static_cast<LPARAM>(MapVirtualKeyW(key, MAPVK_VK_TO_VSC)) << 16;
    PostMessageW(target, WM_KEYDOWN, key, scan | 1);
    PostMessageW(target, WM_KEYUP, key, scan | 1 | (LPARAM{3} << 30));
    Pump();
  }

  // Alt and a letter, as a mnemonic is pressed: Alt held in the thread's
  // key state while the character Alt makes is handled.
  void PressMnemonic(char letter) {
    BYTE keys[256]{};
    GetKeyboardState(keys);
    const BYTE before = keys[VK_MENU];
    keys[VK_MENU] = 0x80;
    SetKeyboardState(keys);
    PostMessageW(GetFocus(), WM_SYSCHAR, static_cast<WPARAM>(letter), LPARAM{1} | (LPARAM{1} << 29));
    Pump();
    keys[VK_MENU] = before;
    SetKeyboardState(keys);
  }

  void ClickCell(int leg, int horse) {
    const POINT point = MakerCellCenter(maker, leg, horse);
    ASSERT_NE(point.x, -1) << "leg " << leg << " horse " << horse << " is not on the grid";
    const HWND grid = Item(kMakerGridId);
    PostMessageW(grid, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(point.x, point.y));
    PostMessageW(grid, WM_LBUTTONUP, 0, MAKELPARAM(point.x, point.y));
    Pump();
  }

  // A whole new text typed into an edit.
  void Type(int id, const std::string& text) {
    SetFocus(Item(id));
    SetWindowTextW(Item(id), Utf16Of(text).c_str());
    Pump();
  }

  void Check(FamilyKind kind, bool checked = true) {
    if ((IsDlgButtonChecked(maker, FamilyControl(kMakerCheckId, kind)) == BST_CHECKED) != checked) {
      SendMessageW(Item(FamilyControl(kMakerCheckId, kind)), BM_CLICK, 0, 0);
    }
    Pump();
  }

  void ChooseBetType(BetType betType) {
    const HWND combo = Item(kMakerBetTypeId);
    SendMessageW(combo, CB_SETCURSEL, static_cast<WPARAM>(betType), 0);
    SendMessageW(maker, WM_COMMAND, MAKEWPARAM(kMakerBetTypeId, CBN_SELCHANGE), reinterpret_cast<LPARAM>(combo));
    Pump();
  }

  std::string Label() const { return Text(176); }

  // Runs the loop until the table of outcomes is in (ten seconds at most).
  void WaitForTable() {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (Label().find("counting") != std::string::npos && std::chrono::steady_clock::now() < end) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
      Pump();
    }
    ASSERT_EQ(Label().find("counting"), std::string::npos) << "the table never came";
  }

  // The first `columns` cells of a row: the pattern, covered, of, holds,
  // chance.
  std::vector<std::string> TableRow(int row, int columns = 4) const {
    const HWND list = Item(kMakerOutcomesId);
    std::vector<std::string> cells;
    for (int column = 0; column < columns; ++column) {
      wchar_t text[64]{};
      LVITEMW item{};
      item.iSubItem = column;
      item.pszText = text;
      item.cchTextMax = 64;
      SendMessageW(list, LVM_GETITEMTEXTW, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
      cells.push_back(Utf8Of(text));
    }
    return cells;
  }

  void ClickColumnHeader(int column) {
    const HWND header = ListView_GetHeader(Item(kMakerOutcomesId));
    RECT rect{};
    Header_GetItemRect(header, column, &rect);
    const LPARAM at = MAKELPARAM((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
    PostMessageW(header, WM_LBUTTONDOWN, MK_LBUTTON, at);
    PostMessageW(header, WM_LBUTTONUP, 0, at);
    Pump();
  }

  std::map<int, RaceLine> lines;
  std::vector<Ticket> plan;
  std::vector<RaceLine> lineSteps;
  std::vector<std::vector<Ticket>> addSteps;
  HWND maker = nullptr;
};

TEST_F(MakerTest, OpensOnTheCardsFirstRaceAsAPick4WithOneFieldPerLeg) {
  EXPECT_EQ(Utf8Of(WideWindowText(maker)), "Tallyhorn ticket maker");
  EXPECT_TRUE(IsWindowVisible(maker));
  EXPECT_EQ(Text(kMakerFirstRaceId), "5");
  EXPECT_EQ(Text(kMakerBetTypeId), "Pick-4");
  for (int leg = 0; leg < kRowCount; ++leg) {
    EXPECT_EQ(IsWindowVisible(Item(kMakerFieldId + leg)) != FALSE, leg < 4) << "leg " << leg;
  }
  EXPECT_EQ(Text(kMakerFieldId), "6");
  // A one-race bet has one row.
  ChooseBetType(kTrifecta);
  EXPECT_TRUE(IsWindowVisible(Item(kMakerFieldId)));
  EXPECT_FALSE(IsWindowVisible(Item(kMakerFieldId + 1)));
  EXPECT_EQ(MakerCellCenter(maker, 1, 1).x, -1);
}

// Every shown control lies whole inside the client area and apart from
// every other; a failure names the two controls by ID.
void ExpectControlsWholeAndApart(HWND window, const std::string& when) {
  RECT client{};
  GetClientRect(window, &client);
  std::vector<std::pair<int, RECT>> shown;
  for (HWND child = GetWindow(window, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
    if (!IsWindowVisible(child)) continue;
    RECT rect{};
    GetWindowRect(child, &rect);
    MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&rect), 2);
    const int id = GetDlgCtrlID(child);
    RECT inside{};
    IntersectRect(&inside, &rect, &client);
    EXPECT_TRUE(EqualRect(&inside, &rect)) << when << ": control " << id << " is cut off";
    for (const auto& [otherId, other] : shown) {
      RECT shared{};
      EXPECT_FALSE(IntersectRect(&shared, &rect, &other)) << when << ": controls " << otherId << " and " << id << " overlap";
    }
    shown.emplace_back(id, rect);
  }
}

TEST_F(MakerTest, TheWindowIsAsTallAsTheBetsLegsWithEveryControlWholeAndApart) {
  const HWND grid = Item(kMakerGridId);
  const int pitch = MakerCellCenter(maker, 1, 1).y - MakerCellCenter(maker, 0, 1).y;
  ASSERT_GT(pitch, 0);
  auto gridHeight = [&] {
    RECT rect{};
    GetClientRect(grid, &rect);
    return static_cast<int>(rect.bottom);
  };
  auto windowHeight = [&] {
    RECT rect{};
    GetWindowRect(maker, &rect);
    return static_cast<int>(rect.bottom - rect.top);
  };
  // The numbers' row and one row per leg.
  EXPECT_EQ(gridHeight(), 5 * pitch);
  ExpectControlsWholeAndApart(maker, "Pick-4");
  const int pick4 = windowHeight();
  ChooseBetType(kPick6);
  EXPECT_EQ(gridHeight(), 7 * pitch);
  EXPECT_EQ(windowHeight(), pick4 + 2 * pitch);
  ExpectControlsWholeAndApart(maker, "Pick-6");
  ChooseBetType(kTrifecta);
  EXPECT_EQ(gridHeight(), 2 * pitch);
  EXPECT_EQ(windowHeight(), pick4 - 3 * pitch);
  ExpectControlsWholeAndApart(maker, "Trifecta");
  // Made taller by hand, the list keeps what it was given across a change.
  RECT rect{};
  GetWindowRect(maker, &rect);
  SetWindowPos(maker, nullptr, 0, 0, rect.right - rect.left, rect.bottom - rect.top + 50, SWP_NOMOVE | SWP_NOZORDER);
  Pump();
  ChooseBetType(kPick4);
  EXPECT_EQ(windowHeight(), pick4 + 50);
  ExpectControlsWholeAndApart(maker, "Pick-4 made taller");
}

TEST_F(MakerTest, AClickStepsAHorsesGradeNoneABCNoneWithOneLineEachTime) {
  const RaceLine before = lines[6];
  const std::vector<Grade> steps{Grade::kA, Grade::kB, Grade::kC, Grade::kX};
  for (std::size_t i = 0; i < steps.size(); ++i) {
    ClickCell(1, 5);  // race 6, horse 5, ungraded at first
    ASSERT_EQ(lineSteps.size(), i + 1);
    const RaceLine& line = lineSteps.back();
    EXPECT_EQ(line.race, 6);
    EXPECT_EQ(line.field, 6);
    EXPECT_EQ(GradeOf(line, 5), steps[i]) << "click " << i + 1;
    for (int horse = 1; horse <= 4; ++horse) EXPECT_EQ(GradeOf(line, horse), GradeOf(before, horse));
  }
  EXPECT_EQ(lineSteps.back(), before);
  // A cell beyond the field is no horse: nothing happens.
  ClickCell(1, 9);
  EXPECT_EQ(lineSteps.size(), steps.size());
}

TEST_F(MakerTest, KeysMoveOverTheGridAndSetGrades) {
  SetFocus(Item(kMakerGridId));
  Pump();
  struct Step {
    UINT key;
    int race;  // the line handed to the plan, 0 for none
    int horse;
    Grade grade;
  };
  // The cursor starts on race 5's horse 1. Race 6's horse 3 is a B and
  // race 8's horse 2 a C; a key that leaves the grade as it was is no step.
  const std::vector<Step> steps{
      {VK_RIGHT, 0, 0, Grade::kX}, {VK_RIGHT, 0, 0, Grade::kX}, {VK_DOWN, 0, 0, Grade::kX},
      {'B', 0, 0, Grade::kX},      {'C', 6, 3, Grade::kC},      {'A', 6, 3, Grade::kA},
      {VK_SPACE, 6, 3, Grade::kX}, {VK_LEFT, 0, 0, Grade::kX},  {'A', 6, 2, Grade::kA},
      {VK_DELETE, 6, 2, Grade::kX}, {VK_DOWN, 0, 0, Grade::kX}, {VK_DOWN, 0, 0, Grade::kX},
      {'C', 0, 0, Grade::kX},      {VK_DOWN, 0, 0, Grade::kX},  {'B', 8, 2, Grade::kB},  // the cursor stays on the last leg
  };
  std::size_t expectedSteps = 0;
  for (const Step& step : steps) {
    Press(step.key);
    if (step.race == 0) {
      EXPECT_EQ(lineSteps.size(), expectedSteps) << "key " << step.key << " only moves";
      continue;
    }
    ASSERT_EQ(lineSteps.size(), ++expectedSteps) << "key " << step.key;
    EXPECT_EQ(lineSteps.back().race, step.race);
    EXPECT_EQ(GradeOf(lineSteps.back(), step.horse), step.grade) << "key " << step.key;
  }
}

TEST_F(MakerTest, AFieldTypedInALegsEditBecomesTheRacesFieldAndDropsGradesBeyondIt) {
  Type(kMakerFieldId, "3");
  Press(VK_RETURN);
  ASSERT_EQ(lineSteps.size(), 1u);
  RaceLine expected = Line(5, {1, 2}, {3}, {});  // horse 4, a C, is beyond the new field
  expected.field = 3;
  EXPECT_EQ(lineSteps[0], expected);
  EXPECT_TRUE(addSteps.empty()) << "Enter in a field takes the field; it adds nothing";
  // A field out of range is refused and the edit shows the race's again.
  Type(kMakerFieldId, "21");
  Press(VK_RETURN);
  EXPECT_EQ(lineSteps.size(), 1u);
  EXPECT_EQ(Text(kMakerFieldId), "3");
  EXPECT_EQ(Text(kMakerStatusId), "A field is from 1 to 20 horses.");
}

TEST_F(MakerTest, EachFamilyShowsItsTicketsBetsAndCostOrWhyItHasNone) {
  Type(kMakerPatternId, "A/C/A/A");
  Check(FamilyKind::kOneB);
  Type(FamilyControl(kMakerBaseId, FamilyKind::kOneB), "0.50");
  EXPECT_EQ(Text(FamilyControl(kMakerFiguresId, FamilyKind::kAllA)), "1 ticket  4 bets  $4");
  EXPECT_EQ(Text(FamilyControl(kMakerFiguresId, FamilyKind::kOneB)), "4 tickets  16 bets  $8");
  EXPECT_EQ(Text(FamilyControl(kMakerFiguresId, FamilyKind::kOneC)), "3 tickets  8 bets  $8");
  EXPECT_EQ(Text(FamilyControl(kMakerFiguresId, FamilyKind::kPattern)), "No horse of race 6 is graded C.");
  EXPECT_EQ(Text(kMakerTotalId), "Checked families: 5 tickets  20 bets  $12");
  Type(FamilyControl(kMakerWeightId, FamilyKind::kOneC), "0");
  EXPECT_EQ(Text(FamilyControl(kMakerFiguresId, FamilyKind::kOneC)), "The weight is a whole number from 1 to 100,000.");
  // A grade given to race 6 follows at once.
  SetFocus(Item(kMakerGridId));
  ClickCell(1, 6);
  ClickCell(1, 6);
  ClickCell(1, 6);  // C
  EXPECT_EQ(Text(FamilyControl(kMakerFiguresId, FamilyKind::kPattern)), "1 ticket  4 bets  $4");
}

TEST_F(MakerTest, FitSetsTheCheckedBasesFromTheirWeightsOrNamesTheLeastBudget) {
  // All A (4 bets) at weight 1 and One B (16 bets) at weight 2: 36 cents a
  // cent of the unit.
  Check(FamilyKind::kOneB);
  Type(FamilyControl(kMakerWeightId, FamilyKind::kOneB), "2");
  Type(FamilyControl(kMakerBaseId, FamilyKind::kOneC), "7");
  Type(kMakerBudgetId, "3");
  SendMessageW(Item(kMakerFitId), BM_CLICK, 0, 0);
  Pump();
  EXPECT_EQ(Text(kMakerStatusId),
            "The budget is below one step of every weight; the least budget that fits is $3.60.");
  EXPECT_EQ(Text(FamilyControl(kMakerBaseId, FamilyKind::kAllA)), "1");
  EXPECT_EQ(Text(FamilyControl(kMakerBaseId, FamilyKind::kOneB)), "1");

  Type(kMakerBudgetId, "10");
  Press(VK_RETURN);  // Enter after the budget fits
  EXPECT_EQ(Text(FamilyControl(kMakerBaseId, FamilyKind::kAllA)), "0.20");
  EXPECT_EQ(Text(FamilyControl(kMakerBaseId, FamilyKind::kOneB)), "0.40");
  EXPECT_EQ(Text(FamilyControl(kMakerBaseId, FamilyKind::kOneC)), "7") << "an unchecked family keeps its base";
  EXPECT_EQ(Text(kMakerStatusId), "Fitted: $0.20 a weight, $7.20 in all, within the budget of $10.");
  EXPECT_EQ(Text(kMakerTotalId), "Checked families: 5 tickets  20 bets  $7.20");
  EXPECT_TRUE(addSteps.empty());

  Type(kMakerStepId, "0.01");
  Type(kMakerBudgetId, "10");
  SendMessageW(Item(kMakerFitId), BM_CLICK, 0, 0);
  Pump();
  EXPECT_EQ(Text(FamilyControl(kMakerBaseId, FamilyKind::kOneB)), "0.54");
}

TEST_F(MakerTest, EnterAddsEveryCheckedFamilysTicketsInOneStepAndSaysWhichGaveNone) {
  Check(FamilyKind::kOneB);
  Check(FamilyKind::kOneC);
  Check(FamilyKind::kPattern);
  Type(kMakerPatternId, "A/C/A/A");
  Type(FamilyControl(kMakerBaseId, FamilyKind::kOneC), "0.50");
  SetFocus(Item(kMakerGridId));
  Press(VK_RETURN);
  ASSERT_EQ(addSteps.size(), 1u);
  std::vector<std::string> written;
  for (const Ticket& ticket : addSteps[0]) {
    EXPECT_EQ(ticket.betType, kPick4);
    EXPECT_EQ(ticket.race, 5);
    EXPECT_EQ(ticket.rows, (std::array<HorseMask, kRowCount>{})) << "written in grades";
    written.push_back(GradesText(ticket) + " " + std::to_string(ticket.unitCents));
  }
  EXPECT_EQ(written, (std::vector<std::string>{"A/A/A/A 100", "A/A/A/B 100", "A/A/B/A 100", "A/B/A/A 100",
                                               "B/A/A/A 100", "A/A/A/C 50", "A/A/C/A 50", "C/A/A/A 50"}));
  EXPECT_EQ(Text(kMakerStatusId),
            "Added 8 tickets to the plan. Nothing from Pattern: No horse of race 6 is graded C.");
  EXPECT_TRUE(lineSteps.empty());

  // The button's mnemonic does the same.
  SetFocus(Item(kMakerGridId));
  PressMnemonic('l');
  ASSERT_EQ(addSteps.size(), 2u);
  EXPECT_EQ(addSteps[1].size(), 8u);

  Check(FamilyKind::kAllA, false);
  Check(FamilyKind::kOneB, false);
  Check(FamilyKind::kOneC, false);
  SendMessageW(Item(kMakerAddId), BM_CLICK, 0, 0);
  Pump();
  EXPECT_EQ(addSteps.size(), 2u) << "a family that gives no ticket adds nothing";
  EXPECT_EQ(Text(kMakerStatusId), "Nothing from Pattern: No horse of race 6 is graded C.");
}

TEST_F(MakerTest, TheTableOfOutcomesHoldsTheCheckedFamiliesAndThePlansTicketsOfThePool) {
  // The plan bets every B of races 5 to 8, and the same rows again on
  // another first race, which is another pool.
  Ticket bs;
  bs.betType = kPick4;
  bs.race = 5;
  bs.unitCents = 100;
  bs.rows = {Horses({3}), Horses({2, 3}), Horses({4}), Horses({1})};
  plan.push_back(bs);
  bs.race = 6;
  plan.push_back(bs);
  RefreshMaker(maker);
  WaitForTable();
  // Races 5, 7 and 8 have horses of all four grades, race 6 no C: 4·3·4·4.
  EXPECT_EQ(Label(), "&Outcomes by grades, Pick-4 R5: 192 patterns, 190 not covered (in red)");
  EXPECT_EQ(TableRow(0), (std::vector<std::string>{"A/A/A/A", "4", "4", "$1"}));

  ClickColumnHeader(1);  // Covered, least first
  EXPECT_EQ(TableRow(0)[1], "0");
  ClickColumnHeader(1);  // and most first
  EXPECT_EQ(TableRow(0), (std::vector<std::string>{"A/A/A/A", "4", "4", "$1"}));
  EXPECT_EQ(TableRow(1), (std::vector<std::string>{"B/B/B/B", "2", "2", "$1"}));

  // A checked family's base counts in what the pool holds.
  Check(FamilyKind::kOneB);
  Type(FamilyControl(kMakerBaseId, FamilyKind::kOneB), "0.50");
  WaitForTable();
  ClickColumnHeader(3);  // Holds, least first: the uncovered, then $0.50
  EXPECT_EQ(TableRow(0)[3], "");
  EXPECT_EQ(Label(), "&Outcomes by grades, Pick-4 R5: 192 patterns, 186 not covered (in red)");
}

// The odds a race line would read from the entries typed.
std::array<HorseOdds, kMaxFieldSize> OddsRead(int race, const std::string& entries) {
  const RaceLineReading reading = ReadRaceLine("Race " + std::to_string(race) + ": field 6  odds " + entries);
  EXPECT_TRUE(reading.race.has_value()) << entries << ": " << reading.error;
  return reading.race ? reading.race->odds : std::array<HorseOdds, kMaxFieldSize>{};
}

TEST_F(MakerTest, OddsTypedForTheCursorsRaceAreOneStepEachAndTheChancesFollow) {
  // Each leg's odds, typed with the cursor on the leg, in every way a race
  // line writes them.
  const std::array<std::string, 4> typed{"5/2 3 9/5 EVEN 20% 8", "2 2 2 2 2 2", "1-1 4 6 8 10 12", "evEN 3 3 3 3 3"};
  for (int leg = 0; leg < 4; ++leg) {
    SetFocus(Item(kMakerGridId));
    if (leg > 0) Press(VK_DOWN);
    const RaceLine before = lines[5 + leg];
    Type(kMakerOddsId, typed[static_cast<std::size_t>(leg)]);
    Press(VK_RETURN);
    ASSERT_EQ(lineSteps.size(), static_cast<std::size_t>(leg + 1)) << typed[static_cast<std::size_t>(leg)];
    RaceLine expected = before;
    expected.odds = OddsRead(5 + leg, typed[static_cast<std::size_t>(leg)]);
    EXPECT_EQ(lineSteps.back(), expected) << "only the odds of race " << 5 + leg << " change";
  }
  // Race 8's horse 1, under the cursor, is its favourite at EVEN.
  const HorseChances race8 = *WinChancesOf(lines[8]).chances;
  EXPECT_EQ(Text(kMakerHorseId), "#1: B, odds EVEN, wins " + ChanceText(race8[0]) + ", favourite");

  // All A is one ticket, 1,2 / 1 / 1,2 / 3: its chance is the product of
  // its legs' chances, and its pattern is the pool's whole chance.
  double allA = 1;
  for (const auto& [race, horses] : std::vector<std::pair<int, std::vector<int>>>{{5, {1, 2}}, {6, {1}}, {7, {1, 2}}, {8, {3}}}) {
    double leg = 0;
    for (int horse : horses) leg += (*WinChancesOf(lines[race]).chances)[static_cast<std::size_t>(horse - 1)];
    allA *= leg;
  }
  EXPECT_EQ(Text(FamilyControl(kMakerFiguresId, FamilyKind::kAllA)), "1 ticket  4 bets  $4  chance " + ChanceText(allA));
  EXPECT_EQ(Text(kMakerTotalId), "Checked families: 1 ticket  4 bets  $4  chance " + ChanceText(allA));
  WaitForTable();
  EXPECT_EQ(Label(), "&Outcomes by grades, Pick-4 R5: 192 patterns, 191 not covered (in red); chance " +
                         ChanceText(allA) + ", a hit must pay $" + BreakEvenText(WideNumber(400), allA));
  EXPECT_EQ(TableRow(0, 5), (std::vector<std::string>{"A/A/A/A", "4", "4", "$1", ChanceText(allA) + " of " + ChanceText(allA)}));

  // What does not read is no step: the status says why, in the race
  // line's words, and the race's odds come back. Blank clears them.
  for (const std::string bad : {"5/2 x", "1 2 3 4 5 6 7", "0/1"}) {
    Type(kMakerOddsId, bad);
    Press(VK_RETURN);
    EXPECT_EQ(lineSteps.size(), 4u) << bad;
    EXPECT_EQ(Text(kMakerStatusId), ReadRaceLine("Race 8: field 6  odds " + bad).error) << bad;
    EXPECT_EQ(Text(kMakerOddsId), "EVEN 3 3 3 3 3") << bad;
  }
  Type(kMakerOddsId, " ");
  SetFocus(Item(kMakerGridId));  // leaving the edit takes it too
  Pump();
  ASSERT_EQ(lineSteps.size(), 5u);
  EXPECT_EQ(lineSteps.back().odds, (std::array<HorseOdds, kMaxFieldSize>{}));
  EXPECT_EQ(Text(FamilyControl(kMakerFiguresId, FamilyKind::kAllA)), "1 ticket  4 bets  $4");
}

// Race 6's B horse 2 scratched runs as its favourite, the A horse 1: All A
// and One B, apart as written, now share outcomes. The checked families'
// chance counts each once, as the table of their outcomes does, and is
// less than the families' chances added up.
TEST_F(MakerTest, FamiliesThatAScratchMakesShareOutcomesCountThemOnce) {
  for (int race : {5, 7, 8}) lines[race].odds = OddsRead(race, "2 2 2 2 2 2");
  lines[6].odds = OddsRead(6, "1 3 3 3 3 3");
  lines[6].scratched = Horses({2});
  RefreshMaker(maker);
  Check(FamilyKind::kOneB);
  WaitForTable();
  const auto chanceIn = [](const std::string& text) {
    const std::size_t at = text.find("chance ");
    return at == std::string::npos ? std::string() : text.substr(at + 7, text.find_first_of(", ", at + 7) - at - 7);
  };
  const std::string total = chanceIn(Text(kMakerTotalId));
  ASSERT_FALSE(total.empty()) << Text(kMakerTotalId);
  EXPECT_EQ(total, chanceIn(Label())) << Label();
  const double allA = std::stod(chanceIn(Text(FamilyControl(kMakerFiguresId, FamilyKind::kAllA))));
  const double oneB = std::stod(chanceIn(Text(FamilyControl(kMakerFiguresId, FamilyKind::kOneB))));
  EXPECT_LT(std::stod(total), allA + oneB - 0.01);
}

TEST_F(MakerTest, SScratchesTheCursorsHorseOrLetsItRunAgainAndAFieldCutDropsWhatLiesBeyond) {
  lines[5].favourite = 1;
  lines[5].odds = OddsRead(5, "2 2 2 2 2 2");
  RefreshMaker(maker);
  SetFocus(Item(kMakerGridId));
  Pump();
  struct Step {
    UINT key;
    HorseMask scratched;  // race 5's after the key
    std::string horse;    // what the line on the cursor's horse says
  };
  const std::vector<Step> steps{
      {'S', Horses({1}), "#1: A, odds 2, scratched"},
      {VK_RIGHT, Horses({1}), "#2: A, odds 2, wins 20.00%, favourite"},  // the first of the lowest odds
      {'S', Horses({1, 2}), "#2: A, odds 2, scratched"},
      {'S', Horses({1}), "#2: A, odds 2, wins 20.00%, favourite"},
  };
  std::size_t keysTaken = 0;
  for (const Step& step : steps) {
    Press(step.key);
    if (step.key == 'S') {
      ASSERT_EQ(lineSteps.size(), ++keysTaken);
    }
    EXPECT_EQ(lines[5].scratched, step.scratched) << "key " << step.key;
    EXPECT_EQ(Text(kMakerHorseId), step.horse) << "key " << step.key;
  }
  EXPECT_EQ(lines[5].favourite, 0) << "a scratched favourite is one no more";

  // Horse 5 scratched, then the field cut to 3: the line keeps nothing
  // past its field, so it still reads back.
  for (int i = 0; i < 3; ++i) Press(VK_RIGHT);
  Press('S');
  EXPECT_EQ(lines[5].scratched, Horses({1, 5}));
  Type(kMakerFieldId, "3");
  Press(VK_RETURN);
  EXPECT_EQ(lines[5].field, 3);
  EXPECT_EQ(lines[5].scratched, Horses({1}));
  EXPECT_EQ(lines[5].odds, OddsRead(5, "2 2 2"));
  const RaceLineReading back = ReadRaceLine(RaceLineText(lines[5]));
  ASSERT_TRUE(back.race.has_value()) << RaceLineText(lines[5]) << ": " << back.error;
  EXPECT_EQ(*back.race, lines[5]);
}

TEST_F(MakerTest, EscapeClosesTheMaker) {
  SetFocus(Item(kMakerGridId));
  Press(VK_ESCAPE);
  EXPECT_FALSE(IsWindow(maker));
  EXPECT_TRUE(lineSteps.empty());
  EXPECT_TRUE(addSteps.empty());
}

}  // namespace
}  // namespace tallyhorn
