// The gacha screen: one gacha offer of the store, a map's train gacha or a gear box, over the depot. A row of cards
// shows everything the offer can give, the selected card's model turns on the depot's turntable, the offer's item
// widget holds its buy buttons and timer, and its info button opens the odds. A purchase selects the won card and opens
// the reveal; when the reveal closes, the screen comes back on the same offer with the won card selected.
//
// What differs between train gachas and gear boxes lives in two gacha states (train_preview_cards.h), between which
// the screen switches by the open event's type.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <boost/describe.hpp>

#include "client/store/store_api.h"
#include "framework/navigation/displayable.h"
#include "screens/depot/depot_services.h"
#include "screens/depot/train_detail_view.h"
#include "screens/gacha/gacha_cards.h"
#include "screens/gacha/train_preview_cards.h"
#include "screens/gacha/train_preview_events.h"
#include "screens/rewards/reward_screen_data.h"
#include "widgets/controls/train_parts.h"
#include "widgets/events/screen_events.h"
#include "widgets/top_bar/widget_controller.h"

namespace Tavrin::Lumex {

struct TrainPreviewServices {
  DepotScreenServices Depot;
  StoreApi* Store = nullptr;
  PurchaseHelper* Purchases = nullptr;

  const DestinationServices& Common() const { return Depot.Common; }
};
BOOST_DESCRIBE_STRUCT(TrainPreviewServices, (), (Depot, Store, Purchases))

class TrainPreviewView : public GameView {
 public:
  Ref<Label> headerTitle;
  Ref<Label> possibleRewardText;
  Ref<UIButton> closeBtn;
  Ref<UIButton> nextBtn;
  Ref<UIButton> previousBtn;
  Ref<SceneObject> cameraOutput;
  Ref<RotationController> rotationController;
  Ref<SceneObject> trainScrollbarContainer;
  // The band of cards, scrolled to the selected one when the row is wider than the window.
  Ref<ScrollView> trainScrollView;
  Ref<CurrencyInteractiveWidgetController> currencyWidgetController;
  // The map choice; this screen does not drive it and keeps it out of sight.
  Ref<DropdownComponent> mapDropdown;
  Ref<SceneObject> gachaWidgetContainer;
  // Covers the picture until the depot has drawn once.
  Ref<SceneObject> splashScreen;
  float cameraRotationSpeed = 10;
};
BOOST_DESCRIBE_STRUCT(TrainPreviewView, (),
                      (headerTitle, possibleRewardText, closeBtn, nextBtn, previousBtn, cameraOutput,
                       rotationController, trainScrollbarContainer, trainScrollView, currencyWidgetController,
                       mapDropdown, gachaWidgetContainer, splashScreen, cameraRotationSpeed))

class TrainPreviewViewController : public ViewController<TrainPreviewView> {
 public:
  explicit TrainPreviewViewController(TrainPreviewServices& services) : services(services) {}
  ~TrainPreviewViewController() override { EndLifetime(); }

  Task<> LoadDepot(std::string depotKey);
  // Puts the train's depot model on the turntable.
  Task<> LoadTrain(TrainModel train);
  // Puts the gear box of the gear's rarity on the turntable.
  Task<> LoadTrain(CurrencyTransactionDefinition gear);
  Task<PreviewTrainCardPoolable*> LoadTrainPreviewCard(TrainModel train, std::int64_t cardId);
  Task<GearsCardPoolable*> LoadCurrencyPreviewCard(CurrencyTransactionDefinition gear, std::int64_t cardId);
  void ClearPoolables();
  // Scrolls the band so that the card stands in view.
  void FocusOnCard(GachaRewardCard& card);
  // Shows the offer's item widget of the template; one already shown for the same item is set up again.
  Task<> LoadGachaWidget(StoreItemModel model, std::string widgetKey);

  AShopItemWidget* ShopItemWidget() const { return shopItemWidget.Get(); }
  DepotSceneDataModel* DepotScene() const { return depotSceneDataModel; }
  DropdownComponent* MapDropdown() const { return View() ? View()->mapDropdown.Get() : nullptr; }
  ShopItemServices ItemServices() const;

 protected:
  std::string OnGetViewKey() const override { return "TrainPreviewView"; }
  Task<> OnTransitionIn(TransitionInfoPtr info) override;
  Task<> OnTransitionOut(TransitionInfoPtr info) override;
  void OnTimerTick() override;
  void OnBackButton() override;

 private:
  DepotComponent* Depot() const { return depotSceneDataModel ? depotSceneDataModel->DepotComponent() : nullptr; }

  TrainPreviewServices& services;
  DepotSceneDataModel* depotSceneDataModel = nullptr;
  std::vector<Ref<Pooling::Poolable>> poolables;
  Ref<AShopItemWidget> shopItemWidget;
  std::string shopItemWidgetName;
  // The offer whose odds the info button shows.
  StoreItemModel shownModel;
};

class TrainPreviewState final : public DisplayableOf<TrainPreviewViewController> {
 public:
  TrainPreviewState(ViewVortexManager& manager, TrainPreviewServices services);
  ~TrainPreviewState() override;

  std::int64_t SelectedRewardId = -1;
  // The cards of the offer in display order; a card gone back to the pool reads as null.
  std::vector<GachaRewardCard*> PreviewCards() const;
  void SetPreviewCards(std::vector<GachaRewardCard*> cards);
  AGachaStateBase* GachaState() const { return gachaState; }
  bool IsLoadingTrain() const { return isLoadingTrain; }
  bool IsPurchasing() const { return purchasing; }

 protected:
  std::any ParseDeeplinkData(std::string argument) override;
  void OnEventRegister(EventBuilder& events) override;
  Task<> OnTransitionIn(TransitionInfoPtr info) override;
  Task<> OnTransitionOut(TransitionInfoPtr info) override;

 private:
  Task<> Open(TransitionInfoPtr info);
  Task<> GoBackOnceIn();
  Task<> LoadRewards(StoreItemModel model);
  Task<> OnShowNextTrainHandler(ShowNextTrainEvent event);
  Task<> OnTrainPreviewCardSelectHandler(TrainPreviewCardSelectEvent event);
  Task<> OnClaimTrainEvent(BuyGachaItemEvent event);
  Task<> OnFreeClaimTrainEvent(ClaimShopItemEvent event);
  // Selects the card and brings it into view.
  void Select(GachaRewardCard& card);
  void OnAdsClaimTrainEvent(const WatchAdClaimShopItemEvent& event);
  void OnShowGachaContentEvent(const ShowGachaContentEvent& event);
  void OnScreenCloseHandler(const ScreenCloseEvent& event);
  void OnOpenShopWindow(const ShopScreenOpenEvent& event);
  GachaRewardCard* FindCard(std::int64_t cardId) const;

  std::unique_ptr<TrainPreviewServices> services;
  TrainsGachaState trainsGachaState;
  GearsGachaState gearsGachaState;
  AGachaStateBase* gachaState = nullptr;
  std::vector<Ref<GachaRewardCard>> previewCards;
  StoreItemModel currentStoreItemModel;
  bool purchasing = false;
  bool isLoadingRewards = false;
  bool isLoadingTrain = false;

  TrainPreviewState(ViewVortexManager& manager, std::unique_ptr<TrainPreviewServices> boxed);
};

// The screen is a checkpoint, so that the reveal comes back to it.
void RegisterTrainPreviewScreen(ViewVortexManager& navigation, TrainPreviewServices services = {});
void AddTrainPreviewBehaviours(BehaviourTypes& types);

}  // namespace Tavrin::Lumex
