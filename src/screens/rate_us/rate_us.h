// Asking the player to rate the game: a plain dialog with one rate button, and a screen with a row of stars where a
// rating of three stars or more hands over to the store's review. While the build is in store review the screen shows
// a message instead of the stars, or does not open at all. The store's review flow is the platform's; where the game
// has none, rating only closes.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include <boost/describe.hpp>

#include "engine/scene/behaviour_types.h"
#include "framework/navigation/displayable.h"
#include "widgets/controls/ui_button.h"
#include "widgets/dialogs/dialog_manager.h"
#include "widgets/events/screen_events.h"

namespace Tavrin::Lumex {

// What the rating asks of the rest of the game; unset members are taken from the common locator.
struct RateUsServices {
  // Whether the build is in store review; in review when nothing answers.
  std::function<bool()> IsInReviewMode;
  // Whether the screen still opens during review.
  std::function<bool()> ShowDuringReview;
  // The platform's review flow; empty where the game has none, which the library's rate-me service fills.
  std::function<void()> LaunchReviewFlow;

  void FillFromLocator();
};

namespace RateUsTexts {
inline constexpr const char* Title = "UI/Popup/RateUs/Title";
}  // namespace RateUsTexts

struct RateUsPopupData : ADialogData {
  RateUsPopupData() { DialogAssetKey = "Popup_RateUs"; }
};

class RateUsPopup : public ADialogOf<RateUsPopupData> {
 public:
  Ref<UIButton> rateButton;
  // The screen's parts, which the dialog does not show.
  Ref<SceneObject> starsContent;
  Ref<SceneObject> noStarsMessage;

 protected:
  Task<> OnShow(std::shared_ptr<RateUsPopupData> data) override;
  void OnClear() override { launch = nullptr; }

 private:
  std::function<void()> launch;
};
BOOST_DESCRIBE_STRUCT(RateUsPopup, (ADialog), (rateButton, starsContent, noStarsMessage))

class RateUsView : public GameView {
 public:
  Ref<UIButton> rateButton;
  // The frame's own close button.
  Ref<Button> closeButton;
  Ref<SceneObject> starsContent;
  Ref<SceneObject> noStarsMessage;
  // The stars, lowest rating first.
  std::vector<Ref<UIButton>> stars;
  Ref<Image> callToActionStar;
  Ref<Label> headerText;
  // How fast the call-to-action star pulses: at 1 it fades out and back in every two seconds.
  float callToActionAnimationSpeed = 1;

  // The call-to-action star fades in and out on the loop's real time, whatever the game's time scale.
  void OnTimerTick() override;
};
BOOST_DESCRIBE_STRUCT(RateUsView, (),
                      (rateButton, closeButton, starsContent, noStarsMessage, stars, callToActionStar, headerText,
                       callToActionAnimationSpeed))

class RateUsViewController : public ViewController<RateUsView> {
 public:
  // The lowest star index that goes on to the store's review: the third star.
  static constexpr std::int32_t MinRating = 2;

  explicit RateUsViewController(RateUsServices services) : services(std::move(services)) {}

  void OnStarClicked(std::int32_t starIndex);
  void OnRateMeClicked();
  std::int32_t CurrentRating() const { return currentRating; }
  bool IsReviewMode() const { return isReviewMode; }

 protected:
  std::string OnGetViewKey() const override { return "Popup_RateUs"; }
  Task<> OnSetup() override;
  Task<> OnTransitionIn(TransitionInfoPtr info) override;
  Task<> OnTransitionOut(TransitionInfoPtr /*info*/) override {
    closeClicked.Reset();
    co_return;
  }
  void OnBackButton() override;

 private:
  void SetStars();
  void Close() { Events().FireEvent(ScreenCloseEvent{}); }

  RateUsServices services;
  Subscription closeClicked;
  std::int32_t currentRating = -1;
  bool isReviewMode = false;
};

class RateUsPopupState final : public DisplayableOf<RateUsViewController> {
 public:
  explicit RateUsPopupState(ViewVortexManager& manager, RateUsServices services = {})
      : DisplayableOf(manager, std::make_unique<RateUsViewController>(std::move(services))) {}

 protected:
  void OnEventRegister(EventBuilder& events) override;
  Task<> OnTransitionIn(TransitionInfoPtr /*info*/) override { co_return; }

 private:
  void OnClose(const ScreenCloseEvent& /*event*/) { SwitchToPreviousCheckpoint(); }
};

// Shows the plain rating dialog over what is open.
void ShowRateUsPopup(DialogManager& dialogs);

void RegisterRateUsScreen(ViewVortexManager& navigation, RateUsServices services = {});
void AddRateUsBehaviours(BehaviourTypes& types);

}  // namespace Tavrin::Lumex
