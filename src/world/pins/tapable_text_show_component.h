// A label that a tap shows for a moment: it fades in, stays a second and fades out again. A tap while it shows starts
// it over from the hidden label.
#pragma once

#include <memory>

#include <boost/describe.hpp>

#include "base/types/ref.h"
#include "engine/animation/tween.h"
#include "engine/scene/behaviour.h"
#include "engine/ui/widgets.h"

namespace Tavrin::Lumex {

class TapableTextShowComponent final : public Behaviour {
 public:
  static constexpr float FadeSeconds = 0.5f;
  static constexpr float HoldSeconds = 1;

  Ref<Label> text;

  ~TapableTextShowComponent() override;

  // What a tap of the control does; a button on the same object is bound to it when the component starts.
  void OnTap() { SetTextVisible(FadeSeconds); }
  // A running fade jumps to its end first.
  void SetTextVisible(float duration);
  bool IsShowing() const { return sequence.IsActive(); }

 protected:
  void Start() override;
  void OnDisable() override;

 private:
  Tweens& Motion();
  void SetAlpha(float alpha);

  std::unique_ptr<Tweens> tweens;
  Sequence sequence;
};
BOOST_DESCRIBE_STRUCT(TapableTextShowComponent, (), (text))

}  // namespace Tavrin::Lumex
