// The battle pass screen: the season's reward track and the panel beside it, where every battle pass action starts:
// claiming a stage's free or premium reward (or after a video), buying the rest of the stage in progress for gems,
// opening the premium offer, the info and the speed-up dialogs, and leaving, which at the end of a season leads into
// the next one. Its small onboarding introduces the track once, offers the premium pass after the first claim and
// explains the pass after that offer is closed.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <boost/describe.hpp>

#include "base/async/cancellation.h"
#include "client/statistics/statistics_api.h"
#include "framework/navigation/displayable.h"
#include "framework/services/log_manager.h"
#include "screens/battle_pass/battle_pass_dialogs.h"
#include "screens/battle_pass/battle_pass_screen_names.h"
#include "widgets/destination/destination_services.h"
#include "widgets/dialogs/confirmation_dialog.h"
#include "widgets/events/screen_events.h"
#include "widgets/top_bar/widget_controller.h"

namespace Tavrin::Lumex {

namespace BattlePassScreen {
inline constexpr const char* Name = ScreenNames::BattlePass;
inline constexpr const char* ViewKey = "BattlePassView";
inline constexpr const char* VideoPlacement = "RV_BattlePassStage";
inline constexpr const char* ClaimCause = "BattlePassStage_{0}";
// Least time between two premium offers shown at opening.
inline constexpr TimeSpan OfferDialogInterval = TimeSpan::FromHours(24);
}  // namespace BattlePassScreen

// What the battle pass screen works with; unset members are taken from the common locator.
struct BattlePassScreenServices {
  DestinationServices Common;
  IBattlePassApi* BattlePass = nullptr;
  StoreApi* Store = nullptr;
  PurchaseHelper* Purchases = nullptr;
  StatisticsApi* Statistics = nullptr;
  // Whether the game has the screen of that name; the registration sets it where it is unset.
  std::function<bool(const std::string&)> HasScreen;

  BattlePassTrackServices Track() const;
  BattlePassDialogServices Dialogs() const;
  // The player's balance of the season's points.
  std::int32_t Points() const;
};
BOOST_DESCRIBE_STRUCT(BattlePassScreenServices, (), (Common, BattlePass, Store, Purchases, Statistics))

class BattlePassView : public GameView {
 public:
  Ref<UIButton> closeButton;
  Ref<BattlePassLeftContainerController> leftController;
  Ref<BattlePassRewardController> rewardController;
  Ref<CurrencyWidgetController> currencyWidgetController;
  Ref<ScrollView> scrollRect;
  std::int32_t firstPhaseDelayInMiliseconds = 1000;
  float firstPhaseSpeed = 0.2f;
  std::int32_t secondPhaseDelayInMiliseconds = 1000;
  float secondPhaseSpeed = 3;

  // The introduction of the track: to the first stage, slowly to the last, and quickly back. Scrolling is off while
  // it plays, and back on when it ends or is cancelled.
  Task<> AnimateRewardsIntroduction(BattlePassModel model, CancellationToken token);
  bool IsIntroductionPlaying() const { return introductionPlaying; }
  void OnDespawn() override;

 private:
  Task<> AnimateSequence(BattlePassModel model, CancellationToken token);
  Task<> Wait(std::int32_t milliseconds, CancellationToken token);
  Task<> ScrollTo(SceneObject* item, float speed, CancellationToken token);

  bool introductionPlaying = false;
};
BOOST_DESCRIBE_STRUCT(BattlePassView, (),
                      (closeButton, leftController, rewardController, currencyWidgetController, scrollRect,
                       firstPhaseDelayInMiliseconds, firstPhaseSpeed, secondPhaseDelayInMiliseconds, secondPhaseSpeed))

class BattlePassViewController final : public ViewController<BattlePassView> {
 public:
  explicit BattlePassViewController(const BattlePassScreenServices* services) : services(services) {}
  ~BattlePassViewController() override;

  Task<> LoadBattlePass(BattlePassModel model);
  void SelectAndFocusOnFirstNotClaimedStage(const BattlePassModel& model);
  void SelectAndFocusOnItem(const BattlePassModel& model);
  Task<> AnimateRewardsIntroduction(BattlePassModel model);
  // Flies a claimed reward's currencies from the point into the top bar.
  Task<> AnimateCurrency(glm::vec2 from, Reward reward);
  // Flies bought points from the point into the panel's counter.
  Task<> AnimateCurrency(glm::vec2 from, Price transactions);
  Task<> UpdateWidgetsAtStage(BattlePassStage stage, BattlePassStageDefinition definition, StageLook look);
  void UpdateProgressBar(const BattlePassModel& model, std::int32_t points);
  void OnUpdate(const BattlePassModel& model);
  // Presses the close button: cancels the introduction and asks to close.
  void Close();

 protected:
  std::string OnGetViewKey() const override { return BattlePassScreen::ViewKey; }
  Task<> OnTransitionIn(TransitionInfoPtr info) override;
  Task<> OnTransitionOut(TransitionInfoPtr info) override;
  void OnBackButton() override;

 private:
  void FocusOn(SceneObject* item);

  const BattlePassScreenServices* services;
  std::unique_ptr<CancellationSource> viewCancellationTokenSource;
};

class BattlePassState final : public DisplayableOf<BattlePassViewController> {
 public:
  BattlePassState(ViewVortexManager& manager, BattlePassScreenServices services);
  ~BattlePassState() override;

  void OnTimerTick() override;

 protected:
  void OnEventRegister(EventBuilder& events) override;
  Task<> OnTransitionIn(TransitionInfoPtr info) override;

 private:
  Task<> OnClaimEvent(BattlePassClaimEvent event);
  Task<> Claim(BattlePassClaimEvent event);
  void OnVideoClaimEvent(const BattlePassVideoClaimEvent& event);
  void OnBuyStageDialogOpenEvent(const BattlePassBuyStageDialogOpenEvent& event);
  Task<> OnBuyStageEvent(BattlePassBuyStageEvent event);
  Task<> BuyStage(glm::vec2 from, std::int32_t fromIndex, std::int32_t toIndex, bool free);
  void OnShowBattlePassOfferDialogEvent(const BattlePassOfferDialogOpenEvent& /*event*/);
  void OnOfferDialogCloseEvent(const BattlePassOfferDialogCloseEvent& /*event*/);
  void OnBattlePassInfoEvent(const BattlePassInfoEvent& /*event*/);
  void OnSpeedupDialogOpenEvent(const BattlePassSpeedupDialogOpenEvent& /*event*/);
  void OnShopScreenOpenEvent(const ShopScreenOpenEvent& event);
  // The odds of a stage's reward.
  void OnShowGachaContentDialogEvent(const ShowGachaContentDialogEvent& event);
  Task<> OnPurchaseStoreItemCompletedEvent(PurchaseStoreItemCompletedEvent event);
  void OnCloseEvent(const ScreenCloseEvent& /*event*/);

  Task<> ShowEndedDialog();
  Task<> ShowInfoDialog();
  Task<> ShowSpeedupDialog(std::optional<StoreItemModel> item);
  Task<> ShowBuyStageConfirmationDialog(glm::vec2 buttonPosition);
  std::string BuyStageQuestion() const;
  Task<> ShowOfferDialog();
  Task<> RenewSeason();
  std::function<void(const StoreItemModel&)> BuyAction();
  std::optional<StoreItemModel> SpeedupItem() const;
  bool LevelStatisticExists() const;

  BattlePassScreenServices services;
  bool seasonVisitedAtStateStart = false;
  WaitingDialogHelper waiting;
  Logger logger = LogManager::GetLogger("BattlePassState");
};

}  // namespace Tavrin::Lumex
