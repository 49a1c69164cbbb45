// The map's resource generators: each on its spawn point, its pin hidden until the generator is full and the
// warehouse can take all of it, then showing the amount; a tap on the pin or the model claims it from the main screen.
#pragma once

#include "client/resource_generator/resource_generator_cache.h"
#include "model/common/definition_set.h"
#include "model/resource_generator/resource_generator.h"
#include "world/environment/environment_subsystem.h"

namespace Tavrin::Lumex {

// Claims the generator of `Id`, flying its currency from the pin's point on the screen.
using PinResourceGeneratorCollectEvent = PinCollectEvent<ResourceGenerator>;

class ResourceGeneratorEnvironmentSubSystem final
    : public ACacheEnvironmentSubSystem<ResourceGeneratorCache, ResourceGenerator, PinResourceGeneratorCollectEvent,
                                        PinResourceGeneratorCollectEvent> {
 public:
  static constexpr std::string_view AssetKey = "Pin_Simple_Bonus";

  using ACacheEnvironmentSubSystem::ACacheEnvironmentSubSystem;

  void Update() override;

  // Hidden while out of reach or short of full; the amount to collect once a claim would take the whole capacity.
  static std::unique_ptr<APinState> GetMapPinState(int claimable, const ResourceGeneratorDefinition& definition,
                                                   bool available);

  // Both taps collect, and only while the pin shows the amount; neither turns the camera.
  void TapPin(Id key) override;
  void TapModel(Id key) override;

 private:
  void LoadRecord(const ResourceGenerator& generator, const SpawnDefinition& spawn) override;
  void Collect(Id key, const SpawnPointComponent& point);
};

}  // namespace Tavrin::Lumex
