// What the device's package manager says about other apps: whether one is installed, and which store installed this
// one. The calls are named after the platform's own. A desktop has neither: nothing is installed and no store is known.
#pragma once

#include <set>
#include <string>
#include <string_view>

namespace Tavrin {

class IPackageManager {
 public:
  virtual ~IPackageManager() = default;

  // Whether the package manager has a launch intent for the package: whether that app is installed and can start.
  virtual bool GetLaunchIntentForPackage(std::string_view packageName) const = 0;
  // The package of the store that installed this app; empty when none is known.
  virtual std::string GetInstallerPackageName() const = 0;
};

class DesktopPackageManager final : public IPackageManager {
 public:
  bool GetLaunchIntentForPackage(std::string_view) const override { return false; }
  std::string GetInstallerPackageName() const override { return {}; }
};

// Answers from what a test put in, and counts the questions.
class RecordingPackageManager final : public IPackageManager {
 public:
  bool GetLaunchIntentForPackage(std::string_view packageName) const override {
    ++Queries;
    return Installed.contains(std::string(packageName));
  }
  std::string GetInstallerPackageName() const override { return Installer; }

  std::set<std::string> Installed;
  std::string Installer;
  mutable int Queries = 0;
};

}  // namespace Tavrin
