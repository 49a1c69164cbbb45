/*
 * Runs the start-up and every request on one executor and under one mutex, so that one of them at
 * a time touches the tables. A start recovers the store, runs the start steps, loads and checks
 * the repositories, and commits. A request finds its session by type, runs its action, and ends in
 * a commit or in a discard with a reload. The transport below starts the server on login and hands
 * each answer to its listener. The Add methods take no lock, so their calls must be over before
 * Initialize is called.
 */
#include "framework/host/local_server.h"

#include <fmt/format.h>

#include "base/report.h"
#include "framework/services/load_failures.h"

namespace Tavrin {

LocalServer::LocalServer(ServiceDispatcher& dispatcher, TableStore& store, IExecutor& worker)
    : dispatcher(dispatcher), store(store), worker(worker) {}

// The session must not be null, since it is dereferenced for its type. That type is the key by
// which Answer looks it up; a second session of the same type replaces the first.
void LocalServer::AddSession(std::shared_ptr<ServiceSession> session) {
  const ServiceSession& added = *session;
  sessions.insert_or_assign(typeid(added), std::move(session));
}

void LocalServer::AddRepository(IRepository& repository) {
  // The pointer is borrowed, so the repository must outlive the server. Loads and reloads follow
  // the order of adding.
  repositories.push_back(&repository);
}

void LocalServer::AddStartStep(std::function<void()> step) {
  startSteps.push_back(std::move(step));
}

void LocalServer::AddLoadCheck(std::function<void()> check) {
  loadChecks.push_back(std::move(check));
}

Task<> LocalServer::Initialize() {
  const TaskSource<> done;
  worker.Post([this, done] {
    try {
      const std::scoped_lock lock(mutex);
      // Recovery comes before the loads, which would otherwise read the files of an interrupted
      // save.
      store.Recover();
      // Every table is read before a failure ends the start, so that the player hears of every damaged file at once.
      LoadFailures failures;
      for (const auto& step : startSteps) {
        failures.Run(step);
      }
      for (IRepository* repository : repositories) {
        failures.Run([repository] { repository->Load(); });
      }
      // Checks compare tables with each other, so none runs unless all have loaded. With one
      // damaged table of three, the other two are still read, and then the start ends here.
      failures.ThrowIfAny();
      for (const auto& check : loadChecks) {
        failures.Run(check);
      }
      failures.ThrowIfAny();
      // What the repositories put right as they loaded.
      store.Commit();
      std::vector<std::string> ids;
      for (const ServiceId id : dispatcher.RegisteredServiceIds()) {
        ids.push_back(std::to_string(id));
      }
      logger.Debug("Service dispatcher IDs: {Ids}", fmt::format("{}", fmt::join(ids, ", ")));
      done.SetResult();
    } catch (...) {
      logger.Error("Server initialization failed.", std::current_exception());
      done.SetException(std::current_exception());
    }
  });
  return done.GetTask();
}

Task<BinaryResponse> LocalServer::ReceiveMessage(std::shared_ptr<BinaryRequest> request) {
  const TaskSource<BinaryResponse> answer;
  worker.Post([this, request = std::move(request), answer] { answer.SetResult(Answer(request)); });
  return answer.GetTask();
}

BinaryResponse LocalServer::Answer(const std::shared_ptr<BinaryRequest>& request) {
  const std::scoped_lock lock(mutex);
  const std::type_info* sessionType = dispatcher.TryGetSessionType(*request);
  const auto session = sessionType ? sessions.find(*sessionType) : sessions.end();
  // Reached when the dispatcher knows no type for the request or no session of that type was
  // added. No action has run yet, so there is nothing to discard.
  if (session == sessions.end()) {
    logger.Error("Unable to determine session type");
    return BinaryResponse::Error(request, ErrorModel("Unable to determine session type", 500));
  }
  try {
    auto answer = dispatcher.RunAction(*session->second, request);
    if (answer.Refusal) {
      // The service has told the player why; here it only matters that nothing it staged before refusing is kept.
      logger.Debug("Request {Request} refused: {Error}", request->ToShortString(), *answer.Refusal);
      DiscardStaged();
    } else {
      // A commit that throws lands in the catch below, so the player gets an error 500 and not the
      // answer of a save that failed.
      store.Commit();
    }
    return std::move(answer.Response);
  } catch (const std::exception& error) {
    logger.Error(fmt::format("Request {} failed", request->ToShortString()), std::current_exception());
    DiscardStaged();
    return BinaryResponse::Error(request, ErrorModel(error.what(), 500));
  }
}

void LocalServer::DiscardStaged() {
  store.Discard();
  ReloadTables();
}

void LocalServer::ReloadTables() {
  for (IRepository* repository : repositories) {
    // Caught for each table, so that one unreadable file does not keep the later ones from being
    // read again.
    try {
      repository->Load();
    } catch (const std::exception&) {
      logger.Error("Cannot read " + repository->TableName() + " again", std::current_exception());
    }
  }
}

Task<> InProcessCommunicationLayer::Login(LoginModel, CancellationToken) {
  state = ConnectionState::LoggingIn;
  // Later logins await the same start, whether it is running or done; only a failed one is
  // replaced by a new attempt.
  if (!started || started->Failure()) {
    started = server.Initialize();
  }
  std::exception_ptr failure;
  try {
    co_await *started;
  } catch (const std::exception&) {
    failure = std::current_exception();
  }
  if (failure) {
    state = ConnectionState::LogInFailed;
    if (listener) {
      listener->OnConnectionStateChanged(state, DescribeException(failure));
    }
    std::rethrow_exception(failure);
  }
  loggedIn = true;
  state = ConnectionState::LoggedIn;
}

Task<ServerConnectionResult> InProcessCommunicationLayer::ConnectToServer(CancellationToken) {
  state = ConnectionState::Connected;
  co_return ServerConnectionResult::Ok();
}

Task<std::optional<MaintenanceLog>> InProcessCommunicationLayer::AskForMaintenance(CancellationToken) {
  co_return std::nullopt;
}

Task<> InProcessCommunicationLayer::StartListening(CancellationToken) {
  co_return;
}

Task<bool> InProcessCommunicationLayer::TryCloseConnection(CancellationToken) {
  state = ConnectionState::Closed;
  // The start is kept, so a login after closing does not load the tables again.
  loggedIn = false;
  co_return true;
}

Task<bool> InProcessCommunicationLayer::SendRequest(std::shared_ptr<BinaryRequest> request, CancellationToken) {
  auto response = co_await server.ReceiveMessage(std::move(request));
  if (listener) {
    listener->OnMessage(std::move(response));
  }
  // True says that the server answered, not that the action succeeded: a refusal also reaches the
  // listener and yields true.
  co_return true;
}

}  // namespace Tavrin
