// A game server's endpoints on the loopback interface, for tests of the remote road over real sockets: an HTTP login
// that hands out access tokens, a maintenance query, and a WebSocket that checks each request frame's signature and
// hands the request to whatever answers it (an in-process server). It speaks HTTP and WebSocket itself, so that a test
// can make it fail in the ways a real server fails: close, drop or reset the line, garble an answer, answer late,
// refuse a login or refuse to open the socket.
//
// It runs on a thread of its own, so that a test may block on something else meanwhile, listens on 127.0.0.1 only, and
// stops by itself when its life is over.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "framework/host/frames.h"

namespace Tavrin::Testing {

// What the peer does to the next request, login or opening that it meets; each armed fault happens once.
enum class PeerFault {
  // Answers the request with a close message of status 1001 instead.
  CloseFrame,
  // Ends the TCP connection without a close message.
  CloseWithoutFrame,
  // Resets the TCP connection.
  Reset,
  // An answer frame cut short inside its fields.
  ShortFrame,
  // An answer message longer than the client's message limit (`OverlongBytes`).
  OverlongMessage,
  // An answer frame of format word 256 whose payload is no JSON.
  BadJson,
  // An answer frame of a format word that names no known serialization.
  UnknownWord,
  // An answer frame of format word 0 without a payload, to a request that expects a record.
  EmptyWord,
  // Holds the answer until the test releases it.
  LateAnswer,
  // The request is answered, and so done, but the line ends without a message in place of the answer.
  LoseAnswer,
  // The login answers 401.
  RefuseLogin,
  // The WebSocket opening answers 401, and the token it carried is taken back.
  RefuseUpgrade,
};

class LoopbackPeer {
 public:
  // Answers a request whose signature checked; runs on the peer's thread.
  using Answerer = std::function<BinaryResponse(std::shared_ptr<BinaryRequest> request)>;

  struct Settings {
    std::string SigningKey;
    // The peer stops by itself after this long.
    std::chrono::seconds Life{600};
    // How long an over-long answer message is.
    std::size_t OverlongBytes = 2 * 1024 * 1024;
  };

  LoopbackPeer(Answerer answerer, Settings settings);
  ~LoopbackPeer();
  LoopbackPeer(const LoopbackPeer&) = delete;
  LoopbackPeer& operator=(const LoopbackPeer&) = delete;

  // Listens again on the port of its first start; the tokens it handed out stay good.
  void Start();
  // Stops listening and drops every connection without a close message, as a server that goes down does.
  void Stop();

  std::uint16_t Port() const;
  std::string ApiUrl() const;
  std::string LoginUrl() const;
  std::string MaintenanceUrl() const;

  void Arm(PeerFault fault);
  // While a maintenance log is set (the JSON of a maintenance record), the maintenance query answers it and every
  // WebSocket opening is answered 503, as a server that is being looked after does; empty ends the maintenance.
  void SetMaintenance(std::string log);
  // Sends the answer that a LateAnswer held; false when none is held.
  bool ReleaseLateAnswer();

  int Logins() const;
  // WebSocket openings, refused ones included.
  int Openings() const;
  int AnsweredRequests() const;
  // The Authorization header of the last opening.
  std::string LastAuthorization() const;

 private:
  class Core;
  std::unique_ptr<Core> core;
};

}  // namespace Tavrin::Testing
