// The goals and the quest log, opened from the map's buttons as a new player meets them on a Tuesday of the rail fair,
// played through lumex-drive by taps alone: a tab each for the day's and the week's quests, the login track and the
// achievements; the day's login stage claimed into its reward; the foreman's and the fair's cards in the quest log,
// where a delivery to the foreman moves its card within a tick of the trains' arrival and is claimed, the foreman's
// next task taking its place; and the daily quest of ten trains sent claimed, its coins counted onto the top bar. An
// achievement's claim, tapped while the coins of the last fly off, says what its next stage takes. Nothing is logged as
// an error and no text key shows on the way.
#include <algorithm>
#include <cmath>

#include <fmt/format.h>
#include <gmock/gmock.h>

#include "support/drive_play.h"

namespace Tavrin::Testing {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// A Tuesday, when the fair of the week runs; the seed draws "Busy rails" among the day's quests.
constexpr std::string_view FairTuesday = "2027-01-05T12:00:00Z";
constexpr std::int64_t Coins = 10;

class QuestsPlay : public DrivePlay {
 protected:
  // The captions of the quest screen's tabs, in their order.
  static std::vector<std::string> TabCaptions(const JsonObject& screen) {
    std::vector<std::string> captions;
    for (const JsonObject* tab : Targets(screen, "buttons/button")) {
      captions.emplace_back(tab->at("text").as_string());
    }
    return captions;
  }

  JsonObject Open(std::string_view button, std::string_view state) {
    Send(fmt::format("tap {}", button));
    Send(fmt::format("until {}", state));
    Send("wait 1");
    return Look();
  }

  JsonObject Tab(std::string_view caption) {
    const JsonObject screen = Send("screen");
    const auto tabs = Targets(screen, "buttons/button", caption);
    EXPECT_THAT(tabs, testing::SizeIs(1)) << caption;
    if (!tabs.empty()) {
      TapAt(*tabs.front());
    }
    Send("wait 1");
    return Look();
  }

  // Takes each reward screen that a claim opened, a level's reward that follows among them, until the screen is the
  // one asked and stays; the first reward screen as it showed.
  JsonObject TakeRewardsUntil(std::string_view wanted) {
    JsonObject first;
    bool stayed = false;
    for (int step = 0; step < 12; ++step) {
      Send("wait 1");
      JsonObject screen = Look();
      const std::string_view shown = screen.at("screen").as_string();
      if (shown == wanted) {
        if (stayed) {
          break;
        }
        stayed = true;
        continue;
      }
      stayed = false;
      if (shown.ends_with("RewardScreenState") && CountTargets(screen, "claim") > 0) {
        if (first.empty()) {
          first = screen;
        }
        Send("tap claim");
      }
    }
    EXPECT_EQ(Send("screen").at("screen").as_string(), wanted);
    return first;
  }

  // Every idle train sent from the screen of a mine or a station; how many went.
  int SendAll() {
    int sent = 0;
    for (JsonObject screen = Send("screen"); sent < 6 && !Targets(screen, "send", "Send").empty();
         screen = Send("screen")) {
      TapAt(*Targets(screen, "send", "Send").front());
      Send("wait 1");
      ++sent;
    }
    return sent;
  }

  // One round at the coal mine: both trains sent, their trips over, each load collected.
  int MineRound() {
    Open("CoalMine", "MineState");
    const int sent = SendAll();
    Send("skip 25");
    Send("wait 1");
    for (JsonObject screen = Send("screen"); !Targets(screen, "collect").empty(); screen = Send("screen")) {
      TapAt(*Targets(screen, "collect").front());
      Send("wait 2");
    }
    Look();
    Send("tap close");
    Send("until MainState");
    return sent;
  }

  // The seconds until the last trip under way ends.
  double LastTripLeft() {
    double left = 0;
    const JsonObject trains = Send("trains");
    for (const JsonValue& train : trains.at("trains").as_array()) {
      if (const JsonValue* trip = train.as_object().if_contains("trip_left")) {
        left = std::max(left, trip->to_number<double>());
      }
    }
    return left;
  }

  // The rich text of a card's figures, as the screen lists it after the task's label.
  static std::string AfterText(const JsonObject& screen, std::string_view before, int skip = 1) {
    const std::vector<std::string> texts = Texts(screen);
    const auto found = std::ranges::find(texts, before);
    return found != texts.end() && texts.end() - found > skip ? *(found + skip) : std::string();
  }
};

TEST_F(QuestsPlay, TheGoalsAndTheQuestLogFromTheMap) {
  Start(FairTuesday, {"--seed", "2"});
  JsonObject login;
  ASSERT_EQ(UntilShown(*drive, "GraphBasicRewardScreenState", &login).at("ok"), true) << drive->LogTail();
  Send("tap claim");
  ASSERT_EQ(UntilShown(*drive, "LevelUpRewardScreenState", &login).at("ok"), true) << drive->LogTail();
  Send("tap claim");
  ASSERT_EQ(UntilMap(*drive, &login).at("ok"), true) << drive->LogTail();
  ASSERT_FALSE(login.empty()) << "the day's login tab opened among the first screens";
  EXPECT_TRUE(Shows(login, "Day 1"));
  EXPECT_TRUE(Shows(login, "250")) << "the first day's coins";
  Send("wait 3");

  // Goals: the day's quests first, then a tab each for the week, the login track and the achievements.
  JsonObject goals = Open("achievements", "QuestState");
  EXPECT_THAT(TabCaptions(goals), ElementsAre("Daily", "Weekly", "Daily rewards", "Achievements"));
  EXPECT_TRUE(Shows(goals, "Busy rails"));
  EXPECT_TRUE(Shows(goals, "Send 10 trains"));
  EXPECT_TRUE(Shows(Tab("Weekly"), "Send 100 trains"));
  const JsonObject track = Tab("Daily rewards");
  EXPECT_TRUE(Shows(track, "Day 7"));
  ASSERT_EQ(CountTargets(track, "DailyLoginClaim"), 1) << "the first day waits";
  Send("tap DailyLoginClaim");
  const JsonObject dayReward = TakeRewardsUntil("QuestState");
  EXPECT_EQ(dayReward.at("screen"), "BasicRewardScreenState");
  EXPECT_TRUE(Shows(dayReward, "250"));
  EXPECT_EQ(CountTargets(Look(), "DailyLoginClaim"), 0) << "the day is taken";
  const JsonObject achievements = Tab("Achievements");
  EXPECT_TRUE(Shows(achievements, "Dispatcher"));
  EXPECT_TRUE(Shows(achievements, "Send 10 trains"));
  Send("tap QuestClose");
  Send("until MainState");

  // Six trains to the coal mine, whose coal then goes to the foreman.
  int sent = 0;
  for (int round = 0; round < 3; ++round) {
    sent += MineRound();
  }
  EXPECT_EQ(sent, 6);

  // Quests: the foreman's task and the fair's quest among the givers' cards.
  JsonObject log = Open("questLog", "QuestLogState");
  EXPECT_TRUE(Shows(log, "Rosa"));
  EXPECT_EQ(AfterText(log, "Rosa"), "1/3") << "the giver's first of three tasks";
  EXPECT_EQ(AfterText(log, "Rosa", 4), "0/20") << testing::PrintToString(Texts(log));
  EXPECT_EQ(Targets(log, "QuestLogDetails").size(), 3u) << "the iron shaft, the foreman and the fair's quest";
  EXPECT_TRUE(Shows(log, "Hank the Cook · Rail Fair")) << "the fair's quest giver, and the fair";
  Send("tap QuestLogClose");
  Send("until MainState");

  // Both trains to the foreman; while the log is open they arrive, and the card shows their coal in the next tick.
  Open("ColoradoForeman", "QuestStationState");
  sent += SendAll();
  Send("tap close");
  Send("until MainState");
  // The foreman's rarity brings the upsell offer.
  CloseOffers();
  log = Open("questLog", "QuestLogState");
  const double left = LastTripLeft();
  ASSERT_GT(left, 0.5) << "the trains are still on their way";
  EXPECT_NE(AfterText(log, "Rosa", 4), "16/20");
  Send(fmt::format("wait {:.2f}", left + 0.2));
  log = Look();
  EXPECT_EQ(AfterText(log, "Rosa", 4), "16/20") << testing::PrintToString(Texts(log));
  Send("tap QuestLogClose");
  Send("until MainState");

  // The last four units, then the claim from the log: the foreman's next task takes the card's place.
  Send("skip 20");
  Open("ColoradoForeman", "QuestStationState");
  sent += SendAll();
  // A sent card turns to its trip at once, so each send counts once; the last round at the mine makes ten.
  EXPECT_GE(sent + 2, 10);
  Send("tap close");
  Send("until MainState");
  Send("skip 20");
  Send("wait 1");
  log = Open("questLog", "QuestLogState");
  ASSERT_EQ(CountTargets(log, "QuestLogClaim"), 1) << testing::PrintToString(Texts(log));
  Send("tap QuestLogClaim");
  EXPECT_EQ(TakeRewardsUntil("QuestLogState").at("screen"), "QuestRewardScreenState");
  log = Look();
  EXPECT_EQ(CountTargets(log, "QuestLogClaim"), 0);
  EXPECT_EQ(AfterText(log, "Rosa", 4), "0/30") << "the foreman's second task: " << testing::PrintToString(Texts(log));
  EXPECT_EQ(AfterText(log, "Rosa"), "2/3");
  EXPECT_TRUE(Shows(log, "250")) << "its coins";
  // The level that the claim's experience reached shows its reward on the map.
  Send("tap QuestLogClose");
  TakeRewardsUntil("MainState");

  // One more round at the mine, and the trains sent have done the day's "Busy rails": claimed, its coins fly onto the
  // top bar's counter.
  MineRound();
  goals = Open("achievements", "QuestState");
  EXPECT_TRUE(Shows(goals, "10/10")) << testing::PrintToString(Texts(goals));
  const std::int64_t before = Saved(Coins);
  // The claims stand in the order of the cards, whose titles the screen lists in the same order.
  const auto titlesOf = [](const JsonObject& screen) {
    std::vector<std::string> shown;
    for (const std::string& text : Texts(screen)) {
      if (text == "Coin collector" || text == "Busy rails" || text == "Digging deep") {
        shown.push_back(text);
      }
    }
    return shown;
  };
  const std::vector<std::string> titles = titlesOf(goals);
  const auto claims = Targets(goals, "PersonalQuestClaim");
  const auto card = std::ranges::find(titles, "Busy rails") - titles.begin();
  ASSERT_EQ(claims.size(), titles.size());
  ASSERT_LT(card, std::ssize(claims));
  const JsonObject& claim = *claims[static_cast<std::size_t>(card)];
  ASSERT_EQ(claim.at("enabled"), true) << "the quest is claimable";
  TapAt(claim);
  Send("wait 3");
  goals = Look();
  EXPECT_EQ(goals.at("screen").as_string(), "QuestState") << testing::PrintToString(Texts(goals));
  EXPECT_EQ(Saved(Coins), before + 150);
  EXPECT_TRUE(Shows(goals, std::to_string(before + 150))) << "the counter counted the coins in";
  EXPECT_EQ(titlesOf(goals), titles) << "the cards keep their places under the pointer after a claim";
  EXPECT_THAT(drive->Errors(), IsEmpty());
  Quit();
}

// Right after a claim, while its coins fly off, the achievement's next stage is not reached yet: its Claim looks
// refused and stays where it was, not hidden under the coins, and a tap on it says what the stage takes instead of
// nothing.
TEST_F(QuestsPlay, AnAchievementsClaimUnderItsFlyingCoinsSaysWhatItsNextStageTakes) {
  // 112 resources mined: the miner's first stage of 100 is complete.
  StartFrom("shaft_built", "2027-01-04T14:00:00Z");
  Send("until QuestState");
  Send("tap Achievements");
  Send("wait 1");
  const JsonObject before = Look();
  const std::vector<const JsonObject*> claims = Targets(before, "AchievementClaim");
  ASSERT_FALSE(claims.empty());
  const double x = claims.front()->at("x").to_number<double>();
  const double y = claims.front()->at("y").to_number<double>();
  Send(fmt::format("tap {} {}", x, y));
  Send("wait 0.2");
  const JsonObject flying = Look();
  ASSERT_TRUE(Shows(flying, "Mine 500 resources")) << "the miner's next stage";
  bool seen = false;
  for (const JsonObject* claim : Targets(flying, "AchievementClaim")) {
    if (std::abs(claim->at("x").to_number<double>() - x) < 1 && std::abs(claim->at("y").to_number<double>() - y) < 1) {
      seen = true;
      EXPECT_EQ(claim->at("refused"), true) << "a stage not reached yet looks refused";
    }
  }
  EXPECT_TRUE(seen) << "the claim is not hidden under its coins";
  EXPECT_EQ(Send(fmt::format("tap {} {}", x, y)).at("hit"), "Card/AchievementClaim");
  Send("wait 0.3");
  EXPECT_TRUE(Shows(Look(), "Mine 500 resources first: 112 so far."));
  Quit();
}

}  // namespace
}  // namespace Tavrin::Testing
