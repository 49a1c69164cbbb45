/*
 * Runs the game server in this process over a locked save folder and turns text commands into its
 * binary requests. Construction picks the folder, locks it and builds the environment that the
 * server is made from, but does not initialise the server. The first `request` does that, and each
 * request then has its arguments checked, is sent as JSON and is waited for. Time stands still
 * between commands and moves only by `skip` and `wait`.
 */
#include "server_only.h"

#include <limits>
#include <stdexcept>

#include "base/file_system.h"
#include "base/paths.h"
#include "platform/data_folder.h"

namespace Tavrin {

namespace {

// What the drive tells the server of the client it stands in for.
constexpr std::string_view DriveClientVersion = "1.0.0";
constexpr std::string_view DrivePlayer = "drive-player";

// Throws rather than returning an empty path, so the lock is never tried without a folder.
std::filesystem::path SaveFolderOf(const DriveOptions& options) {
  const auto folder = ChooseDataFolder(options.Data, ProcessEnvironment());
  if (!folder) {
    throw std::runtime_error("No save folder: give --data DIR");
  }
  return *folder;
}

// Held before the server reads a table, so that the drive never writes into a save that the game has open.
std::unique_ptr<DataFolderLock> LockFolder(const std::filesystem::path& folder) {
  // The lock object exists even when the folder was refused, so IsHeld must be asked before it is
  // passed on.
  auto lock = std::make_unique<DataFolderLock>(folder);
  if (!lock->IsHeld()) {
    throw std::runtime_error(lock->Refusal());
  }
  return lock;
}

// The folder given in the options comes first and the game's own content folder is always last, so
// the list is never empty.
std::vector<std::filesystem::path> DefinitionFoldersOf(const DriveOptions& options) {
  std::vector<std::filesystem::path> folders;
  if (options.Content) {
    folders.push_back(*options.Content / "definitions");
  }
  folders.push_back(ContentFolder() / "definitions");
  return folders;
}

// Only whole numbers pass: 3.5 becomes 3 when cast, differs from the original and is refused. The
// range is tested before the cast, because converting a double such as 256 to a byte is undefined.
std::optional<std::uint8_t> ByteAt(const DriveCommand& command, std::size_t index) {
  const auto number = command.Number(index);
  if (!number || *number < 0 || *number > std::numeric_limits<std::uint8_t>::max() ||
      *number != static_cast<double>(static_cast<std::uint8_t>(*number))) {
    return std::nullopt;
  }
  return static_cast<std::uint8_t>(*number);
}

}  // namespace

// Members are initialised in the order the class declares them, whatever the order here. The
// environment reads the lock's folder and is built with the clock, random, analytics and worker,
// so these must stay declared before it, and the server after it. With no options given, the clock
// starts at a fixed time and the seed is 1, so runs begin alike.
DriveServer::DriveServer(const DriveOptions& options)
    : clock(options.Clock.value_or(DateTime::FromDate(2027, 1, 4, 12))),
      random(static_cast<std::int64_t>(options.Seed.value_or(1))),
      lock(LockFolder(SaveFolderOf(options))),
      environment{.Files = RealFileSystem(),
                  .SaveFolder = lock->Folder(),
                  .DefinitionFolders = DefinitionFoldersOf(options),
                  .Untaught = options.Untaught,
                  .Clock = clock,
                  .Random = random,
                  .Analytics = analytics,
                  .Worker = worker,
                  .UserUniqueId = std::string(DrivePlayer),
                  .ClientVersion = std::string(DriveClientVersion),
                  .ApplicationVersion = std::string(DriveClientVersion),
                  .MachineName = "lumex-drive"},
      server(environment) {}

void DriveServer::RegisterCommands(DriveCommandTable& commands) {
  commands.Register("request", [this](const DriveCommand& command) { return Request(command); });
  // Without a client there are no frames to run: waiting is moving the clock.
  commands.Register("skip", [this](const DriveCommand& command) { return Skip(command); });
  commands.Register("wait", [this](const DriveCommand& command) { return Skip(command); });
}

std::optional<std::string> DriveServer::EnsureStarted() {
  if (started) {
    return std::nullopt;
  }
  try {
    server.Server().Initialize().Result();
  } catch (const std::exception& error) {
    return std::string("Server initialization failed. ") + error.what();
  }
  // Reached only when initialisation threw nothing; after an exception the flag stays false.
  started = true;
  return std::nullopt;
}

DriveResult SendDriveRequest(LocalServer& server, std::int64_t requestId, const DriveCommand& command) {
  const auto service = ByteAt(command, 0);
  const auto action = ByteAt(command, 1);
  if (!service || !action) {
    return DriveResult::Failure("SERVICE and ACTION are numbers from 0 to 255");
  }
  const std::string_view given = command.TextAfter(2);
  // A request without a body is sent as an empty JSON object, not as empty text.
  const std::string json = given.empty() ? std::string("{}") : std::string(given);
  auto request = std::make_shared<BinaryRequest>(BinaryRequest::WithPayload(
      requestId, *service, *action, EncodeJsonPayload(json, CommunicationMessageFormat::Json)));
  const BinaryResponse response = server.ReceiveMessage(std::move(request)).Wait();
  // Stays as default-constructed when the response carries no message, so "body" is in the answer
  // either way.
  JsonValue body;
  if (HasMessage(response.Format)) {
    body = ParseJson(DecodeJsonPayload(response.Body()));
  }
  return DriveResult::Success({{"code", response.ResponseCode}, {"body", std::move(body)}});
}

DriveResult DriveServer::Request(const DriveCommand& command) {
  if (const auto failure = EnsureStarted()) {
    return DriveResult::Failure(*failure);
  }
  // The first request has number 1. A failed start uses up no number, but a request refused for a
  // bad SERVICE or ACTION does.
  return SendDriveRequest(server.Server(), ++requestId, command);
}

// Zero is accepted and leaves the time as it is; a negative number is refused, so the clock never
// runs backwards. The server need not have started, so a skip before the first request changes the
// time at which it initialises.
DriveResult DriveServer::Skip(const DriveCommand& command) {
  const auto seconds = command.Number(0);
  if (!seconds || *seconds < 0) {
    return DriveResult::Failure("SECONDS is a number of 0 or more");
  }
  clock.Advance(TimeSpan::FromSeconds(*seconds));
  return DriveResult::Success();
}

}  // namespace Tavrin
