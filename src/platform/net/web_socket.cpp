/*
 * Plays a connection without a network: Connect settles the state at once, and messages reach
 * Receive through Deliver. Deliver either completes the one waiting receive or queues in inbox,
 * which Receive empties before it looks at the state. Messages queued before a Close or Abort are
 * therefore still handed out, ahead of the error.
 */
#include "platform/net/web_socket.h"

#include <stdexcept>

namespace Tavrin {

void RecordingWebSocket::SetHeader(std::string name, std::string value) {
  Headers.emplace_back(std::move(name), std::move(value));
}

Task<std::string> RecordingWebSocket::Connect(std::string url, CancellationToken cancellation) {
  cancellation.ThrowIfCancelled();
  Url = std::move(url);
  state = ConnectRefusal.empty() ? WebSocketState::Open : WebSocketState::Closed;
  return CompletedTask(ConnectRefusal);
}

Task<std::string> RecordingWebSocket::Send(std::string bytes, WebSocketMessageType) {
  if (state != WebSocketState::Open) {
    return CompletedTask(std::string("The connection is not open"));
  }
  Sent.push_back(std::move(bytes));
  return CompletedTask(std::string());
}

Task<WebSocketMessage> RecordingWebSocket::Receive(CancellationToken cancellation) {
  if (receiving && !receiving->IsDone()) {
    throw std::logic_error("Only one receive may wait at a time");
  }
  if (!inbox.empty()) {
    auto message = std::move(inbox.front());
    inbox.pop_front();
    return CompletedTask(std::move(message));
  }
  if (state == WebSocketState::Closed || state == WebSocketState::Aborted) {
    return CompletedTask(WebSocketMessage{.Error = "The connection is closed"});
  }
  receiving.emplace();
  receiveCancelled = cancellation.OnCancel([source = *receiving] { source.Cancel(); });
  return receiving->GetTask();
}

void RecordingWebSocket::Deliver(WebSocketMessage message) {
  if (receiving && !receiving->IsDone()) {
    // Cleared before SetResult, since code resumed by it may call Receive again and set receiving
    // anew.
    const auto source = *std::exchange(receiving, std::nullopt);
    // When the result is not taken, the message goes to the inbox below, which is why a copy is
    // passed here.
    if (source.SetResult(message)) {
      return;
    }
  }
  inbox.push_back(std::move(message));
}

Task<std::string> RecordingWebSocket::Close(int status, std::string, CancellationToken) {
  if (state == WebSocketState::Open) {
    CloseStatus = status;
  }
  // A close after Abort leaves the state at Aborted.
  if (state != WebSocketState::Aborted) {
    state = WebSocketState::Closed;
  }
  Deliver({.Error = "The connection is closed"});
  return CompletedTask(std::string());
}

void RecordingWebSocket::Abort() {
  state = WebSocketState::Aborted;
  Deliver({.Error = "The connection was aborted"});
}

std::unique_ptr<IWebSocket> RecordingWebSocketFactory::Create() {
  auto socket = std::make_unique<RecordingWebSocket>();
  // Copied now, so a later change to the factory's fields affects only connections made after it.
  socket->ConnectRefusal = ConnectRefusal;
  socket->ConnectRefusalStatus = ConnectRefusalStatus;
  Created.push_back(socket.get());
  return socket;
}

}  // namespace Tavrin
