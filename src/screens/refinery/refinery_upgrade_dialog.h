// The dialog that upgrades a refinery: the step from its level to the next, how long a run takes at each, and the
// price of the step on its confirm button.
#pragma once

#include <boost/describe.hpp>

#include "screens/refinery/refinery_view.h"
#include "widgets/controls/ui_button.h"
#include "widgets/dialogs/dialog_manager.h"

namespace Tavrin::Lumex {

struct UpgradeRefineryDialogData : ADialogData {
  UpgradeRefineryDialogData() { DialogAssetKey = "Refinery_Upgrade_Dialog"; }

  Lumex::RefineryModel RefineryModel;
  const DestinationServices* Services = nullptr;
};

class UpgradeRefineryDialog : public ADialogOf<UpgradeRefineryDialogData> {
 public:
  Ref<UIIconStrokeAmountButton> confirmButtonWithIcon;
  Ref<Label> currentLevelText;
  Ref<Label> nextLevelText;
  Ref<Label> currentProductionTime;
  Ref<Label> nextProductionTime;

 protected:
  Task<> OnShow(std::shared_ptr<UpgradeRefineryDialogData> data) override;
  void OnClear() override;
};
BOOST_DESCRIBE_STRUCT(UpgradeRefineryDialog, (ADialog),
                      (confirmButtonWithIcon, currentLevelText, nextLevelText, currentProductionTime,
                       nextProductionTime))

}  // namespace Tavrin::Lumex
