/*
 * Fills the two reveal cards, one for a train and one for gears, and picks which to show. The
 * holder derives a card key from the reward, gets the card by that key and passes reward and
 * services to the card's own Load. Afterwards a card tells which buttons claim and where a
 * currency's flight starts. Load has to come first, since the train card answers the latter from
 * the conversion it stored there. Services may be absent: texts then fall back to their keys, and
 * a train without a model gets no name or figures.
 */
#include "screens/gacha/gacha_reward_view.h"

#include <algorithm>

#include <fmt/format.h>

#include "client/map/map_helper.h"
#include "engine/scene/scene_object.h"
#include "kernel/log/log.h"
#include "model/reward/reward_extension.h"
#include "screens/rewards/reward_items.h"

namespace Tavrin::Lumex {
namespace {

std::string TextOf(const GachaCardServices& services, std::string_view key) {
  return services.Common ? services.Common->Text(key) : std::string(key);
}

}  // namespace

// The train card.

glm::vec2 TrainGachaRewardCardPoolable::GetCurrencyPosition(Id currencyDefinitionId) const {
  // Tries the currency's own counter first, then the price widget, then the card itself. If the
  // conversion lists currency 5 and its counter exists, 5 starts at that counter, while 7 starts
  // at the card.
  const auto& widgets = trainDetailPriceWidget->CurrencyToWidget();
  if (const auto found = widgets.find(currencyDefinitionId); found != widgets.end() && found->second) {
    return found->second->GetPosition();
  }
  // The reward's other currencies, which the card does not list, fly from the card; only a missing counter of the
  // conversion is a fault.
  const bool converted = std::ranges::any_of(shownConversion, [&](const CurrencyTransactionDefinition& entry) {
    return entry.DefinitionId() == currencyDefinitionId;
  });
  if (converted) {
    Log::Error(fmt::format("Widget for currency with definition id {} not found", currencyDefinitionId));
    return glm::vec2(trainDetailPriceWidget->Object().WorldPosition());
  }
  return glm::vec2(Object().WorldPosition());
}

std::vector<UIButton*> TrainGachaRewardCardPoolable::GetClaimButtons() const {
  // Both are returned whichever is visible. The order matters: the evolution tutorial points at
  // the last one, which has to be the convert button.
  return {claimButton.Get(), convertButton.Get()};
}

Task<> TrainGachaRewardCardPoolable::Load(Reward reward, GachaCardServices services) {
  if (reward.TrainReceiveResults.empty()) {
    co_return;
  }
  const TrainReceiveResult& first = reward.TrainReceiveResults.front();
  const bool converted = first.TrainReceiveType == TrainReceiveType::Convert;
  // Each pair is set in both directions, because a pooled card may come back from a reward of the
  // other kind.
  newTrainInfo->SetActive(!converted);
  conversionInfo->SetActive(converted);
  claimButton->Object().SetActive(!converted);
  convertButton->Object().SetActive(converted);
  claimButton->Control().SetText(TextOf(services, GachaRewardTexts::Collect));
  convertButton->Control().SetText(TextOf(services, GachaRewardTexts::Convert));
  // Holds the loading of the price until the end of the method; it stays empty for a new train.
  std::optional<Task<>> price;
  // Emptied for a new train, so that GetCurrencyPosition does not go by the conversion of an
  // earlier reward.
  shownConversion = converted ? first.ConvertReward.value_or(Price{}) : Price{};
  if (converted) {
    ownedHeaderText->SetText(TextOf(services, GachaRewardTexts::AlreadyOwnedHeader));
    ownedBodyText->SetText(TextOf(services, GachaRewardTexts::AlreadyOwnedBody));
    // The amounts are shown as gains: 50 becomes "+50".
    price = trainDetailPriceWidget->Load(
        shownConversion, MultipleCurrenciesPriceWidget::CURRENCY_WIDGET_HORIZONTAL_KEY,
        [](std::int32_t amount) { return fmt::format("+{}", amount); },
        services.Common ? services.Common->Definitions : nullptr);
  }
  regionTitleText->SetText(TextOf(services, GachaRewardTexts::RegionTitle));
  rarityTitleText->SetText(TextOf(services, GachaRewardTexts::RarityTitle));
  engineTitleText->SetText(TextOf(services, GachaRewardTexts::EngineTitle));
  trainCapacityText->SetText(TextOf(services, GachaRewardTexts::CapacityTitle) + ":");
  // Needs both the train service and a train in the result. Without a model the whole block below
  // is passed over.
  const std::optional<TrainModel> model =
      services.TrainModels && first.Train ? services.TrainModels->GetOwnedTrainModel(first.Train->Id) : std::nullopt;
  if (model) {
    const auto& definitions = model->Definitions();
    nameText->SetText(TextOf(services, definitions.Train->Name));
    const MapDefinition* home = services.Continent && services.Common && services.Common->Definitions
                                    ? MapHelper::GetTrainMap(services.Continent->Continent().get(),
                                                             *services.Common->Definitions, definitions.Train->Id)
                                    : nullptr;
    // A dash stands in when the services needed for the lookup are absent or no map is found for
    // the train.
    regionText->SetText(home ? TextOf(services, home->Name) : "-");
    rarityText->SetText(TextOf(services, definitions.Rarity->Name));
    if (const auto colour = ParseHtmlColour(definitions.Rarity->HexColor)) {
      rarityText->SetTextColour(*colour);
    }
    if (definitions.Class) {
      co_await engineTypeWidget->Setup(*definitions.Class, services.Common ? services.Common->Texts : nullptr);
    }
    const auto current = model->GetCurrentLevelDefinition();
    const auto top = model->GetCurrentMaxLevelDefinition();
    // A missing level definition counts as 0 here and for the top value below.
    const std::int32_t cargo = current ? current->Cargo : 0;
    const std::int32_t topCargo = top ? top->Cargo : 0;
    newTrainInfoCargoAttributeComponentWithSlider->SetValues(std::to_string(cargo), std::to_string(topCargo), "");
    // The bar shows the same share as the figures, so that it does not stand empty.
    const float share = topCargo > 0 ? static_cast<float>(cargo) / static_cast<float>(topCargo) : 0.0f;
    // Cargo 30 of 120 gives 0.25; as integers the division would give 0. A top value of 0 gives an
    // empty bar instead of a division by zero.
    newTrainInfoCargoAttributeComponentWithSlider->SetProgress(share, share);
  }
  // Awaited so that the card counts as loaded once its counters are in place, as the flights take
  // their starting points from them.
  if (price) {
    co_await std::move(*price);
  }
}

// The gears card.

glm::vec2 GearsGachaRewardCardPoolable::GetCurrencyPosition(Id /*currencyDefinitionId*/) const {
  // The card has a single counter, so every currency starts there, whatever its id.
  return currencyWidget->GetPosition();
}

std::vector<UIButton*> GearsGachaRewardCardPoolable::GetClaimButtons() const {
  return {claimButton.Get()};
}

Task<> GearsGachaRewardCardPoolable::Load(Reward reward, GachaCardServices services) {
  // Set before the check for an empty reward, so the button has its label in that case too.
  claimButton->Control().SetText(TextOf(services, GachaRewardTexts::Collect));
  if (reward.CurrencyTransactionDefinitions.empty()) {
    co_return;
  }
  const CurrencyTransactionDefinition& first = reward.CurrencyTransactionDefinitions.front();
  const auto* definition = services.Common && services.Common->Definitions
                               ? services.Common->Definitions->Find(first.CurrencyDefinitionId)
                               : nullptr;
  // Without a definition the name and the picture's key are empty, but the amount is still shown.
  nameText->SetText(definition ? TextOf(services, definition->Name) : std::string());
  co_await currencyWidget->Setup(first.Amount, definition ? definition->Asset2DKey.Asset2DKey : std::string());
}

// The card holder.

std::string ClaimGachaRewardCardComponent::CardKey(const Reward& reward, const TrainApi* trains) {
  if (!reward.TrainReceiveResults.empty()) {
    const auto& train = reward.TrainReceiveResults.front().Train;
    const auto model = trains && train ? trains->GetOwnedTrainModel(train->Id) : std::nullopt;
    // The key is the prefix followed by the rarity's name. A train with no owned model, or a call
    // without the train service, falls back to "Common".
    return std::string(TrainCardPrefix) + (model ? model->Definitions().Rarity->Name : "Common");
  }
  if (!reward.CurrencyTransactionDefinitions.empty()) {
    return std::string(GearsCardPrefix) +
           GetCurrencyRarity(reward.CurrencyTransactionDefinitions.front().DefinitionId());
  }
  // A reward with neither trains nor currencies still gets a valid kind of key, that of the common
  // train card.
  return std::string(TrainCardPrefix) + "Common";
}

Task<> ClaimGachaRewardCardComponent::Load(Reward reward, GachaCardServices services) {
  Pooling::PoolManager* pool = services.Common ? services.Common->Pool : nullptr;
  // Worked out here because the lambda below moves the reward away. For the same reason the lambda
  // can fill one card only.
  std::string wanted = CardKey(reward, services.TrainModels);
  // The lambda captures by reference; that holds because this coroutine awaits Show and keeps its
  // locals alive until then.
  co_await Show(pool, std::move(wanted), [&](AGachaRewardCardPoolable& card, bool spawned) {
    // A newly spawned card is moved to the holder's origin; one that was already shown keeps its
    // place.
    if (spawned) {
      card.Object().SetLocalPosition(glm::vec3(0));
    }
    return card.Load(std::move(reward), services);
  });
}

Task<> ClaimGachaRewardCardComponent::PlayClaimAnimation() {
  if (auto* shown = Card()) {
    co_await shown->PlayClaimAnimation();
  }
}

}  // namespace Tavrin::Lumex
