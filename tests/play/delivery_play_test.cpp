// A new player's first hour on Colorado, played through lumex-drive by taps alone: coal fetched from the mine goes to
// the foreman, whose tasks are delivered (the units shown on their way, then in) and claimed; the iron shaft's site is
// supplied stage by stage, its first stage's cut scene plays on the map and each reward is taken; the iron ore mine
// that its last stage makes of it opens, and its ore goes to the foreman in turn, until the player stands at level 7.
// Closed and opened again while trains are on their way, the foreman's card shows the same figures. Nothing is logged
// as an error and no text key shows on the way.
#include <algorithm>
#include <array>
#include <map>

#include <boost/json/serialize.hpp>
#include <fmt/format.h>
#include <gmock/gmock.h>

#include "support/drive_play.h"

namespace Tavrin::Testing {
namespace {

using testing::IsEmpty;

class DeliveryPlay : public DrivePlay {
 protected:
  static std::string ScreenOf(const JsonObject& screen) { return std::string(screen.at("screen").as_string()); }

  // The first shown text that begins with the prefix, or empty.
  static std::string ShownStartingWith(const JsonObject& screen, std::string_view prefix) {
    for (const JsonValue& text : screen.at("texts").as_array()) {
      if (text.as_string().starts_with(prefix)) {
        return std::string(text.as_string());
      }
    }
    return {};
  }

  // Takes every reward screen that stands in the way, as a player taps its claim, until the screen is the one asked.
  JsonObject TakeRewardsUntil(std::string_view wanted) {
    for (int step = 0; step < 12; ++step) {
      Send("wait 1");
      JsonObject screen = Look();
      const std::string shown = ScreenOf(screen);
      // The map with an offer popped up over it is not there yet: the offer is closed first.
      if (shown == wanted && !(wanted == "MainState" && ShowsOfferDialog(screen))) {
        return screen;
      }
      if (shown.ends_with("RewardScreenState") && !Targets(screen, "claim").empty()) {
        ++rewardsTaken[shown];
        Send("tap claim");
      } else if (shown == "GachaRewardState") {
        // A level's train: its reveal is skipped to its card, which is then collected.
        Send(Targets(screen, "skip").empty() ? "tap claim" : "tap skip");
      } else if (wanted == "MainState" && !Targets(screen, "close").empty()) {
        Send("tap close");
      } else if (wanted == "MainState" && shown == "QuestState") {
        // The day's login tab, which a session may open with.
        Send("back");
      }
    }
    ADD_FAILURE() << "never reached " << wanted;
    return Send("screen");
  }

  // Opens a pin of the map, taking the rewards that come first.
  JsonObject OpenPin(std::string_view pin, std::string_view state) {
    JsonObject map = TakeRewardsUntil("MainState");
    // The map stays where the last screen turned it: the player pans it about until the pin shows.
    static constexpr std::array<std::array<int, 2>, 8> pans{
        {{500, 0}, {0, 400}, {-500, 0}, {-500, 0}, {0, -400}, {0, -400}, {500, 0}, {500, 0}}};
    for (std::size_t pan = 0; pan < pans.size() && Targets(map, pin).empty(); ++pan) {
      Send(fmt::format("drag 960 540 {} {}", 960 + pans[pan][0], 540 + pans[pan][1]));
      Send("wait 1");
      map = Send("screen");
    }
    EXPECT_THAT(Targets(map, pin), testing::SizeIs(1)) << pin << " on the map";
    Send(fmt::format("tap {}", pin));
    Send(fmt::format("until {}", state));
    Send("wait 1");
    return Look();
  }

  void Close() {
    Send("tap close");
    Send("wait 1");
  }

  // One round at a mine: every idle train sent, their trips over, each load collected.
  void MineRound(std::string_view mine) {
    JsonObject screen = mine == "IronOreMine" ? OpenIronOreMine() : OpenPin(mine, "MineState");
    for (int sent = 0; sent < 6 && !Targets(screen, "send", "Send").empty(); ++sent) {
      TapAt(*Targets(screen, "send", "Send").front());
      Send("wait 1");
      screen = Send("screen");
    }
    Send("skip 25");
    Send("wait 1");
    screen = Send("screen");
    for (int taken = 0; taken < 6 && !Targets(screen, "collect").empty(); ++taken) {
      TapAt(*Targets(screen, "collect").front());
      Send("wait 2");
      screen = Send("screen");
    }
    Look();
    Close();
  }

  // The iron ore mine, by the pin that stood up on the map as the shaft's last stage was claimed; the first time, its
  // unlock is paid.
  JsonObject OpenIronOreMine() {
    JsonObject mine = OpenPin("IronOreMine", "MineState");
    EXPECT_TRUE(Shows(mine, "Iron Ore Mine"));
    if (!Targets(mine, "price").empty()) {
      Send("tap price");
      Send("wait 2");
      mine = Look();
      EXPECT_THAT(mine.at("dialogs").as_array(), IsEmpty()) << "the unlock is paid";
    }
    return mine;
  }

  // Sends what trains the warehouse can fill to a station or a site; whether any went.
  bool SendTo(JsonObject& screen) {
    bool any = false;
    for (int sent = 0; sent < 6 && !Targets(screen, "send", "Send").empty(); ++sent) {
      TapAt(*Targets(screen, "send", "Send").front());
      Send("wait 2");
      screen = Look();
      any = true;
    }
    return any;
  }

  // One turn at the foreman's: his task claimed when it is done, else what the warehouse holds for it sent and the
  // trip passed, else a round at the mine whose goods it asks for; whether a task was claimed.
  bool ForemanRound() {
    JsonObject station = OpenPin("ColoradoForeman", "QuestStationState");
    foremanCard = station;
    if (!Targets(station, "claim").empty()) {
      Send("tap claim");
      TakeRewardsUntil("QuestRewardScreenState");
      Send("tap claim");
      TakeRewardsUntil("MainState");
      return true;
    }
    if (SendTo(station)) {
      Send("skip 25");
      Send("wait 2");
      Close();
      return false;
    }
    Close();
    MineRound(Shows(station, "Deliver Coal to Foreman's yard") ? "CoalMine" : "IronOreMine");
    return false;
  }

  // The iron shaft's stages of coal supplied and each claimed, up to that stage; whether a stage's claim played its
  // cut scene on the map is kept.
  void SupplyTheShaftUntilStage(int last) {
    for (int round = 0; round < 30 && stagesClaimed < last; ++round) {
      JsonObject site = OpenPin("ColoradoIronShaft", "ConstructionState");
      if (!Targets(site, "claim").empty()) {
        Send("tap claim");
        Send("wait 1");
        const JsonObject after = Look();
        if (ScreenOf(after) == "CutSceneState") {
          sawCutScene = true;
          Send("until QuestRewardScreenState");
        }
        const JsonObject reward = TakeRewardsUntil("QuestRewardScreenState");
        EXPECT_TRUE(Shows(reward, fmt::format("Stage {} of 2 completed!", ++stagesClaimed)));
        Send("tap claim");
        Send("wait 2");
        if (ScreenOf(Look()) == "ConstructionState") {
          Close();
        }
        continue;
      }
      if (SendTo(site)) {
        Send("skip 25");
        Send("wait 2");
        Close();
        continue;
      }
      Close();
      MineRound("CoalMine");
    }
    EXPECT_EQ(stagesClaimed, last);
  }

  // How much of a task of that many units a station's card shows delivered, not counting those on their way; -1 when
  // it shows no such task, or before any card was looked at.
  static int DeliveredOf(const JsonObject& station, int units) {
    const std::string whole = "/" + std::to_string(units);
    const JsonValue* texts = station.if_contains("texts");
    if (texts == nullptr) {
      return -1;
    }
    for (const JsonValue& text : texts->as_array()) {
      const std::string_view shown = text.as_string();
      if (shown.ends_with(whole) && !shown.empty() && shown.front() >= '0' && shown.front() <= '9') {
        return std::stoi(std::string(shown));
      }
    }
    return -1;
  }

  // The player's level, as the map's badge shows it.
  int Level() {
    const JsonObject map = TakeRewardsUntil("MainState");
    for (const JsonValue& target : map.at("targets").as_array()) {
      if (target.at("name").as_string() == "level/press") {
        break;
      }
    }
    for (const JsonValue& text : map.at("texts").as_array()) {
      const std::string_view shown = text.as_string();
      if (!shown.empty() && shown.size() <= 2 &&
          std::ranges::all_of(shown, [](char c) { return c >= '0' && c <= '9'; })) {
        return std::stoi(std::string(shown));
      }
    }
    return 0;
  }

  // The later legs start on the same day, past the minutes that the legs before them played.
  static constexpr std::string_view ShaftLegClock = "2027-01-04T13:00:00Z";
  static constexpr std::string_view ShaftLastStageLegClock = "2027-01-04T13:30:00Z";
  static constexpr std::string_view IronOreLegClock = "2027-01-04T14:00:00Z";
  static constexpr std::string_view CoalTaskLegClock = "2027-01-04T15:00:00Z";
  static constexpr std::string_view LevelSevenLegClock = "2027-01-04T15:30:00Z";

  // The level-ups whose reward screens the leg took, the last ones on its way back to the map: from level 1 to 7 the
  // legs take at least five of them between them, as a reward that raises two levels at once shows one screen.
  void ExpectLevelUpsShown(int atLeast) {
    TakeRewardsUntil("MainState");
    EXPECT_GE(rewardsTaken["LevelUpRewardScreenState"], atLeast);
  }

  // Quits and checks the answers that the leg's sessions read; the save of a leg that another starts from is left
  // under that name where LUMEX_KEEP_PLAY_SAVES says.
  void EndLeg(std::string_view keptAs = {}) {
    Quit();
    ExpectFirstHourAnswersRecorded(DriveLog());
    if (!keptAs.empty()) {
      KeepPlaySave(Save(), keptAs);
    }
  }

  std::map<std::string, int> rewardsTaken;
  int stagesClaimed = 0;
  bool sawCutScene = false;
  // The foreman's card as the last round opened it.
  JsonObject foremanCard;
};

// The walk is played in six legs, tests of their own that run side by side. A later leg starts from the save that
// the game left at the end of the leg before, kept under tests/play/saves/. When the game's saves or the
// first map change, the legs are run one after another with LUMEX_KEEP_PLAY_SAVES set to that folder, and each leaves
// its save there again. Each leg checks the answers that its own sessions read, so that together they check every
// answer of the walk.
TEST_F(DeliveryPlay, ANewPlayerSuppliesTheForemanWithCoalAndClaimsHisTask) {
  Start();
  EXPECT_EQ(UntilShown(*drive, "GraphBasicRewardScreenState").at("ok"), true) << drive->LogTail();
  TakeRewardsUntil("MainState");

  // The foreman asks for coal, which the warehouse does not hold yet.
  JsonObject station = OpenPin("ColoradoForeman", "QuestStationState");
  EXPECT_TRUE(Shows(station, "Foreman's yard"));
  EXPECT_TRUE(Shows(station, "0/20"));
  EXPECT_THAT(Targets(station, "send", "Send"), IsEmpty()) << "no coal in the warehouse yet";
  Close();

  MineRound("CoalMine");
  MineRound("CoalMine");

  // Two trains go with coal: the units show on their way, then delivered.
  station = OpenPin("ColoradoForeman", "QuestStationState");
  ASSERT_TRUE(SendTo(station));
  EXPECT_EQ(ShownStartingWith(station, "0+"), "0+16/20") << "sixteen units on their way";
  Send("skip 25");
  Send("wait 2");
  station = Look();
  EXPECT_TRUE(Shows(station, "16/20"));
  ASSERT_TRUE(SendTo(station));
  EXPECT_TRUE(Shows(station, "16+4/20"));
  Send("skip 25");
  Send("wait 2");
  station = Look();
  EXPECT_TRUE(Shows(station, "20/20"));
  ASSERT_THAT(Targets(station, "claim"), testing::SizeIs(1));
  Send("tap claim");
  JsonObject reward = TakeRewardsUntil("QuestRewardScreenState");
  EXPECT_TRUE(Shows(reward, "150")) << "the task's coins";
  Send("tap claim");
  station = TakeRewardsUntil("QuestStationState");
  EXPECT_TRUE(Shows(station, "0/30")) << "the next task asks for iron ore";
  EXPECT_THAT(Targets(station, "send", "Send"), IsEmpty()) << "no iron ore before the shaft is built";
  Close();
  ExpectLevelUpsShown(2);
  EndLeg("foreman_claimed");
}

TEST_F(DeliveryPlay, TheIronShaftsFirstStageIsSuppliedAndPlaysItsCutScene) {
  StartFrom("foreman_claimed", ShaftLegClock);
  SupplyTheShaftUntilStage(1);
  EXPECT_TRUE(sawCutScene) << "the shaft's first stage plays its cut scene";
  ExpectLevelUpsShown(1);
  EndLeg("shaft_stage_one");
}

TEST_F(DeliveryPlay, TheIronShaftsLastStageIsSuppliedAndClaimed) {
  StartFrom("shaft_stage_one", ShaftLastStageLegClock);
  stagesClaimed = 1;
  SupplyTheShaftUntilStage(2);
  ExpectLevelUpsShown(1);
  EndLeg("shaft_built");
}

TEST_F(DeliveryPlay, TheIronOreMineSuppliesTheForemanUntilHisIronOreTaskIsClaimed) {
  StartFrom("shaft_built", IronOreLegClock);

  // The site is now the iron ore mine, whose ore the foreman asked for.
  MineRound("IronOreMine");
  MineRound("IronOreMine");
  JsonObject station = OpenPin("ColoradoForeman", "QuestStationState");
  ASSERT_TRUE(SendTo(station)) << "iron ore goes to the foreman";
  const std::string onTheWay = ShownStartingWith(station, "0+");
  EXPECT_FALSE(onTheWay.empty());

  // Closed and opened again during the trip, the card shows the same figures.
  Quit();
  Start(IronOreLegClock);
  station = OpenPin("ColoradoForeman", "QuestStationState");
  EXPECT_EQ(ShownStartingWith(station, "0+"), onTheWay);
  Send("skip 25");
  Send("wait 2");
  Close();

  bool claimed = false;
  for (int round = 0; round < 30 && !claimed; ++round) {
    claimed = ForemanRound();
  }
  EXPECT_TRUE(claimed) << "the iron ore task is claimed";
  station = OpenPin("ColoradoForeman", "QuestStationState");
  EXPECT_TRUE(Shows(station, "Deliver Coal to Foreman's yard")) << boost::json::serialize(station.at("texts"));
  EXPECT_TRUE(Shows(station, "0/60")) << "the next task asks for coal";
  Close();
  EndLeg("iron_ore_claimed");
}

TEST_F(DeliveryPlay, TheForemansCoalTaskIsSuppliedHalfWay) {
  StartFrom("iron_ore_claimed", CoalTaskLegClock);
  EXPECT_EQ(Level(), 6);
  for (int round = 0; round < 30 && DeliveredOf(foremanCard, 60) < 30; ++round) {
    ForemanRound();
  }
  const JsonObject station = OpenPin("ColoradoForeman", "QuestStationState");
  EXPECT_GE(DeliveredOf(station, 60), 30) << boost::json::serialize(station.at("texts"));
  EXPECT_LT(DeliveredOf(station, 60), 60);
  Close();
  EndLeg("coal_task_half_supplied");
}

TEST_F(DeliveryPlay, TheForemansCoalTaskTakesThePlayerToLevelSeven) {
  StartFrom("coal_task_half_supplied", LevelSevenLegClock);
  EXPECT_EQ(Level(), 6);
  for (int round = 0; round < 60 && Level() < 7; ++round) {
    ForemanRound();
  }
  EXPECT_GE(Level(), 7);
  ExpectLevelUpsShown(1);
  EndLeg();
}

TEST_F(DeliveryPlay, ATrainWhoseTripEndsWhileItsSendStillPlaysComesBackReadyToSendAgain) {
  Start();
  EXPECT_EQ(UntilShown(*drive, "GraphBasicRewardScreenState").at("ok"), true) << drive->LogTail();
  TakeRewardsUntil("MainState");
  MineRound("CoalMine");
  MineRound("CoalMine");

  // The phone is put away at once after the tap, while the points of the send still fly: the trip is over when the
  // game comes back.
  JsonObject station = OpenPin("ColoradoForeman", "QuestStationState");
  ASSERT_THAT(Targets(station, "send", "Send"), testing::SizeIs(2));
  TapAt(*Targets(station, "send", "Send").front());
  Send("wait 0.2");
  EXPECT_THAT(Targets(Send("screen"), "speedup"), testing::SizeIs(1)) << "the sent card turned to its trip at once";
  Send("skip 25");
  Send("wait 3");
  station = Look();
  EXPECT_TRUE(Shows(station, "8/20"));
  EXPECT_THAT(Targets(station, "speedup"), IsEmpty()) << "no card is left on a trip that is over";
  EXPECT_THAT(Targets(station, "send", "Send"), testing::SizeIs(2)) << "both trains can go again";
  EXPECT_THAT(drive->Errors(), IsEmpty());
  Quit();
}

}  // namespace
}  // namespace Tavrin::Testing
