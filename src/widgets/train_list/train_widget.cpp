/*
 * Drives the look and movement of a train card in a list. A requested face passes through a table
 * that gives the animator trigger to fire and the face to remember, so repeated requests for the
 * remembered face do nothing. Tutorial names are spread from one base name over the card and its
 * buttons. Placement copies the position of the card's placeholder, either at once or as a glide
 * along x, and a shared counter lets the newest move end an older glide.
 */
#include "widgets/train_list/train_widget.h"

#include <cmath>

#include "engine/animation/tween.h"
#include "engine/assets/asset_catalog.h"
#include "engine/scene/behaviour_types.h"
#include "engine/scene/frame_loop.h"
#include "engine/scene/scene_object.h"
#include "sdk/texts/texts.h"

namespace Tavrin::Lumex {
namespace {

constexpr const char* GenericTrainPicture = "Icon_Train";

// Must hold every trigger that StepOf can return, since SetStateNew clears exactly these before it
// fires one.
constexpr const char* CardTriggers[] = {
    "Default",          "DeliveryDecline",       "Timer",           "TimerStatic", "Collect",       "CollectStatic",
    "CollectToDefault", "DeliveryConfirmStatic", "DeliveryConfirm", "Speedup",     "SpeedupStatic", "SpeedupDecline",
    "SpeedupToDefault"};

struct StateStep {
  const char* Trigger = nullptr;
  TrainWidgetState RestsIn = TrainWidgetState::None;
};

// The trigger a requested face fires, and the face the card rests in afterwards; none for the faces without a look.
StateStep StepOf(TrainWidgetState state) {
  using enum TrainWidgetState;
  switch (state) {
    case Default:
      return {"Default", Default};
    case DeliveryDecline:
      return {"DeliveryDecline", Default};
    case Timer:
      return {"Timer", Timer};
    case TimerStatic:
      return {"TimerStatic", TimerStatic};
    case Collect:
      return {"Collect", Collect};
    case CollectStatic:
      return {"CollectStatic", CollectStatic};
    case CollectToDefault:
      return {"CollectToDefault", Default};
    case ConfirmStatic:
      return {"DeliveryConfirmStatic", ConfirmStatic};
    case Confirm:
      return {"DeliveryConfirm", ConfirmStatic};
    case Speedup:
      return {"Speedup", SpeedupStatic};
    case SpeedupStatic:
      return {"SpeedupStatic", SpeedupStatic};
    case SpeedupDecline:
      return {"SpeedupDecline", Timer};
    case SpeedupToDefault:
      return {"SpeedupToDefault", Default};
    // None and the Fixing and Broken faces end here: the card remembers them as its state, but the
    // animator is left alone.
    default:
      return {nullptr, state};
  }
}

// An empty string counts as blank too, because the search then finds nothing.
bool IsBlank(const std::string& text) {
  return text.find_first_not_of(" \t\r\n") == std::string::npos;
}

}  // namespace

void TrainRarityHeaderComponent::SetRarityHeaderColor(const std::string& hexColor) {
  // A colour that does not parse shows as the most common rarity's grey.
  headerImage->SetTint(ParseHtmlColour(hexColor).value_or(Colour{0.54f, 0.60f, 0.66f, 1}));
}

void TrainWidget::SetStateNew(TrainWidgetState state) {
  // The comparison is with the resting face, not the last request. After Speedup the card
  // remembers SpeedupStatic, so a request for SpeedupStatic is dropped while a second Speedup
  // fires again.
  if (state == currentState) {
    return;
  }
  currentState = state;
  const StateStep step = StepOf(state);
  if (step.Trigger == nullptr) {
    return;
  }
  // Only the newest face may wait to be taken: a trigger the card did not take, such as the face it already shows,
  // would otherwise fire later over a newer one.
  for (const char* trigger : CardTriggers) {
    if (widgetAnimator->HasParameter(trigger)) {
      widgetAnimator->ResetTrigger(trigger);
    }
  }
  widgetAnimator->SetTrigger(step.Trigger);
  currentState = step.RestsIn;
}

Task<> TrainWidget::LoadTrainImage(std::string asset2DKey) {
  const AssetCatalog* catalog = trainImage->Picture().Item().Catalog();
  const bool isPicture = catalog != nullptr && catalog->Find(asset2DKey, AssetKind::Image).has_value();
  // Without a catalogue the generic picture is used as well. The key is taken by value so that it
  // lives in the coroutine's own frame.
  co_await trainImage->SetImage(isPicture ? std::move(asset2DKey) : std::string(GenericTrainPicture));
}

glm::vec2 TrainWidget::GetPosition() const {
  return glm::vec2(Object().WorldPosition());
}

void TrainWidget::SetOnboardingTarget(const std::string& name) {
  if (IsBlank(name)) {
    return;
  }
  onboardingTargetTrainWidget->SetOnboardingTarget(name);
  // The button names derive from the card's: "train_slot_2" gives "train_slot_2_collect_button".
  onboardingTargetCollectButton->SetOnboardingTarget(name + "_collect_button");
  collectButton->SetOnboardingKey(name + "_collect_button");
}

void TrainWidget::ClearOnboardingTarget() {
  onboardingTargetTrainWidget->ClearOnboardingTarget();
  onboardingTargetCollectButton->ClearOnboardingTarget();
  collectButton->SetOnboardingKey({});
}

void TrainWidget::OnWidgetPositionChanged() {
  PlaceAtPosition();
}

void TrainWidget::PlaceAtPosition() {
  if (auto* placeholder = TrainWidgetPosition.Get()) {
    Object().SetWorldPosition(placeholder->Object().WorldPosition());
  }
}

void TrainWidget::OnDespawn() {
  // Back to None, so that the first face asked of the reused card is not skipped as already shown.
  currentState = TrainWidgetState::None;
  currencyWidget->Clear();
  Poolable::OnDespawn();
}

void ATrainDestinationWidget::SetOnboardingTarget(const std::string& name) {
  // Checked here again because the base method's early return would not stop this one from setting
  // keys made of a suffix alone.
  if (IsBlank(name)) {
    return;
  }
  TrainWidget::SetOnboardingTarget(name);
  trainWidgetButton->SetOnboardingKey(name);
  onboardingTargetSendButton->SetOnboardingTarget(name + "_send_button");
  sendTrain->SetOnboardingKey(name + "_send_button");
  speedupTrainButton->SetOnboardingKey(name + "_speedup_button");
}

void ATrainDestinationWidget::ClearOnboardingTarget() {
  TrainWidget::ClearOnboardingTarget();
  trainWidgetButton->SetOnboardingKey({});
  onboardingTargetSendButton->ClearOnboardingTarget();
  sendTrain->SetOnboardingKey({});
  speedupTrainButton->SetOnboardingKey({});
}

void ATrainDestinationWidget::SetTime(std::int32_t timeInSeconds, const ITextsApi* texts) {
  const TimeSpan span = TimeSpan::FromSeconds(timeInSeconds);
  // Without a texts service the raw seconds are shown, so 90 becomes "90s".
  timer->SetText(texts ? texts->FormatTime(span) : std::to_string(timeInSeconds) + "s");
}

void TrainDestinationAnimationWidget::OnWidgetPositionChanged() {
  auto* placeholder = TrainWidgetPosition.Get();
  if (!placeholder) {
    return;
  }
  const float from = Object().WorldPosition().x;
  const float to = placeholder->Object().WorldPosition().x;
  // Raising the counter gives this glide its number and makes any earlier one stale. The target x
  // is read once, so a placeholder that moves later needs another call.
  Detach(Slide(from, to, ++slides));
}

void TrainDestinationAnimationWidget::PlaceAtPosition() {
  // Ends a running glide first; otherwise its next frame would pull the card back onto the old
  // path.
  ++slides;
  TrainWidget::PlaceAtPosition();
}

Task<> TrainDestinationAnimationWidget::Slide(float fromX, float toX, std::uint64_t slide) {
  float passed = 0;
  // A glide runs only while its number is the newest, and a stale one stops when it next resumes,
  // without moving the card.
  while (slide == slides) {
    passed += Time().DeltaTime;
    // Capped at 1 so a long frame cannot overshoot. With 0.35 of the 0.7 seconds passed the share
    // is 0.5, which the symmetric ease puts midway between the two x values.
    const float share = std::min(1.0f, passed / SlideSeconds);
    // Read anew each frame and changed in x only, so a change of y or z made meanwhile survives.
    glm::vec3 position = Object().WorldPosition();
    position.x = fromX + (toX - fromX) * ApplyEase(Ease::InOutCubic, share);
    Object().SetWorldPosition(position);
    if (share >= 1.0f) {
      co_return;
    }
    co_await Loop().NextFrame();
  }
}

void AddTrainListBehaviours(BehaviourTypes& types) {
  types.Add<TrainRarityHeaderComponent>("TrainRarityHeaderComponent");
  types.Add<TrainDestinationAnimationWidget>("TrainDestinationAnimationWidget",
                                             {"collectCurrencyWidget", "battlePassCurrencyWidget", "progressBar"});
}

}  // namespace Tavrin::Lumex
