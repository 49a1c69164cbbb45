// One WebSocket connection, for the game server's remote transport: request frames go out as binary messages, and
// whole messages come back one Receive at a time. Answers come back on the main thread. A connection belongs to the
// thread that made it.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/async/cancellation.h"
#include "base/async/task.h"

namespace Tavrin {

enum class WebSocketState { None, Connecting, Open, CloseSent, Closed, Aborted };

enum class WebSocketMessageType { Binary, Text, Close };

inline constexpr int NormalClosure = 1000;
// The close status of a message larger than the receiving side takes.
inline constexpr int MessageTooBigClosure = 1009;

// The largest message a connection takes by default. A peer's message grows in memory until its last frame, so a
// larger one ends the connection instead.
inline constexpr std::int64_t DefaultWebSocketMessageLimit = 32 * 1024 * 1024;

struct WebSocketMessage {
  WebSocketMessageType Type = WebSocketMessageType::Binary;
  std::string Bytes;
  // Set when the connection failed instead; the other fields then mean nothing.
  std::string Error;
  // What the peer's close message said.
  int CloseStatus = 0;
  std::string CloseDescription;

  bool HasError() const { return !Error.empty(); }
};

class IWebSocket {
 public:
  virtual ~IWebSocket() = default;

  // A header of the opening request. Only before Connect.
  virtual void SetHeader(std::string name, std::string value) = 0;

  // Empty when connected, else the reason it failed. Cancelling aborts the attempt.
  virtual Task<std::string> Connect(std::string url, CancellationToken cancellation = {}) = 0;

  // The HTTP status with which the server refused to open the connection, such as 401; 0 when no refusal came.
  virtual int RefusalStatus() const = 0;

  // Queues one whole message. Empty when it was queued, else the reason it was not.
  virtual Task<std::string> Send(std::string bytes, WebSocketMessageType type = WebSocketMessageType::Binary) = 0;

  // The next whole message, in the order they came. Once the connection is over every receive fails. Only one receive
  // may wait at a time; cancelling it loses no message.
  virtual Task<WebSocketMessage> Receive(CancellationToken cancellation = {}) = 0;

  // Runs the closing handshake. Empty when it ended cleanly. Cancelling aborts the connection.
  virtual Task<std::string> Close(int status = NormalClosure, std::string description = {},
                                  CancellationToken cancellation = {}) = 0;

  // Drops the connection without a handshake.
  virtual void Abort() = 0;

  virtual WebSocketState State() const = 0;
};

class IWebSocketFactory {
 public:
  virtual ~IWebSocketFactory() = default;

  virtual std::unique_ptr<IWebSocket> Create() = 0;
};

// A connection that a test plays the peer of: it keeps what is sent and hands out what the test delivers.
class RecordingWebSocket final : public IWebSocket {
 public:
  void SetHeader(std::string name, std::string value) override;
  Task<std::string> Connect(std::string url, CancellationToken cancellation = {}) override;
  int RefusalStatus() const override { return ConnectRefusal.empty() ? 0 : ConnectRefusalStatus; }
  Task<std::string> Send(std::string bytes, WebSocketMessageType type = WebSocketMessageType::Binary) override;
  Task<WebSocketMessage> Receive(CancellationToken cancellation = {}) override;
  Task<std::string> Close(int status = NormalClosure, std::string description = {},
                          CancellationToken cancellation = {}) override;
  void Abort() override;
  WebSocketState State() const override { return state; }

  // Hands a message to the waiting receive, or keeps it for the next.
  void Deliver(WebSocketMessage message);

  // Why Connect fails; empty to let it succeed.
  std::string ConnectRefusal;
  // The HTTP status of that refusal; 0 for a connection that never reached the server.
  int ConnectRefusalStatus = 0;
  std::vector<std::pair<std::string, std::string>> Headers;
  std::string Url;
  std::vector<std::string> Sent;
  int CloseStatus = 0;

 private:
  WebSocketState state = WebSocketState::None;
  std::deque<WebSocketMessage> inbox;
  std::optional<TaskSource<WebSocketMessage>> receiving;
  CancellationRegistration receiveCancelled;
};

// Makes recording connections and keeps a pointer to each, which lives as long as its owner keeps it.
class RecordingWebSocketFactory final : public IWebSocketFactory {
 public:
  std::unique_ptr<IWebSocket> Create() override;

  // Set on each connection before it is handed out.
  std::string ConnectRefusal;
  int ConnectRefusalStatus = 0;
  std::vector<RecordingWebSocket*> Created;
};

}  // namespace Tavrin
