// The game server inside the program, and the transport that reaches it. The server takes one request at a time, in
// order, on its own executor: it runs the action, commits the tables that the action saved, and only then answers. Only
// a success commits: an action that refuses is answered with its refusal, and one that throws once with an error; for
// both the player's tables are read again from their files, so that nothing of it stays behind.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <typeindex>
#include <vector>

#include "base/async/executor.h"
#include "framework/content/data_repository.h"
#include "framework/host/communication.h"
#include "framework/protocol/service_dispatcher.h"

namespace Tavrin {

class LocalServer {
 public:
  // `worker` runs the requests; a ThreadExecutor keeps them off the main thread.
  LocalServer(ServiceDispatcher& dispatcher, TableStore& store, IExecutor& worker);

  // The one session of its type. Sessions and repositories are added before the server starts.
  void AddSession(std::shared_ptr<ServiceSession> session);
  void AddRepository(IRepository& repository);
  // Work that the start-up does before the tables load, such as reading the game definitions. A step that throws fails
  // the start, and a later start runs every step again.
  void AddStartStep(std::function<void()> step);
  // A check of the tables together, run once every one has loaded, such as that a save which holds a player holds each
  // of the tables that a player has. A check that throws fails the start and leaves the files as they are.
  void AddLoadCheck(std::function<void()> check);

  // Finishes or discards an interrupted save and loads every repository. A damaged table fails it and stays as it is.
  Task<> Initialize();

  Task<BinaryResponse> ReceiveMessage(std::shared_ptr<BinaryRequest> request);

 private:
  BinaryResponse Answer(const std::shared_ptr<BinaryRequest>& request);
  // Drops what the current request saved and reads every table again.
  void DiscardStaged();
  void ReloadTables();

  ServiceDispatcher& dispatcher;
  TableStore& store;
  IExecutor& worker;
  Logger logger = LogManager::GetLogger("LocalServer");
  std::mutex mutex;
  std::map<std::type_index, std::shared_ptr<ServiceSession>> sessions;
  std::vector<IRepository*> repositories;
  std::vector<std::function<void()>> startSteps;
  std::vector<std::function<void()>> loadChecks;
};

// Hands each request frame to the local server, without turning it into bytes, and passes every answer on.
class InProcessCommunicationLayer final : public IClientCommunicationLayer {
 public:
  explicit InProcessCommunicationLayer(LocalServer& server) : server(server) {}

  void SetListener(ICommunicationListener* listener) override { this->listener = listener; }
  ConnectionState CurrentConnectionState() const override { return state; }
  bool HasValidLogin() const override { return loggedIn; }

  // Starts the server; a failure to start, such as a damaged table, fails the login and is shown to the player.
  Task<> Login(LoginModel login, CancellationToken cancellation) override;
  Task<ServerConnectionResult> ConnectToServer(CancellationToken cancellation) override;
  Task<std::optional<MaintenanceLog>> AskForMaintenance(CancellationToken cancellation) override;
  Task<> StartListening(CancellationToken cancellation) override;
  Task<bool> TryCloseConnection(CancellationToken cancellation) override;
  Task<bool> SendRequest(std::shared_ptr<BinaryRequest> request, CancellationToken cancellation) override;

 private:
  LocalServer& server;
  ICommunicationListener* listener = nullptr;
  std::atomic<ConnectionState> state = ConnectionState::NotConnected;
  std::atomic<bool> loggedIn = false;
  std::optional<Task<>> started;
};

}  // namespace Tavrin
