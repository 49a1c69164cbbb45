// The train detail screen's dialogs: the star-level upgrade with the next level's gains and price, the offers shown
// when an evolution is refused, and the word that a train cannot be upgraded.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <boost/describe.hpp>

#include "client/train/train_models.h"
#include "screens/depot/train_card.h"
#include "widgets/controls/text_style_changer.h"
#include "widgets/controls/ui_button.h"
#include "widgets/dialogs/dialog_manager.h"
#include "widgets/top_bar/widget_controller.h"

namespace Tavrin::Lumex {

struct UpgradeTrainDialogData : ADialogData {
  std::optional<TrainModel> ViewModel;
  std::function<void()> UpgradeSuccessfulCallback;
  std::function<void()> UpgradeFailedCallback;
  UpgradeTrainDialogData() { DialogAssetKey = "UpgradeTrainDialog"; }
};

struct TrainOffersDialogData : ADialogData {
  std::function<void()> GoToTrainBoxesCallback;
  std::function<void()> GoToTrainOffersCallback;
  TrainOffersDialogData() { DialogAssetKey = "TrainOffersDialog"; }
};

struct CantUpgradeTrainDialogData : ADialogData {
  std::string Message;
  CantUpgradeTrainDialogData() { DialogAssetKey = "CantUpgradeTrainDialog"; }
};

// The next star level's gains and price, and the upgrade sent from its price button.
class UpgradeTrainDialog : public ADialogOf<UpgradeTrainDialogData> {
 public:
  Ref<TrainAttributeComponent> levelAttributeComponent;
  Ref<TrainAttributeComponent> speedAttributeComponent;
  Ref<TrainAttributeComponent> cargoAttributeComponent;
  Ref<CurrencyWidgetController> currencyWidgetController;
  Ref<UIIconStrokeAmountButton> priceButton;
  Ref<TextStyleChanger> priceButtonTextStyleChanger;

  Task<> Reload();
  Task<> OnUpgradeDialogConfirmHandler();

 protected:
  Task<> OnShow(std::shared_ptr<UpgradeTrainDialogData> data) override;
  void OnClear() override;

 private:
  std::shared_ptr<UpgradeTrainDialogData> upgradeDialogData;
  bool isUpgrading = false;
};
BOOST_DESCRIBE_STRUCT(UpgradeTrainDialog, (ADialog),
                      (levelAttributeComponent, speedAttributeComponent, cargoAttributeComponent,
                       currencyWidgetController, priceButton, priceButtonTextStyleChanger))

// Shown when an evolution is refused: two ways into the shop. Without the shop it offers only its close.
class TrainOffersDialog : public ADialogOf<TrainOffersDialogData> {
 public:
  Ref<UIButton> trainBoxesButton;
  Ref<UIButton> trainOffersButton;

 protected:
  Task<> OnShow(std::shared_ptr<TrainOffersDialogData> data) override;
  void OnClear() override {}
};
BOOST_DESCRIBE_STRUCT(TrainOffersDialog, (ADialog), (trainBoxesButton, trainOffersButton))

class CantUpgradeTrainDialog : public ADialogOf<CantUpgradeTrainDialogData> {
 public:
  Ref<Label> textMesh;

  void UpdateData(const CantUpgradeTrainDialogData& data) override;

 protected:
  Task<> OnShow(std::shared_ptr<CantUpgradeTrainDialogData> data) override {
    UpdateData(*data);
    co_return;
  }
  void OnClear() override {}
};
BOOST_DESCRIBE_STRUCT(CantUpgradeTrainDialog, (ADialog), (textMesh))

}  // namespace Tavrin::Lumex
