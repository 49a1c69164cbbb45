/*
 * Fills in the quest station's entries for three shared screens and hands them out as one table of
 * function pointers and texts. The dispatchers' window and the followed train's panel go from the
 * train's assignee to the station and then to its definition, and show no card or figures when
 * either is missing. Both speed-ups go through SpeedUpQuestStationTrip and differ in how they
 * report the outcome. The quest log's entries delegate to the log's own state for claiming and for
 * opening the station's screen.
 */
#include "screens/quest_station/quest_station_rows.h"

#include "model/quest_station/delivery_task.h"
#include "model/quest_station/quest_station.h"
#include "widgets/formatting.h"
#include "world/environment/destinations/quest_station_environment.h"

namespace Tavrin::Lumex {
namespace {

// Serves both the dispatcher card and the followed train's panel, so the two show the same
// wording. Without a text service the time still appears, formatted by FormatTimer.
void Captions(const DestinationServices& common, TrainWidgetSpeedupEvent& event) {
  event.ConfirmButtonBottomText = common.Text(QuestStationConstants::TextInstantReturn);
  event.ConfirmAdsButtonBottomText = common.Text(QuestStationConstants::TextShortenTime);
  event.ConfirmAdsButtonAmountText =
      "-" + (common.Texts ? FormattingHelper(*common.Texts).FormatTime(QuestStationConstants::SpeedupTime)
                          : FormatTimer(QuestStationConstants::SpeedupTime));
}

// The train must have AssigneeData, which is read unchecked. The time parameter is there for the
// shared signature and goes unused.
std::optional<TrainDispatcherCardData> ReadCard(const DispatcherScreenServices& services, const Train& train,
                                                DateTime /*now*/) {
  QuestStationCache& stations = services.QuestStations->Stations();
  const QuestStation* station = stations.Find(train.AssigneeData->DestinationId);
  const QuestStationDefinition* definition = station ? stations.DefinitionOf(*station) : nullptr;
  auto card = definition ? TripCard(services, train) : std::nullopt;
  if (card) {
    // The small picture is preferred, then the large one, and the key is empty when the definition
    // has neither.
    card->SmallAsset2DKey = definition->Small2DAssetKey.value_or(definition->Large2DAssetKey.value_or(""));
    card->CurrencyAmount = CargoOf(*card->Trip);
  }
  return card;
}

// The services and the train come by value, so the coroutine's own copies last across the await. A
// refusal is passed on as a warning here, while the panel's speed-up shows an error.
Task<DispatcherClaim> SpeedupCard(DispatcherScreenServices services, Train train, bool seenVideo) {
  co_return Claimed(services,
                    co_await SpeedUpQuestStationTrip(services.Common, services.QuestStations, std::move(train),
                                                     seenVideo, DispatcherTrigger),
                    ToastType::Warning);
}

std::optional<TrainFollowInfoWidgetData> PanelFigures(const TrainFollowServices& services, const Train& train) {
  QuestStationCache& stations = services.Destinations.QuestStations->Stations();
  const QuestStation* station = stations.Find(train.AssigneeData->DestinationId);
  const QuestStationDefinition* definition = station ? stations.DefinitionOf(*station) : nullptr;
  if (!definition) {
    return std::nullopt;
  }
  // A station between tasks still gets a panel: the amount needed is then 0 and the progress comes
  // from a default DeliveryTask.
  const QuestStationTaskDefinition* task = stations.CurrentTask(*station);
  const DeliveryTask progress = station->CurrentQuestTask.value_or(DeliveryTask{});
  return DeliveryFigures(services, train, definition->Large2DAssetKey.value_or(""), task ? task->Amount : 0,
                         progress.CurrentProgress, progress.IncomingAmount);
}

// A video that only shortened the trip leaves the train under way: nothing more happens.
Task<std::optional<TrainFollowClaim>> SpeedupPanel(TrainFollowServices services, Train train, bool seenVideo) {
  const EndedTrip ended =
      co_await SpeedUpQuestStationTrip(services.Common(), services.Destinations.QuestStations, std::move(train),
                                       seenVideo, TrainFollowInfoConstants::Trigger);
  // Comes before the check on Finished, so a refusal is reported even when the trip has not ended.
  ToastRefusal(services, ended.Outcome, ToastType::Error);
  if (!ended.Finished) {
    co_return std::nullopt;
  }
  co_return TrainFollowClaim{.Outcome = ended.Outcome};
}

Task<std::shared_ptr<QuestRewardScreenData>> ClaimQuest(QuestLogState* log, ClaimQuestFromQuestLogEvent event) {
  co_return co_await log->Claim(log->Services().Delivery.QuestStations, &QuestStationApi::ClaimQuest, event);
}

// The id is the station's own record id, not its definition's, although the message speaks of a
// definition id.
Task<> OpenDetails(QuestLogState* log, Id stationId) {
  QuestStationApi* stations = log->Services().Delivery.QuestStations;
  log->OpenDeliveryDetails<QuestStationScreenOpenEvent>(
      stations ? stations->Stations().Find(stationId) : nullptr,
      "Could not find quest station spawn point with definition id: {0}");
  // Nothing is awaited here; the co_return makes the function a coroutine, as its Task return type
  // needs.
  co_return;
}

}  // namespace

const DestinationKindRows& QuestStationRows() {
  // Built on the first call and kept until the program ends, so callers may hold on to the
  // reference.
  static const DestinationKindRows rows =
      OfTheKind({.Type = QuestStation::DestinationType,
                 .Card = DispatcherCardKind{.Prefix = "TrainDispatcherCard_Quest_",
                                            .Captions = Captions,
                                            .Read = ReadCard,
                                            .Collect = NoDispatcherClaim,
                                            .Speedup = SpeedupCard},
                 .Follows = TrainFollowKind{.DestinationName = "Quest",
                                            .Captions = Captions,
                                            .Figures = PanelFigures,
                                            .Tick = DeliveryTick,
                                            .Speedup = SpeedupPanel,
                                            .Collect = NoFollowCollect},
                 .Gives = QuestLogGiver{.Claim = ClaimQuest, .Details = OpenDetails}});
  return rows;
}

}  // namespace Tavrin::Lumex
