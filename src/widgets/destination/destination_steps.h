// The steps that every destination screen takes around the player's actions: the analytics of a train sent and of a
// trip finished, the speed-up dialog, the unlock dialog of a locked destination, the fly-out of what a claim brought,
// and the deep link's argument.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <boost/describe.hpp>
#include <fmt/format.h>
#include <glm/glm.hpp>

#include "base/async/task.h"
#include "kernel/log/log.h"
#include "model/assignment/assignment.h"
#include "model/common/lumex_event.h"
#include "model/currency/currency.h"
#include "model/map/continent.h"
#include "model/reward/reward_table.h"
#include "model/train/train.h"
#include "model/train/train_analytics.h"
#include "widgets/destination/destination_services.h"
#include "widgets/dialogs/confirmation_dialog.h"
#include "widgets/dialogs/speedup_dialog.h"
#include "widgets/events/screen_events.h"

namespace Tavrin::Lumex {

// Where a screen's trips go: their destination and the screen that sends them.
struct TripAnalytics {
  Id DestinationId = 0;
  std::string DestinationName;
  std::string Trigger;
  // The first rarity the destination takes, for the analytics of a finished trip; empty when it takes any.
  std::optional<std::string> Rarity;
};

// A train sent: the event and the service's count of sent trains. Nothing is sent without the train's definition.
void SendTrainSentAnalytics(const DestinationServices& services, const Train& train, const TripAnalytics& trip);
// A trip collected, or finished early for its price or a video.
void SendTrainFinishedAnalytics(const DestinationServices& services, const Train& train, const TripAnalytics& trip,
                                bool speedUp, bool seenAd);

// A train the server has sent, as every destination shows it: the analytics of the send, when `trip` is given, and the
// train running out along the map's route to the destination's definition, which every destination of that
// definition shares, when one is given. Null, with nothing shown, when the client holds no such train.
const Train* ShowTrainSent(const DestinationServices& services, Id trainId, const std::optional<TripAnalytics>& trip,
                           std::string_view destinationType, std::optional<Id> definitionId);

// A trip that the player ends from its card: the train, where the card was tapped, and, for a trip finished early,
// how it was paid; none for a trip collected once it was over.
struct TripEnd {
  std::shared_ptr<Lumex::Train> Train;
  glm::vec2 From{0};
  std::optional<PaidBy> SpedUp;

  static TripEnd Collected(const TrainWidgetOnCollectEvent& event) { return {event.Train, event.Position, {}}; }
  static TripEnd FinishedEarly(const TrainWidgetSpeedupEvent& event, bool seenVideo) {
    return {event.Train, event.Position, seenVideo ? PaidBy::Video : PaidBy::Currency};
  }
};

// A trip finished early goes home at once on the map's rails; nothing without the map or the train.
void BringTrainHome(const DestinationServices& services, Id trainId);

// What a claimed trip shows, as every destination shows it: the analytics of the finished trip, the train home at
// once when the trip was finished early, and what the trip brought flying from the card to the top bar, which the
// task waits for.
Task<> ShowTripEnded(DestinationServices services, TripEnd end, TripAnalytics trip, Price reward = {});

// The speed-up dialog of a train on its way. Its paid confirm and a watched video each run `confirm` with their own
// flag: the flag travels with each request, so that a video offered and not watched leaves a later paid speed-up paid.
class DestinationSpeedup {
 public:
  using Confirm = std::function<void(const TrainWidgetSpeedupEvent& event, bool seenVideo)>;
  enum class Texts { FromCard, Dialogs };

  // Opens the dialog for the train of the event, while its trip runs. With `Texts::FromCard` the dialog shows the
  // captions that the card put in the event; with `Texts::Dialogs` its own.
  Task<> Show(DestinationServices services, DialogManager* dialogs, TrainWidgetSpeedupEvent event, Confirm confirm,
              Texts texts = Texts::FromCard, std::string placement = SpeedupConfirmDialogData::Placement);
  // Closes the dialog when it is still open.
  void Hide(DialogManager* dialogs);

 private:
  Ref<SpeedupConfirmDialog> dialog;
};

// The definition id that a deep link's argument names. An argument that is no number is logged as an error after
// `failure`, and stands for 0.
std::int64_t ParseDeeplinkDefinitionId(std::string_view argument, std::string_view failure);

// The id of the record of that definition that a deep link opens: the one on the active map, or the first of any map
// when none is active. None, with an error naming the record's `kind` ("Mine"), when there is none.
template <typename Record, typename Selected>
std::optional<Id> DeeplinkedRecordId(const std::vector<Record>& records, Selected Record::* definitionOf,
                                     std::int64_t definitionId, const Map* active, std::string_view kind) {
  for (const Record& record : records) {
    if ((record.*definitionOf).DefinitionId == definitionId && (!active || record.MapId == active->Id)) {
      return record.Id;
    }
  }
  Log::Error(fmt::format("{} with definition id {} does not exist", kind, definitionId));
  return std::nullopt;
}

namespace DestinationStepTexts {
// The unlock dialog's message, {0} the whole price in words.
inline constexpr const char* UnlockMessage = "UI/Dialogs/Unlock/Message";
}  // namespace DestinationStepTexts

// The dialog that unlocks a destination, showing the first entry of its price and saying the whole of it, and what the
// player lacks; its confirm button looks disabled, and still takes a press, when the player cannot pay the whole price.
// None, with an error, when the first entry's currency is unknown, and for an empty price.
std::shared_ptr<UnlockDialogData> GetUnlockDialogData(const DestinationServices& services, const Price& unlockPrice,
                                                      std::string buttonKey);

// The first entry of a price with its currency's icon, as price buttons show it; none for an empty price.
struct PriceShown {
  CurrencyTransactionDefinition Entry;
  std::string IconKey;
  bool Affordable = false;
};
std::optional<PriceShown> ShowPrice(const DestinationServices& services, const Price& price);

// The currencies a trip's reward table gives.
Price RewardCurrencies(const RewardTable& reward);
// The currencies a destination's trip will give; none for no trip.
inline Price RewardCurrencies(const Assignment* trip) {
  return trip ? RewardCurrencies(trip->RewardTable) : Price();
}

// How a reward's currencies fly: one after another, the task ending once the last has landed, or all at once, the
// task ending as soon as they have set off.
enum class FlyOut { OneAfterAnother, AllAtOnce };

// Flies what was won from a point on the canvas to each currency's counter in the top bar. Without a particle manager
// or a top bar it ends at once.
Task<> FlyOutReward(DestinationServices services, Price reward, glm::vec2 from, FlyOut order = FlyOut::OneAfterAnother);

// The battle-pass points that a train sent earned, while a battle pass runs: the analytics of the points received
// from `source`, then their fly-out from a point on the canvas, which the task waits for. While no battle pass runs,
// nothing happens.
Task<> GrantBattlePassPoints(DestinationServices services, CurrencyTransactionDefinition points, std::string source,
                             glm::vec2 from);

}  // namespace Tavrin::Lumex
