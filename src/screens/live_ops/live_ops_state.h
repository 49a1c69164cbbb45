// The live event's screen: its title, the line that leads to its quests, the stage track with the final reward, and the
// panel with the countdown, the stage in progress and the shop's offers. From it the player claims stage rewards,
// plainly or after a rewarded video. It reads the event the client holds and sends only the stage claims; the first
// visit of this installation shows an overlay that explains the event.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include <boost/describe.hpp>

#include "framework/navigation/displayable.h"
#include "framework/services/log_manager.h"
#include "screens/live_ops/live_ops_screen_names.h"
#include "screens/live_ops/live_ops_track.h"
#include "widgets/destination/destination_services.h"
#include "widgets/events/main_screen_events.h"
#include "widgets/events/screen_events.h"
#include "widgets/top_bar/widget_controller.h"

namespace Tavrin::Lumex {

namespace LiveOpsScreen {
inline constexpr const char* Name = ScreenNames::LiveOps;
inline constexpr const char* ViewKey = "LiveOpsView";
inline constexpr const char* VideoPlacement = "RV_LiveOpsStage";
// Beginnings of keys, which the event's name key ends: no texts of their own.
inline constexpr std::string_view HeaderPrefix{"UI/States/LiveOpsScreen/Header/"};
inline constexpr std::string_view TaskInfoPrefix{"UI/States/LiveOpsScreen/TaskInfo/"};
inline constexpr std::string_view TaskButtonPrefix{"UI/States/LiveOpsScreen/TaskButton/"};
}  // namespace LiveOpsScreen

// What the event's screens work with; unset members are taken from the common locator.
struct LiveOpsScreenServices {
  DestinationServices Common;
  LiveOpsEventApi* LiveOps = nullptr;
  // Where the first visit's overlay is marked shown; without them it never shows.
  Preferences* Marks = nullptr;
  // Whether the game has the screen of that name; the registration sets it where it is unset.
  std::function<bool(const std::string&)> HasScreen;

  LiveOpsTrackServices Track() const;
};
BOOST_DESCRIBE_STRUCT(LiveOpsScreenServices, (), (Common, LiveOps, Marks))

class LiveOpsView : public GameView {
 public:
  Ref<Label> headerText;
  Ref<UIButton> closeButton;
  Ref<LiveOpsLeftContainerController> leftController;
  Ref<LiveOpsRewardController> rewardController;
  Ref<CurrencyWidgetController> currencyWidgetController;
  Ref<ScrollView> scrollRect;
  Ref<UIButton> taskButton;
  Ref<Label> taskText;
  Ref<UIAddressableImage> backgroundImage;
  Ref<LiveOpsTutorialScreen> tutorialScreen;
};
BOOST_DESCRIBE_STRUCT(LiveOpsView, (),
                      (headerText, closeButton, leftController, rewardController, currencyWidgetController, scrollRect,
                       taskButton, taskText, backgroundImage, tutorialScreen))

class LiveOpsViewController final : public ViewController<LiveOpsView> {
 public:
  explicit LiveOpsViewController(const LiveOpsScreenServices* services) : services(services) {}
  ~LiveOpsViewController() override;

  // Titles, the task line, the track, the panel and the background, for the event the listener follows.
  Task<> LoadLiveOpsPass(const LiveOpsEventStatisticListener* listener, EventStateData state);
  void UpdateProgressBar(const LiveOpsEventStatisticListener& listener);
  Task<> UpdateWidgetsAtStage(LiveOpsEventStageModel stageModel, LiveOpsEventStageDefinition stage,
                              const LiveOpsEventStatisticListener* listener);
  // Flies a claimed reward's currencies from the point into the top bar.
  Task<> AnimateCurrency(glm::vec2 from, Reward reward);
  // Centres the track on the player's progress.
  void SelectAndFocusOnItem();
  void OnUpdate(EventStateData state);

 protected:
  std::string OnGetViewKey() const override { return LiveOpsScreen::ViewKey; }
  Task<> OnTransitionIn(TransitionInfoPtr info) override;
  Task<> OnTransitionOut(TransitionInfoPtr info) override;
  // Hides the first visit's overlay while it shows, and closes the screen otherwise.
  void OnBackButton() override;

 private:
  const LiveOpsScreenServices* services;
};

class LiveOpsState final : public DisplayableOf<LiveOpsViewController> {
 public:
  LiveOpsState(ViewVortexManager& manager, LiveOpsScreenServices services);
  ~LiveOpsState() override;

  void OnTimerTick() override;

 protected:
  void OnEventRegister(EventBuilder& events) override;
  Task<> OnTransitionIn(TransitionInfoPtr info) override;

 private:
  void OnCloseEvent(const ScreenCloseEvent& /*event*/) { SwitchToPreviousCheckpoint(); }
  Task<> OnClaimEvent(LiveOpsClaimEvent event);
  void OnVideoClaimEvent(const LiveOpsVideoClaimEvent& event);
  void OnShopScreenOpenEvent(const ShopScreenOpenEvent& event);
  // The odds of a stage's reward.
  void OnShowGachaContentDialogEvent(const ShowGachaContentDialogEvent& event);
  void OnQuestLogOpenHandler(const OpenQuestScreenEvent& event);

  LiveOpsScreenServices services;
  Logger logger = LogManager::GetLogger("LiveOpsState");
};

}  // namespace Tavrin::Lumex
