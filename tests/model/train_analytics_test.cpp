// The trains' analytics events as the core event log keeps them.
#include "model/train/train_analytics.h"

#include <gtest/gtest.h>

namespace Tavrin::Lumex {
namespace {

// One event's log entry, flattened so that an expectation can be a braced list. The order of the
// fields matters, because LogOf and the tests both fill them by position.
struct Logged {
  std::string Action;
  std::int64_t V1, V2, V3, V4;
  std::string S1, S2, S3;
};

// Category, subcategory and session id follow one rule for all the events here, so they are
// checked in this place and Logged carries no S4.
Logged LogOf(const Kestro::AAnalyticsEvent& event) {
  const auto logged = event.ToInternalEvent();
  EXPECT_TRUE(logged);
  EXPECT_EQ(logged->Category, "Lumex");
  EXPECT_EQ(logged->Subcategory, "TrainsGroup");
  EXPECT_EQ(logged->S4, event.SessionId);
  return {logged->Action, logged->V1, logged->V2, logged->V3, logged->V4, logged->S1, logged->S2, logged->S3};
}

void ExpectLogged(const Kestro::AAnalyticsEvent& event, const Logged& expected) {
  const Logged got = LogOf(event);
  EXPECT_EQ(got.Action, expected.Action);
  // Comparing the four numbers as one tuple exposes values that landed in each other's slots; the
  // action names the event in the message.
  EXPECT_EQ(std::tie(got.V1, got.V2, got.V3, got.V4), std::tie(expected.V1, expected.V2, expected.V3, expected.V4))
      << expected.Action;
  EXPECT_EQ(std::tie(got.S1, got.S2, got.S3), std::tie(expected.S1, expected.S2, expected.S3)) << expected.Action;
}

TEST(TrainAnalytics, EachEventFillsTheLogsSlotsItNames) {
  CreateTrainAnalyticsEvent created;
  created.TrainId = 7;
  created.TrainDefinitionId = 200;
  created.TrainName = "Hauler";
  created.SessionId = "session";
  ExpectLogged(created, {"CreateTrain", 7, 200, 0, 0, "Hauler", "", ""});
  // The lookup by key needs the entry to exist, so the rarity must be present in the data even
  // while it is blank.
  EXPECT_EQ(created.ToInternalEvent()->Data.at("TrainRarity").as_string(), "") << "the creator leaves the rarity";

  UpgradeTrainStarLevelAnalyticsEvent upgraded;
  upgraded.TrainId = 7;
  upgraded.TrainDefinitionId = 200;
  upgraded.StarLevel = 3;
  upgraded.TrainRarity = 2;
  // The flag is logged as the text True or False in S3, while the four numbers are taken by ids,
  // star level and rarity.
  for (const bool soft : {true, false}) {
    upgraded.SoftPriceUsed = soft;
    ExpectLogged(upgraded, {"UpgradeTrainStarLevel", 7, 200, 3, 2, "", "", soft ? "True" : "False"});
  }

  BuyTrainSlotAnalyticsEvent slot;
  slot.Level = 2;
  slot.TrainStationDefinitionId = 40;
  slot.TrainStationId = 41;
  slot.SlotsOccupied = 3;
  slot.FreeSlots = 12;
  // Free slots go out as text in S3, because station id, definition, level and occupied slots fill
  // V1 to V4 in that order.
  ExpectLogged(slot, {"BuyTrainSlot", 41, 40, 2, 3, "", "", "12"});

  SendTrainAnalyticsEvent sent;
  sent.TrainId = 7;
  sent.TrainName = "Hauler";
  sent.DestinationId = 21;
  sent.DestinationName = "Coal";
  sent.Trigger = "MineScreen";
  sent.PlayerLevel = 4;
  ExpectLogged(sent, {"SendTrainStarted", 7, 21, 0, 4, "Hauler", "Coal", "MineScreen"});

  FinishTrainAnalyticsEvent finished;
  finished.TrainId = 7;
  finished.DestinationId = 21;
  finished.SpeedUp = true;
  // A speed-up is logged as the number 1 in V3, unlike the soft price flag above, which is text.
  ExpectLogged(finished, {"SendTrainFinished", 7, 21, 1, 0, "", "", ""});

  UpgradeTrainAnalyticsEvent client;
  client.TrainId = 7;
  client.TrainName = "Hauler";
  client.Capacity = 30;
  client.AmountSpent = 100;
  client.Currency = "Gold";
  // Capacity and the amount spent take V2 and V3, and the currency takes S2, where a sent train
  // has its destination's name.
  ExpectLogged(client, {"TrainUpgraded", 7, 30, 100, 0, "Hauler", "Gold", ""});
}

}  // namespace
}  // namespace Tavrin::Lumex
