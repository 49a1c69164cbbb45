// One card of a destination's train list: a pooled interface object that stands for one owned train, with its
// picture, name and rarity colour, its trip time, the progress while it is out, what it brings, and its buttons. The
// card's look follows its animator, which the list tells which face to take; the card keeps the state it was told.
#pragma once

#include <cstdint>
#include <string>

#include <boost/describe.hpp>
#include <glm/glm.hpp>

#include "base/async/task.h"
#include "base/types/ref.h"
#include "engine/animation/animator.h"
#include "engine/scene/behaviour_types.h"
#include "engine/ui/widgets.h"
#include "framework/services/object_pool.h"
#include "sdk/texts/texts.h"
#include "widgets/controls/text_style_changer.h"
#include "widgets/controls/ui_button.h"
#include "widgets/controls/value_widgets.h"
#include "widgets/onboarding/onboarding_marks.h"
#include "widgets/visuals/images.h"

namespace Tavrin::Lumex {

// The faces of a card. Those ending in Static rest; the others play a movement that ends on a resting face, except
// Default, Timer and Collect, which also rest.
enum class TrainWidgetState : std::int32_t {
  None = 0,
  Default = 1,
  DeliveryDecline = 2,
  Timer = 3,
  TimerStatic = 4,
  Collect = 5,
  CollectStatic = 6,
  CollectToDefault = 7,
  ConfirmStatic = 8,
  Confirm = 9,
  Fixing = 10,
  FixingStatic = 11,
  Broken = 12,
  BrokenStatic = 13,
  BrokenToDefault = 14,
  FixingToDefault = 15,
  Speedup = 16,
  SpeedupStatic = 17,
  SpeedupDecline = 18,
  SpeedupToDefault = 19
};

// The card's header, tinted with the colour of the train's rarity.
class TrainRarityHeaderComponent : public Behaviour {
 public:
  Ref<Image> headerImage;

  // "#RRGGBB" or "#RRGGBBAA"; a text that does not parse tints the header grey.
  void SetRarityHeaderColor(const std::string& hexColor);
};
BOOST_DESCRIBE_STRUCT(TrainRarityHeaderComponent, (), (headerImage))

class TrainWidget : public Pooling::Poolable {
 public:
  Ref<Label> trainName;
  Ref<UIAddressableImage> trainImage;
  Ref<CurrencyWidget> collectCurrencyWidget;
  Ref<CurrencyWidget> battlePassCurrencyWidget;
  Ref<UIButton> collectButton;
  Ref<Animator> widgetAnimator;
  Ref<ProgressBarIcon> progressBar;
  // The tutorial's handles on the whole card and on its collect button.
  Ref<OnboardingTargetComponent> onboardingTargetTrainWidget;
  Ref<OnboardingTargetComponent> onboardingTargetCollectButton;
  Ref<CurrencyWidget> currencyWidget;
  Ref<TrainRarityHeaderComponent> trainRarityHeaderComponent;

  // The invisible placeholder that the card follows in the row.
  Ref<Pooling::Poolable> TrainWidgetPosition;

  // Fires the state's trigger, unless the card is in that state already.
  void SetStateNew(TrainWidgetState state);
  TrainWidgetState CurrentState() const { return currentState; }

  void SetTrainName(std::string localizedName) { trainName->SetText(std::move(localizedName)); }
  // The picture of the key; a key that names no picture, such as a model's, shows the generic locomotive.
  Task<> LoadTrainImage(std::string asset2DKey);
  // Where the card stands on the interface canvas.
  glm::vec2 GetPosition() const;

  // The tutorial's handle on the card and its buttons; a blank name changes nothing.
  virtual void SetOnboardingTarget(const std::string& name);
  virtual void ClearOnboardingTarget();
  // Moves the card onto its placeholder, at once unless the card glides there.
  virtual void OnWidgetPositionChanged();
  // Moves the card onto its placeholder at once, ending a glide under way.
  virtual void PlaceAtPosition();

  void OnDespawn() override;

 private:
  TrainWidgetState currentState = TrainWidgetState::None;
};
BOOST_DESCRIBE_STRUCT(TrainWidget, (),
                      (trainName, trainImage, collectCurrencyWidget, battlePassCurrencyWidget, collectButton,
                       widgetAnimator, progressBar, onboardingTargetTrainWidget, onboardingTargetCollectButton,
                       currencyWidget, trainRarityHeaderComponent))

// The card of the destination screens, with its send and speed-up buttons.
class ATrainDestinationWidget : public TrainWidget {
 public:
  Ref<UIButton> trainWidgetButton;
  Ref<UIButton> sendTrain;
  Ref<UIIconStrokeAmountButton> speedupTrainButton;
  // The tutorial's handle on the send button.
  Ref<OnboardingTargetComponent> onboardingTargetSendButton;
  Ref<Label> timer;
  Ref<TextStyleChanger> textStyleChanger;

  void SetOnboardingTarget(const std::string& name) override;
  void ClearOnboardingTarget() override;
  // The trip time in whole seconds, in the texts' short time format.
  void SetTime(std::int32_t timeInSeconds, const ITextsApi* texts);
};
BOOST_DESCRIBE_STRUCT(ATrainDestinationWidget, (TrainWidget),
                      (trainWidgetButton, sendTrain, speedupTrainButton, onboardingTargetSendButton, timer,
                       textStyleChanger))

// A card that glides to its new place when the list is sorted.
class TrainDestinationAnimationWidget : public ATrainDestinationWidget {
 public:
  static constexpr float SlideSeconds = 0.7f;

  void OnWidgetPositionChanged() override;
  void PlaceAtPosition() override;

 private:
  Task<> Slide(float fromX, float toX, std::uint64_t slide);

  std::uint64_t slides = 0;
};
BOOST_DESCRIBE_STRUCT(TrainDestinationAnimationWidget, (ATrainDestinationWidget), ())

void AddTrainListBehaviours(BehaviourTypes& types);

}  // namespace Tavrin::Lumex
