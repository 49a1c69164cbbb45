// The factory screen: the continent's one factory, from which the player starts recipes into its queue, claims
// finished output from its storage into the stock, buys queue places and storage slots, and finishes the running
// production now for gems or a video. It reads the factory API's copy whenever it acts, and without a factory it goes
// back to the map.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <boost/describe.hpp>

#include "client/factory/factory_api.h"
#include "screens/factory/factory_view.h"
#include "widgets/destination/destination_routes.h"
#include "widgets/destination/destination_screen.h"
#include "widgets/destination/production_dialogs.h"

namespace Tavrin::Lumex {

struct FactoryScreenServices {
  DestinationServices Common;
  FactoryApi* Factory = nullptr;
};
BOOST_DESCRIBE_STRUCT(FactoryScreenServices, (), (Common, Factory))

class FactoryViewController final : public ClosedByBackKey<FactoryView, &FactoryView::closeButton> {
 public:
  explicit FactoryViewController(FactoryScreenServices services) : services(std::move(services)) {}
  ~FactoryViewController() override;

  void OnTimerTick() override;

  Task<> SpawnRecipes(FactoryDefinition definition);
  Task<> SetupProductionCard(Factory factory);
  Task<> SetupStorageSlotCards(Factory factory, FactoryDefinition definition);
  Task<> SetupFactoryQueueCards(Factory factory, FactoryDefinition definition);
  Task<> UpdateCurrencyWidgetManager();
  Task<> AnimateCollect(glm::vec2 from, CurrencyTransactionDefinition reward);

  FactoryView& TheView() const { return *View(); }
  const std::vector<Ref<FactoryRecipeCard>>& Cards() const { return cards; }

 protected:
  std::string OnGetViewKey() const override { return "FactoryView"; }
  Task<> OnTransitionIn(TransitionInfoPtr info) override;
  Task<> OnTransitionOut(TransitionInfoPtr info) override;

 private:
  FactoryCardServices CardServices() const { return {.Common = &services.Common}; }
  // One redraw of the cards from the factory brought up to now; a tick that finds the last still running is skipped.
  Task<> Redraw();

  FactoryScreenServices services;
  std::vector<Ref<FactoryRecipeCard>> cards;
  bool ticking = false;
};

class FactoryState final : public ADestinationRoutes {
 public:
  FactoryState(ViewVortexManager& manager, FactoryScreenServices services);
  ~FactoryState() override;

  FactoryViewController& ViewController() const { return static_cast<FactoryViewController&>(Controller()); }

 protected:
  void OnEventRegister(EventBuilder& events) override;
  Task<> OnTransitionIn(TransitionInfoPtr info) override;

 private:
  void OnCloseEvent(const ScreenCloseEvent& /*event*/) { SwitchToPreviousCheckpoint(); }
  void OnBuyStorageSlotEvent(const FactoryStorageBuyEvent& event);
  void OnBuyQueueSlotEvent(const FactoryQueueBuyEvent& event);
  Task<> OnStartFactoryProductionEvent(StartFactoryProductionEvent event);
  Task<> OnStorageSlotClaimEvent(FactoryStorageClaimEvent event);
  Task<> OnSpeedupProductionEvent(SpeedupFactoryProductionEvent event);
  Task<> OnWatchAdProductionEvent(WatchAdFactoryProductionEvent event);

  // Hides the top dialog, sends, toasts a refusal and redraws the top bar and the recipes' buttons.
  Task<> Request(std::function<Task<Result>()> send);
  Task<> Send(std::function<Task<Result>()> send);
  // The claim flies the product to its counter, then offers an interstitial; a refusal shows nothing.
  Task<> ClaimStorageSlot(FactoryStorageClaimEvent claim);
  Task<> SpeedUpForAds();
  void ShowBuyDialog(const CurrencyTransactionDefinition* price, std::string assetKey,
                     std::function<Task<Result>()> buy);
  void HideTopDialog();
  void ShowRefusal(const std::string& error);
  // The factory and its definition, or none while the continent has no factory.
  const Factory* TheFactory() const;
  const FactoryDefinition* DefinitionOf(const Factory& factory) const;

  FactoryScreenServices services;
};

void RegisterFactoryScreen(ViewVortexManager& navigation, FactoryScreenServices services = {});
void AddFactoryScreenBehaviours(BehaviourTypes& types);

}  // namespace Tavrin::Lumex
