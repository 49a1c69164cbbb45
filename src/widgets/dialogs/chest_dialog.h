// The question a map chest asks when its slot pays more for a video: what the slot may give, a currency to a row, and
// the button that plays the video.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "model/common/definition_set.h"
#include "model/reward/reward_table.h"
#include "widgets/controls/value_widgets.h"
#include "widgets/dialogs/dialog_manager.h"

namespace Tavrin::Lumex {

struct ChestDialogData : ADialogData {
  ChestDialogData() { DialogAssetKey = "Popup_Chest"; }
  // The table the chest's slot draws from.
  RewardTableDefinition RewardTableDefinition;
  // Whether the confirm button can act, asked as the dialog shows and on every tick; while it cannot, the button looks
  // refused and says why (the text id `ConfirmRefusal`) when tapped. Without it the button always acts.
  std::function<bool()> ConfirmReady;
  std::string ConfirmRefusal;
};

class ChestDialog : public ADialogOf<ChestDialogData> {
 public:
  Ref<UIButton> confirmButtonWithIcon;
  // One slot a reward row, in the table's order; rows beyond the last slot are not shown.
  std::vector<Ref<UIIconAmountComponent>> rewards;

  // What a row's amount reads: the amount alone, or the range it is drawn from.
  static std::string AmountText(const RewardRowDefinition& row);

 protected:
  Task<> OnShow(std::shared_ptr<ChestDialogData> data) override;
  // Lets go of the rows' pictures.
  void OnClear() override;
  void OnTick() override;

 private:
  // Refuses the confirm button while it cannot act, and gives it back once it can.
  void FollowConfirmReady();

  std::function<bool()> confirmReady;
  std::string confirmRefusal;
  // Taken from the common locator the first time the dialog shows.
  std::shared_ptr<const DefinitionSet> definitions;
};
BOOST_DESCRIBE_STRUCT(ChestDialog, (ADialog), (confirmButtonWithIcon, rewards))

}  // namespace Tavrin::Lumex
