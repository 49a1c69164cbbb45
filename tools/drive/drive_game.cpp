/*
 * Runs the game inside a drive session, on a screen or offscreen, and answers drive commands about
 * it. The constructor settles and locks the save folder, loads the preferences and content, builds
 * the host and drive around one frame loop, and last adds the root behaviour that ties them
 * together. Commands then look up the running game through that same loop, and the destructor ends
 * the game before saving the preferences.
 */
#include "drive_game.h"

#include <stdexcept>

#include "app/root.h"
#include "app/root_behaviour.h"
#include "base/paths.h"
#include "engine/qt/graphics_renderer.h"
#include "platform/device_info.h"
#include "server_only.h"
#include "train_report.h"

namespace Tavrin {
namespace {

std::filesystem::path SaveFolderOf(const DriveOptions& options) {
  const auto folder = ChooseDataFolder(options.Data, ProcessEnvironment());
  if (!folder) {
    throw std::runtime_error("No save folder: give --data DIR, or set HOME");
  }
  return *folder;
}

}  // namespace

DriveGame::DriveGame(const DriveOptions& options)
    : clock(options.Clock.value_or(DateTime::FromDate(2027, 1, 4, 12))), folder(SaveFolderOf(options)) {
  // The folder first, so that a second copy of the game touches nothing in it.
  lock = std::make_unique<DataFolderLock>(folder);
  // Throwing here leaves the constructor, so the destructor does not run and its save cannot
  // overwrite the preferences of the copy that holds the lock.
  if (!lock->IsHeld()) {
    throw std::runtime_error(lock->Refusal());
  }
  const std::string deviceId = LoadDeviceIdentifier(folder);
  preferences = std::make_unique<Preferences>(folder / "preferences.json");

  catalog.AddFolder(ContentFolder());
  if (options.Content) {
    catalog.AddFolder(*options.Content);
  }
  behaviours = Lumex::GameBehaviours();
  const Display shown = options.Window ? Display::Window : Display::Offscreen;
  HostOptions hostOptions{.Shown = shown};
  if (options.Size) {
    hostOptions.WindowSize = {options.Size->first, options.Size->second};
  }
  host = std::make_unique<QuickHost>(loop, catalog, behaviours, hostOptions);
  drive = std::make_unique<DriveHost>(*host, clock, shown);
  drive->SetNavigation(&navigation);
  const auto connection = Lumex::ReadConnectionSettings(Lumex::ConnectionSettingsFile(options.Content));
  const ServerProfileSetup& setup = GetProfile(connection.profiles, connection.serverType);
  // True only for a profile that has server settings and does not use development services; with
  // no server settings it is false.
  drive->SetRealTimeFrames(setup.ServerProfile && !setup.ServerProfile->useDevelopmentServices);

  SceneObject& rootObject = loop.PersistentScene().CreateObject("Root");
  // The settings carry pointers into this object and lambdas that capture it, so it must stay in
  // place and outlive the root behaviour.
  rootObject.AddBehaviour<Lumex::RootBehaviour>(
      Lumex::RootSettings{.Loop = loop,
                          .Preferences = *preferences,
                          .Device = ReadDeviceInfo(deviceId),
                          .Graphics = options.Window ? ReadGraphicsDevice() : GraphicsDevice(),
                          .DataFolder = folder,
                          .Clock = clock,
                          .World = host->World(),
                          .Assets = catalog,
                          .Fonts = &host->Fonts(),
                          .Pointer = &host->Pointer(),
                          .Devices = &host->Devices(),
                          .HitTest = [this](glm::vec2 point) { return host->HitTest(point); },
                          .CanvasSize = [this] { return host->CanvasSize(); },
                          .WindowPixels = [this] { return host->WindowPixels(); },
                          .ServerWorker = &serverWorker,
                          .Seed = options.Seed,
                          .Content = options.Content,
                          .Untaught = options.Untaught});
}

void DriveGame::RegisterCommands(DriveCommandTable& commands) {
  drive->RegisterCommands(commands);
  commands.Register("request", [this](const DriveCommand& command) { return Request(command); });
  commands.Register("trains", [this](const DriveCommand&) {
    return DriveResult::Success(ReportTrains(loop, clock.UtcNow(), host->CanvasSize()));
  });
}

// Looks the server up anew on each call and takes the first root that has one. A request made
// before that fails without using up a number.
DriveResult DriveGame::Request(const DriveCommand& command) {
  for (auto* root : loop.FindAll<Lumex::RootBehaviour>()) {
    if (Lumex::GameServer* server = root->GameRoot().Communication().Server()) {
      return SendDriveRequest(server->Server(), ++requestId, command);
    }
  }
  return DriveResult::Failure("The game's server has not started yet");
}

DriveGame::~DriveGame() {
  // Ended while the members the root points to still exist, and before the save, so that
  // preferences changed during the ending are written too.
  Lumex::EndGame(loop);
  preferences->Save();
}

}  // namespace Tavrin
