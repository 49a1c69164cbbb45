// What the library's tests share: a configuration of their own in a fresh folder, the lines that were logged, and a
// library that forgets its state between tests.
#pragma once

#include <mutex>
#include <string>
#include <vector>

#include <gmock/gmock.h>

#include "base/codecs.h"
#include "base/crypto.h"
#include "base/file_system.h"
#include "base/report.h"
#include "platform/preferences.h"
#include "sdk/app/config_tools.h"
#include "sdk/core/core.h"
#include "sdk/core/files.h"
#include "sdk/core/frame_host.h"
#include "sdk/core/log.h"
#include "support/temporary_folder.h"

namespace Ombrel::Testing {

// Every line that reached the report sink while it lives.
class LoggedLines {
 public:
  LoggedLines()
      : previous(Tavrin::SetReportSink([this](Tavrin::LogLevel, std::string_view text) {
          const std::scoped_lock lock(mutex);
          lines.emplace_back(text);
        })) {}
  ~LoggedLines() { Tavrin::SetReportSink(std::move(previous)); }

  std::vector<std::string> Take() {
    const std::scoped_lock lock(mutex);
    return std::exchange(lines, {});
  }

  bool Contains(std::string_view part) {
    const std::scoped_lock lock(mutex);
    return std::ranges::any_of(lines, [&](const std::string& line) { return line.find(part) != std::string::npos; });
  }

 private:
  std::mutex mutex;
  std::vector<std::string> lines;
  Tavrin::ReportSink previous;
};

class SdkTest : public ::testing::Test {
 protected:
  SdkTest() {
    Core::Reset();
    Log::Reset();
    Log::UseLoaders({BuiltInLoader()});
    FileUtility::SetPaths({.PersistentDataPath = folder.Path() / "data"});
    ConfigTools::Setup(folder.Path() / "resources", &preferences);
  }

  ~SdkTest() override {
    Core::Reset();
    Log::Reset();
    FileUtility::SetFileSystem(nullptr);
  }

  // Ships this configuration, with the hash that the build writes beside it.
  void Ship(std::string_view configText) {
    Tavrin::RealFileSystem().ReplaceAtomically(folder.Path() / "resources" / ConfigTools::RelativeConfigPath,
                                               configText);
    Tavrin::RealFileSystem().ReplaceAtomically(folder.Path() / "resources" / ConfigTools::RelativeConfigHashPath,
                                               Tavrin::ToHex(Tavrin::Md5(configText)));
    ConfigTools::Setup(folder.Path() / "resources", &preferences);
  }

  // Whatever a later start of the program would see.
  void Restart() {
    Core::Reset();
    ConfigTools::Setup(folder.Path() / "resources", &preferences);
  }

  std::filesystem::path DataFile(std::string_view name) const { return folder.Path() / "data" / name; }

  Tavrin::Testing::TemporaryFolder folder;
  Tavrin::Preferences preferences;
  LoggedLines logged;
};

// The frame host over the test's frame loop, under the name of its interface.
inline ServiceDeclaration FrameHostOver(Tavrin::FrameLoop& loop) {
  return {.ClassName = "Ombrel.Engine.FrameHostService",
          .Identity = "Ombrel.Engine.IFrameHostService",
          .Create = [&loop] { return std::make_shared<FrameHostService>(loop); },
          .RequiredServices = std::vector<std::string>{}};
}

}  // namespace Ombrel::Testing
