/*
 * Runs a whole game for the screen tests: an in-process server over a save folder, the client APIs
 * talking to it, and the interface with its screens. The constructor starts the server once to
 * create the player's save, lets the test edit the files while the server is down, then starts it
 * again and loads the client from the result. Tests then move the game on with Settle and Tap and
 * read it back through Displayed, LastToast and TakeProblems. The services meet in the global
 * CommonLocator, which is cleared at both ends, so only one game can exist at a time.
 */
#include "screen_game.h"

#include <fstream>

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include "app/screen_registry.h"
#include "base/file_system.h"
#include "base/paths.h"
#include "base/strings.h"
#include "client/map/continent_api.h"
#include "client/user/user_api.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/interface_node.h"
#include "model/common/context_types.h"
#include "screens/rewards/reward_registration.h"
#include "screens/rewards/reward_screens.h"
#include "screens/warehouse/warehouse_registration.h"
#include "widgets/formatting.h"

namespace Tavrin::Lumex::Testing {
EnglishTexts::EnglishTexts() {
  // Each file is one flat object from text id to text. A value that is not a string throws and
  // fails the test at once.
  for (const auto& entry : std::filesystem::directory_iterator(ContentFolder() / "texts" / "en")) {
    const boost::json::value file = boost::json::parse(ReadFile(entry.path()));
    for (const auto& [key, text] : file.as_object()) {
      texts.emplace(std::string(key), std::string(text.as_string()));
    }
  }
}

std::string EnglishTexts::GetText(std::string_view textId) const {
  const auto found = texts.find(textId);
  // An unknown id comes back as the text itself, so a missing translation shows up by its id in a
  // failed comparison.
  return found == texts.end() ? std::string(textId) : found->second;
}

std::string EnglishTexts::GetText(std::string_view textId, std::span<const TextParameter> parameters) const {
  std::string text = GetText(textId);
  for (const TextParameter& parameter : parameters) {
    text = ReplaceAll(text, "{" + parameter.Name + "}", parameter.Value);
  }
  return text;
}

std::string EnglishTexts::GetText(std::string_view textId, std::span<const std::string> values) const {
  std::string text = GetText(textId);
  for (std::size_t index = 0; index < values.size(); ++index) {
    // Placeholders are numbered from zero: the values "a" and "b" turn "{0} of {1}" into "a of b".
    // A placeholder without a value stays in the text.
    text = ReplaceAll(text, "{" + std::to_string(index) + "}", values[index]);
  }
  return text;
}

std::string EnglishTexts::FormatTime(TimeSpan span) const {
  return FormatTimer(span);
}

ScreenGame::ScreenGame(const SaveEdit& edit, HostOptions options)
    : environment{.Files = RealFileSystem(),
                  .SaveFolder = save.Path(),
                  .DefinitionFolders = {ContentFolder() / "definitions"},
                  .Clock = clock,
                  .Random = random,
                  .Analytics = serverAnalytics,
                  .Worker = worker,
                  .UserUniqueId = "screens-player",
                  .ClientVersion = "1.0.0",
                  .ApplicationVersion = "1.0.0",
                  .MachineName = "screens"},
      ui(std::move(options)) {
  CommonLocator::Global().Clear();
  ui.behaviours.Add<StandInView>("StandInView");
  ui.catalog.AddFolder(Tavrin::Testing::FixtureFolder() / "screens" / "content");
  // Messages can be logged from a thread other than the test's, hence the lock here and in
  // TakeProblems.
  logged = Log::Subscribe([this](const LogMessage& message) {
    if (message.Type == LogMessageType::Error) {
      const std::scoped_lock lock(logMutex);
      loggedErrors.push_back(message.Message);
    }
  });
  RegisterContextDataTypes(TypeRegistry::Global());
  FrameLoop& loop = ui.loop;
  Delay delay = [&loop](TimeSpan span, CancellationToken) { return loop.Delay(span, TimeKind::Real); };
  // The first request makes the new player's records.
  const auto connect = [this, delay] {
    // The hub's layer refers to the server, so it has to go before the server is replaced.
    hub.reset();
    server = std::make_unique<GameServer>(environment);
    server->Server().Initialize().Result();
    hub = std::make_unique<CommunicationHub>(clock, mainThread, delay,
                                             std::make_unique<InProcessCommunicationLayer>(server->Server()));
    // The same id on both connections, so the second login finds the records that were edited in
    // between.
    EXPECT_TRUE(hub->StartCommunication(LoginRequestModel{"screens-player"}).Result().IsOk);
    services = std::make_unique<ClientServices>(*hub, clock, mainThread, delay);
    EXPECT_FALSE(UserApi(*services).GetUser().Result().HasError());
    EXPECT_FALSE(ContinentApi(*services).Load().Result().HasError());
  };
  connect();
  if (edit) {
    // Taken down from the user to the used: services need the hub, and the hub needs the server.
    // With no server running, the next one reads the edited files instead of working on records
    // loaded earlier.
    services.reset();
    hub.reset();
    server.reset();
    for (const auto& entry : std::filesystem::directory_iterator(save.Path())) {
      if (entry.path().extension() != ".json") {
        continue;
      }
      boost::json::value json = boost::json::parse(ReadFile(entry.path()));
      // The stem names the table, so "PlayerLevelTable.json" reaches the edit as
      // "PlayerLevelTable".
      edit(entry.path().stem().string(), json.as_object());
      // The temporary stream closes at the end of this statement, which puts the file on disk
      // before the server starts again.
      std::ofstream(entry.path()) << boost::json::serialize(json);
    }
    connect();
  }

  // Taken after the last connection, since an edited save replaces the first server. From here
  // each object is built on those before it: the stock on the balances, and the warehouse, mine
  // and level APIs on the stock.
  definitions = std::make_shared<DefinitionSet>(server->Definitions());
  currencyApi = std::make_shared<CurrencyApi>(*services);
  EXPECT_FALSE(currencyApi->Load().Result().HasError());
  stock = std::make_shared<ClientStock>(currencyApi->Balances(), *definitions);
  trains = std::make_shared<TrainCache>();
  warehouseApi = std::make_shared<WarehouseApi>(*services, *stock, *definitions);
  EXPECT_FALSE(warehouseApi->Load().Result().HasError());
  mineApi = std::make_shared<MineApi>(*services, *stock, *trains, *definitions);
  EXPECT_FALSE(mineApi->Load().Result().HasError());
  analytics = std::make_shared<RecordingAnalytics>();
  levelApi = std::make_shared<PlayerLevelApi>(*services, *stock, *definitions, *analytics);
  const Result levelLoaded = levelApi->Load().Result();
  EXPECT_FALSE(levelLoaded.HasError()) << levelLoaded.Error;

  auto& locator = CommonLocator::Global();
  locator.Register(definitions);
  locator.Register(currencyApi);
  locator.Register(stock);
  locator.Register(warehouseApi);
  locator.Register(mineApi);
  locator.Register(levelApi);
  // The producing kinds, as the game registers them for the ways to a missing resource.
  locator.Register(std::make_shared<ResourceProducerKinds>(ResourceProducers()));
  locator.Register<IGameAnalytics>(analytics);
  // Lent, not registered, are the objects that this game holds directly instead of through a
  // shared pointer. The locator must be cleared before they are destroyed.
  locator.Lend<IClock>(clock);
  texts = std::make_shared<EnglishTexts>();
  locator.Register<ITextsApi>(texts);
  locator.Lend(ui.pool);
  locator.Lend(ui.dialogs);
  locator.Lend(ui.toasts);

  // Windows over screens, dialogs and toasts over both.
  auto& windowLayer = ui.canvas.CreateChild("Windows");
  auto& screenLayer = ui.canvas.CreateChild("Screens");
  // Windows was created first, so the order is set by hand: Screens moves to index 0 and Windows
  // to 1, ahead of the canvas's other children.
  screenLayer.SetAsFirstSibling();
  windowLayer.SetSiblingIndex(1);
  screens = std::make_unique<ViewProvider>(ui.pool, screenLayer);
  windows = std::make_unique<ViewProvider>(ui.pool, windowLayer);
  navigation = std::make_unique<ViewVortexManager>(ui.loop, mainThread, screens.get(), windows.get(), &ui.backButtons);
  navigation->Initialize();
  // A toast ends with the screen it was raised on, as the program has it.
  ui.toasts.FollowScreens(*navigation);
  navigation->RegisterDisplayable<MainMapStandIn>({.CheckpointOptions = {.IsFirstCheckpoint = true}});
  RegisterWarehouseScreens(*navigation);
  RegisterRewardScreens(*navigation);
  navigation->ShowDisplayable<MainMapStandIn>();
  Settle();
  // A new player is announced as a warning.
  TakeProblems();
}

ScreenGame::~ScreenGame() {
  // The screens go while the locator still holds the services they were opened with. Both steps
  // run before the members are destroyed.
  navigation.reset();
  CommonLocator::Global().Clear();
}

void ScreenGame::Settle(int frames) {
  for (int frame = 0; frame < frames; ++frame) {
    mainThread.MainThreadUpdate();
    ui.Frames(1);
  }
  // One more update runs what the last frame queued for the main thread, so even Settle(0) handles
  // waiting work.
  mainThread.MainThreadUpdate();
}

std::vector<std::string> ScreenGame::TakeProblems() {
  std::vector<std::string> problems = ui.problems.Take();
  const std::scoped_lock lock(logMutex);
  problems.insert(problems.end(), loggedErrors.begin(), loggedErrors.end());
  // Emptied on each call, so a test sees only the errors logged since the last one.
  loggedErrors.clear();
  return problems;
}

std::string ScreenGame::Displayed() const {
  const Displayable* shown = navigation->DisplayedDisplayable();
  return shown ? shown->Name() : std::string();
}

void ScreenGame::Tap(UIButton& button) {
  button.Click();
  Settle();
}

std::string ScreenGame::LastToast() const {
  const ToastMessage* toast = ui.toasts.ActiveToast();
  return toast ? toast->Message() : std::string();
}

CanvasRect BoxOf(const SceneObject& object) {
  const glm::mat4 world = object.WorldMatrix();
  // The lengths of the first two matrix columns are the world scale without the rotation: a column
  // (2, 0, 0) gives 2, and a node 100 wide gets a box 200 wide.
  const glm::vec2 scale(glm::length(glm::vec3(world[0])), glm::length(glm::vec3(world[1])));
  return CanvasRect::Around(glm::vec2(object.WorldPosition()),
                            dynamic_cast<const InterfaceNode&>(object.Node()).Size() * scale);
}

}  // namespace Tavrin::Lumex::Testing
