// The gacha reward reveal: one won train, or one won amount of gears, rises on the depot's turntable and its card is
// shown. The player may skip the reveal and turn the model by dragging, and claims with the card's button; a train the
// player already owned turns into currencies, which fly to the top bar. While the reveal runs, the top bar shows the
// balances without what was won, and counts up to them at the claim. Then the screen goes back to the screen it came
// from, or to the first checkpoint when its opener asks for that.
#pragma once

#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include <boost/describe.hpp>

#include "client/currency/currency_cache.h"
#include "screens/depot/depot_services.h"
#include "screens/gacha/gacha_reward_view.h"
#include "screens/rewards/reward_screen_data.h"
#include "widgets/events/screen_events.h"
#include "widgets/onboarding/evolution_tutorial.h"

namespace Tavrin::Lumex {

// The skip button's press.
struct SkipGachaEvent {};

struct GachaScreenServices {
  DepotScreenServices Depot;
  // Whether the main tutorial is past the step; without it every step counts as past.
  std::function<bool(Id step)> IsPastMainOnboardingStep;
  // The evolution tutorial, which a converted train starts; without it the reveal only goes back.
  OnboardingEvolutionTutorialService* EvolutionTutorial = nullptr;

  void FillFromLocator();
};
BOOST_DESCRIBE_STRUCT(GachaScreenServices, (), (Depot, EvolutionTutorial))

class GachaRewardViewController : public ViewController<GachaRewardView> {
 public:
  // The tutorial step after which the reveal may be skipped.
  static constexpr Id SkipOnboardingStep = 28;

  explicit GachaRewardViewController(GachaScreenServices& services) : services(services) {}

  Task<> LoadDepot(std::string depotKey);
  Task<> LoadTrainFromUnderground(std::string modelKey, std::string timelineKey);
  // Done when the reveal has played or been skipped; the turntable then turns as the player drags.
  Task<> WaitUntilRevealAnimationFinished();
  void SetSkipButtonActive(bool active);
  // The "new" ribbon shows for a train the player did not have; a train turned into blueprints starts the evolution
  // tutorial once the reveal has finished.
  void LoadHeader(const Reward& reward);
  // Fills the card and makes each of its buttons claim.
  Task<> LoadInfoCard(Reward reward);
  Task<> UpdateCurrencyWidgetManager();
  void RunGachaInfoAnimation();
  Task<> ConvertTrain();
  Task<> PlayClaimAnimation();
  // Each currency of the reward flies from its place on the card to the top bar; done when all have landed.
  Task<> AnimateCollect(Reward reward);
  Task<> WaitUntilConvertAnimationFinished();
  void ReleaseTrain();
  void ResetRotationTarget();
  Task<> Wait(TimeSpan span);
  Task<> WaitUntil(std::function<bool()> condition);

  // The top bar shows the balances less the price until `ReleaseHeldBack`; the balances themselves do not change.
  void HoldBack(const Price& price);
  void ReleaseHeldBack();
  bool IsHoldingBack() const { return heldBalances != nullptr; }

  DepotSceneDataModel* DepotScene() const { return depotSceneDataModel; }
  void OnBackButton() override {}

 protected:
  std::string OnGetViewKey() const override { return "GachaRewardView"; }
  Task<> OnTransitionIn(TransitionInfoPtr info) override;
  Task<> OnTransitionOut(TransitionInfoPtr info) override;

 private:
  DepotComponent* Depot() const { return depotSceneDataModel ? depotSceneDataModel->DepotComponent() : nullptr; }
  GachaCardServices CardServices() const;
  // Points the evolution tutorial at the card's last claim button.
  Task<> TryStartEvolutionTutorial();
  TopBarServices BarServices() const;

  GachaScreenServices& services;
  DepotSceneDataModel* depotSceneDataModel = nullptr;
  std::unique_ptr<CurrencyCache> heldBalances;
};

class GachaRewardState : public DisplayableOf<GachaRewardViewController> {
 public:
  GachaRewardState(ViewVortexManager& manager, GachaScreenServices services);

  // The screen's bus, on which the evolution tutorial raises its switch.
  EventBuilder& ScreenEvents() const { return Events(); }
  bool IsRewardClaimed() const { return isRewardClaimed; }
  const Reward& ShownReward() const { return reward; }

 protected:
  void OnEventRegister(EventBuilder& events) override;
  Task<> OnTransitionIn(TransitionInfoPtr info) override;
  Task<> OnTransitionOut(TransitionInfoPtr info) override;

 private:
  Task<> OnScreenCloseHandler(ScreenCloseEvent event);
  Task<> OnSkipGachaHandler(SkipGachaEvent event);
  void OnOpenShopWindow(const ShopScreenOpenEvent& event);
  void OnOnboardingSwitchStateEvent(const OnboardingEvolutionTutorialStateSwitchEvent& event);
  // The model's and the timeline's keys of the reveal; two empty keys when the reward names neither.
  std::pair<std::string, std::string> RevealKeys() const;
  void Leave();

  GachaRewardState(ViewVortexManager& manager, std::unique_ptr<GachaScreenServices> boxed);

  // Boxed so that the view controller, made before the state's members, can hold on to them.
  std::unique_ptr<GachaScreenServices> services;
  GachaRewardOpenEvent openEvent;
  Reward reward;
  bool isRewardClaimed = false;
  // What the map drew when the reveal opened; the map's screen may hand straight on to another screen over it
  // without opening itself, so the reveal gives the world back as it found it.
  RenderState renderStateOnEntry = RenderState::WorldAndUI;
  // Counts the openings, so that steps of an earlier one that resume late do nothing.
  std::uint64_t opening = 0;
};

}  // namespace Tavrin::Lumex
