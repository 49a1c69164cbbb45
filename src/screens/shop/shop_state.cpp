/*
 * Runs the shop: the state turns bus events into tab changes, purchases, dialogs and other
 * screens, while the view controller spawns pooled widgets for one tab at a time. The state owns
 * the services and the controller keeps a pointer to them. Widgets fire events on the controller's
 * bus instead of calling the state. Much of the work is in coroutines, so the tab or the widget
 * list may change at each wait; currentTab tells a suspended fill that it is out of date, and
 * loops that wait run over copies of the list.
 */
#include "screens/shop/shop_state.h"

#include <algorithm>

#include "client/map/continent_api.h"
#include "engine/scene/scene_object.h"
#include "framework/host/common_locator.h"
#include "framework/host/locator_fill.h"
#include "framework/navigation/view_vortex_manager.h"
#include "screens/battle_pass/battle_pass_dialogs.h"
#include "screens/battle_pass/battle_pass_screen_names.h"
#include "screens/fortune_wheel/fortune_wheel_screen_names.h"
#include "screens/gacha/gacha_cards.h"
#include "screens/gacha/gacha_screen_names.h"
#include "widgets/destination/destination_screen.h"
#include "widgets/events/screen_events.h"

namespace Tavrin::Lumex {

namespace {

// Used by ShowTab for an item whose definition names no prefab of its own.
constexpr const char* DefaultItemWidget = ShopItemWidget::AssetKey;

// The tab row's order.
constexpr const char* TabOrder[] = {ShopTabs::Offers,      ShopTabs::Gacha,      ShopTabs::Gold,        ShopTabs::Gems,
                                    ShopTabs::Dispatchers, ShopTabs::BattlePass, ShopTabs::FortuneWheel};

// True for an empty text and for one of blanks, tabs and line ends only. ShowTab uses it so that a
// missing item name can't match an item whose text key is empty too.
bool IsBlank(const std::string& text) {
  return text.find_first_not_of(" \t\r\n") == std::string::npos;
}

}  // namespace

// The described members are filled first, because the MapName function copies Common.Definitions.
// MapName and HasScreen are not in the struct's description; MapName is made here, and only where
// the caller gave none.
void ShopScreenServices::FillFromLocator() {
  auto& locator = CommonLocator::Global();
  FillDescribedFromLocator(*this);
  // The gacha tab sells the train crates of the map shown.
  if (!MapName) {
    if (const auto continent = locator.TryGet<ContinentApi>()) {
      // Holds the continent but asks for its active map at every call, so the name follows a
      // change of map. With no active map, or no definition for it, the name is empty.
      MapName = [continent, definitions = Common.Definitions] {
        const Map* active = continent->ActiveMap();
        const MapDefinition* map = active && definitions ? definitions->Find(active->Definition) : nullptr;
        return map ? map->Name : std::string();
      };
    }
  }
}

// Without a stock there is no balance to point to, so Balances stays null.
ShopItemServices ShopScreenServices::Items() const {
  return {.Definitions = Common.Definitions,
          .Texts = Common.Texts,
          .Clock = Common.Clock,
          .Purchases = Purchases,
          .Balances = Common.Stock ? &Common.Stock->Balances() : nullptr,
          .Ads = Common.Ads};
}

// The fortune wheel's widget.

void ShopItemFortuneWheelWidget::Setup(EventBuilder& bus) {
  // The trigger keeps a reference to the bus, so it must not outlast it; OnDespawn takes it off.
  openButton->AddEventTrigger([&bus] { bus.FireEvent(FortuneWheelOpenEvent{}); });
}

// The trigger goes before the widget is handed back, or a reused widget would still fire on the
// bus of its earlier use.
void ShopItemFortuneWheelWidget::OnDespawn() {
  openButton->RemoveEventTrigger();
  Poolable::OnDespawn();
}

// The battle pass's widget.

Task<> ShopItemBattlePassWidget::Setup(EventBuilder* bus, const IBattlePassApi* battlePass, ShopItemServices with) {
  pass = battlePass;
  services = with;
  const auto* model = pass && pass->BpModel() ? &*pass->BpModel() : nullptr;
  const bool premium = model && model->BattlePass.IsPremiumPassActive;
  openButton->SetLabel(services.Text(premium ? OpenText : GetPremiumText));
  openButton->AddEventTrigger([bus, this] {
    // The pass is read again at the press, not taken from the setup, so the button leads to
    // whichever of the pass or its offer fits at that moment.
    const auto* shown = pass && pass->BpModel() ? &*pass->BpModel() : nullptr;
    if (shown && shown->BattlePass.IsPremiumPassActive) {
      bus->FireEvent(BattlePassOpenEvent{});
    } else {
      bus->FireEvent(BattlePassOfferDialogOpenEvent{});
    }
  });
  // Fills the timer at once instead of leaving it until the next tick. The image comes last
  // because it is waited for; label, button and timer are ready before it.
  OnTimerTick();
  if (model && model->Definition) {
    co_await seasonImage->SetImage(model->Definition->Asset2DKey.Asset2DKey);
  }
}

// The time left is never shown below zero: 5 minutes past the end gives -5 minutes, which becomes
// 0. Without a pass, a season definition or a clock the section is told that nothing is running.
void ShopItemBattlePassWidget::OnTimerTick() {
  const auto* model = pass && pass->BpModel() ? &*pass->BpModel() : nullptr;
  const bool running = model && model->Definition && services.Clock;
  const TimeSpan left =
      running ? BattlePassRules::GetTotalDuration(model->BattlePass, *model->Definition) - services.Clock->UtcNow()
              : TimeSpan();
  timerSection->SetupTimerSection(std::max(left, TimeSpan()), services.Text(ShopTexts::EndsIn), running,
                                  services.Texts);
}

void ShopItemBattlePassWidget::OnDespawn() {
  openButton->RemoveEventTrigger();
  // A tick after this finds no model and shows no running season.
  pass = nullptr;
  Poolable::OnDespawn();
}

// The view controller.

ShopViewController::~ShopViewController() {
  // Called here and not left to the base, whose destructor runs only after this class's own
  // members are gone.
  EndLifetime();
}

// The wheel, gacha and battle pass tabs need their screen, and the battle pass an active season
// too; with HasScreen unset all three are unavailable. Other keys need only be in TabOrder, so an
// unknown key, as a deeplink may bring, gives false.
bool ShopViewController::IsAvailable(const std::string& tabKey) const {
  const auto has = [this](const char* screen) { return services->HasScreen && services->HasScreen(screen); };
  if (tabKey == ShopTabs::FortuneWheel) {
    return has(ScreenNames::FortuneWheel);
  }
  // The gacha's widgets lead to its preview.
  if (tabKey == ShopTabs::Gacha) {
    return has(ScreenNames::TrainPreview);
  }
  if (tabKey == ShopTabs::BattlePass) {
    return has(ScreenNames::BattlePass) && services->BattlePass && services->BattlePass->IsBattlePassActive();
  }
  return std::ranges::find(TabOrder, tabKey) != std::end(TabOrder);
}

std::vector<std::string> ShopViewController::AvailableTabs() const {
  std::vector<std::string> tabs;
  for (const char* tab : TabOrder) {
    if (IsAvailable(tab)) {
      tabs.emplace_back(tab);
    }
  }
  return tabs;
}

Task<> ShopViewController::OnTransitionIn(TransitionInfoPtr /*info*/) {
  ShopView& view = *View();
  DestinationTopBar::RegisterCurrencies(services->Common, view, Events());
  view.titleTxt->SetText(services->Common.Text(ShopScreenTexts::Title));
  view.closeScreenBtn->AddEventTrigger([this] { Events().FireEvent(ScreenCloseEvent{}); });
  for (const auto& tab : view.tabButtons) {
    // A copy for the handler, which runs long after this loop. The handler compares it with
    // currentTab at the press, so pressing the tab already shown does nothing.
    const std::string key = tab->tabKey;
    tab->Object().SetActive(IsAvailable(key));
    tab->button->SetLabel(services->Common.Text("UI/States/Shop/Tab/" + key));
    tab->button->AddEventTrigger([this, key] {
      if (key != currentTab) {
        Events().FireEvent(ShopChangeTabEvent{.TabKey = key});
      }
    });
  }
  co_await services->Common.RefreshTopBar();
}

Task<> ShopViewController::OnTransitionOut(TransitionInfoPtr /*info*/) {
  // The view may be absent here, so it is tested, unlike in OnTransitionIn. The widgets are
  // cleared in either case.
  if (auto* view = dynamic_cast<ShopView*>(SpawnedView())) {
    DestinationTopBar::Unregister(services->Common, {view->currencyWidgetController.Get()},
                                  DestinationTopBar::Leaving::Keeps);
    view->closeScreenBtn->RemoveEventTrigger();
    for (const auto& tab : view->tabButtons) {
      tab->button->RemoveEventTrigger();
    }
  }
  Clear();
  // Also stops an item row still being filled: when its pending spawn returns, ShowTab finds
  // another currentTab, gives the widget back to the pool and ends.
  currentTab.clear();
  co_return;
}

void ShopViewController::OnBackButton() {
  auto* view = dynamic_cast<ShopView*>(SpawnedView());
  // Goes through the close button, so back and close share one path; with no view the button is
  // null.
  PressCloseButton(view ? view->closeScreenBtn.Get() : nullptr);
}

void ShopViewController::OnTimerTick() {
  ViewController::OnTimerTick();
  // Starts a new round only when the last has ended. If a round takes three ticks, the ticks in
  // between start none, and the widgets' own ticks don't overlap. The pass widget's tick doesn't
  // wait and runs each time.
  if (!ticking && !widgets.empty()) {
    Detach(TickWidgets());
  }
  if (passWidget) {
    passWidget->OnTimerTick();
  }
}

Task<> ShopViewController::TickWidgets() {
  ticking = true;
  // Resets the flag however the coroutine ends, by an exception too; a flag left set would stop
  // all later rounds.
  const ScopeGuard done([this] { ticking = false; });
  // A copy, because Clear or ShowTab can change the list during a wait and invalidate the loop's
  // iterators. Each reference is tested, as its widget may be gone by its turn.
  const auto shown = widgets;
  for (const auto& widget : shown) {
    if (widget) {
      co_await widget->OnTimerTick();
    }
  }
}

// Gives the widgets back to the pool and drops the references. Without a pool only the references
// are dropped.
void ShopViewController::Clear() {
  auto* pool = services->Common.Pool;
  for (const auto& widget : widgets) {
    if (widget && pool) {
      pool->Despawn(*widget);
    }
  }
  widgets.clear();
  if (wheelWidget && pool) {
    pool->Despawn(*wheelWidget);
  }
  wheelWidget = {};
  if (passWidget && pool) {
    pool->Despawn(*passWidget);
  }
  passWidget = {};
}

void ShopViewController::SelectTabButton(const std::string& tabKey) {
  for (const auto& tab : View()->tabButtons) {
    const bool chosen = tab->tabKey == tabKey;
    tab->selected->SetActive(chosen);
  }
}

// Replaces the shown tab with the given one. The strings are taken by value because the coroutine
// can outlive the event they came from. Without a pool it returns before Clear, leaving the
// current tab as it was.
Task<> ShopViewController::ShowTab(std::string tabKey, std::string itemName) {
  ShopView& view = *View();
  auto* pool = services->Common.Pool;
  if (!pool) {
    co_return;
  }
  Clear();
  // Set before the first wait, since an earlier fill that is still suspended compares its own key
  // with this.
  currentTab = tabKey;
  SelectTabButton(tabKey);
  SceneObject* container = view.itemsContainer.Get();
  SceneObject* focused = nullptr;
  if (tabKey == ShopTabs::FortuneWheel) {
    if (auto* made = co_await pool->SpawnUnderParentAsync<ShopItemFortuneWheelWidget>(
            ShopItemFortuneWheelWidget::AssetKey, container)) {
      made->Setup(Events());
      wheelWidget = Ref<ShopItemFortuneWheelWidget>(made);
    }
  } else if (tabKey == ShopTabs::BattlePass) {
    if (auto* made = co_await pool->SpawnUnderParentAsync<ShopItemBattlePassWidget>(ShopItemBattlePassWidget::AssetKey,
                                                                                    container)) {
      // Stored before Setup is waited for, so that Clear can reach the widget in the meantime.
      passWidget = Ref<ShopItemBattlePassWidget>(made);
      if (services->BattlePass) {
        co_await made->Setup(&Events(), services->BattlePass, services->Items());
      }
    }
  } else if (services->Seen) {
    const std::string map = services->MapName ? services->MapName() : std::string();
    const ShopItemServices items = services->Items();
    for (StoreItemModel& model : services->Seen->TabItems(tabKey, map)) {
      const std::string& key = model.Definition->PrefabKey.Asset3DKey;
      auto* made =
          co_await pool->SpawnUnderParentAsync<AShopItemWidget>(key.empty() ? DefaultItemWidget : key, container);
      // Another tab may have been chosen during the spawn. The new widget is not yet in the list,
      // so Clear could not have returned it; it is given back here.
      if (!made || currentTab != tabKey) {
        if (made) {
          pool->Despawn(*made);
        }
        co_return;
      }
      // The list's size before the widget is added is its place in the row: 0 for the first, 1 for
      // the second. This keeps the items' order whatever the pool's children looked like.
      made->Object().SetSiblingIndex(widgets.size());
      // Worked out before Setup, which the model is moved into.
      const bool named =
          !IsBlank(itemName) && (model.Definition->Name == itemName || model.Definition->ItemNameKey == itemName);
      widgets.emplace_back(made);
      co_await made->Setup(std::move(model), &Events(), items);
      if (named) {
        focused = &made->Object();
      }
    }
    // Marked only once the whole row is set up, and before RefreshNotifications reads the badges'
    // state.
    services->Seen->MarkSeen(tabKey);
  }
  view.emptyText->SetText(services->Common.Text(ShopScreenTexts::Empty));
  view.emptyText->Object().SetActive(widgets.empty() && !wheelWidget && !passWidget);
  RefreshNotifications();
  if (auto* scroll = view.itemsScroll.Get()) {
    // The layout is brought up to date first, because focusing depends on where the new widgets
    // lie.
    scroll->ForceLayout();
    if (focused) {
      ScrollViewFocusFunctions::FocusOnItem(*scroll, *focused);
    } else {
      // Ends any movement left from the tab before, which could carry the row away from its start.
      scroll->StopMovement();
      scroll->SetNormalizedPosition({0, 1});
    }
  }
}

// Sets the widgets up again in place, without respawning, so the row stays as it is. Widgets whose
// setup isn't done are skipped, having no model to hand back. It walks a copy, as the list may
// change during a wait.
Task<> ShopViewController::RefreshWidgets() {
  const ShopItemServices items = services->Items();
  const auto shown = widgets;
  for (const auto& widget : shown) {
    if (widget && widget->IsSetUp()) {
      co_await widget->Setup(widget->ItemModel(), &Events(), items);
    }
  }
  // A premium pass just bought turns the pass's button from the offer to the pass.
  if (passWidget && services->BattlePass) {
    co_await passWidget->Setup(&Events(), services->BattlePass, items);
  }
  RefreshNotifications();
}

void ShopViewController::RefreshNotifications() {
  if (!services->Seen) {
    return;
  }
  for (const auto& tab : View()->tabButtons) {
    // The open tab never carries a badge, whatever the manager says of it.
    tab->badge->SetActive(tab->tabKey != currentTab && services->Seen->IsNotificationActive(tab->tabKey));
  }
}

// The state.

ShopScreenState::ShopScreenState(ViewVortexManager& manager, ShopScreenServices screenServices)
    : DisplayableOf(manager, std::make_unique<ShopViewController>(&services)), services(std::move(screenServices)) {}

ShopScreenState::~ShopScreenState() {
  // Runs while services still exists. That member is destroyed before the base, which was given
  // the controller that points at it.
  EndLifetime();
}

// An empty text opens the offers. Any other is passed on unchecked as the tab's key;
// OnTransitionIn replaces it if no such tab is available.
std::any ShopScreenState::ParseDeeplinkData(std::string text) {
  return ShopScreenArguments{.ShopScreenType = text.empty() ? std::string(ShopTabs::Offers) : std::move(text)};
}

void ShopScreenState::OnEventRegister(EventBuilder& events) {
  events.AddListeners(*this, &ShopScreenState::OnChangeTab, &ShopScreenState::OnPurchaseCompleted,
                      &ShopScreenState::OnOpenShopWindow, &ShopScreenState::OnFortuneWheelOpen,
                      &ShopScreenState::OnBuyGachaItem, &ShopScreenState::OnShowGachaContent,
                      &ShopScreenState::OnScreenClose, &ShopScreenState::OnOpenBattlePass,
                      &ShopScreenState::OnShowBattlePassOfferDialog);
}

Task<> ShopScreenState::OnTransitionIn(TransitionInfoPtr info) {
  services.Common.SetRenderState(RenderState::OnlyUI);
  ShopScreenArguments arguments;
  if (const auto* given = info ? info->Opened(ScreenNames::Shop) : nullptr) {
    arguments = *given;
  }
  ShopViewController& controller = ViewController();
  std::string tab = arguments.ShopScreenType;
  // Offers needs no screen or season, so it can stand in for a tab that is unknown or currently
  // closed.
  if (!controller.IsAvailable(tab)) {
    tab = ShopTabs::Offers;
  }
  co_await controller.ShowTab(tab, arguments.StoreItemDefinitionName);
}

Task<> ShopScreenState::OnTransitionOut(TransitionInfoPtr /*info*/) {
  // What opens in the shop's place, such as the wheel, sets its own; the map draws again under anything else.
  services.Common.SetRenderState(RenderState::WorldAndUI);
  co_return;
}

Task<> ShopScreenState::OnChangeTab(ShopChangeTabEvent event) {
  // Checked again at the press: a season may have ended since the button was shown.
  if (ViewController().IsAvailable(event.TabKey)) {
    co_await ViewController().ShowTab(event.TabKey, {});
  }
}

void ShopScreenState::OnOpenShopWindow(const ShopScreenOpenEvent& event) {
  // The top bar's counters ask for the shop while it is shown: the tab changes.
  if (ViewController().IsAvailable(event.ScreenType) && event.ScreenType != ViewController().CurrentTab()) {
    // This handler is no coroutine, so the work is detached; ShowTab keeps its own copies of the
    // event's strings.
    Detach(ProtectedTask(ViewController().ShowTab(event.ScreenType, event.DefinitionName)));
  }
}

Task<> ShopScreenState::OnPurchaseCompleted(PurchaseStoreItemCompletedEvent event) {
  SayPurchased(event.Result.Reward, services.Common.Definitions, services.Common.Texts, services.Common.Toasts);
  co_await services.Common.RefreshTopBar();
  co_await ViewController().RefreshWidgets();
}

void ShopScreenState::OnFortuneWheelOpen(const FortuneWheelOpenEvent& /*event*/) {
  ShowIfRegistered(ScreenNames::FortuneWheel);
}

void ShopScreenState::OnOpenBattlePass(const BattlePassOpenEvent& /*event*/) {
  ShowIfRegistered(ScreenNames::BattlePass);
}

Task<> ShopScreenState::ShowBattlePassOfferDialog() {
  BattlePassDialogServices shown{.Track = {.Definitions = services.Common.Definitions,
                                           .Texts = services.Common.Texts,
                                           .Clock = services.Common.Clock,
                                           .Pool = services.Common.Pool,
                                           .BattlePass = services.BattlePass,
                                           .Store = services.Store},
                                 .Items = services.Items()};
  // Both callbacks test this reference before they touch the state, which may end while the offer
  // is open.
  const auto self = Ref<ShopScreenState>(this);
  co_await ShowPremiumOffer(
      services.Common.Dialogs, services.Common.Text(BattlePassConstants::BATTLE_PASS_PREMIUM), std::move(shown),
      [this, self](const StoreItemModel& item) {
        if (self && services.Purchases) {
          services.Purchases->Buy(item, &Events(), ShopScreenTexts::Source, 0, PurchaseConfirmation::Ask);
        }
      },
      [this, self] {
        if (self) {
          Events().FireEvent(BattlePassOfferDialogCloseEvent{});
        }
      });
}

void ShopScreenState::OnBuyGachaItem(const BuyGachaItemEvent& event) {
  // The preview rolls the gacha; without it the gacha's tab is not shown, so nothing comes here.
  ShowIfRegistered({ScreenNames::TrainPreview, event.ItemModel});
}

void ShopScreenState::OnShowGachaContent(const ShowGachaContentEvent& event) {
  const DestinationServices& common = services.Common;
  const StoreItemDefinition* item = event.StoreItemModel.Definition;
  const RewardTableDefinition* table =
      item && common.Definitions ? common.Definitions->Find(item->RewardTable) : nullptr;
  // No item, no definitions or an unknown reward table all end here and open nothing. Past this
  // point Definitions is known to be set, since the table was found through it.
  if (!table) {
    return;
  }
  Detach(ShowGachaContent(common, common.Text(item->DisplayName), item->IconSprite.Asset2DKey,
                          OfferContent(*table, *common.Definitions)));
}

}  // namespace Tavrin::Lumex
