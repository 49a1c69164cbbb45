// The window over the warehouse screen that shows one resource: its icon, name and stock, an amount chosen with a
// slider and plus and minus buttons, and the discard of that amount, the close, and the way to the mine that yields it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include <boost/describe.hpp>

#include "client/mine/mine_api.h"
#include "screens/warehouse/warehouse_state.h"
#include "widgets/visuals/images.h"

namespace Tavrin::Lumex {

// Fired by the close button, and by the back button through it.
struct ResourceDetailWindowCloseEvent {};

// Carries the finished transaction, amount and cause included, so the state never has to ask the
// controller for the choice.
struct ResourceDetailDiscardEvent {
  explicit ResourceDetailDiscardEvent(CurrencyTransactionDefinition transaction)
      : Transaction(std::move(transaction)) {}
  CurrencyTransactionDefinition Transaction;
};

// Sells like a discard; no control of the window fires it.
struct ResourceDetailSellEvent {
  explicit ResourceDetailSellEvent(CurrencyTransactionDefinition transaction)
      : SellingPriceTransaction(std::move(transaction)) {}
  CurrencyTransactionDefinition SellingPriceTransaction;
};

// The id is that of the resource shown, not of the currency it sells for; the state compares it
// with the currency that a mine definition yields.
struct ResourceDetailLocationOpenEvent {
  Id SellingCurrencyDefinitionId = 0;
};

namespace ResourceDetailTexts {
// The first three are keys that go through services.Text; DiscardCause is passed to MakeCause as
// it stands.
inline constexpr const char* DISCARD_TEXT_KEY = "UI/Popup/DiscardResourcesButton";
inline constexpr const char* GoToMine = "UI/Popup/GoToMineButton";
inline constexpr const char* NoSelectedAmount = "UI/Toasts/Warehouse/NoSelectedAmount";
inline constexpr const char* DiscardCause = "Discarded currency";
}  // namespace ResourceDetailTexts

class ResourceDetailView : public GameView {
 public:
  Ref<Label> resourceNameText;
  Ref<UIIconStrokeGroup> resourceIcon;
  Ref<Label> resourceSellAmountText;
  Ref<Label> resourceStockAmountText;
  Ref<Slider> amountSlider;
  Ref<Button> amountIncreaseButton;
  Ref<Button> amountDecreaseButton;
  Ref<UIButton> discardButton;
  Ref<UIButton> closeButton;
  Ref<UIButton> locationButton;
};
// Code that walks the fields through Boost.Describe sees just those listed here, so a new Ref has
// to be added to the list too.
BOOST_DESCRIBE_STRUCT(ResourceDetailView, (),
                      (resourceNameText, resourceIcon, resourceSellAmountText, resourceStockAmountText, amountSlider,
                       amountIncreaseButton, amountDecreaseButton, discardButton, closeButton, locationButton))

class ResourceDetailViewController : public ViewController<ResourceDetailView> {
 public:
  std::int32_t SelectedAmount() const { return selectedAmount; }
  std::int32_t StockAmount() const { return stockAmount; }

  // Slider drags and both buttons end up here; after opening, it is the one place that writes
  // selectedAmount.
  void OnAmountSliderValueChanged(float value);
  void OnAmountIncreaseButtonClick();
  void OnAmountDecreaseButtonClick();
  void OnBackButton() override;

 protected:
  std::string OnGetViewKey() const override { return "ResourceDetailView"; }
  Task<> OnSetup() override;
  Task<> OnTransitionIn(TransitionInfoPtr info) override;
  Task<> OnTransitionOut(TransitionInfoPtr info) override;

 private:
  WarehouseServices services;
  // Whole units, back to 0 at each opening. The button checks and the slider's upper end keep it
  // from passing stockAmount.
  std::int32_t selectedAmount = 0;
  // Taken from the transition's data at opening and not refreshed while the window is open.
  std::int32_t stockAmount = 0;
  // The callbacks behind these three capture this, so OnTransitionOut resets them.
  Subscription sliderChanged;
  Subscription increaseClicked;
  Subscription decreaseClicked;
};

class ResourceDetailState : public DisplayableOf<ResourceDetailViewController> {
 public:
  explicit ResourceDetailState(ViewVortexManager& manager)
      : DisplayableOf(manager, std::make_unique<ResourceDetailViewController>()) {}

 protected:
  void OnEventRegister(EventBuilder& events) override;
  Task<> OnTransitionIn(TransitionInfoPtr info) override;

 private:
  void OnWindowClose(const ResourceDetailWindowCloseEvent& event);
  void OnSellEvent(const ResourceDetailSellEvent& event);
  void OnDiscardEvent(const ResourceDetailDiscardEvent& event);
  void OnMineOpenEvent(const ResourceDetailLocationOpenEvent& event);
  // Chooses the API call in Remove; the amount check, error toast and closing are the same for
  // both.
  enum class Removal { Discard, Sell };
  // By value, because the coroutine runs on after the event that brought the transaction is gone.
  Task<> Remove(CurrencyTransactionDefinition transaction, Removal removal);
  void ShowToast(std::string text) const;

  WarehouseServices services;
  // Null when none is registered; the location event is then ignored.
  std::shared_ptr<MineApi> mineApi;
};

}  // namespace Tavrin::Lumex
