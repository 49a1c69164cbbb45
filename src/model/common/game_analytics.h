// Where the game's rules, on the server and in the client, send their analytics events. The program puts the
// publisher's analytics service behind it; tests record what was sent.
#pragma once

#include <memory>

#include "kernel/log/analytics_event.h"

namespace Tavrin::Lumex {

class IGameAnalytics {
 public:
  virtual ~IGameAnalytics() = default;

  virtual void SendEvent(std::shared_ptr<Kestro::AAnalyticsEvent> event) = 0;

  // The header stamped on every event. The game server's service is given it by the first player it serves; one
  // without a header of its own counts as having one.
  virtual bool StandardDataExists() const { return true; }
  virtual void SetStandardData(Kestro::StandardHeaderData /*header*/) {}

  template <typename Event>
  void Send(Event event) {
    SendEvent(std::make_shared<Event>(std::move(event)));
  }
};

// Drops everything.
class NoAnalytics final : public IGameAnalytics {
 public:
  void SendEvent(std::shared_ptr<Kestro::AAnalyticsEvent> /*event*/) override {}
};

}  // namespace Tavrin::Lumex
