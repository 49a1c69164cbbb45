// One wheel's panel of the fortune wheel screen: the wheel and its tiles, the player's tokens for it, the progress to
// its bonus and the wheel's buttons. It runs the spin, which lands the tile the server drew under the pointer after six
// full turns, the idle blinking and rocking, and the free wheel's wait for its next video. A panel calls no API: every
// press becomes an event on the screen's bus.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <boost/describe.hpp>

#include "base/clock.h"
#include "engine/animation/tween.h"
#include "framework/navigation/event_builder.h"
#include "framework/services/audio_manager.h"
#include "model/common/definition_set.h"
#include "model/fortune_wheel/fortune_wheel.h"
#include "screens/gacha/gacha_cards.h"
#include "sdk/texts/texts.h"
#include "widgets/controls/ui_button.h"
#include "widgets/visuals/images.h"

namespace Tavrin::Lumex {

struct FortuneWheelSpinEvent {
  bool Premium = false;
};
struct FortuneWheelOpenIAPDialogEvent {};
struct FortuneWheelVideoClaimEvent {};
struct FortuneWheelOpenRewardsPreviewEvent {
  bool Premium = false;
};
struct FortuneWheelReceiveGuaranteedRewardEvent {
  bool Premium = false;
};
// The bonus reward's picture pressed: what the bonus may give, with its name's text key and its picture.
struct FortuneWheelShowGuaranteedReward {
  std::string NameKey;
  std::vector<GachaRewardModel> Rewards;
  std::string Asset2DKey;
};

// What a tile or a row of the possible rewards shows of a wheel's tile.
struct FortuneWheelTileLook {
  std::string ImageKey;
  std::int32_t Amount = 0;
  // A text key.
  std::string NameKey;
};
FortuneWheelTileLook LookOfTile(const FortuneWheelRewardDefinition& tile, const DefinitionSet& definitions);

class FortuneWheelTab : public Behaviour {
 public:
  static constexpr const char* PremiumBackground = "premium_tab";
  static constexpr const char* FreeBackground = "free_tab";

  Ref<UIAddressableImage> tabBg;
  Ref<UIAddressableImage> tabRewardImage;
  // Over the reward's picture, which gives under the finger; nothing is bound to it.
  Ref<UIButton> tabRewardButton;
  Ref<Label> tabRewardCounterLabel;
  FortuneWheelRewardDefinition reward;

  bool IsJackpot() const { return reward.Jackpot; }
  Task<> Refresh(FortuneWheelRewardDefinition value, bool isPremium, const DefinitionSet* definitions);
};
BOOST_DESCRIBE_STRUCT(FortuneWheelTab, (), (tabBg, tabRewardImage, tabRewardButton, tabRewardCounterLabel))

class FortuneWheelComponent : public Behaviour {
 public:
  static constexpr float SpinSeconds = 5;
  static constexpr float FullTurns = 2160;

  std::vector<Ref<FortuneWheelTab>> rewardTabs;
  Ref<UIButton> spinButton;
  Ref<SceneObject> wheel;
  Ref<SceneObject> wheelIdle;
  // The bulbs' glows, in chase order: a bulb is on while its glow shows.
  std::vector<Ref<SceneObject>> lights;
  Ref<Audio::SfxTrigger> wheelTick;
  Ref<Audio::SfxTrigger> winSFX;
  Ref<Audio::SfxTrigger> jackpotSFX;

  // The degrees the wheel turns to go from the tile under the pointer to another, six full turns among them.
  static float SpinDegrees(std::int32_t tiles, std::int32_t from, std::int32_t to);

  // Turns the wheel to the tile and calls back with its jackpot flag once it stopped and blinked. Kills a spin that
  // runs; the screen lets none start while one does.
  void ProcessSpin(std::int32_t rewardIndex, std::function<void(bool)> onComplete);
  void PlayIdleSequence();
  void ClearSequences();
  bool IsSpinning() const { return sequence.IsActive(); }
  std::int32_t CurrentWheelIndex() const { return currentWheelIndex; }

 protected:
  void Update() override;
  void OnDisable() override { ClearSequences(); }

 private:
  Tweens& Motion();
  void SetIdleSequence();
  void SwitchLights(bool on);
  float WheelAngle() const;

  std::unique_ptr<Tweens> tweens;
  std::int32_t currentWheelIndex = 0;
  Sequence sequence;
  Tween idleSequence;
  Tween idle2Sequence;
  bool ignoreFirstAnim = false;
  float lastWheelPos = 0;
  // The leans of the idle rocking; how the wheel rocks is not worth a seed of its own.
  std::minstd_rand chance{5};
  // The rotation the wheel has reached, in degrees, kept whole past a turn.
  float wheelDegrees = 0;
};
BOOST_DESCRIBE_STRUCT(FortuneWheelComponent, (),
                      (rewardTabs, spinButton, wheel, wheelIdle, lights, wheelTick, winSFX, jackpotSFX))

class FortuneWheelContentComponent : public Behaviour {
 public:
  Ref<UIButton> infoButton;
  Ref<Label> tokenCounter;
  // The premium panel's only.
  Ref<UIButton> buyButton;
  Ref<Label> bonusRewardLabel;
  Ref<UIAddressableImage> bonusRewardImage;
  Ref<UIButton> bonusRewardImageButton;
  Ref<Slider> bonusRewardSlider;
  Ref<Label> bonusRewardSliderLabel;
  Ref<UIButton> bonusRewardClaimButton;
  // On the free wheel's spin button while its next token comes from a video, and the wait before one does.
  Ref<SceneObject> videoImage;
  Ref<Label> videoTimerText;
  Ref<FortuneWheelComponent> fortuneWheel;

  struct Services {
    const DefinitionSet* Definitions = nullptr;
    const ITextsApi* Texts = nullptr;
    const IClock* Clock = nullptr;
    // Whether a video for a free token can be shown now; without it one is taken to be there.
    std::function<bool()> FreeVideoReady;
  };

  Task<> Show(std::int32_t tokenCount, std::int32_t spinsClaimed, bool premium, FortuneWheelDefinition definition,
              EventBuilder* bus, Services services);
  void RefreshValues(std::int32_t tokenCount, std::int32_t spinsRequiredForBonus, std::int32_t spinsClaimed);
  void SpinAnimation(const SpinFortuneWheelResult& spinResult, std::function<void(bool)> onComplete);
  void Hide();
  void SetTimeNeededToAdWatch(DateTime value) { timeNeededToAdWatch = value; }
  bool IsPremium() const { return isPremium; }
  std::int32_t Tokens() const { return tokens; }

 protected:
  void Update() override;

 private:
  void RefreshSpinButton(bool canSpin);
  void GetToken();
  std::string Text(std::string_view key) const;

  EventBuilder* eventBuilder = nullptr;
  Services services;
  std::int32_t tokens = 0;
  bool isPremium = false;
  DateTime timeNeededToAdWatch;
};
BOOST_DESCRIBE_STRUCT(FortuneWheelContentComponent, (),
                      (infoButton, tokenCounter, buyButton, bonusRewardLabel, bonusRewardImage, bonusRewardImageButton,
                       bonusRewardSlider, bonusRewardSliderLabel, bonusRewardClaimButton, videoImage, videoTimerText,
                       fortuneWheel))

}  // namespace Tavrin::Lumex
