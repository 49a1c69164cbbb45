/*
 * Asks the server to load or change the debug settings and routes every answer through one
 * function, which keeps the returned settings and passes the capacity bonus on.
 */
#include "client/settings/debug_settings_api.h"

namespace Tavrin::Lumex {

Result DebugSettingsApi::Take(const DebugSettingsResult& answer) {
  if (answer.HasError()) {
    return Result(answer.Error);
  }
  settings = answer.DebugSettings ? ReadDebugSettings(answer.DebugSettings->Json) : LumexDebugSettings();
  // The stock is null until SetStock, which passes no bonus itself: a stock set late gets one with
  // the next answer.
  if (stock != nullptr) {
    stock->SetCapacityBonus(settings.WarehouseCapacityBonus);
  }
  return {};
}

Task<Result> DebugSettingsApi::Load() {
  co_return Take(co_await serviceFacade.Ask(DebugSettingsActions::LoadDebugSettings, {}));
}

Task<Result> DebugSettingsApi::SetTrainSpeedUpMultiplier(float multiplier) {
  co_return Take(co_await serviceFacade.Ask(DebugSettingsActions::SetSpeedMultiplier, {multiplier}));
}

Task<Result> DebugSettingsApi::SetWarehouseCapacityBonus(std::int32_t bonus) {
  co_return Take(co_await serviceFacade.Ask(DebugSettingsActions::SetWarehouseCapacityBonus, {bonus}));
}

}  // namespace Tavrin::Lumex
