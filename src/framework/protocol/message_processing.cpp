/*
 * Takes in what the server sends. For an answered request, one processor runs the registered
 * actions on the answer's records and another adds the call to its running totals; each guards its
 * own map with a mutex. Pushed frames go through ReadBroadcast first and are then routed by
 * service id or just logged.
 */
#include "framework/protocol/message_processing.h"

#include <fmt/format.h>

#include "framework/protocol/model_serializer.h"

namespace Tavrin {

void ContextDataMessageProcessor::Add(std::type_index type, Action action) {
  const std::scoped_lock lock(mutex);
  auto& list = actions[type];
  // The first action of a type starts a new list; later ones extend a copy, since a dispatch may
  // be walking the current list without the lock.
  auto longer = list ? std::make_shared<Actions>(*list) : std::make_shared<Actions>();
  longer->push_back(std::move(action));
  list = std::move(longer);
}

void ContextDataMessageProcessor::Process(const BinaryRequest&, const BinaryResponse&, const Result* answer) {
  if (!answer) {
    return;
  }
  for (const auto& record : answer->ContextData) {
    if (!record) {
      continue;
    }
    const ContextData& data = *record;
    // The lock covers the lookup alone. An action that registers another would otherwise lock the
    // mutex twice; the newcomer first runs for the next record of its class.
    std::shared_ptr<const Actions> found;
    {
      const std::scoped_lock lock(mutex);
      if (const auto entry = actions.find(typeid(data)); entry != actions.end()) {
        found = entry->second;
      }
    }
    if (!found) {
      continue;
    }
    for (const auto& action : *found) {
      // Caught per action, so that one failure does not keep the remaining actions and records
      // from their turn.
      try {
        action(data);
      } catch (const std::exception&) {
        logger.Error("Failed when dispatching " + ShortTypeName(typeid(data)), std::current_exception());
      }
    }
  }
}

std::string CallStats::ToString() const {
  return fmt::format("CallStats {{ Service = {}, Action = {}, Count = {}, Duration = {} }}", Service, Action, Count,
                     Duration.ToString());
}

void StatsMessageProcessor::Process(const BinaryRequest& request, const BinaryResponse& response, const Result*) {
  const std::scoped_lock lock(mutex);
  auto& stats = callStats[fmt::format("{}.{}", request.Service, request.Action)];
  stats.Service = request.Service;
  stats.Action = request.Action;
  ++stats.Count;
  // Durations add up: calls of 40 ms and 60 ms leave 100 ms with a count of 2, a mean of 50.
  stats.Duration +=
      TimeSpan::FromMilliseconds(static_cast<double>(response.ClientReceivedTimestamp - request.SentTimestamp));
}

// Copying and clearing under one lock keeps a call from falling between two reports. Entries come
// in text order of their keys, so "3.10" precedes "3.7".
std::vector<CallStats> StatsMessageProcessor::GetReportAndReset() {
  const std::scoped_lock lock(mutex);
  std::vector<CallStats> report;
  for (const auto& [key, stats] : callStats) {
    report.push_back(stats);
  }
  callStats.clear();
  return report;
}

void StatsMessageProcessor::Dump() {
  std::vector<std::string> lines;
  {
    const std::scoped_lock lock(mutex);
    for (const auto& [key, stats] : callStats) {
      lines.push_back(stats.ToString());
    }
  }
  // Logged after the lock is released, and the totals stay as they are.
  logger.Trace("{Stats}", fmt::format("{}", fmt::join(lines, "\n")));
}

BroadcastMessage ReadBroadcast(const BinaryResponse& frame) {
  return ModelSerializer::Deserialize<BroadcastMessage>(frame.Message.empty() ? std::string_view("{}")
                                                                              : std::string_view(frame.Message));
}

bool MasterMessageHandler::TryRegisterSubHandler(std::shared_ptr<ISubMessageHandler> handler) {
  const int id = handler->ServiceId();
  return subMessageHandlers.try_emplace(id, std::move(handler)).second;
}

Task<> MasterMessageHandler::HandleMessage(BinaryResponse frame) {
  const auto broadcast = ReadBroadcast(frame);
  if (const auto found = subMessageHandlers.find(broadcast.ServiceId); found != subMessageHandlers.end()) {
    co_await found->second->HandleMessage(broadcast.Message);
  } else {
    logger.Error("Current service with Id {Id} is not registered", broadcast.ServiceId);
  }
}

Task<> SimpleMessageHandler::HandleMessage(BinaryResponse frame) {
  logger.Information("Server message: {Message}", ReadBroadcast(frame).Message);
  // Nothing is awaited here; co_return is what makes the function a coroutine.
  co_return;
}

}  // namespace Tavrin
