#include "sdk/tester/tester_builtin_foldouts.h"

#include <filesystem>
#include <system_error>

#include <fmt/format.h>

#include "sdk/core/core.h"
#include "sdk/core/files.h"
#include "sdk/core/frame_host.h"
#include "sdk/core/log.h"
#include "sdk/core/metadata.h"
#include "sdk/core/module_info.h"
#include "sdk/tester/tester_gui.h"

namespace Ombrel {

namespace {

std::string VersionText(const CoreModuleData& module) {
  const auto numbers = module.Version();
  std::string text;
  for (const int number : numbers) {
    text += (text.empty() ? "" : ".") + std::to_string(number);
  }
  return text;
}

}  // namespace

void FillModuleInfo(IElementFactory& factory) {
  auto text = std::make_shared<std::string>("Core Module Versions:\n");
  AddButton(factory, "Copy versions to clipboard", [text] {
    if (const auto service = FindTesterGUIService()) {
      service->CopyToClipboard(*text);
    }
    Log::Info("Module versions Copied to clipboard:\n" + *text);
  });
  for (const auto& module : CoreModuleInfo::ModulesSorted()) {
    const auto version = VersionText(module);
    auto value = fmt::format("{} {}", module.id, version);
    *text += fmt::format("{} : {}", module.displayName, version);
    const auto stream = module.Stream();
    if (stream != "beta") {
      value += " / " + stream.value_or("");
      *text += " / " + stream.value_or("") + "\n";
    } else {
      *text += "\n";
    }
    AddCopiableValue(factory, module.displayName, value);
  }
}

void FillBasicAppInfo(IElementFactory& factory) {
  const auto service = FindTesterGUIService();
  const auto metadata = Core::GetService<IApplicationMetadataService>();
  const TesterApplicationFacts app = service ? service->Application() : TesterApplicationFacts{};
  const auto region = app.Region;
  AddLabel(factory, "Region: " + (region.empty() ? std::string("unknown") : region));
  AddLabel(factory, "System language: " + (app.SystemLanguage.empty() ? std::string("unknown") : app.SystemLanguage));
  AddLabel(factory, "Platform: " + Platform::GetPlatformName(Platform::Current()));
  if (!app.InstallerName.empty()) {
    AddLabel(factory, "Installer: " + app.InstallerName);
  }
  AddLabel(factory, "Company name: " + app.CompanyName);
  AddCopiableValue(factory, "Product Name", app.ProductName);
  AddCopiableValue(factory, "Engine version",
                   app.EngineVersion.empty() ? std::nullopt : std::optional(app.EngineVersion));
  AddCopiableValue(factory, "Operating system",
                   app.OperatingSystem.empty() ? std::nullopt : std::optional(app.OperatingSystem));
  AddCopiableValue(factory, "Version:", app.Version);
  AddCopiableValue(factory, "Persistent Data Path", FileUtility::Paths().PersistentDataPath.string());
  // The engine writes no log file of its own here.
  AddCopiableValue(factory, "Console log path", std::nullopt);
  if (metadata) {
    AddCopiableValue(factory, "Application identifier", metadata->StoreApplicationIdentifier());
  }
}

void FillCleanup(IElementFactory& factory) {
  const auto folder = FileUtility::Paths().PersistentDataPath;
  AddLabel(factory, folder.string());
  // The section's own factory writes the results; it outlives the confirmations inside it.
  IElementFactory* section = &factory;
  AddConfirmation(factory, "Clear Persistent Data Path", [section, folder] {
    section->LogResult("Deleting " + folder.string() + " and everything in it");
    std::error_code error;
    std::filesystem::remove_all(folder, error);
    if (error) {
      Log::Error("Could not delete " + folder.string() + ": " + error.message());
    }
  });
  AddConfirmation(factory, "Clear Preferences", [section] {
    if (const auto service = FindTesterGUIService()) {
      service->Preferences().DeleteAll();
      service->Preferences().Save();
    }
    section->LogResult("Deleted every preference");
  });
  AddConfirmation(factory, "CrashTest", [section] {
    section->LogResult("Starting crash test (Android only)");
    Log::Error("[TesterGUI] The crash test needs the Android platform's classes, which this platform lacks.");
  });
  AddConfirmation(factory, "Quit", [] {
    if (const auto service = FindTesterGUIService(); service && service->Quit) {
      service->Quit();
    }
  });
  AddButton(factory, "Core Reinit", [] {
    Log::Info("Re-initializing Core");
    // After this press is over: stopping the library hides the overlay and its buttons with it.
    if (const auto host = Core::FrameHost()) {
      host->InvokeAfterRealtime([] { Core::Deinitialize([] { Core::Initialize(); }); }, 0);
    } else {
      Core::Deinitialize([] { Core::Initialize(); });
    }
  });
}

}  // namespace Ombrel
