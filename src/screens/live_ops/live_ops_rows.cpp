/*
 * Supplies the static table of callbacks through which the shared dispatcher window, follow panel
 * and quest log handle live event quests. The two readers resolve a train's destination id to a
 * quest and the quest to its definition, and answer with nothing when either lookup fails.
 * Claiming is handed on to the quest log's state, while opening a quest works out which map its
 * pin stands on, chooses that map if needed and only then navigates. The functions work on
 * services passed in with each call, so the table keeps no state of its own.
 */
#include "screens/live_ops/live_ops_rows.h"

#include "model/live_ops/live_ops.h"
#include "model/live_ops/live_ops_rules.h"
#include "model/quest_station/delivery_task.h"
#include "screens/map_loading/map_loading_screen_names.h"
#include "world/environment/destinations/live_ops_quest_environment.h"

namespace Tavrin::Lumex {
namespace {

// The lookups chain: no quest means no definition, and no definition means no card, so the
// definition is surely set wherever the card is filled in. The train must have its AssigneeData,
// which is read without a test.
std::optional<TrainDispatcherCardData> ReadCard(const DispatcherScreenServices& services, const Train& train,
                                                DateTime /*now*/) {
  const LiveOpsEventQuest* quest = services.LiveOps->EventQuests().Find(train.AssigneeData->DestinationId);
  const auto* definition = quest ? services.Common.Definitions->Find(quest->Definition) : nullptr;
  auto card = definition ? TripCard(services, train) : std::nullopt;
  if (card) {
    card->CurrencyAmount = CargoOf(*card->Trip);
    card->SmallAsset2DKey = definition->AvatarPin.Asset2DKey;
  }
  return card;
}

std::optional<TrainFollowInfoWidgetData> PanelFigures(const TrainFollowServices& services, const Train& train) {
  const LiveOpsEventQuest* quest = services.Destinations.LiveOps->EventQuests().Find(train.AssigneeData->DestinationId);
  const auto* definition = quest ? services.Common().Definitions->Find(quest->Definition) : nullptr;
  if (!definition) {
    return std::nullopt;
  }
  // One reading of the clock serves both calls below, so progress and incoming cargo are judged at
  // the same moment.
  const DateTime now = services.Now();
  return DeliveryFigures(services, train, definition->AvatarPin.Asset2DKey, quest->GeneratedTarget,
                         LiveOpsQuestExtension::GetCurrentTaskProgress(*quest, now),
                         LiveOpsQuestExtension::GetCurrentTaskIncoming(*quest, now));
}

Task<std::shared_ptr<QuestRewardScreenData>> ClaimQuest(QuestLogState* log, ClaimQuestFromQuestLogEvent event) {
  co_return co_await log->Claim(log->Services().LiveOps, &LiveOpsEventApi::ClaimQuest, event);
}

// The quest's screen on the map of its pin: at once on the map that stands, else after that map is chosen (and
// unlocked first, where the player has not opened it yet) and loaded.
Task<> OpenDetails(QuestLogState* log, Id questId) {
  // The log is a bare pointer that is used again after the map calls resume, so the quest log's
  // state has to outlive this coroutine.
  const QuestLogScreenServices& services = log->Services();
  if (!services.Common().Definitions) {
    co_return;
  }
  LiveOpsEventApi* liveOps = services.LiveOps;
  ContinentApi* continent = services.Delivery.Continent;
  const DefinitionSet& definitions = *services.Common().Definitions;
  const LiveOpsEventQuest* quest = liveOps ? liveOps->EventQuests().Find(questId) : nullptr;
  // A quest can only have been found through a set API pointer, so testing the quest first lets
  // the next test dereference it.
  if (!quest || !liveOps->LiveOpsEvent() || !continent) {
    co_return;
  }
  const auto* pin = LiveOpsEventExtension::GetSpawnKeyData(*liveOps->LiveOpsEvent(), *quest, definitions);
  if (!pin) {
    co_return;
  }
  // The map id is copied out of the pin, and the event below carries just the quest's id, so no
  // pointer into the event's data is needed once the awaits resume.
  const Id mapDefinitionId = pin->MapDefinitionId;
  const LiveOpsEventQuestScreenOpenEvent opened{.Id = questId};
  const Id mapId = PlayerMapOf(*continent, mapDefinitionId);
  Result chosen;
  // This id is the player's own map, not the definition's: 0 leads into the unlocking branch,
  // while 7 is compared with the id of the active map.
  if (mapId < 1) {
    const ContinentDefinition* continentDefinition =
        continent->Continent() ? definitions.Find(continent->Continent()->Definition) : nullptr;
    const MapDefinition* mapDefinition = nullptr;
    if (continentDefinition) {
      // The definition is accepted only from the current continent's own list, so a pin on a map
      // outside it ends in the error below instead of an unlock.
      for (const auto& selection : continentDefinition->MapDefinitions) {
        if (selection.DefinitionId == mapDefinitionId) {
          mapDefinition = definitions.Find(selection);
          break;
        }
      }
    }
    if (!mapDefinition) {
      log->Logs().Error("Could not find map definition with id: {0}", mapDefinitionId);
      co_return;
    }
    // PlayerLevel is a callable that may be unset. The level then counts as 0, so a map that
    // requires level 1 or more is refused before any unlock is asked for.
    const std::int32_t level = services.Common().PlayerLevel ? services.Common().PlayerLevel() : 0;
    if (level < mapDefinition->RequiredLevel) {
      log->Logs().Error("User level is too low for map: {0}", mapDefinitionId);
      co_return;
    }
    chosen = co_await continent->UnlockAndSelectMap(mapDefinitionId);
  } else {
    const Map* active = continent->ActiveMap();
    if (active && mapId == active->Id) {
      log->OpenIfRegistered(OpeningOf(opened));
      co_return;
    }
    chosen = co_await continent->SelectMap(mapId);
  }
  // Loading a map that failed to be chosen would open the quest on the wrong map.
  if (chosen.HasError()) {
    log->Logs().Error("{Error}", chosen.Error);
    co_return;
  }
  // The event goes to the loading screen and not straight to the quest's screen, because the
  // chosen map has yet to be loaded.
  log->Open({ScreenNames::MapLoading, opened});
}

}  // namespace

const DestinationKindRows& LiveOpsRows() {
  // Built on the first call and shared by later ones, so the reference stays good until the
  // program ends. In each block SpeedsUp and the Speedup callback belong together: raising the
  // flag also calls for a callback that does the work.
  static const DestinationKindRows rows =
      OfTheKind({.Type = LiveOpsEventQuest::DestinationType,
                 .Card = DispatcherCardKind{.Prefix = "TrainDispatcherCard_Quest_",
                                            .SpeedsUp = false,
                                            .LabelOnly = true,
                                            .Read = ReadCard,
                                            .Collect = NoDispatcherClaim,
                                            .Speedup = NoDispatcherSpeedup},
                 .Follows = TrainFollowKind{.DestinationName = "Quest",
                                            .SpeedUpLabel = TrainFollowInfoConstants::TrainOnRoute,
                                            .SpeedsUp = false,
                                            .Figures = PanelFigures,
                                            .Tick = DeliveryTick,
                                            .Speedup = NoFollowSpeedup,
                                            .Collect = NoFollowCollect},
                 .Gives = QuestLogGiver{.Claim = ClaimQuest, .Details = OpenDetails}});
  return rows;
}

}  // namespace Tavrin::Lumex
