// The mine screen's view controller: it fills the mine card from the production model, binds the card's buttons to
// the screen's events, keeps the card's figures ticking, and owns the train list's view side.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include <boost/describe.hpp>

#include "client/map/continent_api.h"
#include "client/mine/mine_api.h"
#include "screens/mine/mine_process.h"
#include "screens/mine/mine_train_list.h"
#include "screens/mine/mine_view.h"

namespace Tavrin::Lumex {

// What the mine screen works with besides what every destination screen does.
struct MineScreenServices {
  DestinationServices Common;
  MineApi* Mines = nullptr;
  ContinentApi* Continent = nullptr;
  // Whether the main tutorial has come as far as that step; the upgrade controls wait for its step 50.
  std::function<bool(Id step)> IsPastMainOnboardingStep;

  // Takes what is unset from the common locator.
  void FillFromLocator();
};
BOOST_DESCRIBE_STRUCT(MineScreenServices, (), (Common, Mines, Continent))

// The tutorial's step from which the mine card offers its upgrade.
inline constexpr Id MineUpgradeOnboardingStep = 50;

namespace MineScreenTexts {
inline constexpr const char* Level = "UI/States/Mine/Level";
inline constexpr const char* Upgrade = "UI/States/Mine/Upgrade";
inline constexpr const char* ZeroResources = "UI/Toasts/Mine/ZeroResources";
inline constexpr const char* TrainsHeader = "UI/States/Destination/TrainsHeader/ResourceFrom";
inline constexpr const char* InStock = "UI/States/Mine/InStock";
inline constexpr const char* NextStep = "UI/States/Mine/NextStep";
// In place of the next step while the stock is at the level's capacity and nothing more is made.
inline constexpr const char* Full = "UI/States/Mine/Full";
inline constexpr const char* Refill = "UI/States/Mine/Refill";
inline constexpr const char* MaxLevel = "UI/States/Mine/MaxLevel";
}  // namespace MineScreenTexts

// The question before an upgrade: its price to the left, what it brings to the right.
namespace MineUpgradeDialog {
inline constexpr const char* Prefab = "Warehouse_UpgradePopup";
inline constexpr const char* Header = "UI/States/Mine/UpgradeDialog/Header";
inline constexpr const char* Price = "UI/States/Mine/UpgradeDialog/Price";
inline constexpr const char* Gains = "UI/States/Mine/UpgradeDialog/Gains";
inline constexpr const char* Capacity = "UI/States/Mine/UpgradeDialog/Capacity";
// "{0}" is the amount of one step, "{1}" the step's time.
inline constexpr const char* Output = "UI/States/Mine/UpgradeDialog/Output";
inline constexpr const char* CapacityIcon = "Icon_Base_Capacity";
}  // namespace MineUpgradeDialog

namespace MineCardAnimation {
inline constexpr const char* Default = "Default";
inline constexpr const char* UpgradeMaxStatic = "UpgradeMax_Static";
inline constexpr const char* Upgrade = "Upgrade";
inline constexpr const char* UpgradeMax = "UpgradeMax";
inline constexpr const char* UpgradingTag = "upgrade";
}  // namespace MineCardAnimation

class MineViewController final : public ADestinationViewController<MineView> {
 public:
  explicit MineViewController(MineScreenServices services)
      : ADestinationViewController(services.Common), services(std::move(services)) {}
  ~MineViewController() override;

  void OnTimerTick() override;

  // Fills the card for a new production model.
  Task<> UpdateCardForProcess(std::shared_ptr<MineProcess> process);
  Task<> UpdateUpgradeValues();
  // Plays the card's upgrade, or its top-level upgrade, and waits for it.
  Task<> PlayUpgrade(bool isMaxLevel);
  void SetRestingAnimation(bool isMaxLevel);

  // Shows the resource in the top bar, beside what the mine's upgrades and refills cost.
  Task<> ShowTopBar(Id resourceId);

  // The train list's view side, made over the view's list on first use.
  MineTrainScrollSubViewController& TrainList() { return TrainListIn(trainScrollSubViewController); }
  MineWidget& Card() const { return *View()->mineWidget; }
  MineView& TheView() const { return *View(); }

 protected:
  std::string OnGetViewKey() const override { return "MineView"; }
  Task<> OnTransitionIn(TransitionInfoPtr info) override;
  // The view goes back to the pool, where the next mine's screen may show it before it binds the buttons again: a tap
  // meanwhile reaches no screen that has left.
  Task<> OnTransitionOut(TransitionInfoPtr info) override;

 private:
  const CurrencyDefinition* ResourceOf(const MineDefinition& definition) const;
  // Shows the price on its button, which looks disabled, and still answers a tap, while the player cannot pay it.
  // Answers whether the player can.
  bool ShowPrice(UIIconStrokeAmountButton& button, TextStyleChanger* style, const Price& price, std::string text);

  MineScreenServices services;
  bool refillAffordable = true;
  std::shared_ptr<MineProcess> mineProcess;
  std::unique_ptr<MineTrainScrollSubViewController> trainScrollSubViewController;
};

}  // namespace Tavrin::Lumex
