// The client's bookkeeping for outgoing connections: a processor that owns named HTTP and socket clients and lets them
// all go together, socket clients that keep the states of their pending requests in a cache of their own, and the
// request state whose disposal wakes whoever awaits it. A state that stays in its cache past its time is disposed by
// the cache, which is how a request times out.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "base/async/task.h"
#include "base/clock.h"
#include "kernel/collections/cache.h"
#include "kernel/collections/sync_table.h"
#include "kernel/registry/instance_locator.h"
#include "platform/net/http_client.h"
#include "platform/net/web_socket.h"

namespace Tavrin {

class RequestState {
 public:
  // Done when the request completed or its state was disposed.
  Task<> Completion() const { return completion.GetTask(); }
  bool IsCompleted() const { return completed.load(); }
  void MarkCompleted() { completed.store(true); }

  // Wakes the awaiting side unless the request completed. Disposing again does nothing.
  void Dispose() {
    if (!completed.load()) {
      completion.SetResult();
    }
  }

 private:
  TaskSource<> completion;
  std::atomic<bool> completed = false;
};

using StateCache = Cache<std::int64_t, std::shared_ptr<RequestState>>;

class SocketClient {
 public:
  // Makes a state cache under a new random name, initialises it with the poller and adds it to the factory, where it
  // stays after the client is gone.
  SocketClient(const IClock& clock, IHeapQueuePoller* poller, CacheTable& caches);
  virtual ~SocketClient() = default;

  virtual void Dispose() {}

  const std::shared_ptr<StateCache>& Cache() const { return cache; }

 private:
  std::shared_ptr<StateCache> cache;
};

// Over one WebSocket connection, made by whoever opens it.
class SocketClientDefault final : public SocketClient {
 public:
  using SocketClient::SocketClient;

  void Connect(std::unique_ptr<IWebSocket> socket) { client = std::move(socket); }
  // Drops the connection; doing so again, or without one, does nothing.
  void Dispose() override;

 private:
  std::unique_ptr<IWebSocket> client;
};

// The client's processor; one for the application, which its registry lets go.
class RequestProcessor : public IDisposable {
 public:
  ~RequestProcessor() override { Dispose(); }

  SyncTable<std::string, std::shared_ptr<IHttpClient>>& Https() { return https; }
  SyncTable<std::string, std::shared_ptr<SocketClient>>& Sockets() { return sockets; }

  // Lets every HTTP client go and disposes every socket client, once.
  void Dispose() override;

 private:
  SyncTable<std::string, std::shared_ptr<IHttpClient>> https;
  SyncTable<std::string, std::shared_ptr<SocketClient>> sockets;
  bool disposed = false;
};

// The processor the engine-bound application registers.
class ClientRequestProcessor final : public RequestProcessor {};

}  // namespace Tavrin
