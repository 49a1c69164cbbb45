/*
 * Gives each socket client its own state cache, and releases connections when a client or the
 * processor is disposed.
 */
#include "kernel/app/request_processor.h"

#include "base/crypto.h"

namespace Tavrin {

SocketClient::SocketClient(const IClock& clock, IHeapQueuePoller* poller, CacheTable& caches)
    : cache(std::make_shared<StateCache>(NewGuid(), clock)) {
  cache->Initialize(poller);
  caches.Add(cache->Name(), cache);
}

void SocketClientDefault::Dispose() {
  if (client) {
    client->Abort();
    client.reset();
  }
}

void RequestProcessor::Dispose() {
  // The destructor calls Dispose again, so an explicit earlier call must make that one do nothing.
  if (disposed) {
    return;
  }
  https.Clear();
  for (const auto& socket : *sockets.Values()) {
    socket->Dispose();
  }
  sockets.Clear();
  disposed = true;
}

}  // namespace Tavrin
