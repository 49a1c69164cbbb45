// The steps that every destination screen takes around the player's actions: the analytics of a train sent and of a
// trip finished, the unlock dialog of a locked destination, and the fly-out of what a claim brought.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include <boost/describe.hpp>
#include <glm/glm.hpp>

#include "base/task.h"
#include "model/common/lumex_event.h"
#include "model/currency/currency.h"
#include "model/reward/reward_table.h"
#include "model/train/train.h"
#include "model/train/train_analytics.h"
#include "widgets/confirmation_dialog.h"
#include "widgets/destination_services.h"

namespace Tavrin::Lumex {

// Where a screen's trips go: their destination and the screen that sends them.
struct TripAnalytics {
  Id DestinationId = 0;
  std::string DestinationName;
  std::string Trigger;
};

// A train sent: the event and the service's count of sent trains. Nothing is sent without the train's definition.
void SendTrainSentAnalytics(const DestinationServices& services, const Train& train, const TripAnalytics& trip);
// A trip collected, or finished early for its price or a video.
void SendTrainFinishedAnalytics(const DestinationServices& services, const Train& train, const TripAnalytics& trip,
                                bool speedUp, bool seenAd);

// The dialog that unlocks a destination for the first entry of its price; its confirm button looks disabled, and still
// takes a press, when the player cannot pay.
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

// Flies what was won from a point on the canvas to each currency's counter in the top bar, and ends when it has
// landed. Without a particle manager or a top bar it ends at once.
Task<> FlyOutReward(DestinationServices services, Price reward, glm::vec2 from);

}  // namespace Tavrin::Lumex
