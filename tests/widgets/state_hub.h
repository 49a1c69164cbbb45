// A hub that sends nothing and answers no request, whose states a test raises itself.
#pragma once

#include <memory>
#include <vector>

#include "framework/host/communication_hub.h"

namespace Tavrin::Lumex {

// A hub whose states the test raises.
class StateHub final : public ICommunicationHub {
 public:
  // Public so that a test can call the handlers itself with the state it wants; nothing in the hub
  // calls them.
  std::vector<StateHandler> Handlers;
  std::vector<std::function<void(Resynchronization cause)>> Resynchronizations;
  // Each holds the last span that was set, for a test to read back.
  TimeSpan Slow;
  TimeSpan SuperSlow;

  const Logger& GetLogger() const override { return logger; }
  void AddStateHandler(StateHandler handler) override { Handlers.push_back(std::move(handler)); }
  // Time handlers are dropped, not kept, so a test has no way to raise a time synchronization
  // here.
  void AddTimeSynchronization(TimeHandler) override {}
  void AddResynchronizationHandler(std::function<void(Resynchronization cause)> handler) override {
    Resynchronizations.push_back(std::move(handler));
  }
  // Stays connected whatever a test sends through `Handlers`, so code that asks for the state can
  // hear something different from code that listens for it.
  ConnectionState CurrentConnectionState() const override { return ConnectionState::Connected; }
  void SetSlowNetworkTriggerTime(TimeSpan span) override { Slow = span; }
  void SetSuperSlowNetworkTriggerTime(TimeSpan span) override { SuperSlow = span; }
  // Completes without waiting on anything and returns a default status; the login model is
  // ignored.
  Task<CommunicationReturnStatus> StartCommunication(LoginModel) override { co_return {}; }
  Task<CommunicationReturnStatus> StopCommunication() override { co_return {}; }
  // Each request ends with no response, whatever the service or action.
  Task<std::optional<BinaryResponse>> Exchange(ServiceId, ActionId, std::optional<Payload>,
                                               CommunicationMessageFormat) override {
    co_return std::nullopt;
  }

 private:
  // An empty list, as nothing here adds to it.
  const std::vector<std::shared_ptr<IMessageProcessor>>& Processors() const override { return processors; }
  void Process(const BinaryResponse&, const Result*) override {}

  Logger logger{"StateHub"};
  std::vector<std::shared_ptr<IMessageProcessor>> processors;
};

}  // namespace Tavrin::Lumex
