#include "screens/quest_log/quest_log_state.h"

#include <algorithm>

#include "engine/scene/scene_object.h"
#include "model/construction/construction.h"
#include "model/live_ops/live_ops.h"
#include "model/live_ops/live_ops_rules.h"
#include "model/quest_station/delivery_task.h"
#include "model/quest_station/quest_station.h"
#include "screens/map_loading/map_loading_state.h"
#include "screens/rewards/reward_screen_data.h"
#include "widgets/events/main_screen_events.h"
#include "widgets/events/screen_names.h"
#include "world/environment/destinations/construction_environment.h"
#include "world/environment/destinations/quest_station_environment.h"

namespace Tavrin::Lumex {

QuestLogState::QuestLogState(ViewVortexManager& manager, QuestLogScreenServices screenServices)
    : Displayable(manager, std::make_unique<QuestLogViewController>(&services)),
      services(std::move(screenServices)),
      prefs(services.Delivery.Marks ? std::make_unique<PlayerPrefsUtils>(*services.Delivery.Marks) : nullptr),
      checks(prefs ? std::make_unique<QuestCheckHelper>(*prefs) : nullptr) {
  if (!services.Memory) {
    services.Memory = std::make_shared<QuestLogMemory>();
  }
  services.HasScreen = [&manager](const std::string& screen) { return manager.IsRegistered(screen); };
}

QuestLogState::~QuestLogState() {
  EndLifetime();
}

QuestLogList QuestLogState::Gather() const {
  return services.Source(checks.get()).Gather();
}

void QuestLogState::MarkAllVisibleQuestsAsSeen() {
  if (checks) {
    checks->MarkAllVisibleQuestsAsSeen(AsQuestLog(Gather()));
  }
}

void QuestLogState::OnEventRegister(EventBuilder& events) {
  events.AddListenerAsync(*this, &QuestLogState::OnClaimQuest);
  events.AddListener(*this, &QuestLogState::OnScreenClose);
  events.AddListener(*this, &QuestLogState::OnTrackQuestEvent);
  events.AddListenerAsync(*this, &QuestLogState::OnDetailsQuestEvent);
  events.AddListenerAsync(*this, &QuestLogState::OnShowAllQuestEvent);
}

Task<> QuestLogState::OnTransitionIn(TransitionInfoPtr info) {
  if (const auto* opened = info ? info->GetData<OpenQuestScreenEvent>() : nullptr) {
    ViewController().FairFirst = opened->SectionKey == LiveOpsEventQuest::DestinationType;
  }
  MarkAllVisibleQuestsAsSeen();
  QuestLogViewController& controller = ViewController();
  co_await controller.LoadCards(Gather());
  controller.SetupQuestToggleButton();
  if (services.Common().WorldShown) {
    services.Common().WorldShown->SetRenderState(RenderState::OnlyUI);
  }
}

Task<> QuestLogState::OnShowAllQuestEvent(ShowAllQuestsEvent event) {
  co_await ViewController().ShowAllCards(Gather(), event.ToggleValue);
}

void QuestLogState::OnTrackQuestEvent(const TrackQuestEvent& event) {
  if (services.QuestWidgets) {
    services.QuestWidgets->TrackQuest(event.QuestStationId);
  }
  ShowDisplayable(ScreenNames::Main, {});
}

Task<> QuestLogState::OnClaimQuest(ClaimQuestFromQuestLogEvent event) {
  std::shared_ptr<QuestRewardScreenData> reward;
  if (const GiverKind* giver = GiverOf(event.DestinationType)) {
    reward = co_await (this->*giver->Claim)(event);
  }
  co_await ViewController().UpdateCurrencyWidgetManager();
  MarkAllVisibleQuestsAsSeen();
  // Last: the reward screen takes the log's place, and the log opens afresh after it.
  if (reward && Navigation().IsRegistered(ScreenNames::QuestReward)) {
    ShowDisplayable(ScreenNames::QuestReward, RewardScreenDataPtr(reward));
  }
}

void QuestLogState::ShowClaimError(const std::string& error) {
  services.Common().Toast(error, ToastType::Error);
}

std::shared_ptr<QuestRewardScreenData> QuestLogState::RewardOf(const std::optional<Reward>& reward,
                                                               const std::string& iconKey) {
  auto data = std::make_shared<QuestRewardScreenData>();
  data->Reward = reward;
  data->QuestGiverIconKey = iconKey;
  data->SwitchToFirstCheckpoint = false;
  return data;
}

Task<std::shared_ptr<QuestRewardScreenData>> QuestLogState::ClaimQuestStation(ClaimQuestFromQuestLogEvent event) {
  if (!services.Delivery.QuestStations) {
    co_return nullptr;
  }
  const auto claimed = co_await services.Delivery.QuestStations->ClaimQuest(event.DestinationId);
  if (claimed.HasError()) {
    ShowClaimError(claimed.Error);
    co_return nullptr;
  }
  co_return RewardOf(claimed.Reward, event.DestinationAsset2DKey);
}

Task<std::shared_ptr<QuestRewardScreenData>> QuestLogState::ClaimConstruction(ClaimQuestFromQuestLogEvent event) {
  ConstructionApi* sites = services.Delivery.Constructions;
  if (!sites) {
    co_return nullptr;
  }
  const auto completed = co_await sites->CompleteConstruction(event.DestinationId);
  if (completed.HasError()) {
    ShowClaimError(completed.Error);
    co_return nullptr;
  }
  // The map shows the stage just recorded at once, with its dust, while the site still stands there.
  const Construction* site = sites->GetConstruction(event.DestinationId);
  const auto* spawn = site && !site->IsCompleted && services.Common().Definitions
                          ? services.Common().Definitions->Find(site->SpawnInfo.SpawnDefinitionSelection)
                          : nullptr;
  if (IStageComponent* stage =
          spawn && services.Delivery.Stages ? services.Delivery.Stages->GetStageComponent(spawn->Name) : nullptr) {
    stage->RunVFX(true);
  }
  co_return RewardOf(completed.Reward, event.DestinationAsset2DKey);
}

Task<std::shared_ptr<QuestRewardScreenData>> QuestLogState::ClaimLiveOpsQuest(ClaimQuestFromQuestLogEvent event) {
  if (!services.LiveOps) {
    co_return nullptr;
  }
  const auto claimed = co_await services.LiveOps->ClaimQuest(event.DestinationId);
  if (claimed.HasError()) {
    ShowClaimError(claimed.Error);
    co_return nullptr;
  }
  co_return RewardOf(claimed.Reward, event.DestinationAsset2DKey);
}

const QuestLogState::GiverKind* QuestLogState::GiverOf(std::string_view type) {
  static constexpr GiverKind givers[] = {
      {QuestStation::DestinationType, &QuestLogState::ClaimQuestStation, &QuestLogState::OpenQuestStationDetails},
      {Construction::DestinationType, &QuestLogState::ClaimConstruction, &QuestLogState::OpenConstructionDetails},
      {LiveOpsEventQuest::DestinationType, &QuestLogState::ClaimLiveOpsQuest, &QuestLogState::OpenLiveOpsQuestDetails},
  };
  const auto found = std::ranges::find(givers, type, &GiverKind::Type);
  return found == std::ranges::end(givers) ? nullptr : &*found;
}

Task<> QuestLogState::OnDetailsQuestEvent(DetailsQuestEvent event) {
  if (const GiverKind* giver = GiverOf(event.DestinationType)) {
    co_await (this->*giver->Details)(event.DestinationId);
  }
}

Task<> QuestLogState::OpenQuestStationDetails(Id stationId) {
  if (!services.Delivery.QuestStations) {
    co_return;
  }
  if (const QuestStation* station = services.Delivery.QuestStations->Stations().Find(stationId)) {
    OpenDeliveryDetails(station->SpawnInfo, ScreenNames::QuestStation, QuestStationScreenOpenEvent{.Id = stationId},
                        "Could not find quest station spawn point with definition id: {0}",
                        station->DefinitionId.DefinitionId);
  }
}

Task<> QuestLogState::OpenConstructionDetails(Id siteId) {
  if (!services.Delivery.Constructions) {
    co_return;
  }
  if (const Construction* site = services.Delivery.Constructions->GetConstruction(siteId)) {
    OpenDeliveryDetails(site->SpawnInfo, ScreenNames::Construction, ConstructionScreenOpenEvent{.Id = siteId},
                        "Could not find construction spawn point with definition id: {0}",
                        site->DefinitionId.DefinitionId);
  }
}

void QuestLogState::OpenDeliveryDetails(const SpawnInfo& spawn, const char* screen, std::any opened,
                                        const char* failure, Id definitionId) {
  const auto* definitions = services.Common().Definitions;
  if (!definitions || !definitions->Find(spawn.SpawnDefinitionSelection)) {
    logger.Error(failure, definitionId);
    return;
  }
  // The giver's screen turns the map's camera to its spawn point as it opens.
  if (Navigation().IsRegistered(screen)) {
    ShowDisplayable(screen, std::move(opened));
  }
}

Task<> QuestLogState::OpenLiveOpsQuestDetails(Id questId) {
  if (!services.Common().Definitions) {
    co_return;
  }
  LiveOpsEventApi* liveOps = services.LiveOps;
  ContinentApi* continent = services.Delivery.Continent;
  const DefinitionSet& definitions = *services.Common().Definitions;
  const LiveOpsEventQuest* quest = liveOps ? liveOps->EventQuests().Find(questId) : nullptr;
  if (!quest || !liveOps->LiveOpsEvent() || !continent) {
    co_return;
  }
  const auto* pin = LiveOpsEventExtension::GetSpawnKeyData(*liveOps->LiveOpsEvent(), *quest, definitions);
  if (!pin) {
    co_return;
  }
  const Id mapDefinitionId = pin->MapDefinitionId;
  const LiveOpsEventQuestScreenOpenEvent opened{.Id = questId};
  const Id mapId = PlayerMapOf(*continent, mapDefinitionId);
  if (mapId < 1) {
    const ContinentDefinition* continentDefinition =
        continent->Continent() ? definitions.Find(continent->Continent()->Definition) : nullptr;
    const MapDefinition* mapDefinition = nullptr;
    if (continentDefinition) {
      for (const auto& selection : continentDefinition->MapDefinitions) {
        if (selection.DefinitionId == mapDefinitionId) {
          mapDefinition = definitions.Find(selection);
          break;
        }
      }
    }
    if (!mapDefinition) {
      logger.Error("Could not find map definition with id: {0}", mapDefinitionId);
      co_return;
    }
    const std::int32_t level = services.Common().PlayerLevel ? services.Common().PlayerLevel() : 0;
    if (level < mapDefinition->RequiredLevel) {
      logger.Error("User level is too low for map: {0}", mapDefinitionId);
      co_return;
    }
    const Result unlocked = co_await continent->UnlockAndSelectMap(mapDefinitionId);
    if (unlocked.HasError()) {
      logger.Error("{Error}", unlocked.Error);
      co_return;
    }
    ShowDisplayable(ScreenNames::MapLoading, opened);
    co_return;
  }
  const Map* active = continent->ActiveMap();
  if (active && mapId == active->Id) {
    if (Navigation().IsRegistered(ScreenNames::LiveOpsEventQuest)) {
      ShowDisplayable(ScreenNames::LiveOpsEventQuest, opened);
    }
    co_return;
  }
  // Loading the map that failed to be chosen would open the quest on the wrong map.
  const Result selected = co_await continent->SelectMap(mapId);
  if (selected.HasError()) {
    logger.Error("{Error}", selected.Error);
    co_return;
  }
  ShowDisplayable(ScreenNames::MapLoading, opened);
}

}  // namespace Tavrin::Lumex
