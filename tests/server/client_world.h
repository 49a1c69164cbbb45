// The game server of ServerWorld behind the real request road (hub, in-process server, dispatcher), and the client
// APIs in front of it, loaded.
#pragma once

#include "client/currency/currency_api.h"
#include "client/level/player_level_api.h"
#include "client/mine/mine_api.h"
#include "client/reward/reward_api.h"
#include "client/statistics/statistics_api.h"
#include "client/train/train_api.h"
#include "client/train/train_dispatcher_api.h"
#include "client/warehouse/warehouse_api.h"
#include "framework/host/local_server.h"
#include "framework/manual_delay.h"
#include "server/reward/reward_distributor.h"
#include "server/train/train_service.h"
#include "server_world.h"
#include "support/temporary_folder.h"

namespace Tavrin::Lumex::Testing {

// Members are built from top to bottom and destroyed in reverse. Many initialisers use members
// above them, so moving a declaration can hand a constructor something that does not exist yet.
struct ClientWorld {
  ClientWorld();

  // Reloads every copy from the server.
  void LoadAll();

  ServerWorld world;
  Tavrin::Testing::TemporaryFolder folder;
  TableStore store{RealFileSystem(), folder.Path()};
  ServiceDispatcher dispatcher;
  InlineExecutor worker;
  LocalServer server{dispatcher, store, worker};
  DispatcherThreading mainThread;
  Tavrin::Testing::ManualDelay delay{world.clock};
  CommunicationHub hub{world.clock, mainThread, delay.AsDelay(), std::make_unique<InProcessCommunicationLayer>(server)};
  ClientServices services{hub, world.clock, mainThread, delay.AsDelay()};

  CurrencyApi currencyApi{services};
  // One stock built on the balances of currencyApi and passed to the warehouse, mine, train, level
  // and reward APIs, so currencyApi has to be declared first.
  ClientStock stock{currencyApi.Balances(), world.definitions};
  // One cache for the mine, train, dispatcher and reward APIs, so they all work on the same train
  // copies.
  TrainCache trains;
  // levelApi is declared further down. Taking its address here is fine, but nothing may be called
  // through the pointer until levelApi has been built.
  WarehouseApi warehouseApi{services, stock, world.definitions, &world.analytics, &levelApi};
  MineApi mineApi{services, stock, trains, world.definitions};
  StatisticsApi statisticsApi{services};
  TrainService trainService{world.trains, world.definitions, world.stock, world.collector, world.analytics};
  TrainApi trainApi{services, trains, stock, world.definitions, &world.analytics};
  TrainDispatcherApi dispatcherApi{services, trains, world.definitions};

  // Starts without a row for the player; the constructor creates the level before it logs in.
  PlayerLevelRepository levels{std::make_shared<MemoryTable>("PlayerLevelTable")};
  // The fixed seed makes the random draws repeat from run to run.
  Xoshiro256p random{3};
  ExperienceDistributor experience{levels, world.trains, world.definitions, random};
  RewardDistributor rewards{world.teller, world.keeper, experience, world.definitions};
  PlayerLevelService levelService{experience, rewards, world.collector};
  PlayerLevelApi levelApi{services, stock, world.definitions, world.analytics};
  GatchaChestApi gatchaChestApi{services};
  RewardApi rewardApi{{.Stock = stock,
                       .Trains = trains,
                       .Definitions = world.definitions,
                       .Analytics = world.analytics,
                       .Clock = world.clock,
                       .GatchaChests = &gatchaChestApi,
                       .Levels = &levelApi,
                       .Dispatchers = &dispatcherApi}};
};

}  // namespace Tavrin::Lumex::Testing
