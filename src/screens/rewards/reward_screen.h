// What every reward screen shares. The view lays the reward's items into its container and reveals them one after
// another; the view controller lays a reward out, offers the video bonus with its cooldown, plays the conversion of
// trains the player already owned, and turns the claim button into a claim; the state shows the reward it retrieves and
// answers the claim and the bonus. The concrete screens say where the reward comes from and what a claim does.
//
// A showing goes: entered (claim disabled, items laid out), revealed (items shown one by one, then claim enabled),
// waiting (the bonus lays the whole reward out again; a first claim may play the train conversion), claimed (back to
// a checkpoint, or the gacha reveal), left (items despawned, title emptied).
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <boost/describe.hpp>

#include "base/clock.h"
#include "base/types/ref.h"
#include "client/ads/ads_manager.h"
#include "engine/animation/tween.h"
#include "framework/navigation/displayable.h"
#include "model/common/definition_set.h"
#include "screens/rewards/reward_items.h"
#include "screens/rewards/reward_screen_data.h"
#include "sdk/texts/texts.h"
#include "widgets/controls/ui_button.h"
#include "widgets/controls/value_widgets.h"
#include "widgets/dialogs/toast_manager.h"

namespace Tavrin::Lumex {

namespace RewardScreenTexts {
inline constexpr const char* MissingReward = "Missing AReward for aReward Screen";
inline constexpr const char* MissingData = "Could not find RewardScreenData from ITransitionInfo";
// The dispatchers a reward gives are shown with this icon.
inline constexpr const char* DispatcherIcon = "Icon_Dispatcher";
}  // namespace RewardScreenTexts

class ARewardScreenView : public GameView {
 public:
  static constexpr const char* SHOW_ANIMATION = "Show";

  Ref<Animator> animator;
  // The pause after each item is revealed, and the one before the first.
  float itemShowDelayInMilliseconds = 150;
  std::int32_t initialDelayInMilliseconds = 250;
  Ref<Label> title;
  Ref<SceneObject> rewardItemContainer;
  Ref<UIButton> claimButton;
  Ref<UIIconStrokeAmountButton> watchAdButton;
  Ref<TimerGroup> watchAdTimer;

  void TransitionIn(const TransitionInfo& info) override;
  void TransitionOut(const TransitionInfo& info) override;

  // The reveal.
  virtual Task<> Show();
  // Disables the claim button and gives every item back to the pool.
  virtual void Clear();
  void Remove(ARewardPoolable& item);
  // Enlarges the amount of the first currency item of each id.
  void HighlightCurrencyValue(const std::vector<Id>& currencyDefinitionIds);

  template <std::derived_from<ARewardPoolable> TItem>
  Task<TItem*> GetItem(std::string poolablePath) {
    auto* item = co_await Pool().SpawnUnderParentAsync<TItem>(std::move(poolablePath), rewardItemContainer.Get());
    spawnedItems.emplace_back(item);
    co_return item;
  }

  const std::vector<Ref<ARewardPoolable>>& SpawnedItems() const { return spawnedItems; }

 protected:
  Pooling::PoolManager& Pool() const;
  // Makes the claim and video buttons take input or not.
  void SetButtonsInteractable(bool interactable);

 private:
  std::shared_ptr<Pooling::PoolManager> poolManager;
  std::vector<Ref<ARewardPoolable>> spawnedItems;
  std::unique_ptr<Tweens> tweens;
};
BOOST_DESCRIBE_STRUCT(ARewardScreenView, (),
                      (animator, itemShowDelayInMilliseconds, initialDelayInMilliseconds, title, rewardItemContainer,
                       claimButton, watchAdButton, watchAdTimer))

class ARewardShowScreenViewController : public ViewControllerBase {
 public:
  ARewardScreenView* RewardView() const { return dynamic_cast<ARewardScreenView*>(SpawnedView()); }

  // Evaluates the video button, reveals, and evaluates it again: a bonus table filled in after entry is offered, and a
  // cooling placement is disabled again after the reveal.
  virtual Task<> Show();
  virtual void Clear();
  // Lays the reward's items out, in the order currencies, trains, chests, dispatchers, experience.
  Task<> ShowReward(Reward reward);
  // The currency items it could fill.
  Task<std::vector<RewardCurrencyPoolable*>> ShowCurrencies(Price transactions);
  // Replaces each converted train's card by the currencies it turned into.
  Task<> ShowTrainConversion();
  bool HasNewTrain() const;
  void HighlightCurrencyValue(const std::vector<Id>& currencyDefinitionIds);
  // Where the claim button stands on the canvas.
  glm::vec2 RewardSourcePosition() const;

  const RewardScreenDataPtr& RewardData() const { return rewardData; }
  bool AdsEnabled() const { return adsEnabled; }
  std::optional<DateTime> NextResetTime() const { return nextResetTime; }

  void OnBackButton() override;
  void OnTimerTick() override;

 protected:
  Task<> OnSetup() override;
  // The shared entry: takes the transition's data, evaluates the video button and binds the claim button.
  Task<> OnTransitionIn(TransitionInfoPtr info) override;
  Task<> OnTransitionOut(TransitionInfoPtr info) override;
  virtual Task<> EvaluateRewardVideoButton(RewardScreenDataPtr data);
  // Refused with its reason while no video can be shown; each tick asks again.
  void RefuseVideo();
  // A first press converts owned trains when there are any; every other press claims.
  void ConvertOrClaim();
  void FireClaim();

  const DefinitionSet* Definitions() const { return versionContent.get(); }
  const ITextsApi* Texts() const { return textsApi.get(); }

  std::shared_ptr<const IClock> timeProvider;
  RewardScreenDataPtr rewardData;

 private:
  Task<> LayOutTrain(std::size_t index, TrainReceiveResult given);
  Task<> LayOutChest(GatchaChest chest);

  std::shared_ptr<DefinitionSet> versionContent;
  std::shared_ptr<AdsManager> adsManager;
  std::shared_ptr<ITextsApi> textsApi;
  bool adsEnabled = false;
  std::optional<DateTime> nextResetTime;
  // The placement's window is open but no video can be shown yet: the button says so until one can.
  bool waitingForVideo = false;
  bool isTrainConverted = false;
  std::map<std::size_t, Ref<RewardTrainPoolable>> trainReceiveResultWidgets;
};

// The view controller of a reward screen whose view is a TView.
template <std::derived_from<ARewardScreenView> TView>
class RewardScreenViewController : public ARewardShowScreenViewController {
 public:
  TView* View() const { return dynamic_cast<TView*>(SpawnedView()); }

 protected:
  Task<GameView*> GetView(ViewProvider* provider, std::string key) override {
    co_return co_await provider->Get<TView>(std::move(key));
  }
};

// The shared data that the quest and level-up reward screens open with, which every later step of the screen reads
// again; null when the screen was opened with none.
RewardScreenDataPtr RewardScreenDataOf(const TransitionInfo& info);

class ARewardScreenState : public Displayable {
 public:
  ARewardScreenState(ViewVortexManager& manager, std::unique_ptr<ARewardShowScreenViewController> controller);

  ARewardShowScreenViewController& RewardController() const {
    return static_cast<ARewardShowScreenViewController&>(Controller());
  }

 protected:
  void OnEventRegister(EventBuilder& events) override;
  Task<> OnTransitionIn(TransitionInfoPtr info) override;
  Task<> OnTransitionOut(TransitionInfoPtr info) override;

  // The gacha reveal for a new train; otherwise back to the previous checkpoint.
  virtual Task<> OnClaimReward(ClaimRewardEvent event);
  virtual Task<> OnShowReward(Reward reward);
  virtual std::optional<Reward> RetrieveReward(TransitionInfo& info) = 0;

  // Lays out and reveals; without a reward, goes back to the first checkpoint.
  Task<> ShowReward(std::optional<Reward> reward);
  void OnClaimAdBonusReward(const ClaimAdBonusRewardEvent& event);
  Task<> OnRewardVideoCompleted();
  // Opens the gacha reveal, or, while it is not part of the game, does what a claim without trains does.
  void OpenGachaReveal(GachaRewardOpenEvent event, std::any otherwise, bool otherwiseFirstCheckpoint);
  void ShowErrorToast(const std::string& message) const;

  std::shared_ptr<AdsManager> adsManager;
  std::shared_ptr<ToastManager> toastManager;
  std::shared_ptr<ITextsApi> textsApi;

 private:
  Task<> HandleClaimReward(ClaimRewardEvent event) { co_await OnClaimReward(std::move(event)); }
};

}  // namespace Tavrin::Lumex
