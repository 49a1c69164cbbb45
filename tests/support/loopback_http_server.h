// An HTTP server on the loopback interface with routes: each path answers its list of answers in turn, the last one
// again and again, and a path without a route answers 404. An answer may carry any status and headers, or stall,
// holding the line open unanswered. It runs on a thread of its own and keeps what it was sent.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Tavrin::Testing {

struct LoopbackAnswer {
  int Status = 200;
  std::vector<std::pair<std::string, std::string>> Headers;
  std::string Body;
  // Holds the line open and never answers.
  bool Stall = false;
};

struct LoopbackRequest {
  std::string Method;
  // With its query.
  std::string Target;
  std::string Body;
  std::vector<std::pair<std::string, std::string>> Headers;
};

class LoopbackHttpServer {
 public:
  LoopbackHttpServer();
  ~LoopbackHttpServer();
  LoopbackHttpServer(const LoopbackHttpServer&) = delete;
  LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

  // Replaces the path's answers. The path is matched without its query.
  void Route(const std::string& path, std::vector<LoopbackAnswer> answers);
  // Answers the path by what was sent, on the server's thread.
  void Route(const std::string& path, std::function<LoopbackAnswer(const LoopbackRequest& request)> answer);
  std::string Address(std::string_view path = "") const;

  std::vector<LoopbackRequest> Requests() const;
  // Of the requests, those whose target starts with the path.
  std::vector<LoopbackRequest> RequestsTo(std::string_view path) const;

  // Lets Qt's events on the calling thread run for up to that many milliseconds: a Qt HTTP client there needs them.
  static void RunEvents(int milliseconds);

 private:
  struct Listener;
  std::unique_ptr<Listener> listener;
};

// An address on the loopback interface where nothing listens.
std::string UnusedLoopbackAddress(std::string_view path = "");

}  // namespace Tavrin::Testing
