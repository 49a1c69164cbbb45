// The game server of ServerWorld behind the real request road (hub, in-process server, dispatcher), and the client
// APIs in front of it, loaded.
#pragma once

#include <functional>

#include <boost/json.hpp>

#include "client/currency/currency_api.h"
#include "client/level/player_level_api.h"
#include "client/mine/mine_api.h"
#include "client/reward/reward_api.h"
#include "client/statistics/statistics_api.h"
#include "client/train/train_api.h"
#include "client/train/train_dispatcher_api.h"
#include "client/warehouse/warehouse_api.h"
#include "framework/host/local_server.h"
#include "server/reward/reward_distributor.h"
#include "server/train/train_service.h"
#include "support/manual_delay.h"
#include "support/memory_file_system.h"
#include "support/server_world.h"

namespace Tavrin::Lumex::Testing {

// The in-process road with a hand on the answers: a test may change the JSON of a successful answer before the hub
// reads it, as a faulty or hostile server could.
class EditingCommunicationLayer final : public IClientCommunicationLayer, private ICommunicationListener {
 public:
  using Edit = std::function<void(const BinaryRequest& request, boost::json::object& answer)>;

  explicit EditingCommunicationLayer(LocalServer& server) : inner(server) { inner.SetListener(this); }

  Edit EditAnswer;

  void SetListener(ICommunicationListener* listener) override { this->listener = listener; }
  ConnectionState CurrentConnectionState() const override { return inner.CurrentConnectionState(); }
  bool HasValidLogin() const override { return inner.HasValidLogin(); }
  Task<> Login(LoginModel login, CancellationToken cancellation) override {
    return inner.Login(std::move(login), cancellation);
  }
  Task<ServerConnectionResult> ConnectToServer(CancellationToken cancellation) override {
    return inner.ConnectToServer(cancellation);
  }
  Task<std::optional<MaintenanceLog>> AskForMaintenance(CancellationToken cancellation) override {
    return inner.AskForMaintenance(cancellation);
  }
  Task<> StartListening(CancellationToken cancellation) override { return inner.StartListening(cancellation); }
  Task<bool> TryCloseConnection(CancellationToken cancellation) override {
    return inner.TryCloseConnection(cancellation);
  }
  Task<bool> SendRequest(std::shared_ptr<BinaryRequest> request, CancellationToken cancellation) override {
    return inner.SendRequest(std::move(request), cancellation);
  }

 private:
  void OnMessage(BinaryResponse response) override;
  void OnErrorMessage(BinaryResponse response) override { listener->OnErrorMessage(std::move(response)); }
  void OnConnectionStateChanged(ConnectionState state, std::string message) override {
    listener->OnConnectionStateChanged(state, std::move(message));
  }

  InProcessCommunicationLayer inner;
  ICommunicationListener* listener = nullptr;
};

struct ClientWorld {
  ClientWorld();

  // Reloads every copy from the server.
  void LoadAll();
  // The items that the client's reward path reported received, each as "type name source".
  std::vector<std::string> ItemsReceived() const;
  // What every service that grants rolled rewards takes from the world.
  RewardingParts Rewarding() {
    return {world.teller, world.collector, rewards, experience, world.definitions, world.clock};
  }

  ServerWorld world;
  // The tables are kept in memory: these tests are about the request road, not the disk.
  Tavrin::Testing::MemoryFileSystem files;
  TableStore store{files, "/save"};
  ServiceDispatcher dispatcher;
  InlineExecutor worker;
  LocalServer server{dispatcher, store, worker};
  DispatcherThreading mainThread;
  Tavrin::Testing::ManualDelay delay{world.clock};
  EditingCommunicationLayer& road = *new EditingCommunicationLayer(server);
  CommunicationHub hub{world.clock, mainThread, delay.AsDelay(), std::unique_ptr<EditingCommunicationLayer>(&road)};
  ClientServices services{hub, world.clock, mainThread, delay.AsDelay()};

  CurrencyApi currencyApi{services};
  ClientStock stock{currencyApi.Balances(), world.definitions};
  TrainCache trains;
  WarehouseApi warehouseApi{services, stock, world.definitions, &world.analytics, &levelApi};
  MineApi mineApi{services, stock, trains, world.definitions};
  StatisticsApi statisticsApi{services};
  TrainService trainService{world.trains, world.definitions, world.stock, world.collector, world.analytics};
  TrainApi trainApi{services, trains, stock, world.definitions, &world.analytics};
  TrainDispatcherApi dispatcherApi{services, trains, world.definitions};

  PlayerLevelRepository levels{std::make_shared<MemoryTable>("PlayerLevelTable")};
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
