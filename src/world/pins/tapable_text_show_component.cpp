/*
 * Runs one sequence of fade in, hold and fade out on the label's alpha, started by a tap on the
 * button of the same object. Starting again or disabling the component first completes the running
 * sequence.
 */
#include "world/pins/tapable_text_show_component.h"

#include "engine/scene/scene_object.h"
#include "widgets/controls/ui_button.h"

namespace Tavrin::Lumex {

TapableTextShowComponent::~TapableTextShowComponent() {
  if (tweens) {
    tweens->KillAll();
  }
}

Tweens& TapableTextShowComponent::Motion() {
  if (!tweens) {
    tweens = std::make_unique<Tweens>(Loop());
  }
  return *tweens;
}

void TapableTextShowComponent::SetAlpha(float alpha) {
  if (Label* label = text.Get()) {
    Colour colour = label->TextColour();
    colour.a = alpha;
    label->SetTextColour(colour);
  }
}

void TapableTextShowComponent::Start() {
  SetAlpha(0);
  if (auto* button = Object().Get<UIButton>()) {
    button->AddEventTrigger([this] { OnTap(); });
  }
}

void TapableTextShowComponent::OnDisable() {
  sequence.Complete();
  SetAlpha(0);
}

void TapableTextShowComponent::SetTextVisible(float duration) {
  // Completing first runs OnComplete, which leaves the alpha at 0, so the colour read below starts
  // the new fade from the hidden label.
  sequence.Complete();
  Label* label = text.Get();
  if (label == nullptr) {
    return;
  }
  const Colour start = label->TextColour();
  // The callbacks hold a reference and check it at each step, since the label may be gone before
  // the sequence ends.
  const Ref<Label> shown = *label;
  const auto fade = [shown](float from, float to) {
    return [shown, from, to](float share) {
      if (Label* faded = shown.Get()) {
        Colour colour = faded->TextColour();
        // Linear in share: a quarter of the way, the fade in stands at 0.25 and the fade out at
        // 0.75.
        colour.a = from + (to - from) * share;
        faded->SetTextColour(colour);
      }
    };
  };
  sequence = Motion().MakeSequence();
  sequence.Append(Motion().Make(duration, fade(start.a, 1)));
  sequence.AppendInterval(HoldSeconds);
  sequence.Append(Motion().Make(duration, fade(1, 0)));
  sequence.OnComplete([shown, start] {
    if (Label* faded = shown.Get()) {
      faded->SetTextColour({start.r, start.g, start.b, 0});
    }
  });
}

}  // namespace Tavrin::Lumex
