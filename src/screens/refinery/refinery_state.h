// The destination screen of one refinery. From it the player feeds each recipe input by train, starts production in
// the free slots, finishes one now for gems or a video, claims the product into the stock, buys the next slot and
// upgrades the refinery. All of it goes through the refinery client API; the screen refreshes from its copy. The
// screen itself opens the refinery, runs the train bars and their trips, and hands the production row to its
// RefineryProduction.
#pragma once

#include <any>
#include <memory>
#include <optional>
#include <string>

#include "screens/refinery/refinery_production.h"
#include "screens/refinery/refinery_view_controller.h"
#include "widgets/destination/destination_steps.h"
#include "widgets/dialogs/speedup_dialog.h"
#include "widgets/train_list/train_scroll_sub_state_controller.h"
#include "world/environment/destinations/refinery_environment.h"

namespace Tavrin::Lumex {

class RefineryState final : public ADestinationState<RefineryViewController> {
 public:
  static constexpr const char* Trigger = "RefineryScreen";

  RefineryState(ViewVortexManager& manager, RefineryScreenServices services);
  ~RefineryState() override;

  void OnTimerTick() override;
  std::any ParseDeeplinkData(std::string text) override;

  const std::optional<RefineryModel>& Model() const { return model; }
  RefineryActiveTrainBar ActiveTrainBar() const { return activeTrainBar; }
  std::int32_t SelectedRecipeSlot() const { return selectedRecipeSlot; }
  bool UseEnvironment() const { return useEnvironment; }
  TrainScrollSubStateController* SendList() const { return sendList.get(); }
  TrainScrollSubStateController* FetchList() const { return fetchList.get(); }

  // The fetch bar, which no control of the screen opens yet.
  Task<> SetupFetchTrainBar();
  Task<> FetchTrain(Id trainId);

 protected:
  void OnEventRegister(EventBuilder& events) override;
  Task<> Open(TransitionInfoPtr info) override;
  Task<> OnTransitionOut(TransitionInfoPtr info) override;
  void OnTrainSend(const TrainWidgetSendEvent& event) override;
  void OnTrainCollect(const TrainWidgetOnCollectEvent& event) override;
  void OnTrainSpeedupHandler(const TrainWidgetSpeedupEvent& event) override;

 private:
  void GoBackToMap(const std::string& error);

  void OnOpenSendTrainBar(const OpenSendTrainBarEvent& event);
  void OnCloseTrainBar(const CloseTrainBarEvent& event);
  void OnStartProduction(const StartProductionEvent& event) { production.Start(event.SlotIndex); }
  void OnUpdateScreen(const UpdateScreenEvent& /*event*/) { production.Refresh(); }
  void OnSpeedupProductionSlot(const SpeedupProductionSlotEvent& event) { production.OfferSpeedUp(event.SlotIndex); }
  void OnClaimProductionSlot(const ClaimProductionSlotEvent& event) { production.Claim(event); }
  void OnWatchAdProductionSlot(const WatchAdProductionSlotEvent& event) { production.WatchAd(event.SlotIndex); }
  void OnBuyProductionSlot(const BuyProductionSlotEvent& /*event*/) { production.OfferSlot(); }
  void OnUpgradeRefinery(const UpgradeRefineryEvent& /*event*/) { production.OfferUpgrade(); }

  void ClearTrainBar();
  Task<> OpenSendBar(std::int32_t recipeSlotIndex);
  Task<> CloseBar();
  Task<> SetupSendTrainBar(std::int32_t recipeSlotIndex);
  Task<> SendTrain(TrainWidgetSendEvent event) override;
  Task<> OnDeliveryFinished();
  Task<> RedrawRecipeSlots();
  Task<> RedrawBar(TrainScrollSubStateController* bar);
  Task<> CollectTrain(TripEnd end);
  // The flag travels with each request: a video offered and not watched leaves a later paid speed-up paid.
  Task<> ConfirmTrainSpeedup(TrainWidgetSpeedupEvent event, bool seenVideo);
  Task<> Tick();

  void ShowRefusal(const std::string& error, ToastType type);
  TripAnalytics Trip(const char* kind) const;
  // A bar's data over the refinery on screen: its cards' key, the refinery's trip times and the model.
  template <typename BarData>
  std::shared_ptr<BarData> DataOfBar(const Refinery& refinery) const;
  std::shared_ptr<RefinerySendTrainSubControllerData> SendData(std::int32_t recipeSlotIndex) const;
  Refinery* TheRefinery() const { return model ? model->Refinery() : nullptr; }

  RefineryScreenServices services;
  std::optional<RefineryModel> model;
  std::unique_ptr<TrainScrollSubStateController> sendList;
  std::unique_ptr<TrainScrollSubStateController> fetchList;
  RefineryActiveTrainBar activeTrainBar = RefineryActiveTrainBar::None;
  std::int32_t selectedRecipeSlot = 0;
  bool useEnvironment = true;
  bool ticking = false;
  DestinationSpeedup trainSpeedup;
  RefineryProduction production;
};

}  // namespace Tavrin::Lumex
