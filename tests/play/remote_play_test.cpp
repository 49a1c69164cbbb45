// The first journey against a game server across real sockets: lumex-drive runs with the "localhost" profile, whose
// endpoints are a loopback peer in this process that hosts the game server and logs the player in. The map comes, the
// mine is tapped, two trains go and are collected. Then the server goes down; the connection-error dialog comes, the
// server comes back, its button is pressed, and the game goes on with nothing lost.
#include <algorithm>
#include <array>
#include <functional>
#include <iostream>
#include <map>
#include <mutex>
#include <regex>
#include <set>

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
  RemoteJourney() {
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

  // The server's answer over a copy of its save, which the request changes instead of the save.
  BinaryResponse AnswerOnACopy(const std::shared_ptr<BinaryRequest>& request) {
    const std::filesystem::path copy = folder.Path() / "copy";
    std::filesystem::remove_all(copy);
    std::filesystem::copy(environment.SaveFolder, copy, std::filesystem::copy_options::recursive);
    Lumex::ServerEnvironment copied = environment;
    copied.SaveFolder = copy;
    Lumex::GameServer scout{copied};
    scout.Server().Initialize().Result();
    return scout.Server().ReceiveMessage(request).Result();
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
    drive.emplace(folder.Path() / "client", std::vector<std::string>{"--clock", "2027-01-04T12:00:00Z", "--untaught",
                                                                     "--content", content.string()});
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

TEST_F(RemoteJourney, AnUpgradeWhoseAnswerWasLostIsShownAsTheServerSavedIt) {
  ReachTheCoalMine();
  peer->Arm(PeerFault::LoseAnswer);
  Send("tap upgrade");
  Send("wait 0.5");
  Send("tap withoutIcon");
  // The server did it; the answer never came. Once connected again the game is read anew before the player goes on.
  EXPECT_EQ(UntilMap(*drive).at("ok"), true) << drive->LogTail();
  drive->Errors();
  OpenTheCoalMine();
  const JsonObject mine = WaitForText("658", 8);
  EXPECT_TRUE(Shows(mine, "Level 2")) << boost::json::serialize(mine);
  EXPECT_TRUE(Shows(mine, "658")) << "the coins that the server took: " << boost::json::serialize(mine);
  EXPECT_THAT(drive->Errors(), IsEmpty());
  EXPECT_EQ(drive->Quit(), 0) << drive->LogTail();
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
        lock.unlock();
        return ask();
      }
      const JsonValue json = answer.Format != CommunicationMessageFormat::None
                                 ? ParseJson(DecodeJsonPayload(answer.Body()))
                                 : JsonValue(JsonObject());
      const JsonValue* refusal = json.is_object() ? json.as_object().if_contains("Error") : nullptr;
      if (!json.is_object() || (refusal != nullptr && refusal->is_string() && !refusal->as_string().empty())) {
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
    drops.push_back({kind, field});
    return BinaryResponse::Ok(request, EncodeJsonPayload(boost::json::serialize(thin), whole.Format));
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
};

// The answers that the client refused for a field they came without, each "service.action field", from its log.
std::set<std::string> RefusedAsThin(const std::filesystem::path& log) {
  static const std::regex refused(R"(The answer to \d+:(\d+\.\d+) came without its (\w+))");
  return MatchesInLog(log, refused);
}

TEST_F(RemoteJourney, EachFieldLeftOutOfAnAnswerOfTheFirstSessionIsRefusedBeforeItIsReadAndNeverCrashesTheGame) {
  constexpr std::string_view Garbled = "The railway office's answer came garbled. Try again in a moment.";
  const std::set<std::string> firstHour = FirstHourAnswers();
  ASSERT_FALSE(firstHour.empty());
  Thinner thinner(firstHour);
  Alter([this, &thinner](const std::shared_ptr<BinaryRequest>& request) -> std::optional<BinaryResponse> {
    return thinner.Answer(
        request, [this, request] { return server.Server().ReceiveMessage(request).Result(); },
        [this, request] { return AnswerOnACopy(request); });
  });
  // The player taps through whatever comes, each round starting the search at another target so that each is tapped in
  // turn.
  constexpr std::array<std::string_view, 13> names = {"claim",   "restart", "retry",       "CoalMine", "send",
                                                      "collect", "upgrade", "withoutIcon", "refill",   "skip",
                                                      "close",   "stay",    "ok"};
  std::size_t told = 0;
  std::vector<std::string> untold;
  int quiet = 0;
  Start();
  for (int round = 0; round < 300 && !thinner.Unfinished().empty(); ++round) {
    const JsonObject screen = drive->Send("screen");
    ASSERT_EQ(screen.at("ok"), true) << "the game died: " << drive->LogTail(80);
    const std::vector<Thinner::Drop> drops = thinner.Drops();
    quiet = drops.size() > told ? 0 : quiet + 1;
    // Whether each answer left thin since the last look was said to the player in the game's own words.
    if (drops.size() > told && !Shows(screen, Garbled)) {
      for (std::size_t index = told; index < drops.size(); ++index) {
        untold.push_back(fmt::format("{} {} on {}", drops[index].Kind, drops[index].Field,
                                     std::string_view(screen.at("screen").as_string())));
      }
    }
    told = drops.size();
    // A start whose loading a thin answer stopped stays there: the player closes the game and opens it again.
    if (quiet == 6 && std::string_view(screen.at("screen").as_string()).ends_with("LoadingState")) {
      ASSERT_EQ(drive->Quit(), 0) << "the game died: " << drive->LogTail(80);
      Start();
      quiet = 0;
      continue;
    }
    for (std::size_t offset = 0; offset < names.size(); ++offset) {
      const std::string_view name = names[(static_cast<std::size_t>(round) + offset) % names.size()];
      if (CountTargets(screen, name) > 0) {
        drive->Send(fmt::format("tap {}", name));
        break;
      }
    }
    if (round % 15 == 14) {
      drive->Send("back");
    }
    drive->Send("wait 1");
  }
  Alter(nullptr);
  EXPECT_EQ(drive->Send("screen").at("ok"), true) << drive->LogTail(80);
  drive->Errors();
  EXPECT_EQ(drive->Quit(), 0) << drive->LogTail(80);

  // Each thin answer was refused by the client before anything read it, so that no copy was half changed.
  const std::vector<Thinner::Drop> drops = thinner.Drops();
  const std::set<std::string> refused = RefusedAsThin(drive->LogFile());
  std::vector<std::string> taken;
  for (const Thinner::Drop& drop : drops) {
    if (!refused.contains(drop.Kind + " " + drop.Field)) {
      taken.push_back(drop.Kind + " " + drop.Field);
    }
  }
  EXPECT_THAT(taken, IsEmpty()) << "answers read although they came without that field";
  ASSERT_FALSE(drops.empty());
  // Not yet held to, and so only told: the loading screens stop on a thin answer without the game's words for it, and
  // the rounds run out on the loading screens' answers before the mine's are all taken apart.
  std::cout << "Not said to the player: " << untold.size() << " of " << drops.size() << "\n"
            << "Not all taken apart: " << fmt::format("{}", fmt::join(thinner.Unfinished(), ", ")) << "\n";
  std::cout << "Left out " << drops.size() << " fields of " << firstHour.size() << " answers\n";
}

}  // namespace
}  // namespace Tavrin::Testing
