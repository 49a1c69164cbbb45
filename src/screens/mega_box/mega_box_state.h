// The mega box screen, opened from the map's mega box button: the day's box as a row of stage cards, each paying coins
// after a video, one after the other, and the final box, claimed once the box's statistic reaches its target. A box
// that ends shows the time it has left; when it ends while shown, the box is loaded again and the screen with it.
#pragma once

#include <map>
#include <string>

#include <boost/describe.hpp>

#include "client/mega_box/mega_box_api.h"
#include "framework/navigation/displayable.h"
#include "widgets/controls/pooled_row.h"
#include "widgets/destination/destination_services.h"
#include "widgets/dialogs/confirmation_dialog.h"
#include "widgets/events/main_screen_events.h"
#include "widgets/events/screen_events.h"
#include "widgets/top_bar/widget_controller.h"

namespace Tavrin::Lumex {

namespace MegaBoxLogConstants {
inline constexpr const char* MEGABOX_VIEW = "MegaBoxView";
inline constexpr const char* MEGABOX_CARD = "MegaBoxCard";
inline constexpr const char* MEGABOX_AD_PLACEMENT = "RV_Megabox_Stage";
}  // namespace MegaBoxLogConstants

enum class MegaBoxStageState : std::int32_t { Locked = 0, Current = 1, Cooldown = 2, Completed = 3 };

struct ClaimMegaBoxStageEvent {
  Id MegaBoxId = 0;
};
struct ClaimMegaBoxEvent {
  Id MegaBoxId = 0;
};

class MegaBoxStagePoolable : public Pooling::Poolable {
 public:
  Ref<UIAddressableImage> icon;
  Ref<Label> titleText;
  Ref<Label> stageText;
  Ref<Label> rewardText;
  Ref<UIButton> claimAdsBtn;
  Ref<SceneObject> completed;
  Ref<SceneObject> completedOverlay;
  Ref<SceneObject> locked;
  Ref<SceneObject> timerContainer;
  Ref<Label> timerTxt;

  void SetState(MegaBoxStageState value);
  MegaBoxStageState State() const { return state; }
  // Refused, with the reason, while no video can be shown.
  void UpdateClaimButton(bool videoReady, const std::string& noVideo);

 protected:
  void OnDespawn() override;

 private:
  MegaBoxStageState state = MegaBoxStageState::Locked;
};
BOOST_DESCRIBE_STRUCT(MegaBoxStagePoolable, (),
                      (icon, titleText, stageText, rewardText, claimAdsBtn, completed, completedOverlay, locked,
                       timerContainer, timerTxt))

class MegaBoxInProgressComponent : public Behaviour {
 public:
  Ref<UIAddressableImage> chestImage;
  Ref<UIButton> claimAdBtn;
  Ref<SceneObject> timerGroup;
  Ref<Label> progressTxt;
  Ref<Label> timeTxt;
  Ref<Slider> progressWidget;
  // What the progress counts, and how much of it opens the box.
  Ref<Label> goalTxt;
};
BOOST_DESCRIBE_STRUCT(MegaBoxInProgressComponent, (),
                      (chestImage, claimAdBtn, timerGroup, progressTxt, timeTxt, progressWidget, goalTxt))

class MegaBoxCompletedComponent : public Behaviour {
 public:
  Ref<UIAddressableImage> chestImage;
  Ref<Label> collectedTxt;
  Ref<Label> timeTxt;
};
BOOST_DESCRIBE_STRUCT(MegaBoxCompletedComponent, (), (chestImage, collectedTxt, timeTxt))

class MegaBoxView : public GameView {
 public:
  Ref<UIButton> closeScreenBtn;
  Ref<SceneObject> megaBoxStagesContainer;
  Ref<CurrencyWidgetController> currencyWidgetController;
  Ref<MegaBoxInProgressComponent> megaBoxInProgressComponent;
  Ref<MegaBoxCompletedComponent> megaBoxCompletedComponent;
  // Says why the stages stay shut while no video can be shown.
  Ref<Label> noVideoText;
};
BOOST_DESCRIBE_STRUCT(MegaBoxView, (),
                      (closeScreenBtn, megaBoxStagesContainer, currencyWidgetController, megaBoxInProgressComponent,
                       megaBoxCompletedComponent, noVideoText))

// What the mega box screen works with; unset members are taken from the common locator.
struct MegaBoxScreenServices {
  DestinationServices Common;
  MegaBoxApi* MegaBoxes = nullptr;
  std::function<bool(const std::string&)> HasScreen;
};
BOOST_DESCRIBE_STRUCT(MegaBoxScreenServices, (), (Common, MegaBoxes))

class MegaBoxViewController final : public ViewController<MegaBoxView> {
 public:
  explicit MegaBoxViewController(const MegaBoxScreenServices* services) : services(services) {}
  ~MegaBoxViewController() override;

  Task<> LoadView();
  void RefreshStages();
  Task<> RefreshState();
  void RefreshMegaBoxProgress();
  void UpdateTimer();
  // Flies the stage's reward from the card just claimed to its counter.
  Task<> ClaimReward(std::int32_t nextStage, CurrencyTransactionDefinition reward);
  MegaBoxStageState GetStageState(std::int32_t index) const;
  const PooledRow<MegaBoxStagePoolable>::Places& Cards() const { return megaBoxStagesCardPoolables.Widgets(); }

 protected:
  void OnBackButton() override;
  std::string OnGetViewKey() const override { return MegaBoxLogConstants::MEGABOX_VIEW; }
  Task<> OnTransitionIn(TransitionInfoPtr info) override;
  Task<> OnTransitionOut(TransitionInfoPtr info) override;

 private:
  Task<> LoadCurrencies();
  Task<> CreateStages();
  void ClearStages();
  bool VideoReady() const;

  const MegaBoxScreenServices* services;
  PooledRow<MegaBoxStagePoolable> megaBoxStagesCardPoolables;
};

// Apart from the box's statistic state, which has the same name.
namespace MegaBoxScreen {

class MegaBoxState final : public DisplayableOf<MegaBoxViewController> {
 public:
  MegaBoxState(ViewVortexManager& manager, MegaBoxScreenServices services);
  ~MegaBoxState() override;

  void OnTimerTick() override;

 protected:
  void OnEventRegister(EventBuilder& events) override;
  Task<> OnTransitionIn(TransitionInfoPtr info) override;
  Task<> OnTransitionOut(TransitionInfoPtr info) override;

 private:
  void OnClaimMegaBoxStage(const ClaimMegaBoxStageEvent& event);
  Task<> ClaimMegaBoxStage(ClaimMegaBoxStageEvent event);
  Task<> OnClaimMegaBox(ClaimMegaBoxEvent event);
  void OnScreenClose(const ScreenCloseEvent& /*event*/) { SwitchToPreviousCheckpoint(); }
  void OnOpenShopWindow(const ShopScreenOpenEvent& event);

  MegaBoxScreenServices services;
  WaitingDialogHelper waiting;
  Subscription loadStarted;
  Subscription loadFinished;
  Logger logger = LogManager::GetLogger("MegaBoxState");
};

}  // namespace MegaBoxScreen

}  // namespace Tavrin::Lumex
