// The first journey against a game server across real sockets: lumex-drive runs with the "localhost" profile, whose
// endpoints are a loopback peer in this process that hosts the game server and logs the player in. The map comes, the
// mine is tapped, two trains go and are collected. Then the server goes down; the connection-error dialog comes, the
// server comes back, its button is pressed, and the game goes on with nothing lost.
#include <algorithm>
#include <array>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <mutex>
#include <optional>
#include <regex>
#include <set>
#include <string_view>
#include <vector>

#include <boost/json/serialize.hpp>
#include <fmt/format.h>
#include <gmock/gmock.h>

#include "app/root.h"
#include "base/file_system.h"
#include "base/json/json.h"
#include "base/paths.h"
#include "framework/protocol/payload.h"
#include "kernel/collections/random.h"
#include "model/mine/mine_messages.h"
#include "server/host/game_server.h"
#include "support/drive_session.h"
#include "support/loopback_peer.h"
#include "support/temporary_folder.h"

namespace Tavrin::Testing {
namespace {

using testing::IsEmpty;

// The server's clock follows the times the client stamps its requests with, so that a drive on a virtual clock and
// the server agree on when a train is back.
class StampedClock final : public IClock {
 public:
  DateTime UtcNow() const override { return clock.UtcNow(); }

  void Follow(std::int64_t unixMilliseconds) {
    const DateTime stamped = DateTime::FromUnixMilliseconds(unixMilliseconds);
    if (stamped > clock.UtcNow()) {
      clock.Set(stamped);
    }
  }

 private:
  ManualClock clock{DateTime::FromDate(2027, 1, 4, 12)};
};

class RemoteJourney : public testing::Test {
 protected:
  // Over a new save, or over a copy of one of tests/play/saves.
  explicit RemoteJourney(std::string_view save = {}) {
    if (!save.empty()) {
      std::filesystem::copy(FixtureFolder() / "play" / "saves" / save, environment.SaveFolder,
                            std::filesystem::copy_options::recursive);
    }
    server.Server().Initialize().Result();
    SetFrameTimeSource(&serverClock);
    WriteConnectionSettings();
  }

  ~RemoteJourney() override {
    drive.reset();
    peer.reset();
    SetFrameTimeSource(nullptr);
  }

  BinaryResponse Answer(std::shared_ptr<BinaryRequest> request) {
    serverClock.Follow(request->SentTimestamp);
    request->ReceivedTimestamp = serverClock.UtcNow().ToUnixMilliseconds();
    Remember(request);
    Alteration alter;
    {
      const std::scoped_lock lock(alterMutex);
      alter = alteration;
    }
    if (alter) {
      if (auto altered = alter(request)) {
        return std::move(*altered);
      }
    }
    return server.Server().ReceiveMessage(std::move(request)).Result();
  }

  // Answers in the server's place where it gives an answer; runs on the peer's thread.
  using Alteration = std::function<std::optional<BinaryResponse>(const std::shared_ptr<BinaryRequest>& request)>;
  void Alter(Alteration given) {
    const std::scoped_lock lock(alterMutex);
    alteration = std::move(given);
  }

  // The server's answer over a copy of its save, which the request changes instead of the save. The server over the
  // copy is first asked the loads that the client asked the server, so that it holds the player's records in memory
  // as the server does.
  BinaryResponse AnswerOnACopy(const std::shared_ptr<BinaryRequest>& request) {
    const std::filesystem::path copy = folder.Path() / "copy";
    std::filesystem::remove_all(copy);
    std::filesystem::copy(environment.SaveFolder, copy, std::filesystem::copy_options::recursive);
    Lumex::ServerEnvironment copied = environment;
    copied.SaveFolder = copy;
    Lumex::GameServer scout{copied};
    scout.Server().Initialize().Result();
    for (const auto& [kind, load] : loads) {
      if (load->RequestId != request->RequestId) {
        static_cast<void>(scout.Server().ReceiveMessage(std::make_shared<BinaryRequest>(*load)).Result());
      }
    }
    return scout.Server().ReceiveMessage(request).Result();
  }

  // Keeps the latest request of each kind that the loading screens ask; runs on the peer's thread.
  void Remember(const std::shared_ptr<BinaryRequest>& request) {
    const std::string kind = fmt::format("{}.{}", request->Service, request->Action);
    if (!loadKinds.contains(kind)) {
      return;
    }
    const auto known = std::ranges::find(loads, kind, &std::pair<std::string, std::shared_ptr<BinaryRequest>>::first);
    if (known == loads.end()) {
      loads.emplace_back(kind, request);
    } else {
      known->second = request;
    }
  }

  // From the start to the coal mine's screen, with the gift's and the level's coins.
  void ReachTheCoalMine() {
    Start();
    ASSERT_EQ(UntilShown(*drive, "GraphBasicRewardScreenState").at("ok"), true) << drive->LogTail();
    Send("tap claim");
    ASSERT_EQ(UntilShown(*drive, "LevelUpRewardScreenState").at("ok"), true) << drive->LogTail();
    Send("tap claim");
    ASSERT_EQ(UntilMap(*drive).at("ok"), true) << drive->LogTail();
    OpenTheCoalMine();
  }

  void OpenTheCoalMine() {
    Send("wait 3");
    Send("tap CoalMine");
    Send("until MineState");
    Send("wait 1");
  }

  bool IsMineUpgrade(const BinaryRequest& request) const {
    return request.Service == Lumex::MineActions::ServiceId && request.Action == Lumex::MineActions::Upgrade;
  }

  // The shipped settings with the "localhost" profile chosen and pointed at the peer.
  void WriteConnectionSettings() {
    Lumex::ConnectionSettings settings = Lumex::ReadConnectionSettings(ContentFolder() / "config" / "connection.json");
    settings.serverType = std::string(ServerTypes::Local);
    settings.profiles.localServerProfile.ServerProfile = ServerProfile{.useDevelopmentServices = false,
                                                                       .apiUrl = peer->ApiUrl(),
                                                                       .loginUrl = peer->LoginUrl(),
                                                                       .maintenanceUrl = peer->MaintenanceUrl()};
    std::filesystem::create_directories(content / "config");
    RealFileSystem().Write(content / "config" / "connection.json", ToJson(settings));
  }

  void Start() {
    drive.emplace(folder.Path() / "client",
                  std::vector<std::string>{"--clock", clock, "--untaught", "--content", content.string()});
  }

  JsonObject Send(std::string_view command) {
    JsonObject answer = drive->Send(command);
    EXPECT_EQ(answer.at("ok"), true) << command << ": " << boost::json::serialize(answer) << "\n" << drive->LogTail();
    return answer;
  }

  static int CountTargets(const JsonObject& screen, std::string_view name) {
    int count = 0;
    for (const JsonValue& target : screen.at("targets").as_array()) {
      const std::string_view shown = target.at("name").as_string();
      const bool enabled = !target.as_object().contains("enabled") || target.at("enabled") == true;
      count += enabled && (shown == name || shown.ends_with("/" + std::string(name))) ? 1 : 0;
    }
    return count;
  }

  static bool Shows(const JsonObject& screen, std::string_view text) {
    const JsonArray& texts = screen.at("texts").as_array();
    return std::find(texts.begin(), texts.end(), JsonValue(text)) != texts.end();
  }

  // Runs half a second at a time until the screen offers that target; the screen then.
  JsonObject WaitForTarget(std::string_view name, int seconds) {
    for (int half = 0; half < 2 * seconds; ++half) {
      JsonObject screen = Send("screen");
      if (CountTargets(screen, name) > 0) {
        return screen;
      }
      Send("wait 0.5");
    }
    ADD_FAILURE() << "no target " << name << " after " << seconds << " s\n" << drive->LogTail();
    return Send("screen");
  }

  // Runs half a second at a time until the screen shows that text, as a counter that rolls to its new figure does.
  JsonObject WaitForText(std::string_view text, int seconds) {
    for (int half = 0; half < 2 * seconds; ++half) {
      JsonObject screen = Send("screen");
      if (Shows(screen, text)) {
        return screen;
      }
      Send("wait 0.5");
    }
    return Send("screen");
  }

  JsonObject WaitUntilNoDialog(int seconds) {
    for (int half = 0; half < 2 * seconds; ++half) {
      JsonObject screen = Send("screen");
      if (screen.at("dialogs").as_array().empty()) {
        return screen;
      }
      Send("wait 0.5");
    }
    ADD_FAILURE() << "a dialog stays after " << seconds << " s\n" << drive->LogTail();
    return Send("screen");
  }

  TemporaryFolder folder;
  std::filesystem::path content = folder.Path() / "content";
  // When the game starts; a save starts when it was left.
  std::string clock = "2027-01-04T12:00:00Z";
  StampedClock serverClock;
  Xoshiro256p random{1};
  Lumex::NoAnalytics analytics;
  InlineExecutor worker;
  Lumex::ServerEnvironment environment{.Files = RealFileSystem(),
                                       .SaveFolder = folder.Path() / "server",
                                       .DefinitionFolders = {ContentFolder() / "definitions"},
                                       // The journey taps its own way, as a player from before the tutorial would.
                                       .Untaught = true,
                                       .Clock = serverClock,
                                       .Random = random,
                                       .Analytics = analytics,
                                       .Worker = worker,
                                       .UserUniqueId = "remote-player",
                                       .ClientVersion = std::string(Lumex::ApplicationVersion),
                                       .ApplicationVersion = std::string(Lumex::ApplicationVersion),
                                       .MachineName = "loopback"};
  Lumex::GameServer server{environment};
  std::optional<LoopbackPeer> peer{
      std::in_place, [this](std::shared_ptr<BinaryRequest> request) { return Answer(std::move(request)); },
      LoopbackPeer::Settings{
          .SigningKey = Lumex::ReadConnectionSettings(ContentFolder() / "config" / "connection.json").signingKey}};
  std::optional<DriveSession> drive;
  // The kinds of the loading screens' requests, and the latest of each kind in the order they first came.
  const std::set<std::string> loadKinds = [] {
    std::set<std::string> kinds;
    for (const auto& [kind, stage] : FirstHourAnswers()) {
      if (stage == "loading" || stage == "map") {
        kinds.insert(kind);
      }
    }
    return kinds;
  }();
  std::vector<std::pair<std::string, std::shared_ptr<BinaryRequest>>> loads;
  std::mutex alterMutex;
  Alteration alteration;
};

TEST_F(RemoteJourney, PlaysTheFirstTripsAndGoesOnAfterTheServerCameBack) {
  Start();
  EXPECT_EQ(UntilShown(*drive, "GraphBasicRewardScreenState").at("ok"), true) << drive->LogTail();
  Send("tap claim");
  EXPECT_EQ(UntilShown(*drive, "LevelUpRewardScreenState").at("ok"), true) << drive->LogTail();
  Send("tap claim");
  EXPECT_EQ(UntilMap(*drive).at("ok"), true) << drive->LogTail();
  // The counters count up as the rewards land in them.
  Send("wait 3");
  const JsonObject map = Send("screen");
  EXPECT_TRUE(Shows(map, "900")) << "the gift's and the level's coins, answered by the server across the sockets";
  EXPECT_EQ(peer->Logins(), 1);
  EXPECT_GE(peer->AnsweredRequests(), 10);

  Send("tap CoalMine");
  Send("until MineState");
  WaitForTarget("send", 2);
  Send("tap send");
  Send("wait 1");
  Send("tap send");
  Send("wait 1");
  WaitForTarget("collect", 15);
  for (int tries = 0; tries < 6 && CountTargets(Send("screen"), "collect") > 0; ++tries) {
    Send("tap collect");
    Send("wait 2");
  }
  JsonObject mine = Send("screen");
  EXPECT_EQ(CountTargets(mine, "collect"), 0);
  EXPECT_TRUE(Shows(mine, "16")) << "two loads of eight in the warehouse";
  EXPECT_THAT(drive->Errors(), IsEmpty());

  // The server goes down. After the lost connection's grace the dialog says so and offers to try again; by then the
  // server is back.
  peer->Stop();
  const JsonObject lost = WaitForTarget("restart", 8);
  EXPECT_TRUE(Shows(lost, "Lost connection to server, reconnecting...")) << boost::json::serialize(lost);
  peer->Start();
  Send("tap restart");
  mine = WaitUntilNoDialog(15);
  drive->Errors();

  // Nothing was lost, and the server answers again: the mine is upgraded from the coins.
  EXPECT_TRUE(Shows(mine, "16"));
  EXPECT_TRUE(Shows(mine, "900"));
  Send("tap upgrade");
  Send("wait 0.5");
  Send("tap withoutIcon");
  mine = WaitForText("658", 8);
  EXPECT_TRUE(Shows(mine, "Level 2")) << boost::json::serialize(mine);
  EXPECT_TRUE(Shows(mine, "658")) << "900 coins less the upgrade's 242: " << boost::json::serialize(mine);
  EXPECT_THAT(drive->Errors(), IsEmpty());
  EXPECT_EQ(peer->Logins(), 1) << "the token served again";
  EXPECT_EQ(drive->Quit(), 0) << drive->LogTail();
  drive.reset();
}

TEST_F(RemoteJourney, AServerDownAtTheStartIsSaidWithTryAgainAndTheGameLoadsOnceItIsBack) {
  peer->Stop();
  Start();
  const JsonObject down = WaitForText("Server/network is not available, try again later.", 30);
  EXPECT_TRUE(Shows(down, "Server/network is not available, try again later.")) << boost::json::serialize(down);
  Send("wait 8");
  EXPECT_EQ(CountTargets(Send("screen"), "restart"), 1) << "later attempts leave Try again in place";
  // The attempts go on behind the dialog: the game loads by itself once the server is back.
  peer->Start();
  EXPECT_EQ(UntilShown(*drive, "GraphBasicRewardScreenState").at("ok"), true) << drive->LogTail();
  EXPECT_THAT(Send("screen").at("dialogs").as_array(), IsEmpty());
  drive->Errors();
  EXPECT_EQ(drive->Quit(), 0) << drive->LogTail();
}

TEST_F(RemoteJourney, MaintenanceIsSaidWithItsMessageAndEndsWhenTheServerIsBack) {
  ReachTheCoalMine();
  peer->SetMaintenance(R"({"FromDate":"2027-01-04T11:00:00Z","ToDate":"2027-01-04T18:00:00Z","Message":"New tracks )"
                       R"(are being laid. Back at six."})");
  peer->Stop();
  peer->Start();
  const JsonObject maintenance =
      WaitForText("Server is currently undergoing maintenance:\nNew tracks are being laid. Back at six.", 30);
  EXPECT_TRUE(
      Shows(maintenance, "Server is currently undergoing maintenance:\nNew tracks are being laid. Back at six."))
      << boost::json::serialize(maintenance) << "\n"
      << drive->LogTail();
  EXPECT_EQ(CountTargets(maintenance, "retry"), 1);
  EXPECT_EQ(CountTargets(maintenance, "quit"), 1);
  // The maintenance ends; the next poll finds the server and the dialog goes without a tap.
  peer->SetMaintenance("");
  WaitUntilNoDialog(60);
  drive->Errors();
  Send("tap upgrade");
  Send("wait 0.5");
  Send("tap withoutIcon");
  const JsonObject mine = WaitForText("658", 8);
  EXPECT_TRUE(Shows(mine, "Level 2")) << boost::json::serialize(mine);
  EXPECT_EQ(drive->Quit(), 0) << drive->LogTail();
}

// The server's save of a currency, as the player's table holds it.
std::int64_t SavedOnTheServer(const std::filesystem::path& save, std::int64_t currency) {
  for (const auto& file : std::filesystem::recursive_directory_iterator(save)) {
    if (file.path().filename() != "CurrenciesTable.json") {
      continue;
    }
    const JsonValue json = ParseJson(RealFileSystem().Read(file.path()).value_or("{\"Data\":{}}"));
    for (const auto& [id, record] : json.at("Data").as_object()) {
      if (record.at("CurrencyDefinitionId").as_int64() == currency) {
        return record.at("Amount").as_int64();
      }
    }
  }
  return 0;
}

// Each way an answer goes wrong on the line, one test a way: the mine's collect or upgrade is tapped, its answer fails
// so, and once the game is connected again the mine shows the coins and the coal that the server saved, whether the
// server did the action (its answer lost, garbled, too large or late) or never got it (the line closed or reset first).
struct AnswerFault {
  std::string_view Name;
  PeerFault Kind;
  std::string_view Action;
};

constexpr AnswerFault AnswerFaults[] = {
    {"Close", PeerFault::CloseFrame, "collect"},
    {"Reset", PeerFault::Reset, "collect"},
    {"Kill", PeerFault::LoseAnswer, "upgrade"},
    {"Garbled", PeerFault::BadJson, "collect"},
    {"CutShort", PeerFault::ShortFrame, "collect"},
    {"TooLarge", PeerFault::OverlongMessage, "collect"},
    {"LateAfterTryAgain", PeerFault::LateAnswer, "collect"},
};

class AnswerGoneWrong : public RemoteJourney, public testing::WithParamInterface<AnswerFault> {};

TEST_P(AnswerGoneWrong, TheMineThenShowsWhatTheServerSaved) {
  constexpr std::int64_t Coins = 10;
  constexpr std::int64_t Coal = 101;
  const AnswerFault& fault = GetParam();
  ReachTheCoalMine();
  JsonObject mine = Send("screen");
  if (fault.Action == "collect") {
    // Both trains go, and their trips end while the phone is put away.
    for (int sent = 0; sent < 2 && CountTargets(mine, "send") > 0; ++sent) {
      Send("tap send");
      Send("wait 1");
      mine = Send("screen");
    }
    Send("skip 15");
    mine = WaitForTarget("collect", 5);
  }
  peer->Arm(fault.Kind);
  Send(fmt::format("tap {}", fault.Action));
  if (fault.Action == "upgrade") {
    // The upgrade asks first.
    Send("wait 0.5");
    Send("tap withoutIcon");
  }
  if (fault.Kind == PeerFault::LateAnswer) {
    // The player gives up waiting and tries again; the answer comes after that, on the old line.
    WaitForTarget("restart", 15);
    Send("tap restart");
    Send("wait 1");
    // The old line is closed by then, and the answer is lost with it; on a line still open it would arrive late.
    peer->ReleaseLateAnswer();
  }
  // The game loads itself again from the server before the player goes on.
  Send("wait 3");
  if (JsonObject shown = Send("screen"); shown.at("screen") != "MineState" || !shown.at("dialogs").as_array().empty()) {
    EXPECT_EQ(UntilMap(*drive).at("ok"), true) << drive->LogTail();
    OpenTheCoalMine();
  }
  const std::string coins = std::to_string(SavedOnTheServer(environment.SaveFolder, Coins));
  const std::string coal = std::to_string(SavedOnTheServer(environment.SaveFolder, Coal));
  mine = WaitForText(coins, 8);
  EXPECT_TRUE(Shows(mine, coins)) << "the coins that the server saved: " << boost::json::serialize(mine);
  EXPECT_TRUE(Shows(mine, coal)) << "the coal that the server saved: " << boost::json::serialize(mine);
  if (fault.Action == "upgrade") {
    EXPECT_TRUE(Shows(mine, "Level 2")) << "the upgrade, done once: " << boost::json::serialize(mine);
  }
  drive->Errors();
  EXPECT_EQ(drive->Quit(), 0) << drive->LogTail();
}

INSTANTIATE_TEST_SUITE_P(EachWay, AnswerGoneWrong, testing::ValuesIn(AnswerFaults),
                         [](const testing::TestParamInfo<AnswerFault>& info) { return std::string(info.param.Name); });

// The game reloads itself after a garbled answer, and its loading screen restarts the connection. The player closes the
// game while the restart's stop still waits for the connection's tasks to end: the game ends cleanly all the same, and
// nothing of the connection resumes after the game is gone.
TEST_F(RemoteJourney, ClosingTheGameWhileAReloadRestartsTheConnectionEndsIt) {
  ReachTheCoalMine();
  peer->Arm(PeerFault::BadJson);
  Send("tap upgrade");
  Send("wait 0.5");
  Send("tap withoutIcon");
  // Frame by frame until the stop has begun and is not over yet.
  const auto stopping = [this] {
    const std::string log = RealFileSystem().Read(drive->LogFile()).value_or("");
    const auto begun = log.rfind("Stopping communication");
    return begun != std::string::npos && log.find("Cleaning communication hub", begun) == std::string::npos;
  };
  bool restarting = false;
  for (int frame = 0; frame < 300 && !restarting; ++frame) {
    Send("wait 0.0166");
    restarting = stopping();
  }
  ASSERT_TRUE(restarting) << "the reload's restart began: " << drive->LogTail(80);
  EXPECT_EQ(drive->Quit(), 0) << drive->LogTail(80);
}

TEST_F(RemoteJourney, ARequestRefusedForItsLoginLogsInAgainAndGoesOnce) {
  ReachTheCoalMine();
  std::atomic<int> refused = 0;
  Alter([this, &refused](const std::shared_ptr<BinaryRequest>& request) -> std::optional<BinaryResponse> {
    if (IsMineUpgrade(*request) && refused++ == 0) {
      return BinaryResponse::Error(request, ErrorModel("Token expired at 11:59", 401));
    }
    return std::nullopt;
  });
  Send("tap upgrade");
  Send("wait 0.5");
  Send("tap withoutIcon");
  const JsonObject mine = WaitForText("658", 10);
  EXPECT_TRUE(Shows(mine, "Level 2")) << boost::json::serialize(mine);
  EXPECT_EQ(refused, 2) << "sent once more";
  EXPECT_EQ(peer->Logins(), 2);
  Alter(nullptr);
  drive->Errors();
  EXPECT_EQ(drive->Quit(), 0) << drive->LogTail();
}

TEST_F(RemoteJourney, TheServersOwnErrorTextGoesToTheLogAndThePlayerReadsTheGames) {
  ReachTheCoalMine();
  Alter([this](const std::shared_ptr<BinaryRequest>& request) -> std::optional<BinaryResponse> {
    if (IsMineUpgrade(*request)) {
      return BinaryResponse::Error(request, ErrorModel("NullReferenceException at MineService.Upgrade line 88", 500));
    }
    return std::nullopt;
  });
  Send("tap upgrade");
  Send("wait 0.5");
  Send("tap withoutIcon");
  const JsonObject refused = WaitForText("Something went wrong at the railway office. Try again in a moment.", 5);
  EXPECT_TRUE(Shows(refused, "Something went wrong at the railway office. Try again in a moment."))
      << boost::json::serialize(refused);
  for (const JsonValue& text : refused.at("texts").as_array()) {
    EXPECT_EQ(std::string_view(text.as_string()).find("NullReferenceException"), std::string_view::npos);
  }
  EXPECT_THAT(drive->LogTail(400), testing::HasSubstr("NullReferenceException at MineService.Upgrade line 88"));
  Alter(nullptr);
  drive->Errors();
  EXPECT_EQ(drive->Quit(), 0) << drive->LogTail();
}

// Takes the answers of the first hour apart: each kind of answer (its service and action) that the first hour reads
// comes without each of its fields in turn, the fields being those that the server wrote into its whole answer, which
// are the described members of the answer's record. A thin answer is never the server's: the first of a kind is the
// answer of a server over a copy of the save, less its first field, and the client's next requests of that kind are
// answered from that answer, each less its next field. So the server only ever does what the client was told of, and
// once every field was left out it answers again, whole.
class Thinner {
 public:
  explicit Thinner(std::set<std::string> kinds) : kinds(std::move(kinds)) {}

  struct Drop {
    // The game's run that asked, from 1, as its requests are numbered anew each run.
    std::size_t Session = 0;
    std::int64_t Request = 0;
    std::string Kind;
    std::string Field;
  };

  using Asking = std::function<BinaryResponse()>;

  // `ask` asks the server, and `scout` a server over a copy of its save.
  BinaryResponse Answer(const std::shared_ptr<BinaryRequest>& request, const Asking& ask, const Asking& scout) {
    const std::string kind = fmt::format("{}.{}", request->Service, request->Action);
    if (!kinds.contains(kind)) {
      return ask();
    }
    std::unique_lock lock(mutex);
    Whole& whole = wholes[kind];
    if (!whole.Answer) {
      const BinaryResponse answer = scout();
      if (!answer.IsOkResponse()) {
        // A refusal: the server answers, and there is nothing to leave out yet.
        refusals[kind] = fmt::format("{} {}", answer.ResponseCode, DecodeJsonPayload(answer.Body()));
        lock.unlock();
        return ask();
      }
      const JsonValue json = answer.Format != CommunicationMessageFormat::None
                                 ? ParseJson(DecodeJsonPayload(answer.Body()))
                                 : JsonValue(JsonObject());
      const JsonValue* refusal = json.is_object() ? json.as_object().if_contains("Error") : nullptr;
      if (!json.is_object() || (refusal != nullptr && refusal->is_string() && !refusal->as_string().empty())) {
        refusals[kind] = boost::json::serialize(json);
        lock.unlock();
        return ask();
      }
      whole.Answer = json.as_object();
      whole.Format = answer.Format;
      for (const auto& field : json.as_object()) {
        whole.Fields.emplace_back(field.key());
      }
    }
    if (whole.Next == whole.Fields.size()) {
      lock.unlock();
      return ask();
    }
    JsonObject thin = *whole.Answer;
    const std::string field = whole.Fields[whole.Next++];
    thin.erase(field);
    drops.push_back({session, request->RequestId, kind, field});
    return BinaryResponse::Ok(request, EncodeJsonPayload(boost::json::serialize(thin), whole.Format));
  }

  // The game starts another run, whose requests are numbered anew.
  void NewSession() {
    const std::scoped_lock lock(mutex);
    ++session;
  }

  // The last refusal of the server over a copy to each kind that it refused, which are left whole meanwhile.
  std::map<std::string, std::string> Refusals() const {
    const std::scoped_lock lock(mutex);
    return refusals;
  }

  std::vector<Drop> Drops() const {
    const std::scoped_lock lock(mutex);
    return drops;
  }

  // The kinds of the first hour whose fields have not all been left out yet.
  std::set<std::string> Unfinished() const {
    const std::scoped_lock lock(mutex);
    std::set<std::string> unfinished;
    for (const std::string& kind : kinds) {
      const auto found = wholes.find(kind);
      if (found == wholes.end() || !found->second.Answer || found->second.Next < found->second.Fields.size()) {
        unfinished.insert(kind);
      }
    }
    return unfinished;
  }

 private:
  struct Whole {
    std::optional<JsonObject> Answer;
    CommunicationMessageFormat Format = CommunicationMessageFormat::Json;
    std::vector<std::string> Fields;
    std::size_t Next = 0;
  };

  const std::set<std::string> kinds;
  mutable std::mutex mutex;
  std::map<std::string, Whole> wholes;
  std::vector<Drop> drops;
  std::map<std::string, std::string> refusals;
  std::size_t session = 0;
};

// The answers that the client refused for a member they came without, each "session request:service.action member",
// and those that it read, each "session request:service.action", from its log, whose sessions start at those offsets
// and number their requests anew. An answer to a request that the client gave up on, as a reload does, is neither.
std::pair<std::set<std::string>, std::set<std::string>> RefusedAndRead(const std::filesystem::path& log,
                                                                       const std::vector<std::uintmax_t>& starts) {
  static const std::regex refused(R"(The answer to (\d+:\d+\.\d+) came without its (\w+))");
  static const std::regex read(R"(^Response (\d+:\d+\.\d+) )");
  std::pair<std::set<std::string>, std::set<std::string>> found;
  std::ifstream input(log);
  std::uintmax_t offset = 0;
  std::smatch match;
  for (std::string line; std::getline(input, line); offset += line.size() + 1) {
    const auto session = std::upper_bound(starts.begin(), starts.end(), offset) - starts.begin();
    if (std::regex_search(line, match, refused)) {
      found.first.insert(fmt::format("{} {} {}", session, match[1].str(), match[2].str()));
    } else if (std::regex_search(line, match, read)) {
      found.second.insert(fmt::format("{} {}", session, match[1].str()));
    }
  }
  return found;
}

// A stage of the first session, or one kind of answer of it ("service.action") where the stage is too long for one
// test.
struct ThinStage {
  std::string_view Stage;
  std::string_view Kind;
  std::string_view Name;
};

// The save that a stage far into the session starts from (tests/play/saves/README.md says how each was made), and the
// time it was left at.
struct StageSave {
  std::string_view Folder;
  std::string_view Clock;
};

std::optional<StageSave> SaveOfStage(std::string_view stage) {
  if (stage == "foreman") {
    return StageSave{"coal_for_the_foreman", "2027-01-04T12:05:00Z"};
  }
  if (stage == "site") {
    return StageSave{"iron_shaft_nearly_built", "2027-01-04T12:15:00Z"};
  }
  return std::nullopt;
}

// A stage of the first session, whose answers one test takes apart: the walk there and on is played with whole answers
// of every other kind, and each answer of the stage's own kinds comes thin until all its members were left out. A stage
// far into the session starts from a save near it.
class ThinAnswers : public RemoteJourney, public testing::WithParamInterface<ThinStage> {
 protected:
  ThinAnswers() : RemoteJourney(SaveOfStage(Stage()) ? SaveOfStage(Stage())->Folder : std::string_view()) {
    if (const auto save = SaveOfStage(Stage())) {
      clock = std::string(save->Clock);
    }
  }

  static constexpr std::string_view Garbled = "The railway office's answer came garbled. Try again in a moment.";

  static std::string_view Stage() { return GetParam().Stage; }

  static std::string_view ScreenOf(const JsonObject& screen) { return screen.at("screen").as_string(); }

  // One step of the player towards the stage and through it: what stands in the way is taken or closed as a player
  // does (a dialog's Try again, a reward's claim, the day's login tab, an offer), and on the stage's screen the
  // stage's own action is tapped.
  void Step(const JsonObject& screen) {
    const std::string_view shown = ScreenOf(screen);
    if (CountTargets(screen, "restart") > 0) {
      Send("tap restart");
    } else if (shown.ends_with("RewardScreenState") && CountTargets(screen, "claim") > 0) {
      Send("tap claim");
    } else if (shown == "GachaRewardState") {
      Send(CountTargets(screen, "skip") > 0 ? "tap skip" : "tap claim");
    } else if (shown == "QuestState") {
      Send("back");
    } else if (shown == "MainState" && CountTargets(screen, "close") > 0) {
      Send("tap close");
    } else if (shown == "MainState" && Stage() != "rewards") {
      TapPin(screen, PinsOfTheStage());
    } else if (shown == "MineState" && Stage() == "site") {
      // The mine that the finished shaft leaves, whose unlock is paid.
      Send(CountTargets(screen, "price") > 0 ? "tap price" : "back");
    } else if (shown == "MineState") {
      AtTheMine(screen);
    } else if (shown == "QuestStationState" || shown == "ConstructionState") {
      Supply(screen);
    }
    Send("wait 0.5");
  }

  // The pins that lead to the stage's screen, the first that shows being tapped.
  std::vector<std::string_view> PinsOfTheStage() const {
    if (Stage() == "foreman") {
      return {"ColoradoForeman"};
    }
    if (Stage() == "site") {
      return {"IronOreMine", "ColoradoIronShaft"};
    }
    return {"CoalMine"};
  }

  // Taps the first of the pins that is in sight, panning the map a step further first while none is.
  void TapPin(const JsonObject& map, const std::vector<std::string_view>& pins) {
    static constexpr std::array<std::array<int, 2>, 8> pans{
        {{500, 0}, {0, 400}, {-500, 0}, {-500, 0}, {0, -400}, {0, -400}, {500, 0}, {500, 0}}};
    for (const std::string_view pin : pins) {
      if (CountTargets(map, pin) > 0) {
        Send(fmt::format("tap {}", pin));
        return;
      }
    }
    const auto& pan = pans[panned++ % pans.size()];
    Send(fmt::format("drag 960 540 {} {}", 960 + pan[0], 540 + pan[1]));
  }

  void AtTheMine(const JsonObject& mine) {
    const std::string_view stage = Stage();
    const bool fetching = stage == "collect";
    if (stage == "upgrade" && CountTargets(mine, "withoutIcon") > 0) {
      // The upgrade's question, answered yes.
      Send("tap withoutIcon");
    } else if (stage == "upgrade" && CountTargets(mine, "upgrade") > 0) {
      Send("tap upgrade");
    } else if (fetching && CountTargets(mine, "collect") > 0) {
      Send("tap collect");
    } else if (CountTargets(mine, "send") > 0) {
      Send("tap send");
    } else if (fetching) {
      // The trains are away: their trips end while the phone is put away.
      Send("skip 15");
    }
  }

  // The foreman's first task, or the iron shaft's last stage: the coal goes, its trips end while the phone is put away,
  // and the task or stage is claimed.
  void Supply(const JsonObject& station) {
    if (CountTargets(station, "claim") > 0) {
      Send("tap claim");
    } else if (CountTargets(station, "send") > 0) {
      Send("tap send");
    } else {
      Send("skip 25");
    }
  }

  std::size_t panned = 0;
};

TEST_P(ThinAnswers, EachMemberLeftOutIsRefusedBeforeItIsReadAndTheLoadingSaysItWithTryAgain) {
  std::set<std::string> kinds;
  for (const auto& [kind, stage] : FirstHourAnswers()) {
    if (stage == Stage() && (GetParam().Kind.empty() || kind == GetParam().Kind)) {
      kinds.insert(kind);
    }
  }
  ASSERT_FALSE(kinds.empty());
  Thinner thinner(kinds);
  Alter([this, &thinner](const std::shared_ptr<BinaryRequest>& request) -> std::optional<BinaryResponse> {
    return thinner.Answer(
        request, [this, request] { return server.Server().ReceiveMessage(request).Result(); },
        [this, request] { return AnswerOnACopy(request); });
  });
  const bool readByTheLoading = Stage() == "loading" || Stage() == "map";
  std::vector<std::uintmax_t> sessions;
  const auto start = [&] {
    std::error_code absent;
    const std::uintmax_t size = std::filesystem::file_size(folder.Path() / "client-drive.log", absent);
    sessions.push_back(absent ? 0 : size);
    thinner.NewSession();
    Start();
  };
  start();
  std::size_t looked = 0;
  std::vector<std::string> untold;
  std::vector<std::string> walked;
  for (int round = 0; round < 200 && !thinner.Unfinished().empty(); ++round) {
    const JsonObject screen = drive->Send("screen");
    ASSERT_EQ(screen.at("ok"), true) << "the game died: " << drive->LogTail(80);
    const std::vector<Thinner::Drop> drops = thinner.Drops();
    const std::string step = fmt::format("{}/{}", ScreenOf(screen), drops.size());
    if (walked.empty() || walked.back() != step) {
      walked.push_back(step);
    }
    // A loading screen that read a thin answer stops there, and says why with Try again; in play the game loads
    // itself again from the server.
    if (drops.size() > looked && readByTheLoading) {
      const JsonObject told = WaitForText(Garbled, 10);
      if (!Shows(told, Garbled) || !Shows(told, "The loading stopped") || CountTargets(told, "restart") != 1) {
        untold.push_back(fmt::format("{} {}: {}", drops.back().Kind, drops.back().Field, boost::json::serialize(told)));
      }
      Step(told);
    } else if (readByTheLoading && ScreenOf(screen) == "MainState") {
      // A kind that the loading asks once, late, such as the analytics' batch, is asked again at the next start.
      ASSERT_EQ(drive->Quit(), 0) << "the game died: " << drive->LogTail(80);
      start();
    } else {
      Step(screen);
    }
    looked = drops.size();
  }
  Alter(nullptr);
  // The last thin answer may have set the game loading itself again: the player lets it settle before closing it.
  for (int half = 0; half < 40 && ScreenOf(Send("screen")).ends_with("LoadingState"); ++half) {
    Send("wait 0.5");
  }
  EXPECT_EQ(drive->Send("screen").at("ok"), true) << drive->LogTail(80);
  drive->Errors();
  EXPECT_EQ(drive->Quit(), 0) << drive->LogTail(80);

  EXPECT_THAT(thinner.Unfinished(), IsEmpty())
      << "kinds not wholly taken apart; the walk, each screen with the members left out by then: "
      << fmt::format("{}", fmt::join(walked, " ")) << "\nrefused by the server over a copy:" << [&] {
           std::string refused;
           for (const auto& [kind, refusal] : thinner.Refusals()) {
             refused += fmt::format(" {}: {};", kind, refusal);
           }
           return refused;
         }();
  EXPECT_THAT(untold, IsEmpty()) << "thin answers that a loading screen did not say";
  // Each thin answer was refused by the client before anything read it, so that no copy was half changed.
  const std::vector<Thinner::Drop> drops = thinner.Drops();
  const auto [refused, read] = RefusedAndRead(drive->LogFile(), sessions);
  std::vector<std::string> taken;
  for (const Thinner::Drop& drop : drops) {
    const std::string answer = fmt::format("{} {}:{}", drop.Session, drop.Request, drop.Kind);
    if (read.contains(answer) && !refused.contains(answer + " " + drop.Field)) {
      taken.push_back(answer + " " + drop.Field);
    }
  }
  EXPECT_THAT(taken, IsEmpty()) << "answers read although they came without that member";
  std::map<std::string, int> counted;
  for (const Thinner::Drop& drop : drops) {
    ++counted[drop.Kind];
  }
  std::vector<std::string> members;
  for (const auto& [kind, count] : counted) {
    members.push_back(fmt::format("{} {}", kind, count));
  }
  std::cout << "Left out " << drops.size() << " members of " << kinds.size()
            << " kinds: " << fmt::format("{}", fmt::join(members, ", ")) << "\n";
}

INSTANTIATE_TEST_SUITE_P(FirstSession, ThinAnswers,
                         testing::Values(ThinStage{"loading"}, ThinStage{"map"}, ThinStage{"rewards"},
                                         ThinStage{"send"}, ThinStage{"collect"}, ThinStage{"upgrade"},
                                         ThinStage{"foreman", "22.2", "foremanSend"},
                                         ThinStage{"foreman", "22.3", "foremanClaim"},
                                         ThinStage{"site", "33.2", "siteSend"}, ThinStage{"site", "33.3", "siteClaim"},
                                         ThinStage{"site", "3.5", "siteUnlock"}),
                         [](const testing::TestParamInfo<ThinStage>& info) {
                           return std::string(info.param.Name.empty() ? info.param.Stage : info.param.Name);
                         });

}  // namespace
}  // namespace Tavrin::Testing
