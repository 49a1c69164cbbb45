/*
 * Loads a card's picture and, from its start on, runs the redraw its screen supplied each time the
 * animator reaches the update event.
 */
#include "widgets/destination_cards.h"

#include "engine/scene/behaviour_types.h"

namespace Tavrin::Lumex {

Task<> MineWidget::LoadImages(std::string asset2DKey, std::string /*resourceWidgetsIcon*/) {
  co_await cardImage->LoadIconStrokeImage(std::move(asset2DKey));
}

Task<> MineWidget::AnimationUpdateWidgetEventHandler() {
  // Calling an empty std::function throws, so a card given no redraw ends here.
  if (!AnimationUpdateWidgetEventHandlerFunc) {
    co_return;
  }
  co_await AnimationUpdateWidgetEventHandlerFunc();
}

void MineWidget::Start() {
  if (auto* cardAnimator = animator.Get()) {
    cardAnimator->EventReached.Subscribe(*this, [this](const std::string& name) {
      if (name == UpdateWidgetEvent) {
        // The subscriber can't co_await, so the redraw is detached.
        Detach(AnimationUpdateWidgetEventHandler());
      }
    });
  }
}

void AddDestinationCardBehaviours(BehaviourTypes& types) {
  types.Add<InfoMaxLevel>("InfoMaxLevel");
  types.Add<MineWidget>("MineWidget", {"infoMaxLevel", "stockBar", "stepBar", "watchAdButtonComponent"});
}

}  // namespace Tavrin::Lumex
