// The warehouse screen: the active continent's warehouse with its level, used and total room and the upgrade, and an
// inventory of one widget per resource the player holds (and per currency the screen lists besides), whose info button
// opens the resource's detail window. Every read and change goes through the warehouse and currency client APIs.
#pragma once

#include "screens/warehouse/warehouse_upgrade_dialog.h"
#include "screens/warehouse/warehouse_view_controller.h"

namespace Tavrin::Lumex {

class WarehouseState : public DisplayableOf<WarehouseViewController> {
 public:
  explicit WarehouseState(ViewVortexManager& manager)
      : DisplayableOf(manager, std::make_unique<WarehouseViewController>()) {}

  const std::optional<ResourceDetailData>& OpenDetail() const { return resourceDetailData; }

  Task<> RefreshInfoWidget();

 protected:
  Task<> OnSetup() override;
  void OnEventRegister(EventBuilder& events) override;
  Task<> OnTransitionIn(TransitionInfoPtr info) override;
  Task<> OnTransitionOut(TransitionInfoPtr info) override;
  Task<> OnFocusGained(TransitionInfoPtr info) override;

 private:
  void OnUpgradeWarehouseEvent(const WarehouseScreenUpgradeEvent& event);
  void OnResourceDetailWindowOpenEvent(const ResourceDetailWindowOpenEvent& event);
  void OnCloseEvent(const ScreenCloseEvent& event);
  void OnShopScreenEvent(const ShopScreenOpenEvent& event);
  Task<> RefreshWidget(Id currencyDefinitionId);
  Task<> ShowUpgradeDialog();
  Task<> OnUpgradeWarehouseConfirm();
  // The shop's tab, or, while the shop is not part of the game, the refusal as a toast.
  void OpenShop(ShopScreenArguments arguments, const std::string& refusal);

  WarehouseServices services;
  std::optional<ResourceDetailData> resourceDetailData;
  // The map under the screen: its pins hide while the screen is open, as under a destination's screen.
  std::shared_ptr<IEnvironmentComponent> environment;
};

}  // namespace Tavrin::Lumex
