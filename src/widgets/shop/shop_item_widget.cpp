/*
 * Draws one shop offer and carries its purchase: name, icon, countdown and buy button, the
 * question before paying and the toast afterwards. Setup stores the item and its services, wires
 * the button and runs a first OnTimerTick, which fills in the countdown and has the buy section
 * drawn. A press hands the stored item to the purchase service, and OnDespawn undoes the wiring so
 * that the pooled widget can take another item. The scroll functions at the end bring an item to
 * the middle of its list.
 */
#include "widgets/shop/shop_item_widget.h"

#include <algorithm>
#include <map>
#include <string_view>

#include "base/strings.h"
#include "engine/scene/scene_object.h"
#include "platform/services/billing_platform.h"
#include "widgets/controls/refusals.h"
#include "widgets/controls/value_widgets.h"
#include "widgets/dialogs/confirmation_dialog.h"
#include "widgets/formatting.h"
#include "widgets/visuals/images.h"

namespace Tavrin::Lumex {

void SayPurchased(const std::optional<Reward>& reward, const DefinitionSet* definitions, const ITextsApi* texts,
                  ToastManager* toasts) {
  if (!reward || toasts == nullptr || texts == nullptr) {
    return;
  }
  const std::string given = CurrenciesInWords(reward->CurrencyTransactionDefinitions, definitions, texts);
  // A reward that yields no words for its currencies gets no toast, rather than one with a gap in
  // the sentence.
  if (given.empty()) {
    return;
  }
  toasts->ShowToast(ReplaceAll(texts->GetText(ShopTexts::Purchased), "{0}", given), ToastType::Success);
}

std::string ShopItemServices::IconOf(const Price& price) const {
  if (price.empty() || !Definitions) {
    return {};
  }
  // Only the first entry of a price gives the icon, just as the button shows only the first
  // entry's amount.
  const auto* currency = Definitions->Find<CurrencyDefinition>(price.front().DefinitionId());
  return currency ? currency->Asset2DKey.Asset2DKey : std::string();
}

std::string BuyTargetName(const StoreItemDefinition& item) {
  // Stored names that say something else than what their item is; the stored name itself stays as content has it.
  static const std::map<std::string_view, std::string_view> ownNames{{"DispatcherPack", "CoinsBigBag"}};
  // DispatcherPack gives Buy_CoinsBigBag; a name without an entry in the table is used as it
  // stands.
  const auto own = ownNames.find(item.Name);
  return "Buy_" + (own == ownNames.end() ? item.Name : std::string(own->second));
}

// The buy section.

BuySectionKind BuySection::KindOf(const StoreItemModel& model, DateTime now) {
  // The order decides between states that overlap: an item both claimed and past its time reads as
  // claimed, and either state hides how it would have been paid for.
  if (model.IsClaimed()) {
    return BuySectionKind::Claimed;
  }
  if (model.IsExpired(now)) {
    return BuySectionKind::Expired;
  }
  switch (model.Definition->PriceType) {
    case StoreItemPriceType::Video:
      return BuySectionKind::Video;
    case StoreItemPriceType::Free:
      return BuySectionKind::Free;
    case StoreItemPriceType::InApp:
      // Without the store's product there is nothing to pay with.
      return model.IAPProduct ? BuySectionKind::InApp : BuySectionKind::NotSoldHere;
    case StoreItemPriceType::InGame:
      break;
  }
  return BuySectionKind::InGame;
}

// The model, text and services are taken by value, so the coroutine owns them while it waits for
// an icon, even if the widget is given another item meanwhile.
Task<> BuySection::Setup(StoreItemModel model, std::string adsButtonText, ShopItemServices services) {
  kind = KindOf(model, services.Clock ? services.Clock->UtcNow() : DateTime());
  UIIconStrokeAmountButton& button = *buyButton;
  std::string note;
  // The same button serves every kind in turn, so an amount and icon left from an earlier price
  // have to be cleared before a plain caption is shown.
  const auto textOnly = [&button](std::string caption, UIButtonState state) {
    button.amountText->SetText("");
    button.iconStrokeGroup->Object().SetActive(false);
    button.SetLabel(std::move(caption));
    button.SetState(state);
  };
  switch (kind) {
    case BuySectionKind::Claimed:
      textOnly(services.Text(ShopTexts::Claimed), UIButtonState::Disabled);
      break;
    case BuySectionKind::Expired:
      textOnly(services.Text(ShopTexts::Expired), UIButtonState::Disabled);
      break;
    case BuySectionKind::Free:
      textOnly(services.Text(ShopTexts::Free), UIButtonState::Default);
      break;
    case BuySectionKind::InApp:
      // The product is certain to be there: KindOf answers InApp only when the model has one.
      textOnly(model.IAPProduct->Price, UIButtonState::Default);
      break;
    case BuySectionKind::NotSoldHere:
      textOnly(services.Text(ShopTexts::NotSoldHere), UIButtonState::Disabled);
      note = services.Text(NoStoreRefusal);
      break;
    case BuySectionKind::Video:
      button.amountText->SetText("");
      button.SetState(UIButtonState::Default);
      co_await button.SetupIconStrokeButton(
          adsButtonText.empty() ? services.Text(ShopTexts::WatchAd) : std::move(adsButtonText), ShopTexts::WatchAdIcon);
      // No video offered as if one could be watched: while none can be shown the button says so.
      if (services.Ads && !services.Ads->IsRewardedReady(PurchaseHelper::VideoPlacement(*model.Definition))) {
        button.Refuse(services.Text(NoAdAvailableText));
      }
      break;
    case BuySectionKind::InGame: {
      // Either branch yields a temporary, which the reference keeps alive across the wait below.
      // An item without prices thus shows an amount of 0 and no icon instead of reading from an
      // empty list.
      const Price& price = model.Definition->Prices.empty() ? Price() : model.Definition->Prices.front();
      const std::int32_t amount = price.empty() ? 0 : price.front().Amount;
      button.SetLabel("");
      button.SetState(UIButtonState::Default);
      co_await button.SetupButton(services.IconOf(price), AmountFormat::Single(amount));
      // Without balances the price is shown but nothing is said of a shortfall.
      if (services.Balances) {
        button.Refuse(ShortfallText(price, *services.Balances, services.Definitions, services.Texts));
      }
      break;
    }
  }
  // The note is filled for NotSoldHere alone. For the other kinds it is emptied and hidden, which
  // also removes one left by an earlier setup.
  if (noteText) {
    noteText->SetText(note);
    noteText->Object().SetActive(!note.empty());
  }
}

// The timer section.

void TimerSection::SetupTimerSection(TimeSpan timeLeft, const std::string& state, bool show, const ITextsApi* texts) {
  timerGroup->SetActive(show);
  if (!show) {
    return;
  }
  const std::string time = texts ? texts->FormatTime(timeLeft) : FormatTimer(timeLeft);
  const bool withState = !showTimeOnly && !state.empty();
  // With one text the state goes in front of the time: "Ends in" and "1:30" become "Ends in 1:30".
  // With two, the state has its own label, which is hidden when there is nothing to say.
  if (useOneText || !stateText) {
    timerText->SetText(withState ? state + " " + time : time);
    return;
  }
  stateText->SetText(withState ? state : std::string());
  stateText->Object().SetActive(withState);
  timerText->SetText(time);
}

// The item widget.

Task<> AShopItemWidget::Setup(StoreItemModel value, EventBuilder* events, ShopItemServices with) {
  model = std::move(value);
  bus = events;
  services = with;
  // Forgetting the drawn kind makes the tick at the end of Setup draw the button, even when the
  // new item is of the same kind as the last one but differs in price.
  shownKind.reset();
  if (itemName) {
    itemName->SetText(services.Text(model.Definition->ItemNameKey));
  }
  // A pooled widget may still show the previous item's picture, so an item without an icon clears
  // it.
  if (itemIcon && model.Definition->IconSprite.Asset2DKey.empty()) {
    itemIcon->Clear();
  } else if (itemIcon) {
    co_await itemIcon->SetImage(model.Definition->IconSprite.Asset2DKey);
  }
  if (buySection) {
    // Named after what the item is, so that a player's script finds each item's button.
    buySection->BuyButton().Object().SetName(BuyTargetName(*model.Definition));
    // The trigger holds a bare pointer to this widget, which is why OnDespawn has to remove it.
    buySection->BuyButton().AddEventTrigger([this] { OnBuyPressed(); });
  }
  co_await OnTimerTick();
}

Task<> AShopItemWidget::OnTimerTick() {
  if (!IsSetUp()) {
    co_return;
  }
  const DateTime now = services.Clock ? services.Clock->UtcNow() : DateTime();
  if (timerSection) {
    // A claimed item shows no countdown, even while its offer is still running. A missing time
    // left hides the timer section, so the zero span passed in its place is never seen.
    const auto left = model.IsClaimed() ? std::nullopt : model.TryGetTimeLeft(now);
    timerSection->SetupTimerSection(left.value_or(TimeSpan()), services.Text(ShopTexts::EndsIn), left.has_value(),
                                    services.Texts);
  }
  // The button is written again only when the item's state changed: an ended offer, or one bought up.
  if (buySection && shownKind != BuySection::KindOf(model, now)) {
    co_await RefreshBuySection();
  }
}

Task<> AShopItemWidget::RefreshBuySection() {
  if (!buySection || !IsSetUp()) {
    co_return;
  }
  // The section works out the kind for itself with its own reading of the clock, so the kind is
  // taken back from it afterwards. Remembering the one computed in the tick could miss an offer
  // that ended in between.
  co_await buySection->Setup(model, std::string(), services);
  shownKind = buySection->Kind();
}

void AShopItemWidget::OnBuyPressed() {
  if (services.Purchases && IsSetUp()) {
    services.Purchases->Buy(model, bus, purchaseSource, 0,
                            confirmPurchase ? PurchaseConfirmation::Ask : PurchaseConfirmation::Skip);
  }
}

// The trigger goes first, so that no press can reach a widget whose item has been cleared.
// Resetting the model, bus and drawn kind leaves nothing of the old item for the next use.
void AShopItemWidget::OnDespawn() {
  if (buySection) {
    buySection->BuyButton().RemoveEventTrigger();
  }
  model = {};
  bus = nullptr;
  shownKind.reset();
  Poolable::OnDespawn();
}

Task<> ShopItemWidget::Setup(StoreItemModel value, EventBuilder* events, ShopItemServices with) {
  co_await AShopItemWidget::Setup(std::move(value), events, with);
  if (!rewardAmount) {
    co_return;
  }
  const auto* definitions = Services().Definitions;
  const auto* table = definitions ? definitions->Find(ItemModel().Definition->RewardTable) : nullptr;
  // The first row decides: a reward of one piece needs no number, so the label stays empty and
  // hidden. A single row with a maximum of 50 reads "x50".
  const bool counted = table && !table->RewardRowDefinitions.empty() && table->RewardRowDefinitions.front().Max > 1;
  std::string amount = counted ? "x" + AmountFormat::Single(table->RewardRowDefinitions.front().Max) : std::string();
  if (counted && table->RewardRowDefinitions.size() > 1) {
    // The icon stands for one of several rewards: each is named with its amount, so that none is taken for another.
    amount.clear();
    // Rows of 100 and 5 for currencies named Coins and Gems read "100 Coins, 5 Gems". Rows that
    // are not currencies, or whose currency is unknown, are passed over; if none remains the label
    // is hidden.
    for (const auto& row : table->RewardRowDefinitions) {
      const auto* currency = row.Reference.Type == CurrencyRewardType
                                 ? definitions->Find<CurrencyDefinition>(row.Reference.DefinitionId)
                                 : nullptr;
      if (currency != nullptr) {
        amount += fmt::format("{}{} {}", amount.empty() ? "" : ", ", AmountFormat::Single(row.Max),
                              Services().Text(currency->Name));
      }
    }
  }
  rewardAmount->SetText(amount);
  rewardAmount->Object().SetActive(!amount.empty());
}

// The question before a purchase.

Task<bool> AskToConfirmPurchase(DialogManager* dialogs, ShopItemServices services, StoreItemModel model,
                                std::int32_t priceIndex) {
  const auto& prices = model.Definition->Prices;
  // An index outside the list, negative ones included, gives an empty price, and the question is
  // then asked with a blank amount and currency.
  const Price price = priceIndex >= 0 && static_cast<std::size_t>(priceIndex) < prices.size()
                          ? prices[static_cast<std::size_t>(priceIndex)]
                          : Price();
  std::string amount;
  std::string currencyName;
  if (!price.empty()) {
    amount = AmountFormat::Single(price.front().Amount);
    if (const auto* currency = services.Definitions
                                   ? services.Definitions->Find<CurrencyDefinition>(price.front().DefinitionId())
                                   : nullptr) {
      currencyName = services.Text(currency->Name);
    }
  }
  // The copies captured by the actions below share one answer with this source, so whichever
  // action runs completes the task awaited at the end.
  TaskSource<bool> answer;
  auto data = std::make_shared<ConfirmationDialogData>();
  data->MessageText = ShopTexts::ConfirmPurchase;
  data->MessageValues = {services.Text(model.Definition->ItemNameKey), amount, currencyName};
  data->PositiveAction = ConfirmationDialogActionData{.ButtonText = ShopTexts::Buy, .Action = [answer, dialogs] {
                                                        // The answer is given before the dialog is hidden,
                                                        // since hiding it may release the actions and the
                                                        // source they hold.
                                                        answer.SetResult(true);
                                                        dialogs->Hide();
                                                      }};
  data->NegativeAction = ConfirmationDialogActionData{.ButtonText = ShopTexts::Cancel, .Action = [answer, dialogs] {
                                                        answer.SetResult(false);
                                                        dialogs->Hide();
                                                      }};
  data->OnCancelAction = [answer] { answer.SetResult(false); };
  // A dialog that could not be shown counts as a no. The manager is used without a test here, so
  // callers must pass one.
  if (!co_await dialogs->Show<ConfirmationDialog>(data)) {
    co_return false;
  }
  // The dialog's actions hold the answer; once it is closed and they go, an unanswered question counts as a no.
  const auto task = answer.GetTask();
  // This function's own hold on the source has to end before it waits, both through the data and
  // through the local. Otherwise the source would outlive the closed dialog and the wait for an
  // unanswered question would never finish.
  data.reset();
  answer = TaskSource<bool>();
  try {
    co_return co_await task;
  } catch (const TaskCancelled&) {
    co_return false;
  }
}

// The scroll to an item.

namespace ScrollViewFocusFunctions {

// Gives the normalised position that puts the item's centre in the middle of the view. For content
// 1000 wide, a view of 200 and a centre at 500, the view should start at 400 of the 800 it can
// travel, so x is 0.5. Items near an edge are clamped to it, and an item without an interface node
// as parent leaves the position as it is.
glm::vec2 PositionCentring(const ScrollView& scrollView, const SceneObject& item) {
  const SceneObject* holder = item.Parent();
  const auto* holderNode = holder ? dynamic_cast<const InterfaceNode*>(&holder->Node()) : nullptr;
  if (!holderNode) {
    return scrollView.NormalizedPosition();
  }
  // The item's centre from the holder's left and top edges.
  const glm::vec2 holderSize = holderNode->Size();
  const glm::vec3 local = item.Node().LocalPosition();
  // Local positions count from the holder's centre with y upwards, so half the size is added for x
  // and y is turned round.
  const glm::vec2 fromTopLeft{holderSize.x / 2 + local.x, holderSize.y / 2 - local.y};
  const glm::vec2 room = scrollView.ContentSize() - scrollView.Size();
  const glm::vec2 start = fromTopLeft - scrollView.Size() / 2.0f;
  // Content no larger than the view has no room to scroll; the test also avoids dividing by zero.
  const float x = room.x > 0 ? std::clamp(start.x / room.x, 0.0f, 1.0f) : 0.0f;
  // Normalised y counts from the bottom.
  const float y = room.y > 0 ? 1 - std::clamp(start.y / room.y, 0.0f, 1.0f) : 0.0f;
  return {x, y};
}

void FocusOnItem(ScrollView& scrollView, const SceneObject& item) {
  scrollView.StopMovement();
  scrollView.SetNormalizedPosition(PositionCentring(scrollView, item));
}

// Scrolls to the item over several frames. The speed is the share of the way covered per second,
// so 2 takes half a second, and it must be above 0 for the loop to end.
Task<> FocusOnItem(FrameLoop* loop, Ref<ScrollView> scrollView, Ref<SceneObject> item, float speed) {
  if (!scrollView || !item) {
    co_return;
  }
  scrollView->StopMovement();
  const glm::vec2 start = scrollView->NormalizedPosition();
  // The target is worked out once, so the item is not needed after this, and later changes of the
  // layout are not followed.
  const glm::vec2 target = PositionCentring(*scrollView, *item);
  float progress = 0;
  while (progress < 1) {
    co_await loop->NextFrame();
    // The view may have gone during the wait for the frame, so it is tested again before each use
    // and the scroll is cancelled without it.
    if (!scrollView) {
      throw TaskCancelled();
    }
    progress = std::min(1.0f, progress + speed * loop->Time().UnscaledDeltaTime);
    // The movement starts fast and slows towards the end: at a progress of 0.5 it has covered 0.75
    // of the way.
    const float eased = 1 - (1 - progress) * (1 - progress);
    // The last step sets the target itself, so that rounding leaves no small offset.
    scrollView->SetNormalizedPosition(progress >= 1 ? target : start + (target - start) * eased);
  }
}

}  // namespace ScrollViewFocusFunctions

}  // namespace Tavrin::Lumex
