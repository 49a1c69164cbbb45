// What the warehouse screen and its resource detail window share: their texts and keys, the events their buttons
// raise, and the client's APIs and managers they look up each time they are shown.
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
#include "sdk/texts/texts.h"
#include "widgets/controls/sections_button.h"
#include "widgets/controls/text_style_changer.h"
#include "widgets/destination/destination_cards.h"
#include "widgets/destination/destination_screen.h"
#include "widgets/dialogs/confirmation_dialog.h"
#include "widgets/dialogs/dialog_manager.h"
#include "widgets/dialogs/toast_manager.h"
#include "widgets/events/screen_events.h"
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

}  // namespace Tavrin::Lumex
