// The continent's warehouse on the map: its pin shows an upgrade arrow while the player can raise its level, and a tap
// opens the warehouse screen.
#pragma once

#include <functional>

#include "client/warehouse/client_stock.h"
#include "model/common/definition_set.h"
#include "model/warehouse/warehouse.h"
#include "widgets/events/screen_events.h"
#include "world/environment/environment_subsystem.h"

namespace Tavrin::Lumex {

class WarehouseEnvironmentSubSystem final
    : public AEnvironmentSubSystem<WarehouseScreenOpenEvent, WarehouseScreenOpenEvent> {
 public:
  static constexpr std::string_view DestinationType = "Warehouse";
  static constexpr std::string_view AssetKey = "Pin_Simple_Destination";

  // `playerLevel` answers the player's level now.
  WarehouseEnvironmentSubSystem(EnvironmentContext context, ClientStock& stock, const DefinitionSet& definitions,
                                std::function<int()> playerLevel)
      : AEnvironmentSubSystem(std::move(context)),
        stock(stock),
        definitions(definitions),
        playerLevel(std::move(playerLevel)) {}

  // The warehouse belongs to the continent: whatever the map, the one warehouse is placed. Its key is its
  // definition's id.
  void LoadAll(Id mapId) override;
  // No warehouse is added during play.
  void Load(Id id) override;
  void Update() override;

  // The upgrade look while a next level exists, the player has its level and can pay for it; the default otherwise.
  static std::unique_ptr<APinState> GetMapPinState(const Warehouse& warehouse, const WarehouseDefinition& definition,
                                                   int playerLevel, ClientStock& stock);

 private:
  ClientStock& stock;
  const DefinitionSet& definitions;
  std::function<int()> playerLevel;
  const WarehouseDefinition* warehouseDefinition = nullptr;
};

}  // namespace Tavrin::Lumex
