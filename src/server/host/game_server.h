// The game's own server, inside the program: the player's tables in the save folder, the definitions of the content and
// every feature's service, behind the request loop that the in-process transport reaches. All requests of a run share
// one session, made as the server is built: user 1, the device's user id, and a new session id each run.
#pragma once

#include <memory>

#include "server/achievements/achievement_wiring.h"
#include "server/analytics/analytics_wiring.h"
#include "server/battle_pass/battle_pass_wiring.h"
#include "server/branch_office/branch_office_wiring.h"
#include "server/chest/chest_wiring.h"
#include "server/construction/construction_wiring.h"
#include "server/daily_login/daily_login_wiring.h"
#include "server/debug/debug_wiring.h"
#include "server/depot/depot_wiring.h"
#include "server/episode/episode_wiring.h"
#include "server/factory/factory_wiring.h"
#include "server/fortune_wheel/fortune_wheel_wiring.h"
#include "server/host/content_wiring.h"
#include "server/host/economy_wiring.h"
#include "server/host/server_parts.h"
#include "server/level/level_wiring.h"
#include "server/live_ops/live_ops_wiring.h"
#include "server/localization/localization_wiring.h"
#include "server/long_distance/long_distance_wiring.h"
#include "server/map/map_wiring.h"
#include "server/mega_box/mega_box_wiring.h"
#include "server/mine/mine_wiring.h"
#include "server/personal_quest/personal_quest_wiring.h"
#include "server/quest_station/quest_station_wiring.h"
#include "server/refinery/refinery_wiring.h"
#include "server/resource_generator/resource_generator_wiring.h"
#include "server/store/store_wiring.h"
#include "server/trade/trade_wiring.h"
#include "server/train/train_wiring.h"
#include "server/user/user_wiring.h"

namespace Tavrin::Lumex {

class GameServer {
 public:
  explicit GameServer(const ServerEnvironment& environment);

  GameServer(const GameServer&) = delete;
  GameServer& operator=(const GameServer&) = delete;

  // What the transport calls: Initialize reads the definitions and the tables, and fails, naming the file, when one is
  // damaged; ReceiveMessage answers one request after the tables it saved are written.
  LocalServer& Server() { return parts.Server; }
  const Lumex::Session& Session() const { return *session; }
  const DefinitionSet& Definitions() const { return parts.Definitions; }
  const ServiceDispatcher& Dispatcher() const { return parts.Dispatcher; }

 private:
  ServerParts parts;
  std::shared_ptr<Lumex::Session> session;

 public:
  ContentWiring Content{parts};
  EconomyWiring Economy{parts};
  TrainWiring Trains{parts, Economy};
  DepotWiring Depots{parts, Economy, Trains};
  MineWiring Mines{parts, Economy, Trains};
  MapWiring Maps{parts, Economy, Trains, Mines, Depots};
  RefineryWiring Refineries{parts, Economy, Trains, Maps};
  BranchOfficeWiring BranchOffices{parts, Economy, Maps};
  TradeWiring Trades{parts, Economy, Trains, Maps};
  LevelWiring Levels{parts, Economy, Trains, Maps};
  LongDistanceWiring LongDistance{parts, Economy, Trains, Maps, Levels};
  ChestWiring Chests{parts, Economy, Levels, Maps};
  UserWiring Users{parts, Economy, Levels, Maps};
  FortuneWheelWiring FortuneWheels{parts, Economy, Levels};
  MegaBoxWiring MegaBoxes{parts, Economy, Levels, Maps};
  DailyLoginWiring DailyLogins{parts, Economy, Levels};
  BattlePassWiring BattlePasses{parts, Economy, Levels, Maps};
  ResourceGeneratorWiring ResourceGenerators{parts, Economy};
  AchievementWiring Achievements{parts, Economy};
  PersonalQuestWiring PersonalQuests{parts, Economy};
  QuestStationWiring QuestStations{parts, Economy, Trains, Maps, Levels};
  FactoryWiring Factories{parts, Economy};
  LiveOpsWiring LiveOps{parts, Economy, Maps, Levels, QuestStations};
  StoreWiring Stores{parts, Economy, Levels};
  ConstructionWiring Constructions{parts,    Maps, Levels, Mines, Refineries, QuestStations, ResourceGenerators,
                                   Factories};
  EpisodeWiring Episodes{parts, Economy, Maps, Mines, Levels};
  DebugWiring Debug{parts, Economy, Trains, Levels, Constructions};
  AnalyticsWiring Analytics{parts};
  LocalizationWiring Localization{parts};
};

}  // namespace Tavrin::Lumex
