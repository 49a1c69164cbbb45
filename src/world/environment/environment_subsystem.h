// Each kind of destination is set down on the map by its environment subsystem: it places the player's destinations
// of that kind on their spawn points, keeps their pins up to date, hides and shows them with the map and routes taps
// on a pin or a model to the screen event of its kind. What every kind shares is here once; a kind adds its loading
// and its pin states.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <glm/glm.hpp>

#include "base/clock.h"
#include "base/types/function_ref.h"
#include "base/types/ordered_map.h"
#include "base/types/ref.h"
#include "framework/navigation/event_builder.h"
#include "kernel/log/log.h"
#include "model/assignment/assignment.h"
#include "model/common/definition_set.h"
#include "model/currency/currency.h"
#include "model/map/spawn_info.h"
#include "world/environment/destination_dependencies.h"
#include "world/environment/spawn_points.h"
#include "world/pins/pin_states.h"

namespace Tavrin::Lumex {

// The spawn definition a destination stands on; a missing one is logged and answers null.
inline const SpawnDefinition* FindSpawnOf(const DefinitionSet& definitions, const SpawnInfo& spawn) {
  const SpawnDefinition* found = definitions.Find(spawn.SpawnDefinitionSelection);
  if (found == nullptr) {
    Log::Error(fmt::format("Could not find spawn definition with id: {}", spawn.SpawnDefinitionSelection.DefinitionId));
  }
  return found;
}

// The definition of `kind` (its name in the log, as "mine") that a destination names; a missing one is logged and
// answers null.
template <typename Definition>
const Definition* FindDefinitionOf(const DefinitionSet& definitions, Id id, std::string_view kind) {
  const Definition* found = definitions.Find<Definition>(id);
  if (found == nullptr) {
    Log::Error(fmt::format("Could not find {} definition with id: {}", kind, id));
  }
  return found;
}

template <typename Definition>
const Definition* FindDefinitionOf(const DefinitionSet& definitions, Selection<Definition> selection,
                                   std::string_view kind) {
  return FindDefinitionOf<Definition>(definitions, selection.DefinitionId, kind);
}

// What the subsystems share of the loaded map.
struct EnvironmentContext {
  SpawnPointLocator* SpawnPoints = nullptr;
  WorldModels* Models = nullptr;
  DestinationDependencyValidator* Validator = nullptr;
  const IClock* Clock = nullptr;
  // The map's drag and zoom, read at the moment of a tap.
  std::function<bool()> IsDragging;
  std::function<bool()> IsZooming;
  std::function<void(SpawnPointComponent&)> SetCameraTarget;
  // Where a spawn point's pin is on the screen, in pixels.
  std::function<glm::vec2(const SpawnPointComponent&)> PinScreenPosition;
  // Where pins come from and stand; without it pins keep their states undrawn.
  PinDisplay Pins;
  // The id of the tutorial's next step, -1 when none is pending; a new destination's pin waits out the first steps.
  std::function<std::int64_t()> NextOnboardingStep;
};

class IEnvironmentSubSystem {
 public:
  virtual ~IEnvironmentSubSystem() = default;

  // Places every destination of the kind that the map shows.
  virtual void LoadAll(Id mapId) = 0;
  virtual void RegisterEvents(EventBuilder& events, bool enableTapEnvironment) = 0;
  virtual void Unload() = 0;
  // Refreshes every placed destination's pin.
  virtual void Update() = 0;
  virtual void Hide() = 0;
  virtual void Show() = 0;
  virtual void Remove(Id id) = 0;
  // Places the one destination of that id, added during play.
  virtual void Load(Id id) = 0;
};

struct EnvironmentDestination {
  Ref<SpawnPointComponent> SpawnPoint;

  // The pin's controller; null once the spawn point is gone.
  DestinationPinController* Pin() const { return SpawnPoint ? &SpawnPoint->MapPinController() : nullptr; }
  const APinState* PinState() const {
    DestinationPinController* pin = Pin();
    return pin != nullptr ? pin->CurrentPinState() : nullptr;
  }
};

// The record that stands on a placed destination's spawn point, by which the map finds the point again: its kind's
// destination type and its id. A destination that stands for no record yet has an empty kind.
struct StandingRecord {
  std::string_view Kind;
  Tavrin::Id Id = 0;
};

// How a destination's pin looks before its first state: its prefab, picture, recipes and name.
struct PinLook {
  std::string AssetKey;
  std::string ImageKey;
  bool HasIconStroke = false;
  std::vector<std::string> Recipes;
};

// The trip a timer pin counts down: the first to arrive, and of two arriving together the later in the table. The
// trips are not empty.
inline const Assignment& FirstToArrive(const Assignments& trips) {
  const Assignment* shown = nullptr;
  for (const auto& [trainId, trip] : trips) {
    if (shown == nullptr || trip.TimerData.StopJourneyTime <= shown->TimerData.StopJourneyTime) {
      shown = &trip;
    }
  }
  return *shown;
}

// Of the trips not yet arrived at `now`, the one a timer pin counts down, chosen as `FirstToArrive` does; null when
// every trip has arrived.
inline const Assignment* FirstUnderWay(const Assignments& trips, DateTime now) {
  const Assignment* shown = nullptr;
  for (const auto& [trainId, trip] : trips) {
    if (!trip.HasAssignmentEnded(now) &&
        (shown == nullptr || trip.TimerData.StopJourneyTime <= shown->TimerData.StopJourneyTime)) {
      shown = &trip;
    }
  }
  return shown;
}

// The way of a trip as a timer pin shows it; `lastTrain` when it is the last train that the delivery needs.
inline PinTrip TripOf(const Assignment& trip, bool lastTrain = false) {
  return PinTrip{
      .Start = trip.TimerData.StartJourneyTime, .End = trip.TimerData.StopJourneyTime, .LastTrain = lastTrain};
}

// How far the task of a destination has come at `Now`: the units delivered and on their way, of `Amount` asked, the
// good it asks for, and whether the trains out bring the last units that it needs.
struct TaskProgress {
  DateTime Now;
  std::int32_t Delivered = 0;
  std::int32_t Incoming = 0;
  std::int32_t Amount = 0;
  Selection<CurrencyDefinition> Wanted;
  bool LastTrainOut = false;
};

// The pin of a destination that asks for a task's units: `TCollect` once they are in, `TInProgress` with the wanted
// good's icon while no train is out, and otherwise the first train to arrive.
template <typename TCollect, typename TInProgress>
std::unique_ptr<APinState> TaskPinState(const TaskProgress& task, const Assignments& trips,
                                        const DefinitionSet& definitions, const IClock& clock) {
  if (task.Delivered >= task.Amount) {
    return std::make_unique<TCollect>(task.Delivered, task.Incoming, task.Amount);
  }
  const Assignment* shown = FirstUnderWay(trips, task.Now);
  if (shown == nullptr) {
    const CurrencyDefinition* currency = definitions.Find(task.Wanted);
    return std::make_unique<TInProgress>(task.Delivered, task.Incoming, task.Amount,
                                         currency != nullptr ? currency->Asset2DKey.Asset2DKey : std::string());
  }
  return std::make_unique<TimerPinState>(TripOf(*shown, task.LastTrainOut), clock);
}

// Whether the player can reach a destination, and has opened it.
struct PinGate {
  bool Available = false;
  bool Opened = false;
};

// The pin of a destination that the player opens and that asks for the units of one task after another: hidden while
// out of reach, new while never opened, hidden while it asks for no task (`task` or its progress `current` is null),
// and otherwise the task's pin. Reading the progress books the arrived trains, which `current` then includes.
template <typename TCollect, typename TInProgress, typename TRecord, typename TTask, typename TCurrent>
std::unique_ptr<APinState> TaskDestinationPinState(PinGate gate, TRecord& record, const TTask* task,
                                                   const TCurrent* current, const EnvironmentContext& context,
                                                   const DefinitionSet& definitions) {
  if (!gate.Available) {
    return std::make_unique<HidePinState>();
  }
  if (!gate.Opened) {
    return std::make_unique<NewUnlockPinState>(context.NextOnboardingStep);
  }
  if (task == nullptr || current == nullptr) {
    return std::make_unique<HidePinState>();
  }
  const DateTime now = context.Clock->UtcNow();
  const std::int32_t delivered = GetCurrentTaskProgress(record, now);
  return TaskPinState<TCollect, TInProgress>(
      {.Now = now,
       .Delivered = delivered,
       .Incoming = GetTaskAssignmentProgress(record, now),
       .Amount = task->Amount,
       .Wanted = task->CurrencyDefinitionId,
       .LastTrainOut = current->CurrentProgress + current->IncomingAmount >= task->Amount},
      record.Assignment, definitions, *context.Clock);
}

// A tap on the pin of a destination of the record `Kind` that collects there: its key, and where its pin stands on
// the screen, from which the collected goods fly.
template <typename Kind>
struct PinCollectEvent {
  Tavrin::Id Id = 0;
  glm::vec2 StartingPosition{0, 0};
};

// The table of the destinations a kind has placed, by their key, and the taps on them. `TClickEvent` opens the
// destination's screen; `TSecondaryClickEvent` collects while the pin shows a collect state.
template <typename TClickEvent, typename TSecondaryClickEvent>
class AEnvironmentSubSystem : public IEnvironmentSubSystem {
 public:
  explicit AEnvironmentSubSystem(EnvironmentContext context) : context(std::move(context)) {}

  void RegisterEvents(EventBuilder& events, bool enableTapEnvironment) override {
    eventBuilder = &events;
    tapEnvironment = enableTapEnvironment;
  }

  // A tap on the pin of a placed destination: it collects while the pin shows a collect state, and opens otherwise.
  virtual void TapPin(Id key) {
    SpawnPointComponent* point = TappedPoint(key);
    if (point == nullptr) {
      return;
    }
    if (point->IsSecondaryClickEventState()) {
      FireSecondary(key, *point);
    } else {
      Open(key, *point);
    }
  }

  // A tap on the model of a placed destination: it opens only a destination the player can reach.
  virtual void TapModel(Id key) {
    if (SpawnPointComponent* point = TappedModel(key)) {
      Open(key, *point);
    }
  }

  void Hide() override { SetPinVisibility(false); }
  void Show() override { SetPinVisibility(true); }

  void Unload() override {
    for (auto& [key, placed] : destinations) {
      if (placed.SpawnPoint) {
        placed.SpawnPoint->ReleaseModel();
        placed.SpawnPoint->HideImagePopup();
        placed.SpawnPoint->UnregisterClickActionHandler();
      }
    }
    destinations.clear();
  }

  // The destination's pin goes; its model stays.
  void Remove(Id id) override {
    if (EnvironmentDestination* placed = destinations.Find(id); placed != nullptr && placed->SpawnPoint) {
      placed->SpawnPoint->HideImagePopup();
    }
    destinations.erase(id);
  }

  const OrderedMap<Id, EnvironmentDestination>& Destinations() const { return destinations; }

 protected:
  // Sets the destination's model down on the spawn point of its spawn definition, shows its pin named `name`, binds
  // the taps on both, tells the map that `record` stands there and adds it to the table. Null, with an error, when
  // the key is placed already.
  SpawnPointComponent* Place(Id key, StandingRecord record, const SpawnDefinition& spawn, std::string_view modelKey,
                             const std::string& name, PinLook look) {
    if (destinations.Find(key) != nullptr) {
      Log::Error(fmt::format("Destination {} is placed already", key));
      return nullptr;
    }
    SpawnPointComponent& point = context.SpawnPoints->GetSpawnPoint(spawn.Name);
    point.SpawnDefinition = &spawn;
    if (context.Models != nullptr) {
      point.LoadModel(*context.Models, modelKey, spawn.Name);
    }
    PlacePin(key, record, point, name, std::move(look));
    return &point;
  }

  // Shows the pin named `name` on the spawn point, binds the taps, tells the map that `record` stands there and adds
  // the destination to the table, without a model or a spawn definition. The key is not placed yet.
  void PlacePin(Id key, StandingRecord record, SpawnPointComponent& point, const std::string& name, PinLook look) {
    if (!record.Kind.empty()) {
      context.SpawnPoints->RegisterEntityWithSpawnPoint(record.Kind, record.Id, point);
    }
    point.RegisterClickActionHandler([this, key] { TapPin(key); }, [this, key] { TapModel(key); });
    // A destination placed while a screen hides the map's pins comes hidden with them.
    point.MapPinController(context.Pins.Pool).SetPinVisibility(pinsShown);
    if (context.Pins.Pool != nullptr) {
      Detach(point.ShowImagePopup(context.Pins, PinData{.AssetKey = std::move(look.AssetKey),
                                                        .Key = name,
                                                        .ImageKey = std::move(look.ImageKey),
                                                        .HasIconStroke = look.HasIconStroke,
                                                        .Recipes = std::move(look.Recipes)}));
    }
    destinations.insert_or_assign(key, EnvironmentDestination{.SpawnPoint = point});
  }

  // Offers every placed destination's pin the state that `choose` builds for its key, and lets the pin refresh. A
  // destination whose choice fails is reported and the others go on; `choose` may answer null to leave a pin as it is.
  void OfferPinStates(const std::function<std::unique_ptr<APinState>(Id key, SpawnPointComponent& point)>& choose) {
    for (auto& [key, placed] : destinations) {
      SpawnPointComponent* point = placed.SpawnPoint.Get();
      if (point == nullptr) {
        continue;
      }
      try {
        if (std::unique_ptr<APinState> state = choose(key, *point)) {
          DestinationPinController& pin = point->MapPinController();
          pin.SetMapPinState(std::move(state));
          pin.Update();
        }
      } catch (...) {
        Log::Error(std::current_exception(), fmt::format("The pin of destination {} failed to update", key));
      }
    }
  }

  // The plain pin on every destination the player can reach, and none on the others.
  void OfferPlainPins() {
    OfferPinStates([this](Id /*key*/, SpawnPointComponent& point) -> std::unique_ptr<APinState> {
      if (!IsAvailable(point)) {
        return std::make_unique<HidePinState>();
      }
      return std::make_unique<DefaultPinState>();
    });
  }

  // Shows on the pin of every placed destination that has a record the state that `choose` gives, with the number of
  // the record's trips on their way, and then hands the state the pin keeps to `follow`, which brings its numbers up
  // to the record's. A destination that fails is reported as the `what` of its key, and the others go on.
  template <typename TRecord>
  void ShowRecordStates(std::string_view what, FunctionRef<TRecord*(Id key)> find,
                        FunctionRef<std::unique_ptr<APinState>(TRecord& record, SpawnPointComponent& point)> choose,
                        FunctionRef<void(TRecord& record, APinState* kept)> follow) {
    for (auto& [key, placed] : destinations) {
      SpawnPointComponent* point = placed.SpawnPoint.Get();
      TRecord* record = point != nullptr ? find(key) : nullptr;
      if (record == nullptr) {
        continue;
      }
      try {
        DestinationPinController& pin = ShowState(*point, choose(*record, *point), record->Assignment);
        follow(*record, const_cast<APinState*>(pin.CurrentPinState()));
      } catch (...) {
        Log::Error(std::current_exception(), fmt::format("The pin of {} {} failed to update", what, key));
      }
    }
  }

  // Shows `state` on the pin of `point`, with the number of `trips` on their way, and lets the pin refresh. The
  // trips are counted after the state is chosen, which books the arrived ones.
  static DestinationPinController& ShowState(SpawnPointComponent& point, std::unique_ptr<APinState> state,
                                             const Assignments& trips) {
    DestinationPinController& pin = point.MapPinController();
    pin.UpdateAssignmentWidget(static_cast<int>(trips.size()));
    pin.SetMapPinState(std::move(state));
    pin.Update();
    return pin;
  }

  EnvironmentContext context;
  OrderedMap<Id, EnvironmentDestination> destinations;

  // The spawn point of a tapped destination, when the tap is to be heard: a screen listens, and the map is neither
  // dragged nor zoomed nor taking taps itself.
  SpawnPointComponent* TappedPoint(Id key) {
    EnvironmentDestination* placed = destinations.Find(key);
    if (placed == nullptr || eventBuilder == nullptr || IsTapFiltered()) {
      return nullptr;
    }
    return placed->SpawnPoint.Get();
  }

  // The spawn point of a tapped model that is to be heard, when the player can reach its destination.
  SpawnPointComponent* TappedModel(Id key) {
    SpawnPointComponent* point = TappedPoint(key);
    return point != nullptr && IsAvailable(*point) ? point : nullptr;
  }

  bool IsAvailable(const SpawnPointComponent& point) const {
    const SpawnDefinition* spawn = point.SpawnDefinition;
    return spawn != nullptr && context.Validator->IsDestinationAvailable(*spawn);
  }

  // Collects, from where the pin stands on the screen; the camera stays.
  void FireSecondary(Id key, const SpawnPointComponent& point) {
    TSecondaryClickEvent event;
    event.Id = key;
    if (context.PinScreenPosition) {
      event.StartingPosition = context.PinScreenPosition(point);
    }
    eventBuilder->FireEvent(event);
  }

  // Raises an event of the kind's own on the bus the taps go to; nothing while no screen listens.
  template <typename TEvent>
  void Fire(const TEvent& event) {
    if (eventBuilder != nullptr) {
      eventBuilder->FireEvent(event);
    }
  }

  // Turns the camera to the destination and opens it.
  void Open(Id key, SpawnPointComponent& point) {
    if (context.SetCameraTarget) {
      context.SetCameraTarget(point);
    }
    TClickEvent event;
    event.Id = key;
    eventBuilder->FireEvent(event);
  }

 private:
  bool IsTapFiltered() const {
    return tapEnvironment || (context.IsDragging && context.IsDragging()) || (context.IsZooming && context.IsZooming());
  }

  void SetPinVisibility(bool visible) {
    pinsShown = visible;
    for (auto& [key, placed] : destinations) {
      if (placed.SpawnPoint) {
        placed.SpawnPoint->MapPinController().SetPinVisibility(visible);
      }
    }
  }

  EventBuilder* eventBuilder = nullptr;
  bool tapEnvironment = false;
  bool pinsShown = true;
};

// A kind whose destinations are the records of one client cache: the records of the map come with it, and one added
// during play by its id, each on the spawn point its record names (one whose spawn definition is missing is logged
// and left out). `TCache` answers `All()` and `Find(id)`; a kind sets down one record in `LoadRecord`.
template <typename TCache, typename TRecord, typename TClickEvent, typename TSecondaryClickEvent>
class ACacheEnvironmentSubSystem : public AEnvironmentSubSystem<TClickEvent, TSecondaryClickEvent> {
 public:
  ACacheEnvironmentSubSystem(EnvironmentContext context, TCache& cache, const DefinitionSet& definitions)
      : AEnvironmentSubSystem<TClickEvent, TSecondaryClickEvent>(std::move(context)),
        cache(cache),
        definitions(definitions) {}

  void LoadAll(Id mapId) final {
    for (const TRecord& record : cache.All()) {
      if (record.MapId == mapId) {
        LoadOnSpawn(record);
      }
    }
  }

  void Load(Id id) final {
    if (const TRecord* record = cache.Find(id)) {
      LoadOnSpawn(*record);
    }
  }

 protected:
  virtual void LoadRecord(const TRecord& record, const SpawnDefinition& spawn) = 0;

  TCache& cache;
  const DefinitionSet& definitions;

 private:
  void LoadOnSpawn(const TRecord& record) {
    if (const SpawnDefinition* spawn = FindSpawnOf(definitions, record.SpawnInfo)) {
      LoadRecord(record, *spawn);
    }
  }
};

}  // namespace Tavrin::Lumex
