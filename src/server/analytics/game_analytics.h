// Where the game server's rules send their typed analytics events. The host puts the publisher's analytics service
// behind it; tests record what was sent.
#pragma once

#include <any>
#include <string_view>
#include <vector>

namespace Tavrin::Lumex {

class IGameAnalytics {
 public:
  virtual ~IGameAnalytics() = default;

  // `event` holds one of the event records, which name themselves with `EventName`.
  virtual void Send(std::string_view eventName, std::any event) = 0;

  template <typename Event>
  void Send(Event event) {
    Send(Event::EventName, std::any(std::move(event)));
  }
};

// Drops everything.
class NoAnalytics final : public IGameAnalytics {
 public:
  using IGameAnalytics::Send;
  void Send(std::string_view /*eventName*/, std::any /*event*/) override {}
};

}  // namespace Tavrin::Lumex
