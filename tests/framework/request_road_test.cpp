/*
 * Drives requests from a facade through the hub and the in-process layer to the local server and
 * its service, then follows the answer back, with a real table file in a temporary folder.
 * YardService changes that table and then succeeds, refuses or throws, which lets the tests
 * compare the answer, the records in memory and the file after each outcome. Most tests use the
 * RequestRoad fixture, where a call has finished by the time it returns; the last one puts the
 * server on its own thread and has to pump the main thread. Communication must be started before a
 * request can be answered.
 */
#include <gmock/gmock.h>

#include "faulty_file_system.h"
#include "framework/host/local_server.h"
#include "framework/protocol/service_facade.h"
#include "support/manual_delay.h"
#include "support/reported_errors.h"
#include "support/temporary_folder.h"
#include "test_records.h"

namespace Tavrin {
namespace {

using Testing::CountChanged;
using testing::HasSubstr;
using Testing::LoadRequest;
using Testing::LoadResult;
using Testing::Wagon;

struct PlayerSession : ServiceSession {};

namespace YardActions {
// YardServiceFacade sends the bare numbers 60 and 1 to 4, so these descriptors and its calls have
// to change together.
inline constexpr ServiceId Service = 60;
template <typename Request, typename Answer>
using Action = ServiceAction<Service, Request, Answer>;
inline constexpr Action<LoadRequest, LoadResult> Load{1};
inline constexpr Action<LoadRequest, LoadResult> Break{2};
inline constexpr Action<void, LoadResult> Count{3};
inline constexpr Action<LoadRequest, LoadResult> Overload{4};
// The load again, declared to travel compressed.
inline constexpr Action<LoadRequest, LoadResult> LoadCompressed{
    1, CommunicationMessageFormat::Json | CommunicationMessageFormat::Brotli};
}  // namespace YardActions

// A service that loads wagons, stores them, and can be made to fail or to refuse after it changed its table.
class YardService final : public AService<PlayerSession, YardActions::Service> {
 public:
  explicit YardService(ADataRepository<Wagon>& wagons) : wagons(wagons) {
    // LoadCompressed needs no entry of its own: it carries number 1 as Load does and reaches the
    // same method.
    Register(YardActions::Load, &YardService::Load);
    Register(YardActions::Break, &YardService::Break);
    Register(YardActions::Count, &YardService::Count);
    Register(YardActions::Overload, &YardService::Overload);
  }

  // Counts the runs of Load, Break and Overload, so that a test can tell a request that reached
  // the service from one that was refused or repeated earlier. Count leaves it alone and can be
  // used to look at the table.
  int calls = 0;

 private:
  // Takes the Context instead of the session because it adds context data to its answer. A count
  // of zero or less is refused before the table is touched.
  LoadResult Load(Context& context, const LoadRequest& request) {
    ++calls;
    LoadResult result;
    if (request.Count <= 0) {
      result.Error = "Yard/NothingToLoad";
      return result;
    }
    wagons.Add(std::make_shared<Wagon>(Wagon{0, "coal", request.Count}));
    wagons.Save();
    auto changed = std::make_shared<CountChanged>();
    changed->Name = "coal";
    changed->Change = request.Count;
    // Travels with the answer and reaches the handlers that the facade registered for
    // CountChanged.
    context.Add(changed);
    // The number of stored wagons, not of the goods in them: one load of 4 gives 1.
    result.Total = static_cast<int>(wagons.GetAll().size());
    return result;
  }

  // Saves before it throws, so the server has to undo a change that was already saved and not
  // merely one still pending.
  LoadResult Break(PlayerSession&, const LoadRequest& request) {
    ++calls;
    wagons.Add(std::make_shared<Wagon>(Wagon{0, "lost", request.Count}));
    wagons.Save();
    throw std::runtime_error("The yard is on fire");
  }

  // Changes a stored wagon and adds another, saves, and only then finds that the yard cannot take them.
  LoadResult Overload(PlayerSession&, const LoadRequest& request) {
    ++calls;
    for (const auto& wagon : wagons.GetAll()) {
      // Alters the held record through its pointer. Dropping the added wagon would therefore not
      // be enough to undo this action; the old count has to come back too.
      wagon->Count += request.Count;
    }
    wagons.Add(std::make_shared<Wagon>(Wagon{0, "ore", request.Count}));
    wagons.Save();
    // A refusal is an ordinary answer with an error text, so nothing is thrown and the server must
    // judge by the result.
    return LoadResult("Yard/Full");
  }

  LoadResult Count(PlayerSession&) {
    LoadResult result;
    result.Total = static_cast<int>(wagons.GetAll().size());
    return result;
  }

  ADataRepository<Wagon>& wagons;
};

class YardServiceFacade final : public AServiceFacade {
 public:
  explicit YardServiceFacade(ClientServices services, DuplicateFilterSettings filter = {})
      : AServiceFacade(std::move(services), filter) {}

  Task<LoadResult> Load(LoadRequest request) { return Send<LoadResult>(60, 1, request); }
  Task<LoadResult> Break(LoadRequest request) { return Send<LoadResult>(60, 2, request); }
  Task<LoadResult> Count() { return Send<LoadResult>(60, 3); }
  Task<LoadResult> Overload(LoadRequest request) { return Send<LoadResult>(60, 4, request); }
  // No service is registered under 99, so the dispatcher has nobody to hand this to.
  Task<LoadResult> Unknown() { return Send<LoadResult>(99, 1); }
  void LoadThen(LoadRequest request, std::function<void(LoadResult)> callback) {
    // Asks for duplicate filtering by itself, while the Send calls above leave it to the settings
    // of the facade.
    SendThen<LoadResult>(60, 1, request, std::move(callback), CommunicationMessageFormat::Json, FilterDuplicates::Yes);
  }
};

// The members are built from top to bottom and destroyed in reverse, and later ones hold
// references to earlier ones: the table needs the store, the server the dispatcher and worker, the
// hub the server. Reordering them would hand out references to objects not yet built.
class RequestRoad : public testing::Test {
 protected:
  RequestRoad() {
    Testing::RegisterTestRecords();
    dispatcher.Add(yard);
    server.AddSession(std::make_shared<PlayerSession>());
    server.AddRepository(wagons);
  }

  // Left out of the constructor so that a test can damage files, or send a request, before
  // communication starts.
  CommunicationReturnStatus Start() { return hub.StartCommunication(LoginRequestModel{"player"}).Result(); }

  Testing::TemporaryFolder folder;
  Testing::FaultyFileSystem files;
  TableStore store{files, folder.Path()};
  ADataRepository<Wagon> wagons{store.Table("WagonsTable")};
  std::shared_ptr<YardService> yard = std::make_shared<YardService>(wagons);
  ServiceDispatcher dispatcher;
  // Work runs within the call, which is why the tests read Result() at once without calling
  // MainThreadUpdate.
  InlineExecutor worker;
  LocalServer server{dispatcher, store, worker};

  ManualClock clock;
  Testing::ManualDelay delay{clock};
  DispatcherThreading mainThread;
  CommunicationHub hub{clock, mainThread, delay.AsDelay(), std::make_unique<InProcessCommunicationLayer>(server)};
  ClientServices services{hub, clock, mainThread, delay.AsDelay()};
  YardServiceFacade facade{services};
};

TEST_F(RequestRoad, CarriesARequestToItsActionAndItsChangesBack) {
  std::vector<int> changes;
  facade.RegisterContextDataAction<CountChanged>(
      [&](const CountChanged& changed) { changes.push_back(changed.Change); });
  ASSERT_TRUE(Start().IsOk);

  const auto loaded = facade.Load(LoadRequest{0, 4}).Result();
  EXPECT_FALSE(loaded.HasError());
  EXPECT_EQ(loaded.Total, 1);
  // The handler has already run when the answer is read, and it sees the 4 that was loaded, not
  // the total of 1.
  EXPECT_THAT(changes, testing::ElementsAre(4));
  EXPECT_THAT(ReadFile(store.FileOf("WagonsTable")), HasSubstr(R"("Cargo":"coal","Count":4)"));

  const auto refused = facade.Load(LoadRequest{0, 0}).Result();
  EXPECT_EQ(refused.Error, "Yard/NothingToLoad");

  // Taken after the loads, so the comparison covers the file operations of Count alone.
  const auto operations = files.Operations();
  EXPECT_EQ(facade.Count().Result().Total, 1);
  EXPECT_EQ(files.Operations(), operations) << "a request that saves nothing touches no file";
}

// The exception text goes to the error report, while the caller gets only the general server
// error.
TEST_F(RequestRoad, AnswersAFailedActionOnceWithAnErrorAndKeepsNothingOfIt) {
  ASSERT_TRUE(Start().IsOk);
  facade.Load(LoadRequest{0, 1}).Result();

  Testing::ReportedErrors errors;
  const auto broken = facade.Break(LoadRequest{0, 9}).Result();

  EXPECT_EQ(broken.Error, "General/Communication/ServerError") << "the player reads the game's words";
  // One run for the good load and one for Break.
  EXPECT_EQ(yard->calls, 2) << "it is not sent again";
  // Break had added a second wagon and saved it; only the coal loaded before remains.
  EXPECT_EQ(wagons.GetAll().size(), 1) << "the table was read again from its file";
  EXPECT_EQ(facade.Count().Result().Total, 1);
  EXPECT_THAT(errors.Take(), testing::Contains(HasSubstr("The yard is on fire")));
}

TEST_F(RequestRoad, KeepsNothingThatARefusedActionSaved) {
  ASSERT_TRUE(Start().IsOk);
  facade.Load(LoadRequest{0, 1}).Result();
  const std::string before = ReadFile(store.FileOf("WagonsTable"));

  Testing::ReportedErrors errors;
  // Within the action the coal goes from 1 to 6 and an ore wagon joins it. Afterwards memory and
  // file must both show the single coal wagon with 1.
  const auto refused = facade.Overload(LoadRequest{0, 5}).Result();

  EXPECT_EQ(refused.Error, "Yard/Full") << "the player hears the service's own reason";
  EXPECT_EQ(ReadFile(store.FileOf("WagonsTable")), before);
  ASSERT_EQ(wagons.GetAll().size(), 1) << "the table was read again from its file";
  EXPECT_EQ(wagons.GetAll()[0]->Count, 1) << "the change to a held record is gone too";
  EXPECT_TRUE(errors.Take().empty()) << "a refusal is no failure of the server";

  // Saves the table once more: had anything of the refused action stayed behind, this save would
  // carry the ore or the raised count into the file.
  EXPECT_FALSE(facade.Load(LoadRequest{0, 2}).Result().HasError());
  EXPECT_THAT(ReadFile(store.FileOf("WagonsTable")), HasSubstr(R"("Cargo":"coal","Count":2)"))
      << "the next success commits only its own change";
  EXPECT_THAT(ReadFile(store.FileOf("WagonsTable")), testing::Not(HasSubstr("ore")));
}

TEST_F(RequestRoad, AnswersAFailedSaveWithAnErrorAndTheTablesAsBefore) {
  ASSERT_TRUE(Start().IsOk);
  facade.Load(LoadRequest{0, 1}).Result();

  // Placed relative to the operations already made, so the fault strikes the coming save however
  // many the start and the first load needed.
  files.FaultAt(files.Operations() + 1, Testing::FaultyFileSystem::Fault::FailTheCall);
  Testing::ReportedErrors errors;
  EXPECT_EQ(facade.Load(LoadRequest{0, 2}).Result().Error, "General/Communication/ServerError");
  EXPECT_THAT(errors.Take(), testing::Contains(HasSubstr("injected fault")));
  // The wagon was added in memory before its save failed, so a total of 1 shows that it was taken
  // out again.
  EXPECT_EQ(facade.Count().Result().Total, 1);
}

TEST_F(RequestRoad, TurnsAnErrorFrameIntoAnError) {
  ASSERT_TRUE(Start().IsOk);
  const Testing::ReportedErrors errors;
  // An unknown service looks to the player just like an action that threw.
  EXPECT_EQ(facade.Unknown().Result().Error, "General/Communication/ServerError");
}

TEST_F(RequestRoad, HandsAnswersToCallbacks) {
  ASSERT_TRUE(Start().IsOk);
  std::vector<std::string> answers;
  const auto keep = [&](const LoadResult& result) {
    answers.push_back(result.HasError() ? result.Error : std::to_string(result.Total));
  };
  const Testing::ReportedErrors errors;
  facade.LoadThen(LoadRequest{0, 2}, keep);
  // The same request while the clock stands still: the first answers with its total of 1, the
  // second is refused as a duplicate. Both outcomes arrive through the callback.
  facade.LoadThen(LoadRequest{0, 2}, keep);
  EXPECT_THAT(answers, testing::ElementsAre("1", std::string(TooManyRequestsError)));
}

// Without a start the request is answered at once with an error instead of waiting for a
// connection, and stopping is harmless.
TEST_F(RequestRoad, AnswersNothingBeforeTheStart) {
  Testing::ReportedErrors errors;
  EXPECT_EQ(facade.Count().Result().Error, NoAnswerError);
  EXPECT_THAT(errors.Take(), testing::ElementsAre(HasSubstr("Did you forget to call `StartCommunication`")));
  EXPECT_EQ(hub.StopCommunication().Result().Message, "Nothing to stop");
}

TEST_F(RequestRoad, ShowsWhichTablesAreDamagedAndLeavesThemAlone) {
  ADataRepository<Wagon> coaches{store.Table("CoachesTable")};
  server.AddRepository(coaches);
  // Writes past the fixture's faulty file system, so preparing the damage does not add to its
  // operation count. The folder has to exist before the files.
  RealFileSystem().CreateFolders(folder.Path());
  RealFileSystem().Write(store.FileOf("WagonsTable"), "{\"Data\":");
  RealFileSystem().Write(store.FileOf("CoachesTable"), "[1,");
  std::vector<std::string> messages;
  hub.AddStateHandler([&](ConnectionState state, const std::string& message) {
    if (state == ConnectionState::LogInFailed) {
      messages.push_back(message);
    }
  });

  const Testing::ReportedErrors errors;
  // Keeps the task instead of calling Start(), which would ask for the result of a login that has
  // not finished.
  const auto started = hub.StartCommunication(LoginRequestModel{"player"});
  EXPECT_FALSE(started.IsDone()) << "it keeps trying";
  // One failed login names both tables, so loading does not stop at the first damaged one.
  ASSERT_EQ(messages.size(), 1);
  EXPECT_THAT(messages[0], HasSubstr("WagonsTable.json is damaged"));
  EXPECT_THAT(messages[0], HasSubstr("CoachesTable.json is damaged"));
  // The broken text must stay byte for byte, since an empty table written over it would destroy
  // what could still be recovered.
  EXPECT_EQ(ReadFile(store.FileOf("WagonsTable")), "{\"Data\":");
  EXPECT_EQ(ReadFile(store.FileOf("CoachesTable")), "[1,");
  // Ends the attempts that are still going on.
  EXPECT_EQ(hub.StopCommunication().Result().Message, "Communication stopped");
}

TEST_F(RequestRoad, RefusesARepeatedKindOfRequestWithinItsPeriod) {
  ASSERT_TRUE(Start().IsOk);
  // Five milliseconds before a whole second. The step of 10 ms below crosses into the next one,
  // which shows that periods follow the clock's seconds and do not run from the last request.
  clock.Set(DateTime::FromUnixMilliseconds(1'800'000'000'000 - 5));
  // ForceEnable brings in requests such as Load that do not ask for filtering themselves.
  YardServiceFacade filtered(services, {.ForceEnable = true, .FilterPeriod = TimeSpan::FromSeconds(1)});

  const Testing::ReportedErrors errors;
  EXPECT_FALSE(filtered.Load(LoadRequest{0, 1}).Result().HasError());
  clock.Advance(TimeSpan::FromMilliseconds(10));
  EXPECT_FALSE(filtered.Load(LoadRequest{0, 2}).Result().HasError()) << "another second";
  EXPECT_EQ(filtered.Load(LoadRequest{0, 3}).Result().Error, TooManyRequestsError) << "even with another wagon";
  EXPECT_EQ(filtered.Load(LoadRequest{0, 3}).Result().Error, TooManyRequestsError) << "a refusal is remembered";
  EXPECT_FALSE(filtered.Count().Result().HasError()) << "another kind";
  // Only the first two loads reached the service; the refused ones were answered on the client's
  // side.
  EXPECT_EQ(yard->calls, 2);
}

// With every level written, a request leaves the same lines on its way whatever the road does to be quick.
TEST_F(RequestRoad, WritesTheLinesOfARequestOnItsWay) {
  ASSERT_TRUE(Start().IsOk);
  std::vector<std::string> lines;
  const auto previous =
      LogManager::SetOutput([&lines](LogLevel level, std::string_view category, std::string_view line) {
        if (category == "CommunicationHub" || category == "ServiceDispatcher") {
          // Keeps what follows the first line break. Without one, find gives npos, adding 1 wraps
          // to 0 and the whole line is kept.
          lines.push_back(fmt::format("{} {} {}", ToShortName(level), category, line.substr(line.find('\n') + 1)));
        }
      });
  const auto loaded = facade.Load(LoadRequest{0, 4}).Result();
  // Put back before the ASSERT below, which may leave the test early: the output refers to the
  // local list of lines.
  LogManager::SetOutput(previous);

  ASSERT_FALSE(loaded.HasError());
  // Measured with the same encoder, so a new member in LoadRequest does not break the expected
  // line.
  const auto requestSize = EncodeModel(LoadRequest{0, 4}).Message.size();
  // 1:60.1 is request 1 to service 60, action 1. The time is 0ms because the manual clock does not
  // move, and the size of the response is left open.
  EXPECT_THAT(lines,
              testing::ElementsAre(fmt::format("[TRC] CommunicationHub Request 1:60.1 {}B J", requestSize),
                                   "[DBG] ServiceDispatcher Looking for session type of service ID 60",
                                   "[DBG] ServiceDispatcher Looking for instance of service ID 60",
                                   "[DBG] CommunicationHub Response: request Id 1, code 200, time 0ms",
                                   testing::MatchesRegex(R"(\[TRC\] CommunicationHub Response 1:60\.1 [0-9]+ J)")));
}

// An action is sent, and answered, in the format that its descriptor declares, plain JSON where it declares none.
TEST_F(RequestRoad, SendsAnActionInTheFormatOfItsDescriptor) {
  ASSERT_TRUE(Start().IsOk);
  std::vector<std::string> formats;
  const auto previous =
      LogManager::SetOutput([&formats](LogLevel level, std::string_view category, std::string_view line) {
        if (level == LogLevel::Trace && category == "CommunicationHub") {
          // The short name of the format is the last word of the hub's trace lines, so everything
          // after the last space is taken.
          formats.emplace_back(line.substr(line.rfind(' ') + 1));
        }
      });
  FeatureFacade<YardActions::Service> asking(services);
  const auto compressed = asking.Ask(YardActions::LoadCompressed, LoadRequest{0, 4}).Result();
  const auto plain = asking.Ask(YardActions::Load, LoadRequest{0, 5}).Result();
  LogManager::SetOutput(previous);

  EXPECT_FALSE(compressed.HasError());
  // Both descriptors led to the same action, so the second load finds the first wagon already
  // stored.
  EXPECT_EQ(plain.Total, 2);
  // Request and response of the compressed load, then those of the plain one. The small request is
  // compressed because its descriptor says so, not because of its size.
  EXPECT_THAT(formats, testing::ElementsAre("JB", "JB", "J", "J"));
}

}  // namespace
}  // namespace Tavrin

namespace Tavrin {
namespace {

// Builds the fixture's parts by hand, because here the server works on a thread of its own and the
// answer has to find its way back to the main thread.
TEST(RequestRoadOffTheMainThread, SavesOnTheServersThreadAndAnswersOnTheMainThread) {
  Testing::RegisterTestRecords();
  const Testing::TemporaryFolder folder;
  TableStore store(RealFileSystem(), folder.Path());
  ADataRepository<Wagon> wagons(store.Table("WagonsTable"));
  auto yard = std::make_shared<YardService>(wagons);
  ServiceDispatcher dispatcher;
  dispatcher.Add(yard);
  ManualClock clock;
  Testing::ManualDelay delay(clock);
  DispatcherThreading mainThread;
  {
    // The inner block destroys the facade, hub, server and worker before the table, store and
    // dispatcher that they refer to.
    ThreadExecutor worker;
    LocalServer server(dispatcher, store, worker);
    server.AddSession(std::make_shared<PlayerSession>());
    server.AddRepository(wagons);
    CommunicationHub hub(clock, mainThread, delay.AsDelay(), std::make_unique<InProcessCommunicationLayer>(server));
    YardServiceFacade facade(ClientServices{hub, clock, mainThread, delay.AsDelay()});

    // Answers are handed over through mainThread, so a task completes only while this loop keeps
    // updating it. Reading Result() straight away, as the fixture's tests do, would come too
    // early.
    const auto pump = [&](const auto& task) {
      while (!task.IsDone()) {
        mainThread.MainThreadUpdate();
      }
      return task.Result();
    };
    ASSERT_TRUE(pump(hub.StartCommunication(LoginRequestModel{"player"})).IsOk);
    // Starts as the id of no thread, so the comparison below also fails if the coroutine never got
    // past its co_await.
    std::thread::id answeredOn;
    // Named, since the coroutine reaches its captures through the closure.
    const auto load = [&]() -> Task<LoadResult> {
      auto result = co_await facade.Load(LoadRequest{0, 3});
      // Runs after the coroutine resumes, and so records the thread that delivered the answer.
      answeredOn = std::this_thread::get_id();
      co_return result;
    };
    const auto answer = load();
    EXPECT_EQ(pump(answer).Total, 1);
    EXPECT_EQ(answeredOn, std::this_thread::get_id());
    // By the time the answer arrives the save has reached the file.
    EXPECT_THAT(ReadFile(store.FileOf("WagonsTable")), HasSubstr(R"("Count":3)"));
    // Stopping needs the main thread's updates too, so it is pumped to its end while the hub and
    // the server still exist.
    pump(hub.StopCommunication());
  }
}

}  // namespace
}  // namespace Tavrin
