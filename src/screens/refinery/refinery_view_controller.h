// The refinery screen's view controller: it fills the recipe slots, the product, the level and the row of production
// cards from the model, binds their buttons to the screen's events, ticks the cards, and owns the two train bars'
// view sides.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include <boost/describe.hpp>

#include "client/map/continent_api.h"
#include "client/refinery/refinery_api.h"
#include "screens/refinery/refinery_train_list.h"
#include "screens/refinery/refinery_view.h"

namespace Tavrin::Lumex {

// What the refinery screen works with besides what every destination screen does.
struct RefineryScreenServices {
  DestinationServices Common;
  RefineryApi* Refineries = nullptr;
  ContinentApi* Continent = nullptr;
};
BOOST_DESCRIBE_STRUCT(RefineryScreenServices, (), (Common, Refineries, Continent))

namespace RefineryAds {
inline constexpr const char* WatchAdsIcon = "Icon_WatchAds";
}  // namespace RefineryAds

// The price of buying a locked production slot: the first row of its buy definition; none without one.
const CurrencyTransactionDefinition* SlotBuyPrice(const RefineryDefinition& definition, std::int32_t slotIndex);
// What opens a locked slot that cannot be bought yet: the line to buy before it, and its price then; empty for the
// first locked slot and for an open one.
std::string LockedSlotGate(const RefineryModel& model, const RefineryProductionSlot& slot,
                           const DestinationServices& services);
// Exactly the first locked slot can be bought, and only when it has a price.
bool CanBePurchased(const RefineryModel& model, const RefineryProductionSlot& slot);
// What a production card's produce and claim buttons offer now.
ProductionCardButtons ButtonsFor(const RefineryModel& model, const RefineryProductionSlot& slot,
                                 const DestinationServices& services);

class RefineryViewController final : public ADestinationViewController<RefineryView> {
 public:
  explicit RefineryViewController(RefineryScreenServices services)
      : ADestinationViewController(services.Common), services(std::move(services)) {}
  ~RefineryViewController() override;

  void OnTimerTick() override;

  // The two bars' view sides, made over the view's one list on first use.
  RefinerySendTrainScrollSubViewController& TrainSendScrollSubViewController() {
    return TrainListIn(trainSendScrollSubViewController);
  }
  RefineryFetchTrainScrollSubViewController& FetchTrainScrollSubViewController() {
    return TrainListIn(trainFetchScrollSubViewController);
  }

  Task<> LoadRecipeSlots(RefineryModel model, std::int32_t selected);
  // The product with the player's stock of it, and the level with the price of the next.
  Task<> LoadSummary(RefineryModel model);
  Task<> LoadProductionSlots(RefineryModel model);
  void LoadProduceButtons(const RefineryModel& model);
  void StartProduction(std::int32_t slotIndex);
  void FinishProduction(std::int32_t slotIndex);
  void ClaimProduction(const RefineryModel& model, std::int32_t slotIndex);
  void ClearProductionSlots();
  void ClearTrainWidgets();
  void ShowTrainScrollBar();
  void HideTrainScrollBar();
  Task<> AnimateCollect(glm::vec2 from, CurrencyTransactionDefinition reward);

  RefineryView& TheView() const { return *View(); }
  RefineryProductionSlotPoolable* Card(std::int32_t slotIndex) const;
  const std::vector<Ref<Pooling::Poolable>>& Poolables() const { return poolables; }

 protected:
  std::string OnGetViewKey() const override { return "RefineryView"; }
  Task<> OnTransitionIn(TransitionInfoPtr info) override;
  Task<> OnTransitionOut(TransitionInfoPtr info) override;

 private:
  Task<> LoadProductionSlot(RefineryModel model, RefineryProductionSlot slot);
  Task<> LoadLockedProductionSlot(RefineryModel model, RefineryProductionSlot slot);
  // One pass over the cards; a tick that finds the last still running is skipped.
  Task<> TickCards();

  RefineryScreenServices services;
  std::map<std::int64_t, Ref<RefineryProductionSlotPoolable>> productionSlots;
  std::vector<Ref<Pooling::Poolable>> poolables;
  std::unique_ptr<RefinerySendTrainScrollSubViewController> trainSendScrollSubViewController;
  std::unique_ptr<RefineryFetchTrainScrollSubViewController> trainFetchScrollSubViewController;
  bool ticking = false;
};

}  // namespace Tavrin::Lumex
