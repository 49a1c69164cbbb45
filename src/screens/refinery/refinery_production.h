// The refinery screen's row of production slots and its level: a run started in a free slot, finished now for gems or
// a video, and claimed into the stock; the next slot bought and the refinery upgraded, each through its dialog. The
// screen owns it, routes the row's events to it, and redraws its train bars when it is asked to.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "base/async/lifetime.h"
#include "base/async/task.h"
#include "screens/refinery/refinery_upgrade_dialog.h"
#include "screens/refinery/refinery_view_controller.h"
#include "widgets/destination/production_dialogs.h"

namespace Tavrin::Lumex {

// What the production row asks of its screen.
struct RefineryProductionHooks {
  // Runs a request that the screen finishes before it may leave.
  std::function<void(Task<>)> Run;
  // Redraw the recipe inputs with the one the send bar carries marked, and the cards of the send bar and of the fetch
  // bar, after the refinery or the stock changed.
  std::function<Task<>()> RedrawRecipeSlots;
  std::function<Task<>()> RedrawSendBar;
  std::function<Task<>()> RedrawFetchBar;
};

class RefineryProduction final : public Lifetime {
 public:
  RefineryProduction(const RefineryScreenServices& services, RefineryViewController& view,
                     RefineryProductionHooks hooks)
      : services(services), view(view), hooks(std::move(hooks)) {}
  ~RefineryProduction() override { EndLifetime(); }

  // The refinery whose row is shown; none once the screen has nothing to show.
  void Show(RefineryModel shown) { model = std::move(shown); }
  void Clear() { model.reset(); }

  void Start(std::int32_t slotIndex);
  void Claim(ClaimProductionSlotEvent event);
  // The dialog that finishes a run now for its price in gems.
  void OfferSpeedUp(std::int32_t slotIndex);
  void WatchAd(std::int32_t slotIndex);
  // The dialog that buys the first locked slot, whichever card was tapped.
  void OfferSlot();
  // The dialog of the step to the next level, which the top level lacks.
  void OfferUpgrade();
  // The row's buttons and the fetch bar after the screen changed around them.
  void Refresh();
  void HideDialogs();

 private:
  Task<> StartProduction(std::int32_t slotIndex);
  Task<> ClaimProduction(ClaimProductionSlotEvent event);
  Task<> SpeedUpProduction(std::int32_t slotIndex, bool video);
  Task<> BuyProductionSlot();
  Task<> Upgrade();
  Task<> RefreshScreen();
  void SendUpgradeAnalytics(const Refinery& refinery) const;

  DialogManager* Dialogs() const { return services.Common.Dialogs; }
  void HideDialog(ADialog* dialog);
  // Shows a dialog over any open one and keeps it, to hide it when the player answers.
  template <typename TDialog>
  Task<> ShowDialog(std::shared_ptr<typename TDialog::Data> data, Ref<TDialog>* shown);
  void ShowRefusal(const std::string& error, ToastType type);
  Refinery* TheRefinery() const { return model ? model->Refinery() : nullptr; }

  const RefineryScreenServices& services;
  RefineryViewController& view;
  RefineryProductionHooks hooks;
  std::optional<RefineryModel> model;
  Ref<SpeedupProductionDialog> productionSpeedupDialog;
  Ref<BuySlotDialog> buySlotDialog;
  Ref<UpgradeRefineryDialog> upgradeDialog;
};

}  // namespace Tavrin::Lumex
