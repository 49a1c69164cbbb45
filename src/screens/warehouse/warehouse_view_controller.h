// The warehouse screen's view controller: the inventory's widgets, the info widget's helper and the top bar.
#pragma once

#include "screens/warehouse/warehouse_view.h"

namespace Tavrin::Lumex {

class WarehouseViewController : public ViewController<WarehouseView> {
 public:
  Task<> InitializeInventory();
  Task<> ShowResource(Currency balance, CurrencyDefinition definition);
  void SetGeneralInfo();
  void InitializeHelpers();
  // Brings the top bar's counters to the balances.
  Task<> UpdateCurrencyWidgetManager();
  WarehouseInfoWidgetHelper* InfoWidgetHelper() const { return infoWidgetHelper.get(); }

  void OnBackButton() override;

 protected:
  std::string OnGetViewKey() const override { return "WarehouseView"; }
  Task<> OnSetup() override;
  Task<> OnTransitionIn(TransitionInfoPtr info) override;
  Task<> OnTransitionOut(TransitionInfoPtr info) override;

 private:
  WarehouseServices services;
  std::shared_ptr<CurrencyWidgetsManager> currencyWidgetsManager;
  std::unique_ptr<WarehouseInfoWidgetHelper> infoWidgetHelper;
};

}  // namespace Tavrin::Lumex
