/*
 * Plugs the building site into three shared screens by filling one table of callbacks for the
 * dispatcher card, the followed train's panel and the quest log. The callbacks keep no state of
 * their own: they look the site up through the ConstructionApi, by the train's destination id or
 * by the id the quest log passes. Both speed-ups run the same SpeedUpConstructionTrip and differ
 * in the trigger they pass and in how they report a refusal.
 */
#include "screens/construction/construction_rows.h"

#include "model/construction/construction.h"
#include "model/quest_station/delivery_task.h"
#include "world/environment/destinations/construction_environment.h"

namespace Tavrin::Lumex {
namespace {

// Needs a train with AssigneeData, which is read without a check. An unknown site, a missing
// definition or a train without a trip card all give no card.
std::optional<TrainDispatcherCardData> ReadCard(const DispatcherScreenServices& services, const Train& train,
                                                DateTime /*now*/) {
  const Construction* site = services.Constructions->GetConstruction(train.AssigneeData->DestinationId);
  const ConstructionDefinition* definition = site ? services.Constructions->DefinitionOf(*site) : nullptr;
  auto card = definition ? TripCard(services, train) : std::nullopt;
  if (card) {
    card->Route = RouteType::Sending;
    card->CurrencyAmount = CargoOf(*card->Trip);
    card->SmallAsset2DKey = definition->Small2DAssetKey ? definition->Small2DAssetKey->Asset2DKey : "";
  }
  return card;
}

// The services and the train are taken by value so that the coroutine owns them across the wait;
// references could dangle once the caller has returned.
Task<DispatcherClaim> SpeedupCard(DispatcherScreenServices services, Train train, bool seenVideo) {
  co_return Claimed(services,
                    co_await SpeedUpConstructionTrip(services.Common, services.Constructions, std::move(train),
                                                     seenVideo, DispatcherTrigger),
                    ToastType::Warning);
}

std::optional<TrainFollowInfoWidgetData> PanelFigures(const TrainFollowServices& services, const Train& train) {
  ConstructionApi& sites = *services.Destinations.Constructions;
  const Construction* site = sites.GetConstruction(train.AssigneeData->DestinationId);
  const ConstructionDefinition* definition = site ? sites.DefinitionOf(*site) : nullptr;
  if (!definition) {
    return std::nullopt;
  }
  // The task may be missing while the definition is there; the panel then gets an amount of 0
  // instead of no figures.
  const ConstructionTaskDefinition* task = sites.GetCurrentTaskDefinition(*site);
  const DeliveryTask& progress = site->CurrentConstructionTask;
  return DeliveryFigures(services, train, definition->Large2DAssetKey ? definition->Large2DAssetKey->Asset2DKey : "",
                         task ? task->Amount : 0, progress.CurrentProgress, progress.IncomingAmount);
}

Task<std::optional<TrainFollowClaim>> SpeedupPanel(TrainFollowServices services, Train train, bool seenVideo) {
  const EndedTrip ended =
      co_await SpeedUpConstructionTrip(services.Common(), services.Destinations.Constructions, std::move(train),
                                       seenVideo, TrainFollowInfoConstants::Trigger);
  // A refusal is toasted as an error here, where the dispatcher card uses a warning. The outcome
  // is returned in either case.
  ToastRefusal(services, ended.Outcome, ToastType::Error);
  co_return TrainFollowClaim{.Outcome = ended.Outcome};
}

Task<std::shared_ptr<QuestRewardScreenData>> ClaimStage(QuestLogState* log, ClaimQuestFromQuestLogEvent event) {
  const QuestLogScreenServices& services = log->Services();
  ConstructionApi* sites = services.Delivery.Constructions;
  std::shared_ptr<QuestRewardScreenData> shown =
      co_await log->Claim(sites, &ConstructionApi::CompleteConstruction, event);
  if (!shown) {
    co_return nullptr;
  }
  // The map shows the stage just recorded at once, with its dust, while the site still stands there.
  const Construction* site = sites->GetConstruction(event.DestinationId);
  // The site is looked up after the claim, so this tests its state as the claim left it. A site
  // that is gone or completed leaves spawn null, which skips the effect but still returns the
  // reward.
  const auto* spawn = site && !site->IsCompleted && services.Common().Definitions
                          ? services.Common().Definitions->Find(site->SpawnInfo.SpawnDefinitionSelection)
                          : nullptr;
  if (IStageComponent* stage =
          spawn && services.Delivery.Stages ? services.Delivery.Stages->GetStageComponent(spawn->Name) : nullptr) {
    stage->RunVFX(true);
  }
  co_return shown;
}

// Waits for nothing itself. A missing ConstructionApi and an unknown site both become a null
// record, so OpenDeliveryDetails handles them alike.
Task<> OpenDetails(QuestLogState* log, Id siteId) {
  ConstructionApi* sites = log->Services().Delivery.Constructions;
  log->OpenDeliveryDetails<ConstructionScreenOpenEvent>(
      sites ? sites->GetConstruction(siteId) : nullptr,
      "Could not find construction spawn point with definition id: {0}");
  co_return;
}

}  // namespace

// The table is built on the first call and lives until the program ends, so callers may keep the
// reference.
const DestinationKindRows& ConstructionRows() {
  static const DestinationKindRows rows =
      OfTheKind({.Type = Construction::DestinationType,
                 .Card = DispatcherCardKind{.Prefix = "TrainDispatcherCard_Construction_",
                                            .Read = ReadCard,
                                            .Collect = NoDispatcherClaim,
                                            .Speedup = SpeedupCard},
                 .Follows = TrainFollowKind{.DestinationName = "Construction",
                                            .Figures = PanelFigures,
                                            .Tick = DeliveryTick,
                                            .Speedup = SpeedupPanel,
                                            .Collect = NoFollowCollect},
                 .Gives = QuestLogGiver{.Claim = ClaimStage, .Details = OpenDetails}});
  return rows;
}

}  // namespace Tavrin::Lumex
