// The dialogs of the production screens: finishing a production now for its price, and buying a slot. Both show the
// price as it was when they opened, in the error style when the player cannot pay it, and still take the press; the
// screen decides what a confirmation does.
#pragma once

#include <memory>
#include <string>

#include <boost/describe.hpp>

#include "client/currency/currency_cache.h"
#include "engine/scene/behaviour_types.h"
#include "framework/content/version_content.h"
#include "model/assignment/assignment.h"
#include "widgets/controls/text_style_changer.h"
#include "widgets/dialogs/dialog_manager.h"

namespace Tavrin::Lumex {

struct SpeedupProductionDialogData : ADialogData {
  static constexpr const char* ConfirmKey = "UI/Buttons/Speedup";

  SpeedupProductionDialogData() { DialogAssetKey = "SpeedUp_Production_Confirmation_Dialog"; }

  Lumex::SpeedupResult SpeedupResult;
  const VersionContent* Definitions = nullptr;
  CurrencyCache* Currencies = nullptr;
};

class SpeedupProductionDialog : public ADialogOf<SpeedupProductionDialogData> {
 public:
  Ref<UIIconStrokeAmountButton> confirmButtonWithIcon;
  Ref<TextStyleChanger> textStyleChanger;

 protected:
  Task<> OnShow(std::shared_ptr<SpeedupProductionDialogData> data) override;
  void OnClear() override;
};
BOOST_DESCRIBE_STRUCT(SpeedupProductionDialog, (ADialog), (confirmButtonWithIcon, textStyleChanger))

// A refinery's production slot, or a factory's queue place or storage slot: each kind has its own prefab key.
struct BuySlotDialogData : ADialogData {
  static constexpr const char* ConfirmKey = "UI/Buttons/Buy";
  static constexpr const char* RefinerySlot = "Refinery_BuyProductionSlot_Dialog";
  static constexpr const char* FactoryQueueSlot = "Factory_BuyProductionSlot_Dialog";
  static constexpr const char* FactoryStorageSlot = "Factory_BuyStorageSlot_Dialog";

  std::string IconKey;
  std::int32_t Amount = 0;
  bool HasEnoughCurrency = true;
};

class BuySlotDialog : public ADialogOf<BuySlotDialogData> {
 public:
  Ref<UIIconStrokeAmountButton> confirmButtonWithIcon;
  Ref<TextStyleChanger> confirmButtonStyleChanger;

 protected:
  Task<> OnShow(std::shared_ptr<BuySlotDialogData> data) override;
  void OnClear() override;
};
BOOST_DESCRIBE_STRUCT(BuySlotDialog, (ADialog), (confirmButtonWithIcon, confirmButtonStyleChanger))

void AddProductionDialogBehaviours(BehaviourTypes& types);

}  // namespace Tavrin::Lumex
