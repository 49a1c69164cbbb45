// An HTTP server on the loopback interface with routes: each path answers its list of answers in turn, the last one
// again and again, and a path without a route answers 404 unless the other paths have answers of their own. An
// answer may carry any status and headers, be a whole text written as it stands (for clients that must read what no
// well-behaved server sends), or stall, holding the line open unanswered. It runs on a thread of its own and keeps
// what it was sent, each request also as the text that came.
#pragma once

#include <functional>
#include <memory>
#include <optional>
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
  // The whole answer, status line, head and body, written in place of the fields above.
  std::optional<std::string> Raw;
};

struct LoopbackRequest {
  std::string Method;
  // With its query.
  std::string Target;
  std::string Body;
  std::vector<std::pair<std::string, std::string>> Headers;
  // Head and body as they came.
  std::string Raw;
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
  // The answers, in turn as a route's, of every path that has no route of its own.
  void RouteOthers(std::vector<LoopbackAnswer> answers);
  std::string Address(std::string_view path = "") const;

  std::vector<LoopbackRequest> Requests() const;
  // Everything received, whole requests or not, in the order it came.
  std::string Received() const;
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
