/*
 * Fills the cards of destination screens and registers their types. Texts and amounts are written
 * at once, while pictures load as tasks that the caller can await. The mine card also passes one
 * animation event on to a function its screen supplies. The office card has three forms, and each
 * sets the visibility of both the capacity group and the bar, so a card can change form without a
 * reset.
 */
#include "widgets/destination/destination_cards.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/scene/behaviour_types.h"
#include "engine/scene/scene_object.h"
#include "kernel/log/log.h"
#include "widgets/widget_types.h"

namespace Tavrin::Lumex {

Task<> MineWidget::LoadImages(std::string asset2DKey, std::string /*resourceWidgetsIcon*/) {
  co_await cardImage->LoadIconStrokeImage(std::move(asset2DKey));
}

Task<> MineWidget::AnimationUpdateWidgetEventHandler() {
  // Calling an empty std::function throws, so a card whose screen has set no redraw ignores the
  // event.
  if (!AnimationUpdateWidgetEventHandlerFunc) {
    co_return;
  }
  co_await AnimationUpdateWidgetEventHandlerFunc();
}

void MineWidget::Start() {
  if (auto* cardAnimator = animator.Get()) {
    cardAnimator->EventReached.Subscribe(*this, [this](const std::string& name) {
      if (name == UpdateWidgetEvent) {
        // The event's callback cannot await, so the redraw is started here and runs on by itself.
        // Events of other names are ignored.
        Detach(AnimationUpdateWidgetEventHandler());
      }
    });
  }
}

Task<> RefineryWidget::LoadImages(std::string asset2DKey, std::string /*resourceWidgetsIcon*/) {
  co_await cardImage->LoadIconStrokeImage(std::move(asset2DKey));
}

// The model is taken by value, so its strings and amounts live in the coroutine until every load
// has ended. The Definition pointers refer outside it and must stay valid through the call.
Task<> TradeDestinationWidget::SetData(TradeDestinationCardViewModel model) {
  cardName->SetText(model.Name);
  if (auto* description = cardDescription.Get()) {
    description->SetText(model.Description);
  }
  resourceWidgetReward->SetupAmount(model.Reward.Amount);
  std::vector<Task<>> loads;
  loads.push_back(cardImage->SetImage(model.DestinationIconAsset2DKey));
  // A reward without a definition still shows its amount, but no picture is loaded for it.
  if (model.Reward.Definition) {
    loads.push_back(resourceWidgetReward->uiIcon->SetImage(model.Reward.Definition->Asset2DKey.Asset2DKey));
  }
  // A slot needs both its container and its amount widget, so the shorter list sets the limit.
  // With 3 containers, 4 widgets and 5 price items, the first 3 items are filled, one error is
  // logged and the rest are dropped.
  const std::size_t slots = std::min(resources.size(), resourcesWidgetPrice.size());
  for (std::size_t index = 0; index < model.Price.size(); ++index) {
    if (index >= slots) {
      Log::Error(TooManyPriceItems);
      break;
    }
    const auto& item = model.Price[index];
    resourcesWidgetPrice[index]->SetupAmount(item.Amount);
    if (item.Definition) {
      loads.push_back(resourcesWidgetPrice[index]->uiIcon->LoadIconStrokeImage(item.Definition->Asset2DKey.Asset2DKey));
    }
  }
  co_await WhenAll(std::move(loads));
  // Slots appear only after the pictures have loaded. This only switches slots on: if 3 were shown
  // and the new price has 2 items, the third stays until Clear() is called, so call that first
  // when reusing a card.
  for (std::size_t index = 0; index < std::min(model.Price.size(), slots); ++index) {
    resources[index]->SetActive(true);
  }
}

void TradeDestinationWidget::Clear() {
  // Only the visibility changes; the amounts and pictures stay in the slots until the next SetData
  // overwrites them.
  for (auto& slot : resources) {
    slot->SetActive(false);
  }
}

void OfficeInfoWidget::UpdateInfo(const std::string& level, std::int64_t levelValue) {
  capacityGroup->SetActive(false);
  levelText->SetText(level);
  levelAmount->SetText(fmt::format("{}", levelValue));
  // The bar has its own switch, apart from the capacity group's, so it is turned off here as well.
  warehouseSlider->Object().SetActive(false);
}

void OfficeInfoWidget::UpdateInfo(const std::string& level, std::int64_t levelValue, std::int32_t amount,
                                  const std::string& description) {
  capacityGroup->SetActive(true);
  levelText->SetText(level);
  levelAmount->SetText(fmt::format("{}", levelValue));
  descriptionAmount->SetText(fmt::format("{}", amount));
  descriptionText->SetText(description);
  warehouseSlider->Object().SetActive(false);
}

void OfficeInfoWidget::UpdateInfo(const std::string& level, std::int64_t levelValue, std::int32_t left,
                                  std::int32_t right, const std::string& description) {
  capacityGroup->SetActive(true);
  levelText->SetText(level);
  levelAmount->SetText(fmt::format("{}", levelValue));
  descriptionAmount->SetText(fmt::format("{}/{}", left, right));
  descriptionText->SetText(description);
  warehouseSlider->Object().SetActive(true);
  // The casts keep the fraction: 30 of 120 gives 0.25, where integer division would give 0. The
  // test on the total avoids dividing by zero.
  warehouseSlider->SetValue(right > 0 ? static_cast<float>(left) / static_cast<float>(right) : 0.0f, Notify::No);
}

void AddDestinationCardBehaviours(BehaviourTypes& types) {
  AddByTypeName<InfoMaxLevel, RefineryWidget>(types);
  types.Add<MineWidget>("MineWidget", {"infoMaxLevel", "stockBar", "stepBar", "watchAdButtonComponent"});
  // The description is named here and is also the part that SetData tests for null before writing
  // to it.
  types.Add<TradeDestinationWidget>("TradeDestinationWidget", {"cardDescription"});
  types.Add<OfficeInfoWidget>("OfficeInfoWidget", {"button", "infoMaxLevel"});
}

}  // namespace Tavrin::Lumex
