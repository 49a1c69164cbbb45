/*
 * Picks a quality level in stages and applies it through SetQualitySettings, which also decides
 * whether the level is stored. Initialize applies Low and only works out a target; OnMapTransition
 * brings the target into force, on a first launch after lowering it for a slow start.
 * OnFrameRateSample can then take it one step further down. A valid stored level makes Initialize
 * skip the device rules, the timing and the frame-rate check.
 */
#include "widgets/dynamic_quality_settings.h"

#include <algorithm>
#include <cctype>

#include <boost/describe/enum_to_string.hpp>

#include "platform/preferences.h"

namespace Tavrin::Lumex {

namespace {

// Keeps a step down inside the enum: OneBelow(High) gives Medium, while OneBelow(Low) asks for -1
// and stays at Low.
DynamicQualityLevel Clamped(int level) {
  return static_cast<DynamicQualityLevel>(
      std::clamp(level, static_cast<int>(DynamicQualityLevel::Low), static_cast<int>(DynamicQualityLevel::High)));
}

DynamicQualityLevel OneBelow(DynamicQualityLevel level) {
  return Clamped(static_cast<int>(level) - 1);
}

std::string LowerCase(std::string_view text) {
  std::string lower(text);
  // The letter is taken as unsigned char because std::tolower is undefined for the negative values
  // a plain char may hold.
  std::ranges::transform(lower, lower.begin(), [](unsigned char letter) { return std::tolower(letter); });
  return lower;
}

// Known on the device (not 0) and below what is asked.
bool FallsShort(std::int32_t known, std::int32_t asked) {
  // A requirement left at 0 never fails either: no positive amount is below it.
  return known != 0 && known < asked;
}

}  // namespace

std::string_view NameOf(DynamicQualityLevel level) {
  return boost::describe::enum_to_string(level, "Unknown");
}

std::string_view NameOf(DynamicQualityTrigger trigger) {
  return boost::describe::enum_to_string(trigger, "Unknown");
}

QualityRules ShippedQualityRules() {
  // Shadows and multisampling want a machine of some strength; the software renderer shows as a slow first start.
  return QualityRules{
      .deviceSpecificQualityLevels = {},
      .qualityLevelSpecsRequirements =
          {{.systemMemorySize = 6000, .processorCount = 4, .targetLevel = DynamicQualityLevel::High},
           {.systemMemorySize = 3000, .processorCount = 2, .targetLevel = DynamicQualityLevel::Medium}},
      .qualityLevelLoadingTimeRequirements = {{.maxTime = 6, .targetLevel = DynamicQualityLevel::High},
                                              {.maxTime = 15, .targetLevel = DynamicQualityLevel::Medium}},
      .lowFps = 25,
      .softwareRenderers = {"llvmpipe", "softpipe", "swiftshader", "software rasterizer"}};
}

QualityDevice QualityDevice::From(const DeviceInfo& device, std::string renderer) {
  // Graphics memory stays 0, which counts as unknown, so no graphicsMemorySize requirement can
  // lower a device built here.
  return QualityDevice{.Model = device.Model,
                       .SystemMemory = device.MemoryMegabytes,
                       .ProcessorCount = device.ProcessorCount,
                       .ProcessorFrequency = device.ProcessorFrequencyMhz,
                       .GraphicsMemory = 0,
                       .Renderer = std::move(renderer)};
}

// The preferences are held by reference and must outlive this object. No level is applied until
// Initialize runs.
DynamicQualitySettings::DynamicQualitySettings(Preferences& preferences, QualityRules rules, QualityDevice device,
                                               Apply apply, Report report)
    : preferences(preferences),
      rules(std::move(rules)),
      device(std::move(device)),
      apply(std::move(apply)),
      report(std::move(report)) {}

std::optional<DynamicQualityLevel> DynamicQualitySettings::StoredLevel() const {
  if (!preferences.HasKey(QualityKey)) {
    return std::nullopt;
  }
  const int stored = preferences.GetInt(QualityKey, -1);
  // The range is checked before the cast, so a stored 7 or the -1 fallback counts as no choice
  // instead of becoming a level without a name.
  if (stored < static_cast<int>(DynamicQualityLevel::Low) || stored > static_cast<int>(DynamicQualityLevel::High)) {
    // Chosen afresh, as on a first launch; the new choice takes its place.
    logger.Warning("Quality: the stored \"QualitySetting\" is not a quality level and is ignored");
    return std::nullopt;
  }
  return static_cast<DynamicQualityLevel>(stored);
}

void DynamicQualitySettings::Initialize() {
  SetQualitySettings(DynamicQualityLevel::Low, DynamicQualityTrigger::Startup);
  if (const auto stored = StoredLevel()) {
    firstLaunch = false;
    measureLoadingTime = false;
    checkPerformanceAfterLoading = false;
    relevantQualityTrigger = DynamicQualityTrigger::StoredSetting;
    targetQualityLevel = *stored;
    return;
  }
  firstLaunch = true;
  measureLoadingTime = true;
  checkPerformanceAfterLoading = true;
  // The specification and loading-time rules only ever lower the target, so it has to start at the
  // top.
  targetQualityLevel = DynamicQualityLevel::High;
  ApplyDeviceRules();
}

void DynamicQualitySettings::ApplyDeviceRules() {
  const std::string renderer = LowerCase(device.Renderer);
  for (const auto& word : rules.softwareRenderers) {
    // An empty word is passed over because it would be found in every renderer's name.
    if (!word.empty() && renderer.find(LowerCase(word)) != std::string::npos) {
      logger.Information("Quality: the renderer " + device.Renderer + " draws on the processor");
      relevantQualityTrigger = DynamicQualityTrigger::DeviceSpecs;
      targetQualityLevel = DynamicQualityLevel::Low;
      return;
    }
  }
  const std::string model = LowerCase(device.Model);
  if (!rules.deviceSpecificQualityLevels.empty()) {
    relevantQualityTrigger = DynamicQualityTrigger::DeviceModel;
    for (const auto& entry : rules.deviceSpecificQualityLevels) {
      for (const auto& prefix : entry.deviceModels) {
        // The first matching prefix decides, in the order of the entries, and the specifications
        // are then not read. An empty prefix would match every model.
        if (model.starts_with(LowerCase(prefix))) {
          targetQualityLevel = entry.targetLevel;
          return;
        }
      }
    }
  }
  relevantQualityTrigger = DynamicQualityTrigger::DeviceSpecs;
  // Each failed row puts the target just below its own level, and the rows after it are judged
  // against that. With the shipped rules, 4 processors and 4000 of memory fail the High row and
  // pass the Medium one, giving Medium; with 2500 both rows fail and the result is Low.
  for (const auto& requirement : rules.qualityLevelSpecsRequirements) {
    if (targetQualityLevel < requirement.targetLevel) {
      continue;
    }
    if (FallsShort(device.SystemMemory, requirement.systemMemorySize) ||
        FallsShort(device.GraphicsMemory, requirement.graphicsMemorySize) ||
        FallsShort(device.ProcessorCount, requirement.processorCount) ||
        FallsShort(device.ProcessorFrequency, requirement.processorFrequency)) {
      targetQualityLevel = OneBelow(requirement.targetLevel);
    }
  }
}

void DynamicQualitySettings::Update(float deltaSeconds) {
  if (measureLoadingTime) {
    loadingTime += deltaSeconds;
  }
}

void DynamicQualitySettings::OnMapTransition() {
  mapTransitionPending = false;
  if (!firstLaunch) {
    SetQualitySettings(targetQualityLevel, relevantQualityTrigger);
    return;
  }
  // Ends the timing, which also lets OnFrameRateSample begin to count samples.
  measureLoadingTime = false;
  // With the shipped limits of 6 and 15 seconds, a target of High becomes Medium after 10 seconds
  // and Low after 20. A target already at Medium skips the High row, so 10 seconds leave it and
  // its trigger as they were. A time equal to the limit still passes.
  for (const auto& requirement : rules.qualityLevelLoadingTimeRequirements) {
    if (targetQualityLevel >= requirement.targetLevel && loadingTime > requirement.maxTime) {
      relevantQualityTrigger = DynamicQualityTrigger::LoadingTime;
      targetQualityLevel = OneBelow(requirement.targetLevel);
    }
  }
  SetQualitySettings(targetQualityLevel, relevantQualityTrigger);
}

void DynamicQualitySettings::OnFrameRateSample(float medianFps) {
  // Samples count only once the map is shown, when the start-up is no longer being measured.
  if (!checkPerformanceAfterLoading || measureLoadingTime || medianFps >= rules.lowFps) {
    return;
  }
  // A target of Low stays Low but is still stored and reported. Clearing the check below limits
  // this to one step, until Initialize arms it again.
  targetQualityLevel = OneBelow(targetQualityLevel);
  relevantQualityTrigger = DynamicQualityTrigger::LowFps;
  checkPerformanceAfterLoading = false;
  SetQualitySettings(targetQualityLevel, DynamicQualityTrigger::LowFps);
}

void DynamicQualitySettings::SetQualitySettings(DynamicQualityLevel level, DynamicQualityTrigger trigger) {
  const DynamicQualityLevel previous = selectedQualityLevel;
  selectedQualityLevel = level;
  if (apply) {
    apply(level);
  }
  // The temporary Low of start-up must not be stored, or the next launch would take it for a
  // choice and skip the rules. A restored level is already in the preferences.
  if (trigger != DynamicQualityTrigger::Startup && trigger != DynamicQualityTrigger::StoredSetting) {
    logger.Information("Quality: Set to: " + std::string(NameOf(level)));
    preferences.SetInt(QualityKey, static_cast<int>(level));
    preferences.Save();
    if (report) {
      report(level, previous, trigger);
    }
    logger.Information("Quality: Previous quality setting was: " + std::string(NameOf(previous)));
  }
  // Raised for every call, start-up and unchanged levels included, once the level has been applied
  // and any storing and reporting is done.
  QualityLevelChanged.Raise(level);
}

void DynamicQualitySettings::Reset() {
  // The level in force and the target stay as they are. A level chosen later in the same run
  // writes the key again.
  preferences.DeleteKey(QualityKey);
  preferences.Save();
}

}  // namespace Tavrin::Lumex
