// The warehouse screen: the active continent's warehouse with its level, used and total room and the upgrade, and an
// inventory of one widget per resource the player holds (and per currency the screen lists besides), whose info button
// opens the resource's detail window. Every read and change goes through the warehouse and currency client APIs.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <boost/describe.hpp>

#include "client/currency/currency_api.h"
#include "client/level/player_level_api.h"
#include "client/settings/debug_settings_api.h"
#include "client/warehouse/warehouse_api.h"
#include "framework/navigation/displayable.h"
#include "model/common/definition_set.h"
#include "model/common/game_analytics.h"
#include "sdk/texts.h"
#include "widgets/confirmation_dialog.h"
#include "widgets/destination_cards.h"
#include "widgets/destination_screen.h"
#include "widgets/dialog_manager.h"
#include "widgets/screen_events.h"
#include "widgets/sections_button.h"
#include "widgets/text_style_changer.h"
#include "widgets/toast_manager.h"
#include "widgets/top_bar/currency_widgets_manager.h"

namespace Tavrin::Lumex {

namespace WarehouseConstants {
inline constexpr const char* RESOURCE_WIDGET_NAME = "Warehouse_ResourceWidget";
inline constexpr const char* WAREHOUSE_UPGRADE_POPUP_KEY = "Warehouse_UpgradePopup";
inline constexpr const char* WAREHOUSE_BUTTON_KEY = "warehouse_confirm_upgrade";
inline constexpr const char* CAPACITY_ICON = "Icon_Base_Capacity_White";
inline constexpr const char* CAPACITY_ICON_DARK = "Icon_Base_Capacity";
inline constexpr const char* TEXT_UPGRADE = "UI/States/WarehouseView/Upgrade";
inline constexpr const char* TEXT_REQUIEREMENTS = "UI/States/WarehouseView/Requirements";
inline constexpr const char* TEXT_MAX_LEVEL = "UI/States/WarehouseView/MaxLevel";
inline constexpr const char* TEXT_REQUIRED_PLAYER_LEVEL = "UI/States/WarehouseView/RequiredPlayerLevel";
inline constexpr const char* TEXT_UPGRADE_TITLE = "UI/States/WarehouseView/UpgradeTitle";
inline constexpr const char* TEXT_CAPACITY = "UI/States/WarehouseView/Capacity";
inline constexpr const char* TEXT_LEVEL = "UI/States/WarehouseView/Level";
inline constexpr const char* TEXT_PLAYER_LEVEL = "UI/States/WarehouseView/PlayerLevel";
inline constexpr const char* TEXT_SUCCESSFUL_UPGRADE = "UI/Toasts/Shared/SuccessfulUpgrade";
}  // namespace WarehouseConstants

struct WarehouseScreenUpgradeEvent {};

struct ResourceDetailWindowOpenEvent {
  explicit ResourceDetailWindowOpenEvent(Id currencyDefinitionId) : CurrencyDefinitionId(currencyDefinitionId) {}
  Id CurrencyDefinitionId = 0;
};

// The detail window's transition data: the resource and the player's stock of it when the window opens.
struct ResourceDetailData {
  Id CurrencyDefinitionId = 0;
  std::int32_t CurrencyStockAmount = 0;
};

// What the screens look up, resolved each time a screen is shown.
struct WarehouseServices {
  std::shared_ptr<CurrencyApi> currencyApi;
  std::shared_ptr<DefinitionSet> versionContent;
  std::shared_ptr<WarehouseApi> warehouseApi;
  std::shared_ptr<ToastManager> toastManager;
  std::shared_ptr<ITextsApi> textsApi;
  std::shared_ptr<PlayerLevelApi> playerLevelApi;
  std::shared_ptr<DialogManager> dialogManager;
  std::shared_ptr<IGameAnalytics> analyticsService;
  std::shared_ptr<DebugSettingsApi> debugSettingsApi;

  static WarehouseServices Resolve();
  // The text of a key; the key itself without a texts service.
  std::string Text(std::string_view key) const;
  std::int32_t PlayerLevel() const { return playerLevelApi ? playerLevelApi->Level() : 1; }
  const WarehouseDefinition* FindWarehouseDefinition() const;
  // Logs the missing definition.
  const CurrencyDefinition* FindCurrency(Id currencyDefinitionId) const;
  // The whole price can be paid.
  bool CanPay(const Price& price) const;
};

class WarehouseResourceWidget : public Pooling::Poolable {
 public:
  Ref<Label> resourceAmount;
  Ref<Label> resourceName;
  Ref<UIButton> infoButton;
  Ref<UIIconStrokeGroup> strokeGroup;

  Task<> UpdateWidget(std::string currencyName, std::string asset2DKey, std::int32_t currencyAmount, bool canBeSold);
  void OnDespawn() override;
};
BOOST_DESCRIBE_STRUCT(WarehouseResourceWidget, (), (resourceAmount, resourceName, infoButton, strokeGroup))

class WarehouseInventoryWidget : public Behaviour {
 public:
  // Currencies, not resources, that the list shows as well.
  std::vector<Id> currenciesInInventoryIds;
  Ref<SceneObject> resourcesContainer;

  void Init(EventBuilder& events, WarehouseServices services);
  // One widget per held resource and listed currency, in balance order.
  Task<> ShowResourceWidgets();
  // An amount of 0 removes the widget.
  Task<> ShowResourceWidgetAsync(std::int32_t amount, CurrencyDefinition definition);
  bool HasWidgets() const { return !resourceWidgets.empty(); }
  void ClearResourceWidgets();
  WarehouseResourceWidget* WidgetOf(Id currencyDefinitionId) const;
  std::size_t WidgetCount() const { return resourceWidgets.size(); }

 private:
  EventBuilder* eventBuilder = nullptr;
  WarehouseServices services;
  std::shared_ptr<Pooling::PoolManager> poolManager;
  std::map<Id, Ref<WarehouseResourceWidget>> resourceWidgets;
};
BOOST_DESCRIBE_STRUCT(WarehouseInventoryWidget, (), (currenciesInInventoryIds, resourcesContainer))

class WarehouseInfoWidget : public Behaviour {
 public:
  Ref<Label> levelNumberText;
  Ref<Label> capacityCurrentText;
  Ref<Label> capacityAllText;
  Ref<Slider> capacitySlider;
  Ref<UIIconStrokeSectionsButton> upgradeButton;
  Ref<TextStyleChanger> upgradeButtonTextStyleChanger;
  Ref<InfoMaxLevel> maxLevelInfoButton;

  void UpdateInfo(std::int32_t level, std::int64_t usedCapacity, std::int64_t totalCapacity);
  void UpdateInfo(std::int32_t level, std::int64_t totalCapacity);
};
BOOST_DESCRIBE_STRUCT(WarehouseInfoWidget, (),
                      (levelNumberText, capacityCurrentText, capacityAllText, capacitySlider, upgradeButton,
                       upgradeButtonTextStyleChanger, maxLevelInfoButton))

// Fills the info widget: level and room, and either the upgrade button with its gain and its requirement or price, or
// the max-level note.
class WarehouseInfoWidgetHelper {
 public:
  WarehouseInfoWidgetHelper(WarehouseInfoWidget& widget, WarehouseServices services)
      : infoWidget(widget), services(std::move(services)) {}

  Task<> Load(std::int32_t level, std::int64_t used, std::int64_t total);
  void ShowMaxLevel();
  Task<> SetUpgradeButton();
  Task<> SetupUpgradeButton();
  void UpdateLevel(std::int32_t level, std::int64_t total) { infoWidget->UpdateInfo(level, total); }

 private:
  const WarehouseLevelDefinition* NextRow() const;

  Ref<WarehouseInfoWidget> infoWidget;
  WarehouseServices services;
};

// The inputs of the upgrade dialog.
struct WarehouseDialogPreData {
  std::int32_t PlayerLevelRequirement = 0;
  // One entry per price entry of the next level, in the price's order, under its currency's icon key.
  std::vector<std::pair<std::string, CurrencyTransactionDefinition>> CurrencyRequirements;
  std::int32_t CurrentCapacity = 0;
  std::int32_t NextCapacity = 0;
  std::int32_t CurrentWarehouseLevel = 0;
  std::int32_t NextWarehouseLevel = 0;
  UIButtonState ConfirmButtonState = UIButtonState::Default;
  std::function<void()> OnConfirmAction;
};

namespace WarehouseDialogHelper {
NewTextRowDialogData CreateWarehouseDialogData(const WarehouseDialogPreData& data, const WarehouseServices& services);
// The requirements: the player level, when one is needed, then each price entry.
std::vector<TextRowData> GetLeftSideTextData(const WarehouseDialogPreData& data, const WarehouseServices& services);
// The gains: the level and the room.
std::vector<TextRowData> GetRightSideTextData(const WarehouseDialogPreData& data, const WarehouseServices& services);
}  // namespace WarehouseDialogHelper

// Both states take input: a player who cannot upgrade still reaches the dialog, and from it the shop.
inline UIButtonState GetButtonState(bool canUpgrade) {
  return canUpgrade ? UIButtonState::Default : UIButtonState::DisabledWithInteraction;
}

class WarehouseView : public GameView {
 public:
  Ref<UIButton> closeButton;
  Ref<WarehouseInfoWidget> infoWidget;
  // The screen's top-bar currencies.
  Ref<WidgetController> currencyWidgetController;
  // Shown while the inventory holds no widget.
  Ref<SceneObject> generalInfo;
  Ref<WarehouseInventoryWidget> warehouseInventoryWidget;
};
BOOST_DESCRIBE_STRUCT(WarehouseView, (),
                      (closeButton, infoWidget, currencyWidgetController, generalInfo, warehouseInventoryWidget))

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

class WarehouseState : public Displayable {
 public:
  explicit WarehouseState(ViewVortexManager& manager)
      : Displayable(manager, std::make_unique<WarehouseViewController>()) {}

  WarehouseViewController& ViewController() const { return static_cast<WarehouseViewController&>(Controller()); }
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
