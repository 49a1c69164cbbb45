/*
 * Draws one wheel, animates its spin and its idle motion, and turns presses into events. Show
 * stores the bus and the services, fills the tiles and starts the idle loop, so it has to run
 * before the buttons are of use. SpinAnimation hands the drawn index to ProcessSpin, which turns
 * the wheel, calls back and goes idle again. Between spins, Update derives the free wheel's spin
 * button from the tokens held and the time the next video is due.
 */
#include "screens/fortune_wheel/fortune_wheel_panel.h"

#include <cmath>
#include <random>

#include <glm/gtc/quaternion.hpp>

#include "client/ads/ads_manager.h"
#include "engine/scene/scene_object.h"
#include "kernel/log/log.h"
#include "widgets/controls/value_widgets.h"
#include "widgets/formatting.h"

namespace Tavrin::Lumex {

namespace {

glm::quat AboutZ(float degrees) {
  return glm::angleAxis(glm::radians(degrees), glm::vec3(0, 0, 1));
}

}  // namespace

// A selection reward is looked up as a table of its own; a plain reward shows just its first row,
// with that row's Max as the amount. A definition that is not found leaves the keys empty but
// still gives the amount, while a tile with no rows gives empty keys and 0.
FortuneWheelTileLook LookOfTile(const FortuneWheelRewardDefinition& tile, const DefinitionSet& definitions) {
  FortuneWheelTileLook look;
  if (tile.IsSelectionReward) {
    if (const auto* table = definitions.Find(tile.SelectionRewardDefinition)) {
      look.ImageKey = table->RewardInfo.Asset2DKey;
      look.NameKey = table->RewardInfo.Name;
    }
    look.Amount = tile.SelectionRewardAmount;
    return look;
  }
  const auto& rows = tile.RewardDefinition.RewardRowDefinitions;
  if (rows.empty()) {
    return look;
  }
  if (const auto* currency = definitions.Find<CurrencyDefinition>(rows.front().Reference.DefinitionId)) {
    look.ImageKey = currency->Asset2DKey.Asset2DKey;
    look.NameKey = currency->Name;
  }
  look.Amount = rows.front().Max;
  return look;
}

// A tile.

Task<> FortuneWheelTab::Refresh(FortuneWheelRewardDefinition value, bool isPremium, const DefinitionSet* definitions) {
  reward = std::move(value);
  const FortuneWheelTileLook look = definitions ? LookOfTile(reward, *definitions) : FortuneWheelTileLook();
  co_await tabBg->SetImage(reward.Jackpot && isPremium ? PremiumBackground : FreeBackground);
  // A tile whose colour cannot be read stays white.
  tabBg->Picture().SetTint(ParseHtmlColour(reward.TileColorHex.value_or("")).value_or(Colour(1)));
  // Cleared rather than skipped, since the tile may still show the picture of an earlier reward.
  if (look.ImageKey.empty()) {
    tabRewardImage->Clear();
  } else {
    co_await tabRewardImage->SetImage(look.ImageKey);
  }
  tabRewardCounterLabel->SetText("x" + AmountFormat::Single(look.Amount));
}

// The wheel.

float FortuneWheelComponent::SpinDegrees(std::int32_t tiles, std::int32_t from, std::int32_t to) {
  // With 8 tiles a step is 45 degrees: from tile 2 to 5 the turn is 135 + 2160 = 2295, and from 5
  // to 2 it is -135 + 2160 = 2025. The full turns keep the wheel going the same way whichever
  // index is higher.
  return 360.0f / static_cast<float>(tiles) * static_cast<float>(to - from) + FullTurns;
}

Tweens& FortuneWheelComponent::Motion() {
  if (!tweens) {
    tweens = std::make_unique<Tweens>(Loop());
  }
  return *tweens;
}

void FortuneWheelComponent::SwitchLights(bool on) {
  for (const auto& light : lights) {
    if (light) {
      light->SetActive(on);
    }
  }
}

float FortuneWheelComponent::WheelAngle() const {
  return wheelDegrees;
}

// The handles are reset as well as killed, so that IsSpinning and the guards of the idle sequences
// find nothing running.
void FortuneWheelComponent::ClearSequences() {
  sequence.Kill();
  idleSequence.Kill();
  idle2Sequence.Kill();
  sequence = {};
  idleSequence = {};
  idle2Sequence = {};
}

void FortuneWheelComponent::ProcessSpin(std::int32_t rewardIndex, std::function<void(bool)> onComplete) {
  // The idle rock and blink drive the same objects as the settle and the chase below, so they have
  // to stop first.
  ClearSequences();
  SwitchLights(false);
  ignoreFirstAnim = true;
  Tweens& motion = Motion();
  const auto tiles = static_cast<std::int32_t>(std::max<std::size_t>(rewardTabs.size(), 1));
  const std::size_t bulbs = lights.size();

  // Off after 0.15 s and on after another 0.15 s, three times over: 0.9 s that end with the lights
  // on.
  Sequence blink = motion.MakeSequence();
  blink.AppendInterval(0.15f).AppendCallback([this] { SwitchLights(false); });
  blink.AppendInterval(0.15f).AppendCallback([this] { SwitchLights(true); });
  blink.SetLoops(3);

  Sequence chase = motion.MakeSequence();
  // The chase passes over the bulbs three times: on, off and on again. With 11 bulbs a step is
  // 3.3333 / 10 / 3 = 0.111 s, so its 33 steps take about 3.7 s of the 5 s turn. One bulb gets a
  // fixed step, as bulbs - 1 would be zero.
  const float step = bulbs > 1 ? 3.3333333f / static_cast<float>(bulbs - 1) / 3 : 0.1f;
  for (const bool on : {true, false, true}) {
    for (std::size_t bulb = 0; bulb < bulbs; ++bulb) {
      chase.AppendInterval(step).AppendCallback([this, bulb, on] {
        if (lights[bulb]) {
          lights[bulb]->SetActive(on);
        }
      });
    }
  }

  // Each frame is worked out from the starting angle and not from the frame before, so a share of
  // 1 lands on start + turn whatever the frame rate.
  const float start = wheelDegrees;
  const float turn = SpinDegrees(tiles, currentWheelIndex, rewardIndex);
  Tween rotation = motion.Make(SpinSeconds, [this, start, turn](float share) {
    wheelDegrees = start + turn * share;
    wheel->SetLocalRotation(AboutZ(wheelDegrees));
  });
  rotation.SetEase(Ease::InOutQuint);
  // The lean left by the idle rocking goes back to zero in 3 s, so it does not shift the tile from
  // the pointer when the wheel stops.
  const float rocked = glm::degrees(glm::roll(wheelIdle->LocalRotation()));
  Tween settle =
      motion.Make(3, [this, rocked](float share) { wheelIdle->SetLocalRotation(AboutZ(rocked * (1 - share))); });
  settle.SetEase(Ease::InOutQuint);

  const bool jackpot = rewardIndex >= 0 && static_cast<std::size_t>(rewardIndex) < rewardTabs.size() &&
                       rewardTabs[static_cast<std::size_t>(rewardIndex)] &&
                       rewardTabs[static_cast<std::size_t>(rewardIndex)]->IsJackpot();
  // Rotation, settle and chase run together; the sound, the blink and the callback follow in turn.
  // The callback is a step of the sequence itself, and the handle is cleared only after it, in
  // OnComplete.
  sequence = motion.MakeSequence();
  sequence.Append(rotation).Join(settle).Join(chase);
  sequence.AppendCallback([this, jackpot] {
    Audio::SfxTrigger* sound = jackpot ? jackpotSFX.Get() : winSFX.Get();
    if (sound) {
      sound->PerformTrigger();
    }
  });
  sequence.Append(blink);
  sequence.AppendCallback([onComplete = std::move(onComplete), jackpot] { onComplete(jackpot); });
  sequence.OnComplete([this] {
    sequence = {};
    PlayIdleSequence();
  });
  sequence.LinkTo(*this);
  currentWheelIndex = rewardIndex;
}

void FortuneWheelComponent::PlayIdleSequence() {
  // Show comes here on every opening, so a blink that already runs is kept rather than doubled.
  if (!idleSequence.IsActive()) {
    Sequence blink = Motion().MakeSequence();
    blink.AppendInterval(2).AppendCallback([this] { SwitchLights(true); });
    blink.AppendInterval(2).AppendCallback([this] { SwitchLights(false); });
    blink.SetLoops(-1);
    blink.LinkTo(*this);
    idleSequence = blink;
  }
  SetIdleSequence();
}

void FortuneWheelComponent::SetIdleSequence() {
  if (idle2Sequence.IsActive() || !wheelIdle) {
    return;
  }
  const float from = glm::degrees(glm::roll(wheelIdle->LocalRotation()));
  // Rocks to a lean drawn from five degrees either way.
  const float to = std::uniform_real_distribution<float>(-5.0f, 5.0f)(chance);
  Tween rock = Motion().Make(
      3, [this, from, to](float share) { wheelIdle->SetLocalRotation(AboutZ(from + (to - from) * share)); });
  rock.SetEase(Ease::InOutCubic);
  rock.OnComplete([this] {
    // The handle is dropped before the next rock starts, so that the guard at the top cannot take
    // the finished one for a running one.
    idle2Sequence = {};
    SetIdleSequence();
  });
  rock.LinkTo(*this);
  idle2Sequence = rock;
}

void FortuneWheelComponent::Update() {
  if (rewardTabs.empty()) {
    return;
  }
  // One tick for each tile boundary the pointer passes, five degrees before it.
  const float tile = 360.0f / static_cast<float>(rewardTabs.size());
  // The position within a tile, with the second fmod lifting a negative remainder above zero. With
  // 8 tiles, 39 degrees gives 44 and 41 degrees gives 1: such a drop marks a boundary passed.
  const float position = std::fmod(std::fmod(WheelAngle() + 5, tile) + tile, tile);
  if (position < lastWheelPos && sequence.IsActive()) {
    if (ignoreFirstAnim) {
      ignoreFirstAnim = false;
    } else if (wheelTick) {
      wheelTick->PerformTrigger();
    }
  }
  lastWheelPos = position;
}

// The panel.

std::string FortuneWheelContentComponent::Text(std::string_view key) const {
  return services.Texts ? services.Texts->GetText(key) : std::string(key);
}

// The definition comes by value because the coroutine still reads it after its pictures load. The
// bus and the services are stored first, as RefreshValues reads the texts and the buttons fire on
// the bus.
Task<> FortuneWheelContentComponent::Show(std::int32_t tokenCount, std::int32_t spinsClaimed, bool premium,
                                          FortuneWheelDefinition definition, EventBuilder* bus, Services with) {
  Object().SetActive(true);
  eventBuilder = bus;
  services = with;
  tokens = tokenCount;
  isPremium = premium;
  const auto* bonus = services.Definitions ? services.Definitions->Find(definition.BonusRewardDefinition) : nullptr;
  RefreshValues(tokenCount, definition.SpinsForBonus, spinsClaimed);
  if (bonus && !bonus->RewardInfo.Asset2DKey.empty()) {
    co_await bonusRewardImage->SetImage(bonus->RewardInfo.Asset2DKey);
  }
  bonusRewardClaimButton->SetState(spinsClaimed < definition.SpinsForBonus ? UIButtonState::Disabled
                                                                           : UIButtonState::Default);
  buyButton->Object().SetActive(premium);
  buyButton->AddEventTrigger([this] { GetToken(); });
  infoButton->AddEventTrigger([this] { eventBuilder->FireEvent(FortuneWheelOpenRewardsPreviewEvent{isPremium}); });
  bonusRewardClaimButton->AddEventTrigger(
      [this] { eventBuilder->FireEvent(FortuneWheelReceiveGuaranteedRewardEvent{isPremium}); });
  if (bonus) {
    // The odds read as the shop's offers read theirs: a row of a train rarity as that rarity, and a row of a currency,
    // such as a crate of blueprints, as its currency rather than as a train of no rarity.
    FortuneWheelShowGuaranteedReward content{.NameKey = bonus->RewardInfo.Name,
                                             .Rewards = OfferContent(*bonus, *services.Definitions),
                                             .Asset2DKey = bonus->RewardInfo.Asset2DKey};
    bonusRewardImageButton->AddEventTrigger([this, content = std::move(content)] { eventBuilder->FireEvent(content); });
  }
  FortuneWheelComponent& wheel = *fortuneWheel;
  for (std::size_t index = 0; index < wheel.rewardTabs.size(); ++index) {
    // Matched by RewardIndex and not by place in the list, because ProcessSpin lands on rewardTabs
    // by the same index. Of two rewards with one index the first is shown; a tile with none keeps
    // its former look.
    const auto found = std::ranges::find_if(definition.rewards, [index](const FortuneWheelRewardDefinition& each) {
      return each.RewardIndex == static_cast<std::int32_t>(index);
    });
    if (found == definition.rewards.end()) {
      Log::Error("wrong index for wheel reward: " + std::to_string(index));
      continue;
    }
    co_await wheel.rewardTabs[index]->Refresh(*found, premium, services.Definitions);
  }
  wheel.PlayIdleSequence();
}

void FortuneWheelContentComponent::RefreshValues(std::int32_t tokenCount, std::int32_t spinsRequiredForBonus,
                                                 std::int32_t spinsClaimed) {
  tokens = tokenCount;
  tokenCounter->SetText(AmountFormat::Single(tokenCount));
  if (services.Texts) {
    const std::string needed = std::to_string(spinsRequiredForBonus);
    bonusRewardLabel->SetText(services.Texts->GetText("UI/States/FortuneWheel/BonusIn", std::span(&needed, 1)));
  }
  bonusRewardSliderLabel->SetText(std::to_string(spinsClaimed) + "/" + std::to_string(spinsRequiredForBonus));
  // With 12 spins of 10 the label reads 12/10 while the bar stops at 1. A requirement of 0 gives
  // an empty bar instead of a division by zero.
  bonusRewardSlider->SetValue(spinsRequiredForBonus > 0 ? std::min(1.0f, static_cast<float>(spinsClaimed) /
                                                                             static_cast<float>(spinsRequiredForBonus))
                                                        : 0.0f,
                              Notify::No);
  RefreshSpinButton(tokenCount > 0);
}

void FortuneWheelContentComponent::RefreshSpinButton(bool canSpin) {
  // canSpin is fixed when the action is bound, so a change of tokens reaches the button only
  // through another RefreshValues.
  fortuneWheel->spinButton->AddEventTrigger([this, canSpin] {
    if (canSpin) {
      eventBuilder->FireEvent(FortuneWheelSpinEvent{isPremium});
    } else {
      GetToken();
    }
  });
}

void FortuneWheelContentComponent::GetToken() {
  if (isPremium) {
    eventBuilder->FireEvent(FortuneWheelOpenIAPDialogEvent{});
  } else {
    eventBuilder->FireEvent(FortuneWheelVideoClaimEvent{});
  }
}

void FortuneWheelContentComponent::SpinAnimation(const SpinFortuneWheelResult& spinResult,
                                                 std::function<void(bool)> onComplete) {
  // The result must hold a reward definition; the state checks this before it starts the spin.
  fortuneWheel->ProcessSpin(spinResult.FortuneWheelRewardDefinition->RewardIndex, std::move(onComplete));
}

void FortuneWheelContentComponent::Hide() {
  Object().SetActive(false);
}

void FortuneWheelContentComponent::Update() {
  if (isPremium || !services.Clock || Loop().Time().FrameCount % 5 != 0) {
    return;
  }
  UIButton& spin = *fortuneWheel->spinButton;
  const DateTime now = services.Clock->UtcNow();
  // A token in hand comes first: neither the video mark nor the timer shows then, even while the
  // wait still runs.
  if (tokens >= 1) {
    spin.SetState(UIButtonState::Default);
    videoImage->SetActive(false);
    videoTimerText->Object().SetActive(false);
  } else if (now > timeNeededToAdWatch) {
    // The token's video is offered only while one can be shown; otherwise the button says there is none.
    if (services.FreeVideoReady && !services.FreeVideoReady()) {
      spin.Refuse(services.Texts ? services.Texts->GetText(NoAdAvailableText) : std::string(NoAdAvailableText));
    } else {
      spin.SetState(UIButtonState::Default);
    }
    videoImage->SetActive(true);
    videoTimerText->Object().SetActive(false);
  } else {
    spin.SetState(UIButtonState::Disabled);
    videoImage->SetActive(false);
    videoTimerText->Object().SetActive(true);
    // With a due time of 10:10:00, this shows 30 s at 10:09:30. At the due time itself the wait
    // still holds, as the branch above needs a later time.
    const TimeSpan left = timeNeededToAdWatch - now;
    videoTimerText->SetText(services.Texts ? services.Texts->FormatTime(left) : FormatTimer(left));
  }
}

}  // namespace Tavrin::Lumex
