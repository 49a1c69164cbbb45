// A building site's look on the map follows its stage through stage components, which the construction API finds by
// the site's spawn point name.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace Tavrin::Lumex {

// What the map shows of a site's stage: its model and visuals, found by the site's spawn point name. Recording a stage
// changes nothing visible; initializing shows it at once, and running its effect shows it as newly built.
class IStageComponent {
 public:
  virtual ~IStageComponent() = default;
  virtual const std::string& StageComponentKey() const = 0;
  virtual void SetStageComponentKey(std::string key) = 0;
  virtual void SetStage(std::int32_t stage) = 0;
  virtual void RunVFX(bool showParticle) = 0;
  virtual void Initialize(std::int32_t stage) = 0;
};

// Finds the stage components by key. It keeps one component a key: a second one under a key that is taken is not
// registered.
class IStageComponentLocator {
 public:
  virtual ~IStageComponentLocator() = default;
  // Null when no component is registered under the key.
  virtual IStageComponent* GetStageComponent(std::string_view key) = 0;
  virtual void RegisterStageComponent(const std::string& key, IStageComponent& component) = 0;
  // Removes the key, whichever component holds it.
  virtual void DeregisterStageComponent(const std::string& key) = 0;
};

}  // namespace Tavrin::Lumex
