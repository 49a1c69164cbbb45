// The destination screen of one mine. From it the player sends idle trains to load the resource, collects trains that
// are back, finishes trips early for gems or a video, upgrades the mine, refills it at once, and buys it when it is
// still locked. All of it goes through the mine client API; the screen advances the cached mine every tick, so that
// the map sees the same stock.
#pragma once

#include <any>
#include <memory>
#include <optional>
#include <string>

#include "screens/mine/mine_view_controller.h"
#include "widgets/destination/destination_steps.h"
#include "widgets/dialogs/confirmation_dialog.h"
#include "widgets/dialogs/speedup_dialog.h"
#include "widgets/train_list/train_scroll_sub_state_controller.h"

namespace Tavrin::Lumex {

class MineState final : public ADestinationState<MineViewController> {
 public:
  static constexpr const char* Trigger = "MineScreen";

  MineState(ViewVortexManager& manager, MineScreenServices services);
  ~MineState() override;

  void OnTimerTick() override;
  std::any ParseDeeplinkData(std::string text) override;

  // What the screen shows, for the tick and for tests.
  const std::shared_ptr<MineProcess>& Process() const { return mineProcess; }
  bool UseEnvironment() const { return useEnvironment; }

 protected:
  void OnEventRegister(EventBuilder& events) override;
  Task<> Open(TransitionInfoPtr info) override;
  Task<> OnTransitionOut(TransitionInfoPtr info) override;
  void OnTrainCollect(const TrainWidgetOnCollectEvent& event) override;
  void OnTrainSpeedupHandler(const TrainWidgetSpeedupEvent& event) override;

 private:
  Task<> SendTrain(TrainWidgetSendEvent event) override;
  // Collects a train back, or finishes its trip early. How a speed-up is paid travels with its one request: a video
  // that was offered and not watched leaves a later paid speed-up paid.
  Task<> EndTrip(TripEnd end);
  // An upgrade the player can pay is asked first, with its price and what it brings; one that cannot be paid goes
  // straight to the refusal, which says what is missing.
  Task<> OnUpgrade(MineUpgradeEvent event);
  Task<> Upgrade();
  Task<> OnReplenish(MineReplenishEvent event);
  void OnVideoReplenish(const MineVideoReplenishEvent& event);
  Task<> OnUnlockClick();
  Task<> Tick();

  Mine* TheMine() const;
  NewTextRowDialogData UpgradeDialogData(const MineLevelDefinition& current, const MineLevelDefinition& next) const;
  TripAnalytics Trip() const;
  std::shared_ptr<MineDestinationTrainSubControllerData> ListData() const;

  MineScreenServices services;
  std::shared_ptr<MineProcess> mineProcess;
  Id mineId = 0;
  std::optional<MineDefinition> mineDefinition;
  bool useEnvironment = true;
  bool ticking = false;
  DestinationSpeedup speedup;
};

}  // namespace Tavrin::Lumex
