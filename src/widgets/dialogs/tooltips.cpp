/*
 * A tap on a button opens or closes its own bubble, and a tap on the screen closes the others. The
 * button takes its bubble from the pool, fills in the text and registers with the manager, which
 * keeps raw pointers to the buttons whose bubbles are open. HideTooltip leaves that registration
 * alone, so both of its callers here remove the button from the manager as well.
 */
#include "widgets/dialogs/tooltips.h"

#include "engine/scene/scene_object.h"
#include "framework/host/common_locator.h"

namespace Tavrin::Lumex {

void LocalizableTooltipPoolable::Show(bool forceWidth, float forcedWidthSize) {
  auto& item = tooltipTxt->Item();
  // Written in both cases, because a pooled bubble may still carry the wrapping of its last use.
  item.SetProperty("wrapText", forceWidth);
  if (forceWidth) {
    item.SetProperty("wrapWidth", static_cast<double>(forcedWidthSize));
  }
  animator->SetTrigger("Show");
}

void TooltipManager::OnScreenClick(const SceneObject* tapped) {
  const UITooltipButtonWidget* tappedButton = nullptr;
  // Climbs through the parents, so a tap on a child of a button counts as a tap on the button. A
  // null tap finds no button, and every bubble closes.
  for (const auto* object = tapped; object && !tappedButton; object = object->Parent()) {
    tappedButton = object->Get<UITooltipButtonWidget>();
  }
  // Walks a copy, because the loop erases from the set itself. The tapped button is left to its
  // own click: closed here first, its bubble would be opened again by that click.
  for (auto* button : std::set(tooltipButtonWidgets)) {
    if (button == tappedButton) {
      continue;
    }
    button->HideTooltip();
    tooltipButtonWidgets.erase(button);
  }
}

void UITooltipButtonWidget::Use(TooltipManager& manager, Pooling::PoolManager& pool, const ITextsApi* texts) {
  tooltipManager = manager;
  poolManager = pool;
  textApi = texts;
}

void UITooltipButtonWidget::Start() {
  auto& locator = CommonLocator::Global();
  if (!tooltipManager) {
    tooltipManager = locator.TryGet<TooltipManager>().get();
  }
  if (!poolManager) {
    poolManager = locator.TryGet<Pooling::PoolManager>().get();
  }
  if (!textApi) {
    textApi = locator.TryGet<ITextsApi>().get();
  }
  AddEventTrigger([this] { Detach(OnButtonClick()); });
}

void UITooltipButtonWidget::OnDestroy() {
  // Without this the manager would keep a pointer to a destroyed button and call it at the next
  // screen tap.
  if (auto* manager = Manager()) {
    manager->UnRegisterWidget(*this);
  }
  UIButton::OnDestroy();
}

void UITooltipButtonWidget::SetTextTokens(std::vector<TextParameter> values) {
  textParams = std::move(values);
  UpdateText();
}

void UITooltipButtonWidget::UpdateText() {
  auto* bubble = tooltipWidget.Get();
  if (!bubble) {
    return;
  }
  bubble->tooltipTxt->SetText(textApi ? textApi->GetText(textId, textParams) : textId);
}

void UITooltipButtonWidget::HideTooltip() {
  if (auto* bubble = tooltipWidget.Get()) {
    bubble->Hide();
    if (auto* pool = Pool(); pool && bubble->IsSpawned()) {
      pool->Despawn(*bubble);
    }
  }
  tooltipWidget = nullptr;
}

Task<> UITooltipButtonWidget::OnButtonClick() {
  if (tooltipWidget) {
    HideTooltip();
    if (auto* manager = Manager()) {
      manager->UnRegisterWidget(*this);
    }
    co_return;
  }
  auto* pool = Pool();
  if (!pool) {
    co_return;
  }
  const auto key = std::string(TooltipKey) + "_" + boost::describe::enum_to_string(tooltipArrowPosition, "");
  auto* bubble = co_await pool->SpawnUnderParentAsync<LocalizableTooltipPoolable>(key, &Object());
  // Must be set before UpdateText, which does nothing while the button has no bubble.
  tooltipWidget = bubble;
  bubble->Object().SetParent(forcedParent ? forcedParent.Get() : &Object(), Placement::KeepLocal);
  bubble->Object().SetLocalScale(glm::vec3(1));
  bubble->Object().SetLocalPosition(glm::vec3(0));
  UpdateText();
  if (auto* manager = Manager()) {
    manager->RegisterWidget(*this);
  }
  bubble->Show(forcedWidth, forcedWidthSize);
}

}  // namespace Tavrin::Lumex
