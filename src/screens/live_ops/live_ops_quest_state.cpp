/*
 * Feeds one live event quest into the shared delivery screen as a snapshot, and supplies the steps
 * particular to it: opening, sending a train and claiming. The quest is looked up by the opened id
 * whenever it is needed rather than stored, so a quest that disappears shows up as a null pointer
 * or an empty snapshot. Opening checks that snapshot, moves the camera to the pin and then fills
 * the parts of the view. Claiming starts as an event fired through the controller, which the state
 * listens for, and ends on the reward screen.
 */
#include "screens/live_ops/live_ops_quest_state.h"

#include "engine/scene/scene_object.h"
#include "model/live_ops/live_ops.h"
#include "model/live_ops/live_ops_rules.h"
#include "screens/rewards/reward_screen_data.h"
#include "screens/rewards/reward_screen_names.h"
#include "widgets/events/screen_events.h"
#include "world/environment/destinations/live_ops_quest_environment.h"

namespace Tavrin::Lumex {

namespace {

constexpr const char* NotEnoughMaterials = "QuestStation/Error/NotEnoughMaterials";
constexpr const char* AllNeededMaterialsWasSent = "QuestStation/Error/AllNeededMaterialsWasSent";

DeliveryKind LiveOpsQuestKind() {
  // A trip to the event earns no battle-pass points, so its cards show none.
  return {.DestinationType = std::string(LiveOpsEventQuest::DestinationType),
          .NotEnoughMaterials = NotEnoughMaterials,
          .AllNeededMaterialsWasSent = AllNeededMaterialsWasSent,
          .PointsPerUnit = 0,
          .Trigger = LiveOpsQuestScreen::Trigger};
}

}  // namespace

// The controller's callback only fires the claim event and captures nothing, so it holds no
// pointer to this state; the listener added in OnEventRegister does the work. The live events
// pointer may be null: TheQuest and Open both check it.
LiveOpsEventQuestState::LiveOpsEventQuestState(ViewVortexManager& manager, DeliveryScreenServices screenServices,
                                               LiveOpsEventApi* liveOps)
    : ADeliveryState(
          manager, screenServices, LiveOpsQuestKind(),
          std::make_unique<Controller>(screenServices.Common, screenServices.Marks, LiveOpsQuestScreen::ViewKey,
                                       [](EventBuilder& events) { events.FireEvent(LiveOpsEventQuestClaimEvent{}); })),
      liveOps(liveOps) {}

LiveOpsEventQuestState::~LiveOpsEventQuestState() {
  // Has to run here, while this class's members and overrides still exist; once the base
  // destructor runs they are gone.
  EndLifetime();
}

// Null without live events, with an opened id of 0, or when the client no longer holds the quest.
// Look it up again after a co_await instead of keeping the pointer.
const LiveOpsEventQuest* LiveOpsEventQuestState::TheQuest() const {
  return liveOps && OpenedId() != 0 ? liveOps->EventQuests().Find(OpenedId()) : nullptr;
}

// Each lookup depends on the one before, so a non-null definition also proves that the quest and
// the definition set exist. If any of them is missing the result is empty, which callers take as
// nothing to show.
std::optional<DeliverySnapshot> LiveOpsEventQuestState::Read() const {
  const LiveOpsEventQuest* quest = TheQuest();
  const DefinitionSet* definitions = services.Common.Definitions;
  const auto* definition = quest && definitions ? definitions->Find(quest->Definition) : nullptr;
  const auto* resource = definition ? LiveOpsQuestExtension::GetQuestResourceDefinition(*quest, *definitions) : nullptr;
  if (!definition || !resource) {
    return std::nullopt;
  }
  // One instant serves both the progress and the incoming units, so the two figures describe the
  // same moment.
  const DateTime now = services.Common.Clock->UtcNow();
  const Map* active = services.Continent ? services.Continent->ActiveMap() : nullptr;
  const auto* listener = liveOps->StatisticListener();
  // Fills both OnTheWay and Incoming. With a target of 100, 40 units delivered and 25 travelling,
  // the snapshot holds Amount 100, Delivered 40, and 25 in each of the two.
  const std::int32_t incoming = LiveOpsQuestExtension::GetCurrentTaskIncoming(*quest, now);
  // The name is the key, not its text: analytics name the quest by it.
  return DeliverySnapshot{.DestinationId = quest->Id,
                          .DefinitionId = definition->Id,
                          .MapId = active ? active->Id : 0,
                          .Name = definition->DestinationNameKey,
                          .NameKey = definition->DestinationNameKey,
                          .NpcNameKey = definition->NpcNameKey,
                          .HasTask = true,
                          .CurrencyId = resource->RequiredCurrency.DefinitionId,
                          .Amount = quest->GeneratedTarget,
                          .Delivered = LiveOpsQuestExtension::GetCurrentTaskProgress(*quest, now),
                          .OnTheWay = incoming,
                          .Incoming = incoming,
                          .DescriptionKey = listener ? listener->LiveOpsEventDefinition().PhraseKey : std::string(),
                          .Rewards = LiveOpsQuestExtension::GetRewardRowDefinitions(*quest, *definitions),
                          .Times = LiveOpsQuestExtension::GetDestinationTimer(*quest, *definitions)};
}

void LiveOpsEventQuestState::OnEventRegister(EventBuilder& events) {
  // The base registers the listeners of the shared screen; without this call only the claim would
  // be handled.
  ADeliveryState::OnEventRegister(events);
  events.AddListenerAsync(*this, &LiveOpsEventQuestState::OnClaimQuest);
}

// Dereferences the live events and the definitions unchecked, so call it only after Read has
// returned a snapshot, as Open does.
std::optional<SpawnInfo> LiveOpsEventQuestState::PinSpawn(const LiveOpsEventQuest& quest) const {
  const DefinitionSet* definitions = services.Common.Definitions;
  if (!liveOps->LiveOpsEvent()) {
    return std::nullopt;
  }
  const auto* pin = LiveOpsEventExtension::GetSpawnKeyData(*liveOps->LiveOpsEvent(), quest, *definitions);
  if (!pin) {
    return std::nullopt;
  }
  // The pin gives its spawn point by name while the selection needs an id, hence the search. The
  // first definition with that name wins.
  for (const auto& spawn : definitions->All<SpawnDefinition>()) {
    if (spawn->Name == pin->Spawn) {
      SpawnInfo info;
      info.SpawnDefinitionSelection = Selection<SpawnDefinition>(spawn->Id);
      return info;
    }
  }
  return std::nullopt;
}

Task<> LiveOpsEventQuestState::Open(TransitionInfoPtr info) {
  TrainScrollSubStateController* list =
      BeginOpen(*info, ScreenNames::LiveOpsEventQuest, liveOps != nullptr,
                "The live event's quest screen lacks the client's live events, trains, stock, definitions, clock or "
                "pool");
  if (list == nullptr) {
    co_return;
  }
  const LiveOpsEventQuest* quest = TheQuest();
  const auto snapshot = Read();
  // A quest claimed or gone with its event has nothing to show: the screen that opened it takes over again.
  if (!quest || !snapshot) {
    Log::Error(fmt::format("Could not find quest with id {0}", OpenedId()));
    SwitchToPreviousCheckpoint();
    co_return;
  }
  // The camera move is optional: without a world or a known spawn point the screen still opens.
  if (services.Common.World) {
    if (const auto spawn = PinSpawn(*quest)) {
      services.Common.World->FocusOn(*spawn, DestinationScreenCover);
    }
  }
  Controller& controller = ViewController();
  const auto* definition = services.Common.Definitions->Find(quest->Definition);
  // The quest pointer is not used past this await; what follows works from the snapshot, which is
  // a value, and from the definition.
  co_await RefreshInfo();
  auto topBar = controller.SetupCurrencyWidget({snapshot->CurrencyId});
  auto giver = controller.Parts().SetupQuestGiver(
      controller.TheView(), definition ? definition->Asset3DAnimationAddressableKey.Asset3DKey : std::string());
  auto trains = list->CreateTrains(ListData(*snapshot));
  SetTrainsHeader(*snapshot, services.Common.Text(snapshot->NameKey));
  ShowAnimation(false);
  // Opening finishes only when the top bar, the giver and the train list are all done.
  co_await WhenAll(std::move(topBar), std::move(giver), std::move(trains));
}

Task<> LiveOpsEventQuestState::RefreshInfo() {
  const auto snapshot = Read();
  // Does nothing when the quest is gone or its view is not spawned, so a late refresh leaves the
  // screen as it was.
  if (!snapshot || !dynamic_cast<LiveOpsEventQuestView*>(ViewController().SpawnedView())) {
    co_return;
  }
  co_await ViewController().RefreshTask(*snapshot, false);
}

// The destination id is the quest's id here. Only the error of the reply is passed on.
Task<DeliverySent> LiveOpsEventQuestState::Send(Id trainId, Id destinationId) {
  const auto sent = co_await liveOps->CreateAssignment(trainId, destinationId);
  co_return DeliverySent{.Error = sent.Error};
}

Task<> LiveOpsEventQuestState::OnClaimQuest(LiveOpsEventQuestClaimEvent /*event*/) {
  co_await ProtectedTask(ClaimQuest());
}

Task<> LiveOpsEventQuestState::ClaimQuest() {
  const LiveOpsEventQuest* quest = TheQuest();
  if (!quest) {
    co_return;
  }
  const auto* definition = services.Common.Definitions->Find(quest->Definition);
  // Copied before the claim is awaited, because a successful claim removes the quest and its
  // pointer must not be read afterwards.
  const std::string giverIcon = definition ? definition->Large2DAssetKey.Asset2DKey : std::string();
  const auto claimed = co_await liveOps->ClaimQuest(OpenedId());
  // A failed claim leaves the screen open with the quest unclaimed, and the error is shown if
  // there is a toast service.
  if (claimed.HasError()) {
    if (services.Common.Toasts) {
      services.Common.Toasts->ShowToast(claimed.Error, ToastType::Error);
    }
    co_return;
  }
  auto data = std::make_shared<QuestRewardScreenData>();
  data->Reward = claimed.Reward;
  data->QuestGiverIconKey = giverIcon;
  // The claimed quest is gone: back from the reward, the map takes over.
  data->SwitchToFirstCheckpoint = true;
  ShowDisplayable(ScreenNames::QuestReward, RewardScreenDataPtr(data));
}

// For example, "42" gives an open event with Id 42 if the client holds quest 42. Missing live
// events are treated like an unknown quest: an error is logged and the result is empty.
std::any LiveOpsEventQuestState::ParseDeeplinkData(std::string text) {
  const std::int64_t id = ParseDeeplinkDefinitionId(text, "Could not parse quest station from args: ");
  if (liveOps && liveOps->EventQuests().Find(id)) {
    return LiveOpsEventQuestScreenOpenEvent{.Id = id};
  }
  Log::Error(fmt::format("Could not find quest with id {0}", id));
  return {};
}

}  // namespace Tavrin::Lumex
