// What deleting a map's destinations of one kind shares: every trip to them is released with its dispatcher, and a
// destination is removed only when each train sent to it was found; then the tables are saved, the removal is reported
// and answered. Destinations that no train travels to are simply removed.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "base/types/id.h"
#include "framework/protocol/records.h"
#include "framework/services/log_manager.h"
#include "model/assignment/trip.h"
#include "model/common/game_analytics.h"
#include "server/dispatcher/dispatcher_service.h"
#include "server/session/session.h"
#include "server/train/train_repository.h"

namespace Tavrin::Lumex {

struct MapRemoval {
  std::vector<Id> Removed;
  // Destinations that still hold a trip of a train that cannot be found.
  std::vector<Id> Kept;

  bool FoundNone() const { return Removed.empty() && Kept.empty(); }
};

class TripReleaser {
 public:
  TripReleaser(TrainRepository& trains, TrainDispatcherService& dispatchers, const Session& session);

  // Releases each train sent to the destination and frees its dispatcher. False when one of the trains cannot be
  // found; those before it stay released.
  bool ReleaseAll(TripDestination destination);

 private:
  TrainRepository& trains;
  TrainDispatcherService& dispatchers;
  std::shared_ptr<TrainDispatchingCenter> center;
  Logger logger = LogManager::GetLogger("Packages/com.tavrin.lumex.assignment-package/Runtime/Server/TripReleaser");
};

template <typename Repository>
MapRemoval RemoveFromActiveMap(Repository& destinations, TrainRepository& trains, TrainDispatcherService& dispatchers,
                               const Session& session) {
  TripReleaser releaser(trains, dispatchers, session);
  MapRemoval removal;
  for (const auto& destination : destinations.GetByMapId(session.ActiveMapId)) {
    if (releaser.ReleaseAll(TripsOf(*destination))) {
      destinations.Remove(destination->Id);
      removal.Removed.push_back(destination->Id);
    } else {
      removal.Kept.push_back(destination->Id);
    }
  }
  return removal;
}

// Success, or an error that names the kept destinations: "{kind} {ids} keep trains that cant be found". A removal that
// had to keep destinations is not answered as a success, so that the caller learns that the table still holds them;
// the delete events go out for the removed destinations first and for the kept ones after.
Result AnswerRemoval(const MapRemoval& removal, std::string_view kind);

// Whether a kind reports the destinations that it had to keep as deleted too, after the removed ones.
enum class KeptDestinations { Unreported, Reported };

// What deleting a kind's destinations says: the refusal for a map without any, which changes nothing, and the kind as
// `AnswerRemoval` names it.
struct MapRemovalWords {
  std::string NoneFound;
  std::string_view Kind;
  KeptDestinations Kept = KeptDestinations::Unreported;
};

// Reports each deleted destination by the kind's delete event, whose `field` names it.
template <typename Event, typename Field>
std::function<void(Id destinationId)> DeleteEventsOf(IGameAnalytics& analytics, Field Event::* field) {
  return [&analytics, field](Id destinationId) {
    Event event;
    event.*field = destinationId;
    analytics.Send(std::move(event));
  };
}

// Deletes the active map's destinations of a kind that trains travel to: `RemoveFromActiveMap`, the trains and the
// destinations saved, `deleted` called with each destination to report, and `AnswerRemoval`.
template <typename Repository>
Result DeleteFromActiveMap(Repository& destinations, TrainRepository& trains, TrainDispatcherService& dispatchers,
                           const Session& session, const MapRemovalWords& words,
                           const std::function<void(Id destinationId)>& deleted) {
  const MapRemoval removal = RemoveFromActiveMap(destinations, trains, dispatchers, session);
  if (removal.FoundNone()) {
    return Result(words.NoneFound);
  }
  trains.Save();
  destinations.Save();
  for (const Id id : removal.Removed) {
    deleted(id);
  }
  if (words.Kept == KeptDestinations::Reported) {
    for (const Id id : removal.Kept) {
      deleted(id);
    }
  }
  return AnswerRemoval(removal, words.Kind);
}

// Removes a map's destinations of a kind that no train travels to and saves their table; then `deleted`, where given,
// is called with each. A map without any is refused with `noneFound` and changes nothing.
template <typename Repository>
Result RemoveMapSites(Repository& sites, Id mapId, std::string noneFound,
                      const std::function<void(Id siteId)>& deleted = nullptr) {
  const auto onMap = sites.GetByMapId(mapId);
  if (onMap.empty()) {
    return Result(std::move(noneFound));
  }
  for (const auto& site : onMap) {
    sites.Remove(site->Id);
  }
  sites.Save();
  if (deleted) {
    for (const auto& site : onMap) {
      deleted(site->Id);
    }
  }
  return {};
}

}  // namespace Tavrin::Lumex
