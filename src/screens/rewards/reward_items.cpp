/*
 * Fills pooled reward items from their data records and starts their animations. A SetData with a
 * picture writes its text first and then awaits the image, so its task ends only after that load
 * call does. The currency item also carries its font size from spawn to despawn, and the train
 * item can wait for its conversion animation to finish.
 */
#include "screens/rewards/reward_items.h"

#include <fmt/format.h>

#include "engine/scene/frame_loop.h"
#include "engine/scene/scene_object.h"

namespace Tavrin::Lumex {

void ARewardPoolable::Show() {
  if (auto* shown = animator.Get()) {
    shown->SetTrigger(SHOW_ANIMATION_TRIGGER);
  }
}

void RewardCurrencyPoolable::OnSpawn() {
  ARewardPoolable::OnSpawn();
  originalFontSize = rewardText->FontSize();
}

void RewardCurrencyPoolable::OnDespawn() {
  ARewardPoolable::OnDespawn();
  // The field starts at zero, so nothing is put back until a spawn has recorded a size.
  if (originalFontSize > 0) {
    rewardText->SetFontSize(originalFontSize);
  }
}

Task<> RewardCurrencyPoolable::SetData(CurrencyPoolableData data) {
  currencyDefinitionId = data.CurrencyDefinitionId;
  // With Value 3 and SecondValue 10, Double reads "3/10" and Single reads "3".
  rewardText->SetText(data.ViewVariant == CurrencyPollableDataViewVariant::Double
                          ? fmt::format("{}/{}", data.Value, data.SecondValue)
                          : fmt::format("{}", data.Value));
  co_await icon->LoadIconStrokeImage(std::move(data.IconKey));
}

Task<> RewardExperiencePoolable::SetData(BasicPoolableData data) {
  rewardText->SetText(fmt::format("{}", data.Value));
  co_await icon->LoadIconImage(std::move(data.IconKey));
}

Task<> RewardGatchaChestPoolable::SetData(GatchaChestPoolableData data) {
  rewardText->SetText(std::move(data.Text));
  co_await icon->SetImage(std::move(data.IconKey));
}

void RewardTrainPoolable::SetRarity(const std::string& hexColour) {
  // The fallback is about #9AA3AD, fully opaque.
  const Colour colour = ParseHtmlColour(hexColour).value_or(Colour{0.604f, 0.639f, 0.678f, 1});
  rewardText->SetTextColour(colour);
  frameIcon->SetTint(colour);
  rarityGlowIcon->SetTint(colour);
}

Task<> RewardTrainPoolable::SetData(TrainPoolableData data) {
  SetRarity(data.RarityHexColor);
  rewardText->SetText(std::move(data.Text));
  ribbonNew->SetActive(!data.IsConverted);
  co_await trainIcon->SetImage(std::move(data.IconKey));
}

Task<> RewardTrainPoolable::ShowTrainConversion() {
  // The wait holds its own reference and ends once the animator is gone, so a destroyed card
  // cannot keep the caller waiting.
  Ref<Animator> played = animator;
  played->SetTrigger(ConvertTrainToShard);
  co_await Loop().WaitUntil([played] {
    if (!played) {
      return true;
    }
    const AnimatorStateInfo state = played->CurrentState(0);
    // The name is tested too, because right after the trigger the animator can still be in an
    // earlier state whose time has already passed 1.
    return state.IsName(ConvertTrainAnimationState) && state.NormalizedTime >= 1;
  });
}

Task<> NoRewardPoolable::SetData(NoRewardPoolableData data) {
  rewardText->SetText(std::move(data.Text));
  co_return;
}

}  // namespace Tavrin::Lumex
