/*
 * Runs the quest station screen on top of the shared delivery state, which calls the overrides
 * here to read the station, send trains and speed them up. Read turns the cached station and its
 * definitions into a snapshot, and both opening and refreshing draw from that snapshot instead of
 * keeping a copy of the station. Claiming travels from the controller's callback as a
 * QuestStationClaimEvent to ClaimQuest, which asks the client and then shows the reward screen. A
 * snapshot without a task means there is nothing to show, and the screen gives way to the map.
 */
#include "screens/quest_station/quest_station_state.h"

#include "engine/scene/scene_object.h"
#include "screens/rewards/reward_screen_data.h"
#include "screens/rewards/reward_screen_names.h"
#include "world/environment/destinations/quest_station_environment.h"

namespace Tavrin::Lumex {

namespace {

// What the shared delivery code needs to know about this kind of destination; the points per unit
// are found by asking for the battle pass points of a single unit.
DeliveryKind QuestStationKind() {
  return {.DestinationType = std::string(QuestStation::DestinationType),
          .NotEnoughMaterials = QuestStationScreenTexts::NotEnoughMaterials,
          .AllNeededMaterialsWasSent = QuestStationScreenTexts::AllNeededMaterialsWasSent,
          .PointsPerUnit = QuestStationBattlePassPoints(1),
          .Trigger = QuestStationState::Trigger};
}

}  // namespace

// The callback given to the controller fires an event instead of calling the state, which is not
// yet constructed at that point. OnEventRegister connects the event to OnClaimQuest.
QuestStationState::QuestStationState(ViewVortexManager& manager, DeliveryScreenServices screenServices)
    : ADeliveryState(
          manager, screenServices, QuestStationKind(),
          std::make_unique<Controller>(screenServices.Common, screenServices.Marks, "QuestStationView",
                                       [](EventBuilder& events) { events.FireEvent(QuestStationClaimEvent{}); })) {}

QuestStationState::~QuestStationState() {
  // Called here and not left to the base's destructor, since by then this class's overrides could
  // no longer be reached.
  EndLifetime();
}

// Looks the station up afresh at each call, and gives null when there is no client, no opened id
// or no such station in the cache.
QuestStation* QuestStationState::TheStation() const {
  return services.QuestStations && OpenedId() != 0 ? services.QuestStations->Stations().Find(OpenedId()) : nullptr;
}

// Has three outcomes: nothing when the station or its definition is unknown, a snapshot with
// HasTask false when no task is running, and a full one otherwise. Callers have to check HasTask
// before using the task's figures.
std::optional<DeliverySnapshot> QuestStationState::Read() const {
  QuestStation* station = TheStation();
  QuestStationCache& stations = services.QuestStations->Stations();
  const QuestStationDefinition* definition = station ? stations.DefinitionOf(*station) : nullptr;
  if (!definition) {
    return std::nullopt;
  }
  // One reading of the clock serves both the delivered units and those on the way, so the two
  // figures describe the same moment.
  const DateTime now = services.Common.Clock->UtcNow();
  DeliverySnapshot snapshot{.DestinationId = station->Id,
                            .DefinitionId = definition->Id,
                            .MapId = station->MapId,
                            .Name = definition->Name,
                            .NameKey = definition->DestinationNameKey,
                            .NpcNameKey = definition->NpcNameKey,
                            .Rarities = definition->RarityDefinitions,
                            .IsCompleted = station->IsCompleted};
  const QuestStationTaskDefinition* task = stations.CurrentTask(*station);
  // Both halves are needed: the definition says what is asked for, and CurrentQuestTask holds how
  // far the player has come. The names, map and rarities are already filled in at this point.
  if (!task || !station->CurrentQuestTask) {
    return snapshot;
  }
  snapshot.HasTask = true;
  snapshot.CurrencyId = task->CurrencyDefinitionId.DefinitionId;
  snapshot.Amount = task->Amount;
  snapshot.Delivered = GetCurrentTaskProgress(*station, now);
  snapshot.OnTheWay = GetTaskAssignmentProgress(*station, now);
  snapshot.Incoming = station->CurrentQuestTask->IncomingAmount;
  snapshot.DescriptionKey = task->DescriptionKey;
  snapshot.Rewards = task->Reward.RewardRowDefinitions;
  snapshot.Times = task->Times();
  // Unpacks the pair into the stage reached and the number of stages; ClaimQuest compares the two
  // to recognise the last task.
  std::tie(snapshot.Stage, snapshot.Stages) = stations.GetStage(*station);
  return snapshot;
}

void QuestStationState::OnEventRegister(EventBuilder& events) {
  // The base registers its own listeners, which overriding without this call would drop.
  ADeliveryState::OnEventRegister(events);
  events.AddListenerAsync(*this, &QuestStationState::OnClaimQuest);
}

Task<> QuestStationState::Open(TransitionInfoPtr info) {
  // The presence of the client is part of the condition passed in, and a null list ends the
  // opening before the first station lookup.
  TrainScrollSubStateController* list =
      BeginOpen(*info, ScreenNames::QuestStation, services.QuestStations != nullptr,
                "The quest station screen lacks the client's stations, trains, stock, definitions, clock or pool");
  if (list == nullptr) {
    co_return;
  }
  const QuestStation* station = TheStation();
  const auto snapshot = Read();
  // A station whose tasks are all claimed has nothing to show: the map takes over.
  if (!station || !snapshot || !snapshot->HasTask) {
    SwitchToFirstCheckpoint();
    co_return;
  }
  if (services.Common.World) {
    services.Common.World->FocusOn(station->SpawnInfo, DestinationScreenCover);
  }
  if (services.Marks) {
    // Stored under a key made from the station, so each station has its own visited mark.
    services.Marks->SetInt(GetVisitedKey(*station), QuestStationConstants::StationWasVisited);
  }
  Controller& controller = ViewController();
  const QuestStationDefinition* definition = services.QuestStations->Stations().DefinitionOf(*station);
  co_await controller.Parts().SpawnRarityLabel(controller.TheView(), snapshot->Rarities);
  co_await RefreshInfo();
  // The rarity label and the task's details are awaited one after the other, while the top bar,
  // the giver and the trains are gathered and awaited together at the end. Opening is complete
  // when all three are.
  auto topBar = controller.SetupCurrencyWidget({snapshot->CurrencyId});
  auto giver =
      controller.Parts().SetupQuestGiver(controller.TheView(), definition->Asset3DAnimationAddressableKey.Asset3DKey);
  auto trains = list->CreateTrains(ListData(*snapshot));
  SetTrainsHeader(*snapshot, services.Common.Text(snapshot->NameKey));
  ShowAnimation(false);
  if (checks && station->CurrentQuestTask) {
    // The mark names the task by its index as well as the station, so the station's next task is
    // still unseen.
    checks->MarkQuestAsSeen(station->Id, station->CurrentQuestTask->DefinitionIndex);
  }
  co_await WhenAll(std::move(topBar), std::move(giver), std::move(trains));
}

// Does nothing while the view is not spawned or the station has no task, so it may be called at
// either time.
Task<> QuestStationState::RefreshInfo() {
  const auto snapshot = Read();
  auto* view = dynamic_cast<QuestStationView*>(ViewController().SpawnedView());
  if (!snapshot || !snapshot->HasTask || !view) {
    co_return;
  }
  // A station whose last task was claimed once shows no stage from then on, as it repeats that task for good.
  const bool finished = checks && checks->QuestStationFinished(snapshot->DestinationId);
  view->infinityImage->SetActive(finished);
  view->infinityFrame->SetActive(finished);
  co_await ViewController().RefreshTask(*snapshot, !finished);
  ViewController().Parts().ShowHintOnce(*view, Navigation().Loop(), snapshot->DescriptionKey);
}

// Passes the client's answer on in the shared delivery form; an error travels inside the result
// for the caller to handle.
Task<DeliverySent> QuestStationState::Send(Id trainId, Id destinationId) {
  const auto sent = co_await services.QuestStations->CreateAssignment(trainId, destinationId);
  co_return DeliverySent{.Error = sent.Error, .BattlePassReward = sent.BattlePassReward};
}

Task<DeliverySpedUp> QuestStationState::Speedup(Id trainId, bool seenVideo) {
  const auto sped = co_await services.QuestStations->SpeedupAssignment(trainId, seenVideo);
  co_return DeliverySpedUp{.Error = sped.Error, .ShouldReleaseDispatcher = sped.ShouldReleaseDispatcher};
}

Task<> QuestStationState::OnClaimQuest(QuestStationClaimEvent /*event*/) {
  co_await ProtectedTask(ClaimQuest());
}

// Reads the station before and after the claim, because a successful claim changes which task is
// current. The stage and the picture come from before it, and whether there is more to do comes
// from after it.
Task<> QuestStationState::ClaimQuest() {
  const Id stationId = OpenedId();
  const auto before = Read();
  const QuestStation* station = TheStation();
  if (!before || !station) {
    co_return;
  }
  const QuestStationDefinition* definition = services.QuestStations->Stations().DefinitionOf(*station);
  // At stage 5 of 5 this is true and the station is marked finished below; at stage 3 of 5 it is
  // false. It has to be worked out before the claim, which can move the stage on.
  const bool lastTask = before->Stage == before->Stages;
  const auto claimed = co_await services.QuestStations->ClaimQuest(stationId);
  if (claimed.HasError()) {
    if (services.Common.Toasts) {
      services.Common.Toasts->ShowToast(claimed.Error, ToastType::Error);
    }
    co_return;
  }
  // Marked once the claim is the player's: a refused claim leaves the station as it was.
  if (lastTask && checks) {
    checks->MarkQuestStationFinished(stationId);
  }
  // Looked up again instead of reusing the earlier pointer, as the station may have changed or
  // gone during the await.
  const QuestStation* after = TheStation();
  const auto next = Read();
  const bool hasTask = after && after->CurrentQuestTask && next && next->HasTask;
  auto data = std::make_shared<QuestRewardScreenData>();
  data->Reward = claimed.Reward;
  data->QuestGiverIconKey = definition && definition->Large2DAssetKey ? *definition->Large2DAssetKey : "";
  // Back from the reward, a station without a task has nothing to show: the reward returns to the map.
  data->SwitchToFirstCheckpoint = !hasTask;
  ShowDisplayable(ScreenNames::QuestReward, RewardScreenDataPtr(data));
  // The following task counts as seen as soon as the claim brings it, under its own index, just as
  // Open marks the task it shows.
  if (hasTask && checks) {
    checks->MarkQuestAsSeen(stationId, after->CurrentQuestTask->DefinitionIndex);
  }
}

// The link carries a definition id, while the open event needs the id of the player's own station,
// so the matching record is searched for with the active map at hand. Without a client the search
// runs over an empty list, and with no match the result is an empty std::any.
std::any QuestStationState::ParseDeeplinkData(std::string text) {
  const std::int64_t definitionId = ParseDeeplinkDefinitionId(text, "Could not parse quest station from args: ");
  const Map* active = services.Continent ? services.Continent->ActiveMap() : nullptr;
  if (const auto id = DeeplinkedRecordId(
          services.QuestStations ? services.QuestStations->Stations().All() : std::vector<QuestStation>(),
          &QuestStation::DefinitionId, definitionId, active, "QuestStation")) {
    return QuestStationScreenOpenEvent{.Id = *id};
  }
  return {};
}

}  // namespace Tavrin::Lumex
