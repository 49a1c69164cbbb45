// A card of the quest log: one task of one quest giver. Its top names the giver, its portrait and the stage n of N on
// the colours of the train rarity the giver takes; its middle the task's currency, the units delivered, on their way
// and asked for, whether the player holds enough and how long a train needs; its bottom the reward and what the player
// can do: claim a finished task, open the giver's screen, or nothing for a task done.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include <boost/describe.hpp>

#include "base/async/task.h"
#include "base/clock.h"
#include "base/types/ref.h"
#include "client/currency/currency_cache.h"
#include "engine/scene/behaviour.h"
#include "engine/ui/widgets.h"
#include "framework/services/object_pool.h"
#include "model/common/definition_set.h"
#include "sdk/texts/texts.h"
#include "widgets/controls/train_parts.h"
#include "widgets/controls/ui_button.h"
#include "widgets/controls/value_widgets.h"
#include "widgets/delivery/delivery_panel.h"
#include "widgets/quest_log/quest_log_view_model.h"
#include "widgets/visuals/images.h"

namespace Tavrin::Lumex {

enum class QuestLogCardStates : std::int32_t { InProgress = 0, ClaimQuest = 1, Completed = 2, Locked = 3 };

struct QuestLogCardPoolableData {
  std::shared_ptr<IQuestLogViewModel> QuestLogViewModel;
  std::int32_t TaskIndex = 0;
};

// What a card reads besides its quest.
struct QuestLogCardServices {
  const ITextsApi* Texts = nullptr;
  const IClock* Clock = nullptr;
  const DefinitionSet* Definitions = nullptr;
  Pooling::PoolManager* Pool = nullptr;
  // The player's balances; without them the player holds nothing.
  CurrencyCache* Balances = nullptr;

  std::string Text(std::string_view key) const { return Texts ? Texts->GetText(key) : std::string(key); }
};

struct QuestGiverComponentData {
  std::string Asset2DKey;
  std::string QuestGiverName;
  std::int32_t CurrentQuest = 0;
  std::int32_t TotalQuests = 0;
};

struct CurrentQuestComponentData {
  std::string Asset2DKey;
  std::int32_t DeliveredResources = 0;
  std::int32_t TotalResources = 0;
  bool IsCompleted = false;
  float TimeToComplete = 0;
  bool MainQuest = false;
  bool InProgress = false;
  std::int32_t ProgressResources = 0;
};

namespace QuestLogCardTexts {
inline constexpr const char* Deliver = "QuestStation/Screen/Card/Deliver";
inline constexpr const char* Delivered = "QuestLog/Screen/CurrenQuest/Delivered";
// "{0}" is the time a train spends on the rails for the task; loading and unloading come on top.
inline constexpr const char* TripTime = "QuestLog/Screen/CurrentQuest/TripTime";
}  // namespace QuestLogCardTexts

class QuestGiverComponent : public Behaviour {
 public:
  Ref<UIAddressableImage> questGiverImage;
  Ref<Label> questGiverName;
  Ref<Label> questStageNumber;

  Task<> Setup(QuestGiverComponentData data);
  void ClearStageNumber() { questStageNumber->SetText(""); }
  void Clear();
};
BOOST_DESCRIBE_STRUCT(QuestGiverComponent, (), (questGiverImage, questGiverName, questStageNumber))

class CurrentQuestComponent : public Behaviour {
 public:
  Ref<ResourceWidget> resourceWidget;
  Ref<Label> titleText;
  Ref<Slider> questProgressSlider;
  Ref<Slider> questProgressWithAssigmentSlider;
  Ref<Label> timerGroup;
  // Shown while units are on their way.
  Ref<SceneObject> progressAnimationObject;

  Task<> Setup(CurrentQuestComponentData data, std::int32_t held, const QuestLogCardServices* services);
  // The figures alone: the timer and the icon stay.
  void Refresh(const CurrentQuestComponentData& data, std::int32_t held, const QuestLogCardServices& services);
  void Clear();
};
BOOST_DESCRIBE_STRUCT(CurrentQuestComponent, (),
                      (resourceWidget, titleText, questProgressSlider, questProgressWithAssigmentSlider, timerGroup,
                       progressAnimationObject))

class QuestRewardsComponent : public Behaviour {
 public:
  Ref<QuestStationRewardWidget> questStationRewardWidget;

  Task<> Setup(std::shared_ptr<IQuestLogViewModel> model);
  void Clear() { questStationRewardWidget->Clear(); }
};
BOOST_DESCRIBE_STRUCT(QuestRewardsComponent, (), (questStationRewardWidget))

class QuestLogCardPoolable : public Pooling::Poolable {
 public:
  static constexpr const char* AssetKey = "Card_QuestLog_Quest_Unlocked";

  Ref<QuestGiverComponent> questGiverComponent;
  Ref<CurrentQuestComponent> currentQuestComponent;
  Ref<QuestRewardsComponent> questRewardsComponent;
  Ref<UIButton> claimQuestBtn;
  // Shown for a task done.
  Ref<SceneObject> completedBtn;
  Ref<UIButton> detailsBtn;
  Ref<SceneObject> mainQuestFrame;
  Ref<SceneObject> infinityQuestFrame;
  Ref<SceneObject> infinityQuestIndicator;
  Ref<SceneObject> rarityContainerObject;
  Ref<SceneObject> rarityContainerParent;
  // Tinted with the rarity's primary colour, the ribbon with its secondary one.
  Ref<Image> topSectionBackground;
  Ref<Image> topSectionBackgroundRibbon;

  QuestLogCardStates CardState = QuestLogCardStates::InProgress;
  // Whether the game has the giver's own screen: the details button shows only then.
  bool DetailsOpen = true;
  QuestLogCardPoolableData Data;

  void Use(QuestLogCardServices cardServices) { services = std::move(cardServices); }
  Task<> SetupCard(QuestLogCardPoolableData data);
  void RefreshCardProgress();
  void UpdateCardState();
  // The rarity section, shown for stations and sites; its label when the giver takes a rarity, and its colours.
  Task<> TrySpawnRarityLabel();
  void DespawnRarityLabelIfNeeded();
  void SetTopSectionColors(Colour primary, Colour secondary);
  // Empties the sections before the card goes back to the pool.
  void Clear();

  TrainNamePanelPoolable* RarityLabel() const { return rarityPanelPoolable.Get(); }

 private:
  CurrentQuestComponentData CurrentQuestData() const;
  std::int32_t GetResourcesForTask() const;
  Task<> SpawnRarityLabel(std::string rarityName);

  QuestLogCardServices services;
  Ref<TrainNamePanelPoolable> rarityPanelPoolable;
};
BOOST_DESCRIBE_STRUCT(QuestLogCardPoolable, (),
                      (questGiverComponent, currentQuestComponent, questRewardsComponent, claimQuestBtn, completedBtn,
                       detailsBtn, mainQuestFrame, infinityQuestFrame, infinityQuestIndicator, rarityContainerObject,
                       rarityContainerParent, topSectionBackground, topSectionBackgroundRibbon))

}  // namespace Tavrin::Lumex
