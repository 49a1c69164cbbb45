/*
 * Asks for a rating in two ways that share one asset key and one set of services. ShowRateUsPopup
 * shows RateUsPopup, whose button runs the review flow directly. RegisterRateUsScreen makes
 * RateUsPopupState, whose controller tracks the tapped star and decides whether the review flow
 * runs. The controller leaves by firing ScreenCloseEvent, which the state answers by switching to
 * the previous checkpoint. Both ways call FillFromLocator before they use a service.
 */
#include "screens/rate_us/rate_us.h"

#include <cmath>
#include <numbers>

#include "framework/content/game_configuration.h"
#include "framework/host/common_locator.h"
#include "framework/navigation/view_vortex_manager.h"
#include "screens/rate_us/rate_us_screen_names.h"
#include "sdk/app/rate_me.h"
#include "sdk/core/core.h"
#include "sdk/texts/texts.h"

namespace Tavrin::Lumex {

// Fills members that are still empty, so functions handed in by the caller win. Without a
// configuration the defaults answer "in review" and "do not show", which makes the screen close as
// soon as it opens. The rate-me service is looked up here to decide whether a flow exists, and
// again at the tap, so the lambda holds no pointer to it.
void RateUsServices::FillFromLocator() {
  const auto config = CommonLocator::Global().TryGet<GeneralConfigApi>();
  if (!IsInReviewMode) {
    IsInReviewMode = [config] { return !config || config->IsInReviewMode(); };
  }
  if (!ShowDuringReview) {
    ShowDuringReview = [config] { return config && config->ShouldShowRateUsWhenReviewMode(); };
  }
  if (!LaunchReviewFlow && Ombrel::Core::GetService<Ombrel::IRateMeService>()) {
    LaunchReviewFlow = [] {
      if (const auto rateMe = Ombrel::Core::GetService<Ombrel::IRateMeService>()) {
        rateMe->LaunchReviewFlow();
      }
    };
  }
}

Task<> RateUsPopup::OnShow(std::shared_ptr<RateUsPopupData> /*data*/) {
  RateUsServices services;
  services.FillFromLocator();
  launch = services.LaunchReviewFlow;
  starsContent->SetActive(false);
  noStarsMessage->SetActive(false);
  // The callers name the dialog "RateUs"; the player reads its title.
  if (const auto texts = CommonLocator::Global().TryGet<ITextsApi>(); texts && headerText) {
    headerText->SetText(texts->GetText(RateUsTexts::Title));
  }
  // The dialog stays open after a rating; its close button closes it.
  rateButton->AddEventTrigger([this] {
    if (launch) {
      launch();
    }
  });
  co_return;
}

Task<> RateUsViewController::OnSetup() {
  // Must come before OnTransitionIn, which calls IsInReviewMode without a check; calling an empty
  // std::function throws.
  services.FillFromLocator();
  currentRating = -1;
  co_return;
}

Task<> RateUsViewController::OnTransitionIn(TransitionInfoPtr /*info*/) {
  // Read once per opening and kept, so the stars, the rate button and OnRateMeClicked agree even
  // if the configuration changes meanwhile.
  isReviewMode = services.IsInReviewMode();
  if (isReviewMode && !services.ShowDuringReview()) {
    Close();
    co_return;
  }
  RateUsView* view = View();
  if (const auto texts = CommonLocator::Global().TryGet<ITextsApi>()) {
    view->headerText->SetText(texts->GetText(RateUsTexts::Title));
  }
  view->starsContent->SetActive(!isReviewMode);
  view->noStarsMessage->SetActive(isReviewMode);
  if (!isReviewMode) {
    SetStars();
    for (std::size_t index = 0; index < view->stars.size(); ++index) {
      if (UIButton* star = view->stars[index].Get()) {
        star->AddEventTrigger([this, index] { OnStarClicked(static_cast<std::int32_t>(index)); });
      }
    }
  } else {
    view->rateButton->SetState(UIButtonState::Default);
  }
  view->closeButton->Object().SetActive(true);
  closeClicked = view->closeButton->Clicked.Subscribe([this] { Close(); });
  view->rateButton->AddEventTrigger([this] { OnRateMeClicked(); });
}

void RateUsViewController::OnStarClicked(std::int32_t starIndex) {
  currentRating = starIndex;
  SetStars();
}

// Lights the stars up to the current rating: index 2 lights 0, 1 and 2, while -1 lights none and
// leaves the rate button disabled until a star is tapped.
void RateUsViewController::SetStars() {
  RateUsView* view = View();
  for (std::size_t index = 0; index < view->stars.size(); ++index) {
    if (UIButton* star = view->stars[index].Get()) {
      star->Control().Item().SetProperty("lit", static_cast<std::int32_t>(index) <= currentRating);
    }
  }
  view->rateButton->SetState(isReviewMode || currentRating >= 0 ? UIButtonState::Default : UIButtonState::Disabled);
}

void RateUsViewController::OnRateMeClicked() {
  // One or two stars close without asking the store.
  if ((isReviewMode || currentRating >= MinRating) && services.LaunchReviewFlow) {
    services.LaunchReviewFlow();
  }
  Close();
}

void RateUsView::OnTimerTick() {
  GameView::OnTimerTick();
  Image* star = callToActionStar.Get();
  if (star == nullptr) {
    return;
  }
  const double seconds = Object().Loop().Time().RealTime;
  Colour tint = star->Tint();
  // Maps the sine from -1..1 to an alpha of 0..1. At speed 1, time 0 gives 0.5, time 0.5 gives 1
  // and time 1.5 gives 0.
  tint.a = static_cast<float>(0.5 * std::sin(seconds * std::numbers::pi * callToActionAnimationSpeed) + 0.5);
  star->SetTint(tint);
}

void RateUsViewController::OnBackButton() {
  RateUsView* view = View();
  // Back goes through the button's own click, so it takes the same path as a tap, and does nothing
  // while the button is hidden.
  if (view && view->closeButton && view->closeButton->Object().ActiveInHierarchy()) {
    view->closeButton->Click();
  }
}

void RateUsPopupState::OnEventRegister(EventBuilder& events) {
  events.AddListener(*this, &RateUsPopupState::OnClose);
}

void ShowRateUsPopup(DialogManager& dialogs) {
  auto data = std::make_shared<RateUsPopupData>();
  data->HeaderText = "RateUs";
  // The dialog manager is captured by reference, so it must outlive the dialog.
  data->OnCancelAction = [&dialogs] { dialogs.Hide(); };
  Detach(dialogs.Show<RateUsPopup>(std::move(data), true));
}

void RegisterRateUsScreen(ViewVortexManager& navigation, RateUsServices services) {
  navigation.RegisterDisplayable(DisplayableDefinition{
      .Name = ScreenNames::RateUs, .Make = [services](ViewVortexManager& manager) -> std::unique_ptr<Displayable> {
        return std::make_unique<RateUsPopupState>(manager, services);
      }});
}

void AddRateUsBehaviours(BehaviourTypes& types) {
  types.Add<RateUsPopup>("RateUsPopup");
  types.Add<RateUsView>("RateUsView", {"callToActionStar"});
}

}  // namespace Tavrin::Lumex
