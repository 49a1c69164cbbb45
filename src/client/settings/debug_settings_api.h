// The client's copy of the tester's tuning values, so that screens count the extra warehouse room without asking. Each
// answer also hands the extra room to the client's stock, whose every check and warehouse display counts it.
#pragma once

#include "base/async/task.h"
#include "client/warehouse/client_stock.h"
#include "framework/protocol/api.h"
#include "framework/protocol/service_facade.h"
#include "model/settings/debug_settings.h"

namespace Tavrin::Lumex {

class DebugSettingsServiceFacade final : public FeatureFacade<DebugSettingsActions::ServiceId> {
 public:
  using FeatureFacade::FeatureFacade;
};

class DebugSettingsApi final : public AApi<DebugSettingsServiceFacade> {
 public:
  explicit DebugSettingsApi(ClientServices services) : AApi(std::move(services)) {}

  // The stock is built after this API.
  void SetStock(ClientStock* clientStock) { stock = clientStock; }

  Task<Result> Load();
  Task<Result> SetTrainSpeedUpMultiplier(float multiplier);
  Task<Result> SetWarehouseCapacityBonus(std::int32_t bonus);
  std::int32_t GetWarehouseCapacityBonus() const { return settings.WarehouseCapacityBonus; }

 private:
  Result Take(const DebugSettingsResult& answer);

  ClientStock* stock = nullptr;
  LumexDebugSettings settings;
};

}  // namespace Tavrin::Lumex
