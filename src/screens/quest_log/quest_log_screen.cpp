/*
 * Completes the quest log's services from the common locator, narrows them to the source from
 * which the quests are gathered, and registers the state and the behaviours of its prefabs with
 * the game.
 */
#include "screens/quest_log/quest_log_screen.h"

#include "client/currency/currency_api.h"
#include "framework/host/common_locator.h"
#include "framework/host/locator_fill.h"
#include "framework/navigation/screen_registration.h"
#include "screens/quest_log/quest_log_screen_names.h"
#include "widgets/widget_types.h"
#include "world/map/map_world.h"

namespace Tavrin::Lumex {

void QuestLogScreenServices::FillFromLocator() {
  Delivery.FillFromLocator();
  auto& locator = CommonLocator::Global();
  FillDescribedFromLocator(*this);
  // Fills only what is still unset, so balances handed in by the caller stay; without a currency
  // api the pointer stays null.
  if (!Balances) {
    if (const auto currencies = locator.TryGet<CurrencyApi>()) {
      Balances = &currencies->Balances();
    }
  }
  if (!IsSpawnAvailable) {
    if (const auto map = locator.TryGet<MapWorld>()) {
      IsSpawnAvailable = [map](const SpawnDefinition& spawn) { return map->IsDestinationAvailable(spawn); };
    }
  }
}

QuestLogSource QuestLogScreenServices::Source(const QuestCheckHelper* checks) const {
  return {.QuestStations = Delivery.QuestStations,
          .Constructions = Delivery.Constructions,
          .LiveOps = LiveOps,
          .Continent = Delivery.Continent,
          .MapId = MapId,
          .Clock = Delivery.Common.Clock,
          .Texts = Delivery.Common.Texts,
          .Definitions = Delivery.Common.Definitions,
          .IsSpawnAvailable = IsSpawnAvailable,
          .Checks = checks};
}

void RegisterQuestLogScreen(ViewVortexManager& navigation, QuestLogScreenServices services) {
  // Made before the registration takes the services, so that the screens made from them share one
  // memory. A state without one makes its own, and the toggle and the followed quests would then
  // be forgotten with it.
  if (!services.Memory) {
    services.Memory = std::make_shared<QuestLogMemory>();
  }
  navigation.RegisterDisplayable(MadeOverServices<QuestLogState>(ScreenNames::QuestLog, services));
}

void AddQuestLogBehaviours(BehaviourTypes& types) {
  AddByTypeName<QuestLogView, QuestLogCardPoolable, QuestGiverComponent, CurrentQuestComponent, QuestRewardsComponent>(
      types);
}

}  // namespace Tavrin::Lumex
