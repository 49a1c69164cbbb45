// The Qt clients of HTTP and WebSocket. They live on Qt's thread, which is the game's main thread, and hand every
// answer to the given main-thread queue rather than answer from inside Qt's signals, so that awaiting code resumes at
// the point of the frame where that queue is drained.
#pragma once

#include <cstdint>
#include <memory>

#include "base/async/executor.h"
#include "platform/net/http_client.h"
#include "platform/net/web_socket.h"

namespace Tavrin {

std::unique_ptr<IHttpClient> MakeQtHttpClient(IExecutor& mainThread);
// A connection that is sent a message larger than `messageLimit` bytes ends, and its receive fails saying so.
std::unique_ptr<IWebSocketFactory> MakeQtWebSocketFactory(IExecutor& mainThread,
                                                          std::int64_t messageLimit = DefaultWebSocketMessageLimit);

}  // namespace Tavrin
