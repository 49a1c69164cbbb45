// Answers every HTTP request on the loopback interface with one canned answer, and keeps what it was sent. It runs on
// a thread of its own. An empty answer holds each line open unanswered, for tests of slow servers.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Tavrin::Testing {

class CannedHttpServer {
 public:
  explicit CannedHttpServer(std::string answer);
  ~CannedHttpServer();
  CannedHttpServer(const CannedHttpServer&) = delete;
  CannedHttpServer& operator=(const CannedHttpServer&) = delete;

  std::string Address(std::string_view path) const;

  // Each whole request, head and body, in the order they came.
  std::vector<std::string> Requests() const;
  // Everything received, whole or not.
  std::string Received() const;

 private:
  struct Listener;
  std::unique_ptr<Listener> listener;
};

}  // namespace Tavrin::Testing
