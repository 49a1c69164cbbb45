/*
 * Moves a destination's card through its animator and keeps the top bar's registry in step with
 * the screen. The view controller registers the lists on entry and takes them out on leaving,
 * before the hide animation. The card functions hold no state of their own: a cancelled drag reads
 * its position back from the animator.
 */
#include "widgets/destination/destination_screen.h"

#include <algorithm>

#include "engine/scene/scene_object.h"
#include "framework/services/gadsme_manager.h"

namespace Tavrin::Lumex {

using namespace DestinationAnimation;

void SwitchInGameAdPlacements(bool interactable) {
  const auto placements = CommonLocator::Global().Find<IGadsmeManager>();
  if (!placements) {
    return;
  }
  if (interactable) {
    placements->EnableAllPlacements();
  } else {
    placements->DisableAllPlacements();
  }
}

void ADestinationGameView::Setup() {
  if (auto* card = animator.Get()) {
    card->Evaluate(0);
  }
}

void ADestinationGameView::TransitionOut(const TransitionInfo& /*info*/) {
  if (auto* trains = trainsScrollSubView.Get()) {
    trains->Clear();
  }
}

void DestinationTopBar::Register(const DestinationServices& services, ADestinationGameView& view,
                                 EventBuilder& events) {
  // A reference the view lacks arrives as null, which the overload below skips.
  Register(services, {view.currencyWidgetController.Get(), view.warehouseWidgetController.Get()}, events);
}

void DestinationTopBar::Unregister(const DestinationServices& services, ADestinationGameView& view) {
  Unregister(services, {view.currencyWidgetController.Get(), view.warehouseWidgetController.Get()}, Leaving::Empties);
}

void DestinationTopBar::Register(const DestinationServices& services, std::initializer_list<WidgetController*> lists,
                                 EventBuilder& events) {
  if (!services.TopBar) {
    return;
  }
  for (WidgetController* list : lists) {
    if (list) {
      services.TopBar->RegisterWidgetController(*list, events);
    }
  }
}

void DestinationTopBar::Unregister(const DestinationServices& services, std::initializer_list<WidgetController*> lists,
                                   Leaving leaving) {
  if (!services.TopBar) {
    return;
  }
  // Clearing comes first, while the lists are still registered. It addresses the whole bar, not
  // just the lists given.
  if (leaving == Leaving::Empties) {
    services.TopBar->Clear();
  }
  for (WidgetController* list : lists) {
    if (list) {
      services.TopBar->UnregisterWidgetController(*list);
    }
  }
}

void DestinationTopBar::RegisterList(const DestinationServices& services, CurrencyWidgetController& list,
                                     EventBuilder& events) {
  if (services.TopBar) {
    services.TopBar->RegisterWidgetController(list, events);
  } else {
    list.Setup(events);
  }
}

void DestinationTopBar::UnregisterList(const DestinationServices& services, CurrencyWidgetController& list) {
  // Empties this list alone, with or without a top bar, so other registered lists are not cleared.
  list.Clear();
  if (services.TopBar) {
    services.TopBar->UnregisterWidgetController(list);
  }
}

void DestinationTopBar::ShowCurrencies(CurrencyWidgetController& bar, const std::vector<Id>& shown) {
  std::vector<Id> once;
  for (const Id currency : shown) {
    // Zero ids and repeats are dropped and the first occurrence keeps its place: 7, 0, 7, 3
    // becomes 7, 3.
    if (currency != 0 && std::ranges::find(once, currency) == once.end()) {
      once.push_back(currency);
    }
  }
  bar.SetDynamicCurrency(std::move(once));
}

void DestinationCard::ShowAnimation(Animator& animator, bool isLocked) {
  // Set before either trigger, so that the transitions they start already see the new value.
  animator.SetBool(LockedParameter, isLocked);
  if (animator.CurrentState(CardLayer).IsTag(ShowStaticTag)) {
    animator.SetTrigger(ShowTrainsTrigger);
    return;
  }
  animator.SetTrigger(ShowTrigger);
  // The card layer uses up "Show"; the train list comes in with it unless the destination is locked.
  if (!isLocked && animator.HasParameter(ShowTrainsTrigger)) {
    animator.SetTrigger(ShowTrainsTrigger);
  }
}

void DestinationCard::OnDrag(Animator& animator, glm::vec2 dragDistance, bool isLocked, float threshold) {
  animator.SetSpeed(0);
  const float squared = dragDistance.x * dragDistance.x + dragDistance.y * dragDistance.y;
  // The cube root makes the card respond early in the drag. With a threshold of 5000, a drag of
  // (30, 40) gives 2500 / 5000 = 0.5, hence a time of about 0.79.
  const float time = std::pow(squared / threshold, 0.33333334f);
  for (std::size_t layer = 0; layer < animator.LayerCount(); ++layer) {
    if (isLocked && layer >= TrainLayer) {
      break;
    }
    animator.Play(HideState, layer, time);
  }
}

void DestinationCard::OnCancelDrag(Animator& animator, bool isLocked) {
  animator.SetSpeed(1);
  // Read once before the loop, because the first Play replaces the state it comes from. A card
  // dragged to 0.8 of "Hide" resumes at 0.2 of "Show".
  const auto time = animator.CurrentState(CardLayer).NormalizedTime;
  for (std::size_t layer = 0; layer < animator.LayerCount(); ++layer) {
    if (isLocked && layer >= TrainLayer) {
      break;
    }
    animator.Play(ShowState, layer, 1 - time);
  }
}

Task<> DestinationCard::WaitForAnimatorComplete(FrameLoop* loop, Ref<Animator> animator, std::string tag) {
  // A trigger just set has not changed the state yet, so testing the tag at once could end the
  // wait too early.
  co_await loop->NextFrame();
  // The reference is tested again after each frame, since the animator may go away during the
  // wait.
  while (animator && animator->CurrentState(CardLayer).IsTag(tag)) {
    co_await loop->NextFrame();
  }
}

}  // namespace Tavrin::Lumex
