/*
 * Fills the shown train's info card and its star-level upgrade from a TrainModel, and works out
 * the prices, shortfalls and capacity gains their buttons show. Both widgets keep the model and a
 * pointer to the services, so they can be updated later without arguments, and an update before
 * these are set shows no train. The card's holder picks the card by rarity and hands the model on
 * to it. Where members are used after a wait, a Ref taken beforehand tells whether the object is
 * still there.
 */
#include "screens/depot/train_detail_widgets.h"

#include <algorithm>

#include <fmt/format.h>

#include "client/map/map_helper.h"
#include "engine/scene/scene_object.h"
#include "kernel/log/log.h"
#include "model/depot/train_station.h"
#include "screens/rewards/reward_items.h"
#include "widgets/controls/refusals.h"

namespace Tavrin::Lumex {
namespace {

constexpr const char* CapacityIcon = "Icon_Base_Capacity";

// Takes the highest level rather than the number of entries, so their order does not matter:
// levels 1, 3 and 2 give 3, and an empty list gives 0.
std::int32_t TopEvolution(const TrainRarityDefinition& rarity) {
  std::int32_t top = 0;
  for (const auto& level : rarity.EvolutionLevels) {
    top = std::max(top, level.Level);
  }
  return top;
}

}  // namespace

// Without services or a stock nothing counts as affordable.
bool CanAfford(const DepotScreenServices* services, const Price& price) {
  auto* stock = services ? services->Common.Stock : nullptr;
  return stock != nullptr && !stock->HasEnough(price).HasError();
}

// The text is also empty when there is no stock to compare with, a case where CanAfford answers
// false. An empty text alone therefore does not prove that the price is covered.
std::string ShortfallOf(const DepotScreenServices* services, const Price& price) {
  auto* stock = services ? services->Common.Stock : nullptr;
  if (stock == nullptr) {
    return {};
  }
  return ShortfallText(price, stock->Balances(), services->Common.Definitions, services->Common.Texts);
}

namespace TrainDetailConstants {
std::string UpgradeDialogHeader(std::string_view trainName) {
  return fmt::format("Increase {} star level", trainName);
}
// The hex marks colour the caption and the level apart; for level 5 the words read "Upgrade train
// to: Level 5".
std::string UpgradeDialogDetailText(std::int64_t level) {
  return fmt::format("<#132F3D>Upgrade train to: <#28AC7C>Level {}", level);
}
}  // namespace TrainDetailConstants

// The info card.

Task<> TrainInfoCardPoolable::Load(TrainModel model, const DepotScreenServices* screen) {
  // Held as a pointer, not a copy, so the services must live as long as the card may still be
  // updated.
  services = screen;
  trainModel = std::move(model);
  co_await UpdateCard();
}

Task<> TrainInfoCardPoolable::UpdateCard() {
  if (!trainModel || services == nullptr) {
    co_return;
  }
  const TrainModel& model = *trainModel;
  const auto& definitions = model.Definitions();
  // With no continent, or no map found for the train, the region label shows a dash.
  const MapDefinition* home = services->Continent
                                  ? MapHelper::GetTrainMap(services->Continent->Continent().get(),
                                                           *services->Common.Definitions, definitions.Train->Id)
                                  : nullptr;
  nameText->SetText(services->Common.Text(definitions.Train->Name));
  regionText->SetText(home ? home->Name : "-");
  rarityText->SetText(services->Common.Text(definitions.Rarity->Name));
  // A colour that cannot be parsed leaves the label with the one it has.
  if (const auto colour = ParseHtmlColour(definitions.Rarity->HexColor)) {
    rarityText->SetTextColour(*colour);
  }
  // The tasks are gathered and awaited at the end, so the owned and not-owned groups are switched
  // without waiting for them.
  std::vector<Task<>> started;
  if (engineTypeWidget && definitions.Class) {
    started.push_back(engineTypeWidget->Setup(*definitions.Class, services->Common.Texts));
  }
  ownedTrainInfo->SetActive(model.IsOwned());
  notOwnedInfo->SetActive(!model.IsOwned());
  notOwnedRibbon->SetActive(!model.IsOwned());
  if (model.IsOwned()) {
    started.push_back(UpdateOwnedInfo());
    notification->SetTrigger(model.CanEvolve() ? "Show" : "Hidden");
  } else {
    notification->SetTrigger("Hidden");
  }
  for (Task<>& task : started) {
    co_await std::move(task);
  }
}

Task<> TrainInfoCardPoolable::UpdateOwnedInfo() {
  if (!trainModel || !trainModel->IsOwned() || trainModel->Train() == nullptr) {
    co_return;
  }
  // A copy, because Load may replace trainModel during the wait; the stars and the capacities then
  // still come from one model.
  const TrainModel model = *trainModel;
  const Ref<TrainInfoCardPoolable> self(*this);
  co_await evolutionStarsWidget->Setup(model.Train()->Evolution.Level, TopEvolution(*model.Definitions().Rarity),
                                       false);
  if (self) {
    LoadAttributes(model);
  }
}

// The gain is the difference between the capacity limit after the next evolution and the limit
// now: 40 now and 60 then shows +20. With no next evolution the gain is cleared.
void TrainInfoCardPoolable::LoadAttributes(const TrainModel& model) {
  const auto cap = model.GetCurrentMaxLevelDefinition();
  maxCapacityText->SetText(cap ? std::to_string(cap->Cargo) : std::string());
  const auto next = model.GetNextEvolutionLevelDefinition();
  if (!next) {
    capacityIncreaseText->SetText({});
  } else {
    const auto nextCap = model.GetCurrentMaxLevel(next->Level);
    capacityIncreaseText->SetText(nextCap && cap ? fmt::format("+{}", nextCap->Cargo - cap->Cargo) : std::string());
    // Only the look depends on the stock here; a price out of reach does not hide the button.
    if (evolveButtonStyleChanger) {
      evolveButtonStyleChanger->SwitchColorState(CanAfford(services, next->UpgradePrice) ? TextStyleStates::Normal
                                                                                         : TextStyleStates::Error);
    }
    if (!next->UpgradePrice.empty()) {
      const auto& entry = next->UpgradePrice.front();
      const auto* currency = services->Common.Definitions->Find<CurrencyDefinition>(entry.DefinitionId());
      // The button's icon and amount show the first of the price's rows; the caption names the others, so that every
      // price the evolution charges is seen before it is paid.
      std::string caption = services->Common.Text(TrainDetailConstants::TRAIN_EVOLVE_KEY);
      // Starts at 1 because row 0 is on the button itself. For 100 A, 5 B and 2 C the button shows
      // 100 with A's icon, and the caption ends in "+ 5 B + 2 C".
      for (std::size_t row = 1; row < next->UpgradePrice.size(); ++row) {
        const auto& more = next->UpgradePrice[row];
        const auto* moreCurrency = services->Common.Definitions->Find<CurrencyDefinition>(more.DefinitionId());
        caption += fmt::format(" + {} {}", more.Amount,
                               moreCurrency ? services->Common.Text(moreCurrency->Name) : std::string());
      }
      // This method is no coroutine and cannot wait, so the button's set-up is left to finish on
      // its own, possibly after the method has returned.
      Detach(evolveButton->SetupButton(std::move(caption), currency ? currency->Asset2DKey.Asset2DKey : std::string(),
                                       entry.Amount));
    } else {
      Log::Error(fmt::format("Missing price for the evolution level {} of rarity {}", next->Level,
                             model.Definitions().Rarity->Name));
    }
  }
  maxCapacityGroup->SetActive(true);
  // The button and the max-level mark exclude each other: one of the two is active, depending on
  // whether an evolution is left.
  evolveButton->Object().SetActive(next.has_value());
  infoMaxLevel->SetActive(!next.has_value());
}

Task<> TrainInfoCardComponent::Load(TrainModel model, const DepotScreenServices* services) {
  std::string wanted = TrainInfoCardPoolable::KeyPrefix + model.Definitions().Rarity->Name;
  // The lambda borrows model and services by reference, which holds because this coroutine keeps
  // them in its frame until Show is done. It ignores the spawned flag, so a card that was kept is
  // filled anew as well.
  co_await Show(services->Common.Pool, std::move(wanted),
                [&](TrainInfoCardPoolable& card, bool /*spawned*/) { return card.Load(model, services); });
}

Task<> TrainInfoCardComponent::UpdateOwnedInfo() {
  if (auto* shown = Card()) {
    co_await shown->UpdateOwnedInfo();
  }
}

// The upgrade widget.

Task<> TrainUpgradeWidget::UpdateCard() {
  // A train that is not owned has no star level to raise, so the whole widget disappears.
  if (!trainModel || !trainModel->IsOwned() || services == nullptr) {
    Object().SetActive(false);
    co_return;
  }
  Object().SetActive(true);
  // The steps after the waits read this copy, so a SetModel in between does not change which train
  // they describe.
  const TrainModel model = *trainModel;
  const Ref<TrainUpgradeWidget> self(*this);
  co_await LoadAttributes();
  if (!self) {
    co_return;
  }
  const bool maxed = model.IsTrainMaxLevel();
  upgradeBtn->Object().SetActive(!maxed);
  upgradeButtonNotification->SetTrigger(model.CanUpgrade() ? "Show" : "Hidden");
  multipleCurrenciesPriceWidget->Object().SetActive(!maxed);
  maxLevelInfo->SetActive(maxed);
  if (maxed) {
    co_return;
  }
  const auto row = model.GetNextLevelPriceDefinition();
  if (!row || row->UpgradeSoftPrice.empty()) {
    co_return;
  }
  co_await multipleCurrenciesPriceWidget->Load(row->UpgradeSoftPrice,
                                               MultipleCurrenciesPriceWidget::CURRENCY_WIDGET_HORIZONTAL_KEY, {},
                                               services->Common.Definitions);
  if (!self) {
    co_return;
  }
  // The price widgets are found by currency id and exist only once the load above is done, so the
  // colouring has to follow it.
  const auto& widgets = multipleCurrenciesPriceWidget->CurrencyToWidget();
  for (const auto& entry : row->UpgradeSoftPrice) {
    const auto found = widgets.find(entry.DefinitionId());
    if (found == widgets.end() || !found->second) {
      Log::Error(fmt::format("Widget for the currency with id {} doesn't exist", entry.DefinitionId()));
      continue;
    }
    // Each currency is tested alone. With 100 A and no B against a price of 80 A and 5 B, A stays
    // white and only B turns red.
    const bool enough = CanAfford(services, Price{entry});
    found->second->amount->SetTextColour(enough ? glm::vec4(1, 1, 1, 1) : glm::vec4(1, 0, 0, 1));
  }
  // Refused before it is asked: the tap names what is missing, and, for gears, where they come from.
  std::string refusal = ShortfallOf(services, row->UpgradeSoftPrice);
  // Gears are recognised by "Gears" in the currency's name, so several currencies can match. The
  // hint is added only if one of those is short, not when some other currency is.
  const bool lacksGears =
      std::ranges::any_of(row->UpgradeSoftPrice, [this](const CurrencyTransactionDefinition& entry) {
        const auto* currency = services->Common.Definitions->Find<CurrencyDefinition>(entry.DefinitionId());
        return currency && currency->Name.find("Gears") != std::string::npos && !CanAfford(services, Price{entry});
      });
  if (lacksGears) {
    refusal += " " + services->Common.Text(TrainDetailConstants::GearsFrom);
  }
  upgradeBtn->Refuse(std::move(refusal));
}

Task<> TrainUpgradeWidget::LoadAttributes() {
  if (!trainModel || !trainModel->IsOwned()) {
    co_return;
  }
  const TrainModel& model = *trainModel;
  const auto current = model.GetStarLevelDefinition();
  const auto next = model.GetNextStarLevelDefinition();
  const auto cap = model.GetCurrentMaxLevelDefinition();
  std::string gain;
  // No gain is given once the current star level has reached the limit of the evolution, even if
  // the chart goes on.
  if (current && cap && current->Cargo < cap->Cargo && next) {
    gain = std::to_string(next->Cargo - current->Cargo);
  }
  // The limit is the divisor below, so a limit of 0 leaves the bar as it is. At 30 of 40 the first
  // value is 0.75 and the second, one unit further but never past the limit, is 0.775.
  if (current && cap && cap->Cargo > 0) {
    const float capCargo = static_cast<float>(cap->Cargo);
    trainCapacityComponent->SetProgress(static_cast<float>(current->Cargo) / capCargo,
                                        static_cast<float>(std::min(current->Cargo + 1, cap->Cargo)) / capCargo);
  }
  trainCapacityComponent->SetValues(current ? std::to_string(current->Cargo) : std::string(),
                                    cap ? std::to_string(cap->Cargo) : std::string(), gain);
  const Ref<TrainUpgradeWidget> self(*this);
  co_await upgradeBtn->SetupButton(services->Common.Text(TrainDetailConstants::TRAIN_UPGRADE_BUTTON_TEXT_KEY),
                                   CapacityIcon, -1);
  // Written after SetupButton has finished, so that the gain is what remains in the amount label:
  // 30 now and 35 at the next star level gives +5.
  if (self && next && current && upgradeBtn->amountText) {
    upgradeBtn->amountText->SetText(fmt::format("+{}", next->Cargo - current->Cargo));
  }
}

}  // namespace Tavrin::Lumex
