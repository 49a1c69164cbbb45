// Chooses how finely the game draws, once per device: on the first launch from the device's model, then from its
// specifications, then from how long the first start-up took, and one step lower when the first frame-rate sample on
// the map is too low. The choice is stored and reused on later launches. Start-up and loading always run at the lowest
// level; the chosen one comes into force when the map is first shown.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <boost/describe.hpp>

#include "base/async/event.h"
#include "framework/services/log_manager.h"
#include "platform/device_info.h"

namespace Tavrin {
class Preferences;
}

namespace Tavrin::Lumex {

enum class DynamicQualityLevel : std::int32_t { Low = 0, Medium = 1, High = 2 };
BOOST_DESCRIBE_ENUM(DynamicQualityLevel, Low, Medium, High)

// Why a level was set.
enum class DynamicQualityTrigger : std::int32_t {
  Startup = -2,
  StoredSetting = -1,
  Manual = 0,
  DeviceModel = 1,
  DeviceSpecs = 2,
  LoadingTime = 3,
  LowFps = 4,
};
BOOST_DESCRIBE_ENUM(DynamicQualityTrigger, Startup, StoredSetting, Manual, DeviceModel, DeviceSpecs, LoadingTime,
                    LowFps)

std::string_view NameOf(DynamicQualityLevel level);
std::string_view NameOf(DynamicQualityTrigger trigger);

struct DeviceSpecificQualityLevel {
  // Prefixes of device models, compared without case.
  std::vector<std::string> deviceModels;
  DynamicQualityLevel targetLevel = DynamicQualityLevel::Low;
};

// The least a device needs to keep `targetLevel` or above. A value of 0 on the device is unknown and never fails.
struct QualityLevelSpecsRequirement {
  std::int32_t systemMemorySize = 0;
  std::int32_t processorCount = 0;
  std::int32_t processorFrequency = 0;
  std::int32_t graphicsMemorySize = 0;
  DynamicQualityLevel targetLevel = DynamicQualityLevel::Low;
};

// The longest first start-up, in seconds, that keeps `targetLevel` or above.
struct QualityLevelLoadingTimeRequirement {
  float maxTime = 0;
  DynamicQualityLevel targetLevel = DynamicQualityLevel::Low;
};

struct QualityRules {
  std::vector<DeviceSpecificQualityLevel> deviceSpecificQualityLevels;
  std::vector<QualityLevelSpecsRequirement> qualityLevelSpecsRequirements;
  std::vector<QualityLevelLoadingTimeRequirement> qualityLevelLoadingTimeRequirements;
  float lowFps = 25;
  // Words of the names of renderers that draw on the processor, compared without case. Such a renderer takes the
  // lowest level before any other rule is read: there shadows and multisampling cost more than the whole map.
  std::vector<std::string> softwareRenderers;
};

// The rules the game ships with.
QualityRules ShippedQualityRules();

// What the device tells of itself for the choice; graphics memory is 0 where the system does not say.
struct QualityDevice {
  std::string Model;
  std::int32_t SystemMemory = 0;
  std::int32_t ProcessorCount = 0;
  std::int32_t ProcessorFrequency = 0;
  std::int32_t GraphicsMemory = 0;
  // The graphics driver's name for its renderer; empty where it is not known.
  std::string Renderer;

  static QualityDevice From(const DeviceInfo& device, std::string renderer = {});
};

class DynamicQualitySettings {
 public:
  static constexpr std::string_view QualityKey = "QualitySetting";

  // `apply` puts a level into force in the renderer. `report` hears every level that was chosen rather than restored:
  // the level, the one before and the trigger.
  using Apply = std::function<void(DynamicQualityLevel level)>;
  using Report = std::function<void(DynamicQualityLevel level, DynamicQualityLevel previous, DynamicQualityTrigger)>;

  DynamicQualitySettings(Preferences& preferences, QualityRules rules, QualityDevice device, Apply apply,
                         Report report = {});

  // Starts at the lowest level and decides the level for the map.
  void Initialize();
  // Counts the start-up's time while it is being measured.
  void Update(float deltaSeconds);

  DynamicQualityLevel SelectedQualityLevel() const { return selectedQualityLevel; }
  DynamicQualityLevel TargetQualityLevel() const { return targetQualityLevel; }
  DynamicQualityTrigger RelevantTrigger() const { return relevantQualityTrigger; }
  bool ChecksFrameRate() const { return checkPerformanceAfterLoading; }

  void SetQualitySettings(DynamicQualityLevel level, DynamicQualityTrigger trigger);
  // The main map is shown for the first time in this run.
  void OnMapTransition();
  // The game has started and the main map is to be shown, though a screen may first be shown in its place: the
  // map's first showing after that is still the one of the start.
  void ExpectMapTransition() { mapTransitionPending = true; }
  bool IsMapTransitionPending() const { return mapTransitionPending; }
  // The median frames per second of one sample on the map.
  void OnFrameRateSample(float medianFps);
  // The player looks at the settings: the automatic check ends.
  void OnSettingsOpened() { checkPerformanceAfterLoading = false; }
  // Forgets the stored level, so that the next launch chooses again.
  void Reset();

  Event<DynamicQualityLevel> QualityLevelChanged;

 private:
  void ApplyDeviceRules();
  std::optional<DynamicQualityLevel> StoredLevel() const;

  Logger logger = LogManager::GetLogger("Quality");
  Preferences& preferences;
  QualityRules rules;
  QualityDevice device;
  Apply apply;
  Report report;
  bool firstLaunch = false;
  bool mapTransitionPending = false;
  bool measureLoadingTime = false;
  bool checkPerformanceAfterLoading = false;
  float loadingTime = 0;
  DynamicQualityLevel targetQualityLevel = DynamicQualityLevel::Low;
  DynamicQualityTrigger relevantQualityTrigger = DynamicQualityTrigger::Startup;
  DynamicQualityLevel selectedQualityLevel = DynamicQualityLevel::Low;
};

}  // namespace Tavrin::Lumex
