// The testers' debug menu over the running game: F10 and the build's access code open it, its debug section opens the
// debug screen over the map, a step button there moves the save's balance and the map's top bar and another opens the
// tester overlay, its miscellaneous section lists its actions once however often it opens, and three wrong codes lock
// F10 until the game restarts.
#include <algorithm>

#include <fmt/format.h>
#include <gmock/gmock.h>

#include "support/drive_play.h"

namespace Tavrin::Testing {
namespace {

constexpr std::int64_t Coins = 10;
constexpr const char* AccessCode = "GateWQR7361";

class DebugMenuPlay : public DrivePlay {
 protected:
  // F10, then the code typed into the popup and confirmed.
  void OpenWithCode(std::string_view code) {
    Send("key F10");
    Send("wait 0.3");
    ASSERT_EQ(CountTargets(Send("screen"), "inputField"), 1) << "F10 asks for the code";
    Send("tap inputField");
    Send(fmt::format("type {}", code));
    Send("tap confirmBtn");
    Send("wait 0.3");
  }

  // The numbers that the screen shows.
  static std::vector<std::int64_t> Numbers(const JsonObject& screen) {
    std::vector<std::int64_t> numbers;
    for (const std::string& text : Texts(screen)) {
      if (!text.empty() && text.size() < 18 && std::ranges::all_of(text, [](char c) { return c >= '0' && c <= '9'; })) {
        numbers.push_back(std::stoll(text));
      }
    }
    return numbers;
  }

  // The target's height on the screen, for the rows that stand one above the other.
  static double Height(const JsonObject* target) { return target->at("y").to_number<double>(); }
};

TEST_F(DebugMenuPlay, TheCodeOpensTheDebugScreenWhoseStepMovesTheBalanceAndTheTopBar) {
  Start();
  ClaimUntilMap();
  OpenWithCode(AccessCode);
  const JsonObject menu = Look();
  for (const char* section : {"systemBtn", "consoleBtn", "onboardingBtn", "debugBtn", "miscBtn"}) {
    EXPECT_EQ(CountTargets(menu, section), 1) << section;
  }
  EXPECT_EQ(CountTargets(menu, "openDebugScreenBtn"), 0) << "no section shows before its button is pressed";

  Send("tap debugBtn");
  Send("wait 0.3");
  Send("tap openDebugScreenBtn");
  Send("until DebugState");
  Send("wait 1");
  JsonObject screen = Look();
  EXPECT_EQ(CountTargets(screen, "openDebugScreenBtn"), 0) << "the menu closes in the same tap";
  for (const char* tab : {"tabCurrencies", "tabTrains", "tabGeneral"}) {
    EXPECT_EQ(CountTargets(screen, tab), 1) << tab;
  }
  EXPECT_TRUE(Shows(screen, "+10000 ALL"));

  // The rows stand in the order of the currencies, under the add-all row: the gems', then the coins'.
  auto increments = Targets(screen, "increment0", "+100");
  ASSERT_GE(increments.size(), 2U);
  std::ranges::sort(increments,
                    [](const JsonObject* left, const JsonObject* right) { return Height(left) > Height(right); });
  const std::int64_t before = Saved(Coins);
  TapAt(*increments[1]);
  Send("wait 0.5");
  EXPECT_EQ(Saved(Coins), before + 100);
  EXPECT_TRUE(Shows(Look(), std::to_string(before + 100)));

  Send("tap tabTrains");
  Send("wait 1");
  screen = Look();
  EXPECT_FALSE(Shows(screen, "+10000 ALL")) << "the currency rows went back to the pool";
  EXPECT_GE(CountTargets(screen, "card"), 1) << "a card per train of the depot";

  Send("tap tabGeneral");
  Send("wait 1");
  screen = Look();
  for (const char* amount :
       {"10", "50", "200", "500", "1000", "1750", "2800", "4200", "6000", "8250", "11000", "14300", "31250"}) {
    EXPECT_TRUE(Shows(screen, amount)) << amount;
  }

  // The debug screen's own way into the tester overlay, which closes back onto the screen.
  Send("tap openTesterGuiBtn");
  Send("wait 0.5");
  EXPECT_EQ(CountTargets(Send("screen"), "CloseButton"), 1) << "the overlay opened";
  Send("tap CloseButton");
  Send("wait 0.5");
  EXPECT_EQ(CountTargets(Send("screen"), "CloseButton"), 0);

  Send("tap closeBtn");
  Send("until MainState");
  // The top bar counts up to the new balance.
  JsonObject map = Send("screen");
  for (int tries = 0; tries < 10 && !Shows(map, std::to_string(before + 100)); ++tries) {
    Send("wait 1");
    map = Send("screen");
  }
  EXPECT_TRUE(Shows(map, std::to_string(before + 100))) << "the top bar shows the new balance";
  Look();
  EXPECT_EQ(CountTargets(map, "settings"), 1);
  Quit();
}

TEST_F(DebugMenuPlay, TheMiscellaneousSectionListsItsActionsOnceHoweverOftenItOpens) {
  Start();
  ClaimUntilMap();
  for (int opening = 0; opening < 2; ++opening) {
    OpenWithCode(AccessCode);
    Send("tap miscBtn");
    Send("wait 0.3");
    Send("tap miscBtn");
    Send("wait 0.3");
    const JsonObject misc = Look();
    const auto actions = Targets(misc, "debugButtonsParent/Button");
    ASSERT_EQ(actions.size(), 28U) << "opening " << opening;
    EXPECT_EQ(actions.front()->at("text"), "Send Test Event");
    EXPECT_EQ(actions[18]->at("text"), "FortuneWheel Set 44 Premium Spins & 99 Free Spins");
    EXPECT_EQ(actions.back()->at("text"), "Delete Account");
    Send("tap closeBtn");
    Send("wait 0.3");
    EXPECT_EQ(CountTargets(Send("screen"), "miscBtn"), 0);
  }
  Quit();
}

// "Warehouse +100M" gives the warehouse the tester's extra room, and the map's top bar counts it at once, as the
// warehouse screen does.
TEST_F(DebugMenuPlay, TheWarehouseBonusShowsInTheTopBarAtOnce) {
  Start();
  ClaimUntilMap();
  const std::vector<std::int64_t> before = Numbers(Send("screen"));
  OpenWithCode(AccessCode);
  Send("tap miscBtn");
  Send("wait 0.3");
  const JsonObject misc = Look();
  const auto bonus = Targets(misc, "debugButtonsParent/Button", "Warehouse +100M");
  ASSERT_EQ(bonus.size(), 1U);
  TapAt(*bonus.front());
  Send("wait 0.5");
  Send("tap closeBtn");
  Send("wait 0.5");
  const std::vector<std::int64_t> after = Numbers(Look());
  EXPECT_TRUE(std::ranges::any_of(
      after, [&](std::int64_t shown) { return std::ranges::find(before, shown - 100'000'000) != before.end(); }))
      << "the top bar's capacity grows by the bonus: " << testing::PrintToString(before) << " then "
      << testing::PrintToString(after);
  Quit();
}

TEST_F(DebugMenuPlay, ThreeWrongCodesLockF10UntilTheGameStartsAgain) {
  Start();
  ClaimUntilMap();
  // Two wrong codes, and the right one still opens the menu.
  OpenWithCode("gatewqr7361");
  OpenWithCode("GateWQR 7361");
  OpenWithCode(AccessCode);
  EXPECT_EQ(CountTargets(Send("screen"), "miscBtn"), 1);
  Send("tap closeBtn");
  Send("wait 0.3");

  OpenWithCode("wrong");
  EXPECT_EQ(CountTargets(Send("screen"), "miscBtn"), 0);
  Send("key F10");
  Send("wait 0.3");
  const JsonObject locked = Look();
  EXPECT_EQ(CountTargets(locked, "inputField"), 0) << "the third wrong code locks the menu";
  EXPECT_EQ(CountTargets(locked, "settings"), 1);
  Quit();

  Start("2027-01-04T13:00:00Z");
  ClaimUntilMap();
  OpenWithCode(AccessCode);
  EXPECT_EQ(CountTargets(Send("screen"), "miscBtn"), 1) << "a new process asks again";
  Quit();
}

}  // namespace
}  // namespace Tavrin::Testing
