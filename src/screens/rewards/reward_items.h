// The items a reward screen lays into its container, one per part of a reward: a currency with its amount, a train card
// in its rarity's colours, a gacha chest, the experience or dispatchers gained, or the line that says there is nothing.
// Each is a pooled prefab filled from a small record and revealed by its animator's trigger "Show".
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <boost/describe.hpp>

#include "base/async/task.h"
#include "base/types/id.h"
#include "base/types/ref.h"
#include "engine/animation/animator.h"
#include "engine/ui/widgets.h"
#include "framework/services/object_pool.h"
#include "widgets/visuals/images.h"

namespace Tavrin::Lumex {

namespace RewardPoolableConstants {
inline constexpr const char* CURRENCY = "RewardCurrencyPoolable";
inline constexpr const char* EXPERIENCE = "RewardExperiencePoolable";
inline constexpr const char* TRAIN = "RewardTrainPoolable";
inline constexpr const char* GATCHA = "RewardGatchaChestPoolable";
inline constexpr const char* NO_REWARD = "NoRewardPoolable";
inline constexpr const char* GATCHA_PICTURE = "Crate_Wooden_Common";
}  // namespace RewardPoolableConstants

struct BasicPoolableData {
  std::string IconKey;
  std::int32_t Value = 0;
};

enum class CurrencyPollableDataViewVariant : std::int32_t { Single = 0, Double = 1 };

struct CurrencyPoolableData {
  std::string IconKey;
  std::int32_t Value = 0;
  std::int32_t SecondValue = 0;
  CurrencyPollableDataViewVariant ViewVariant = CurrencyPollableDataViewVariant::Single;
  Id CurrencyDefinitionId = 0;
};

struct GatchaChestPoolableData {
  std::string IconKey;
  std::string Text;
};

struct NoRewardPoolableData {
  std::string Text;
};

struct TrainPoolableData {
  std::string IconKey;
  std::string Text;
  std::string RarityHexColor;
  bool IsConverted = false;
};

// What the screens hold of any item.
class ARewardPoolable : public Pooling::Poolable {
 public:
  static constexpr const char* SHOW_ANIMATION_TRIGGER = "Show";

  Ref<Label> rewardText;
  Ref<Animator> animator;

  // Reveals the item.
  virtual void Show();
};
BOOST_DESCRIBE_STRUCT(ARewardPoolable, (), (rewardText, animator))

class RewardCurrencyPoolable : public ARewardPoolable {
 public:
  Ref<UIIconStrokeGroup> icon;

  Task<> SetData(CurrencyPoolableData data);
  Id CurrencyDefinitionId() const { return currencyDefinitionId; }
  float FontSize() const { return rewardText->FontSize(); }
  void SetFontSize(float size) { rewardText->SetFontSize(size); }

  void OnSpawn() override;
  // Puts back the size the text had when spawned, so that a highlight does not outlive this use.
  void OnDespawn() override;

 private:
  Id currencyDefinitionId = 0;
  float originalFontSize = 0;
};
BOOST_DESCRIBE_STRUCT(RewardCurrencyPoolable, (ARewardPoolable), (icon))

class RewardExperiencePoolable : public ARewardPoolable {
 public:
  Ref<UIIconStrokeGroup> icon;

  Task<> SetData(BasicPoolableData data);
};
BOOST_DESCRIBE_STRUCT(RewardExperiencePoolable, (ARewardPoolable), (icon))

class RewardGatchaChestPoolable : public ARewardPoolable {
 public:
  Ref<UIAddressableImage> icon;

  Task<> SetData(GatchaChestPoolableData data);
};
BOOST_DESCRIBE_STRUCT(RewardGatchaChestPoolable, (ARewardPoolable), (icon))

class RewardTrainPoolable : public ARewardPoolable {
 public:
  static constexpr const char* ConvertTrainToShard = "TrainToShard";
  static constexpr const char* ConvertTrainAnimationState = "TrainCard-to-Shard";

  Ref<UIAddressableImage> trainIcon;
  Ref<Image> rarityGlowIcon;
  Ref<Image> frameIcon;
  Ref<SceneObject> ribbonNew;

  Task<> SetData(TrainPoolableData data);
  // A colour that cannot be read gives the common rarity's grey.
  void SetRarity(const std::string& hexColour);
  // Plays the card's turn into shards to its end.
  Task<> ShowTrainConversion();
};
BOOST_DESCRIBE_STRUCT(RewardTrainPoolable, (ARewardPoolable), (trainIcon, rarityGlowIcon, frameIcon, ribbonNew))

class NoRewardPoolable : public ARewardPoolable {
 public:
  Task<> SetData(NoRewardPoolableData data);
};
BOOST_DESCRIBE_STRUCT(NoRewardPoolable, (ARewardPoolable), ())

}  // namespace Tavrin::Lumex
