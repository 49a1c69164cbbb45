/*
 * Runs the client-side steps around a train's trip: analytics events, the speed-up and unlock
 * dialogs, trains moving on the map, and rewards flying to the top bar. Everything comes through
 * `DestinationServices`, several of whose members are tested before use, so a missing one skips
 * its step. Ending a trip goes through `ShowTripEnded`, which sends the analytics, brings a
 * sped-up train home and then awaits `FlyOutReward`; battle-pass points end in the same fly-out.
 * The coroutines take their arguments by value, so that these stay alive across each suspension.
 */
#include "widgets/destination/destination_steps.h"

#include <charconv>

#include <fmt/format.h>

#include "base/strings.h"
#include "kernel/log/log.h"
#include "model/reward/item_received_event.h"
#include "widgets/controls/refusals.h"
#include "widgets/formatting.h"
#include "widgets/top_bar/particle_manager_helper.h"

namespace Tavrin::Lumex {

namespace {

// The event of a train's trip, with the train and its destination filled in; none without the analytics service or
// the train's definition.
template <typename Event>
std::optional<Event> TripEvent(const DestinationServices& services, const Train& train, const TripAnalytics& trip) {
  const TrainDefinition* definition = services.Definitions->Find(train.Definition);
  if (!services.Analytics || !definition) {
    return std::nullopt;
  }
  Event event;
  event.TrainId = train.Id;
  event.TrainName = definition->Name;
  event.DestinationId = trip.DestinationId;
  event.DestinationName = trip.DestinationName;
  event.Trigger = trip.Trigger;
  return event;
}

}  // namespace

// `TripEvent` returns nothing without analytics or a definition, and then the train is not counted
// either: the count follows the event. An unset level source gives level 0.
void SendTrainSentAnalytics(const DestinationServices& services, const Train& train, const TripAnalytics& trip) {
  auto event = TripEvent<SendTrainAnalyticsEvent>(services, train, trip);
  if (!event) {
    return;
  }
  event->PlayerLevel = services.PlayerLevel ? services.PlayerLevel() : 0;
  services.Analytics->Send(std::move(*event));
  if (services.CountSentTrain) {
    services.CountSentTrain();
  }
}

void SendTrainFinishedAnalytics(const DestinationServices& services, const Train& train, const TripAnalytics& trip,
                                bool speedUp, bool seenAd) {
  auto event = TripEvent<FinishTrainAnalyticsEvent>(services, train, trip);
  if (!event) {
    return;
  }
  event->SpeedUp = speedUp;
  event->SeenAd = seenAd;
  event->Rarity = trip.Rarity;
  services.Analytics->Send(std::move(*event));
}

// The cancel action keeps `this`, so the object must outlive the dialog it opened. `confirm` is
// told `false` by the paid button and `true` only from the callback given to `ShowAd`.
Task<> DestinationSpeedup::Show(DestinationServices services, DialogManager* dialogs, TrainWidgetSpeedupEvent event,
                                Confirm confirm, Texts texts, std::string placement) {
  // The train is looked up again by its id, since the one in the event dates from when the card
  // raised it. A trip that has ended by the clock's current time opens no dialog.
  const Train* train = event.Train ? services.Trains->Find(event.Train->Id) : nullptr;
  if (!train || !train->HasActiveAssignment(services.Clock->UtcNow()) || !dialogs) {
    co_return;
  }
  auto data = std::make_shared<SpeedupConfirmDialogData>();
  // The dialog gets its own copy, so nothing depends on the looked-up pointer once the coroutine
  // suspends.
  data->Train = std::make_shared<Train>(*train);
  if (texts == Texts::FromCard) {
    data->ConfirmButtonBottomText = event.ConfirmButtonBottomText;
    data->ConfirmAdsButtonBottomText = event.ConfirmAdsButtonBottomText;
    data->ConfirmAdsButtonAmountText = event.ConfirmAdsButtonAmountText;
  }
  data->Services = {.Definitions = services.Content,
                    .Currencies = services.Stock ? &services.Stock->Balances() : nullptr,
                    .Ads = services.Ads,
                    .Clock = services.Clock};
  data->OnCancelAction = [this, dialogs] { Hide(dialogs); };
  data->OnConfirmAction = [confirm, event] { confirm(event, false); };
  // The callbacks hold copies of `confirm` and `event`, because they may run after this
  // coroutine's frame is gone.
  data->OnVideoConfirmAction = [ads = services.Ads, placement = std::move(placement), confirm, event] {
    if (ads) {
      ads->ShowAd(placement, [confirm, event] { confirm(event, true); });
    }
  };
  dialog = co_await dialogs->Show<SpeedupConfirmDialog>(data);
}

// Does nothing when no dialog was stored, when there is no manager, or when the manager no longer
// has that dialog open, so calling it twice is harmless.
void DestinationSpeedup::Hide(DialogManager* dialogs) {
  if (auto* open = dialog.Get(); open && dialogs && dialogs->HasOpenThisDialog(*open)) {
    dialogs->Hide(*open);
  }
}

std::int64_t ParseDeeplinkDefinitionId(std::string_view argument, std::string_view failure) {
  std::int64_t definitionId = 0;
  const auto [end, error] = std::from_chars(argument.data(), argument.data() + argument.size(), definitionId);
  // Both tests are needed: "12abc" parses as 12 without an error, but stops before the end of the
  // text. Empty text and a number too large for 64 bits give an error code. A minus sign is
  // accepted and a leading plus is not.
  if (error != std::errc() || end != argument.data() + argument.size()) {
    Log::Error(std::string(failure) + std::string(argument));
    return 0;
  }
  return definitionId;
}

std::optional<PriceShown> ShowPrice(const DestinationServices& services, const Price& price) {
  if (price.empty()) {
    return std::nullopt;
  }
  // Taking the front entry relies on the empty check above. Only this entry is tested against the
  // stock, unlike in `GetUnlockDialogData`, which tests the whole price. An unknown currency
  // leaves the icon key empty and the entry is still shown.
  PriceShown shown{.Entry = price.front()};
  if (const auto* currency = services.Definitions->Find(shown.Entry.CurrencyDefinitionId)) {
    shown.IconKey = currency->Asset2DKey.Asset2DKey;
  }
  shown.Affordable = !services.Stock->HasEnough({shown.Entry}).HasError();
  return shown;
}

std::shared_ptr<UnlockDialogData> GetUnlockDialogData(const DestinationServices& services, const Price& unlockPrice,
                                                      std::string buttonKey) {
  if (unlockPrice.empty()) {
    return nullptr;
  }
  const CurrencyTransactionDefinition& first = unlockPrice.front();
  const auto* currency = services.Definitions->Find(first.CurrencyDefinitionId);
  if (currency == nullptr) {
    Log::Error(fmt::format("Could not find currency definition with id: {0}", first.CurrencyDefinitionId.DefinitionId));
    return nullptr;
  }
  auto data = std::make_shared<UnlockDialogData>();
  // The button carries the first entry only, while the message below names the full price. For a
  // price of 100 of one currency and 5 of another, the button reads 100 and the message lists
  // both.
  data->ConfirmLabelText = fmt::format("{}", first.Amount);
  data->ConfirmButtonIconKey = currency->Asset2DKey.Asset2DKey;
  // Every entry of the price counts, not only the one the button shows.
  const bool affordable = !services.Stock->HasEnough(unlockPrice).HasError();
  data->ConfirmButtonState = affordable ? UIButtonState::Default : UIButtonState::DisabledWithInteraction;
  data->ButtonKey = std::move(buttonKey);
  const std::string price = CurrenciesInWords(unlockPrice, services.Definitions, services.Texts);
  data->Message = ReplaceAll(services.Text(DestinationStepTexts::UnlockMessage), "{0}", price);
  if (!affordable) {
    // The shortfall goes after the message, parted from it by a space, and only when some entry
    // cannot be paid.
    data->Message += " " + ShortfallText(unlockPrice, services.Stock->Balances(), services.Definitions, services.Texts);
  }
  return data;
}

// The analytics and the map run depend on separate arguments, so either can be left out without
// affecting the other. The returned pointer is the one the train lookup gave, not a copy.
const Train* ShowTrainSent(const DestinationServices& services, Id trainId, const std::optional<TripAnalytics>& trip,
                           std::string_view destinationType, std::optional<Id> definitionId) {
  const Train* train = services.Trains->Find(trainId);
  if (!train) {
    return nullptr;
  }
  if (trip) {
    SendTrainSentAnalytics(services, *train, *trip);
  }
  if (services.World && definitionId) {
    services.World->SendTrain(*train, destinationType, *definitionId);
  }
  return train;
}

void BringTrainHome(const DestinationServices& services, Id trainId) {
  if (services.World) {
    if (const Train* train = services.Trains->Find(trainId)) {
      services.World->FinishTripAtOnce(*train);
    }
  }
}

// `end.Train` must not be null. An empty `SpedUp` compares unequal to `PaidBy::Video`, so a trip
// collected normally reports both flags as false. The fly-out comes last because it is awaited,
// and would otherwise hold back the analytics and the train's return.
Task<> ShowTripEnded(DestinationServices services, TripEnd end, TripAnalytics trip, Price reward) {
  SendTrainFinishedAnalytics(services, *end.Train, trip, end.SpedUp.has_value(), end.SpedUp == PaidBy::Video);
  if (end.SpedUp) {
    BringTrainHome(services, end.Train->Id);
  }
  co_await FlyOutReward(services, std::move(reward), end.From);
}

Price RewardCurrencies(const RewardTable& reward) {
  Price currencies;
  for (const RewardRow& row : reward.Rewards) {
    // Rows of another type and amounts of zero or less are dropped. Two currency rows of 50 and 0
    // yield a single transaction of 50. Rows of the same currency are not merged.
    if (row.Reference.Type == CurrencyRewardType && row.Amount > 0) {
      currencies.push_back(MakeTransaction(row.Reference.DefinitionId, row.Amount));
    }
  }
  return currencies;
}

Task<> FlyOutReward(DestinationServices services, Price reward, glm::vec2 from, FlyOut order) {
  // These checks come before the conversion, which takes the reward away by move and reads the
  // definitions.
  if (!services.Particles || !services.Definitions || reward.empty()) {
    co_return;
  }
  auto entries = co_await ParticleManagerHelper::ConvertRewardToAnimationCurrencyCollectData(
      std::move(reward), glm::vec2(0), services.Definitions, services.TopBar);
  // The conversion is awaited in both orders; only the flight itself is left unawaited here.
  if (order == FlyOut::AllAtOnce) {
    services.Particles->AnimateCurrencyCollect(std::move(entries), from, {.AllAtOnce = true});
    co_return;
  }
  co_await services.Particles->AnimateCurrencyCollectAwait(std::move(entries), from);
}

Task<> GrantBattlePassPoints(DestinationServices services, CurrencyTransactionDefinition points, std::string source,
                             glm::vec2 from) {
  // An unset query counts as no battle pass running.
  if (!services.BattlePassActive || !services.BattlePassActive()) {
    co_return;
  }
  if (services.Analytics) {
    const CurrencyDefinition* currency = services.Definitions->Find(points.CurrencyDefinitionId);
    ItemReceivedAnalyticsEvent item;
    item.Amount = points.Amount;
    // An unknown currency is still reported, with an empty item name.
    item.ItemName = currency ? currency->Name : std::string();
    item.Source = std::move(source);
    item.ItemType = "Currency";
    services.Analytics->Send(std::move(item));
  }
  // The points themselves are not granted here: this only shows them flying, as a reward of one
  // entry.
  co_await FlyOutReward(services, {points}, from);
}

}  // namespace Tavrin::Lumex
