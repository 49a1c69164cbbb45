// lumex-drive with the client: the real game, started from its root as the lumex program starts it, on a virtual clock
// that only frames and skips move, with or without a window.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>

#include "base/async/executor.h"
#include "base/clock.h"
#include "engine/assets/asset_catalog.h"
#include "engine/qt/quick_host.h"
#include "engine/scene/behaviour_types.h"
#include "engine/scene/frame_loop.h"
#include "game_navigation.h"
#include "platform/data_folder.h"
#include "platform/drive/drive_host.h"
#include "platform/drive/drive_options.h"
#include "platform/preferences.h"

namespace Tavrin {

class DriveGame {
 public:
  // Throws std::runtime_error when the save folder cannot be had, and NoDisplayError when a window is asked for
  // where there is no display.
  explicit DriveGame(const DriveOptions& options);
  DriveGame(const DriveGame&) = delete;
  DriveGame& operator=(const DriveGame&) = delete;
  // Quits the game as closing its window does.
  ~DriveGame();

  void RegisterCommands(DriveCommandTable& commands);

 private:
  // Straight to the game's own server, past the client, whose copies do not see what it changes.
  DriveResult Request(const DriveCommand& command);

  ManualClock clock;
  // Requests are answered as they are made, so that the game waits no frame for the server and a run repeats.
  InlineExecutor serverWorker;
  std::filesystem::path folder;
  std::unique_ptr<DataFolderLock> lock;
  std::unique_ptr<Preferences> preferences;
  AssetCatalog catalog;
  BehaviourTypes behaviours;
  FrameLoop loop;
  std::unique_ptr<QuickHost> host;
  GameNavigation navigation{loop};
  std::unique_ptr<DriveHost> drive;
  // Apart from the numbers that the game's own requests take.
  std::int64_t requestId = std::int64_t{1} << 40;
};

}  // namespace Tavrin
