// The request road: one request through facade, hub, in-process transport and dispatcher, and the commit of the tables
// that a request saves, beside a bare write, sync and rename of the same files.
#include <atomic>
#include <filesystem>

#include <benchmark/benchmark.h>
#include <boost/describe.hpp>

#include "base/crypto.h"
#include "framework/host/local_server.h"
#include "framework/protocol/action.h"
#include "framework/protocol/service_facade.h"

namespace Tavrin {
namespace {

struct BenchWagon {
  Tavrin::Id Id = 0;
  std::string Cargo;
  int Count = 0;
};
// Boost.Describe sees only the members listed here, so a field added to the struct has to be added
// to this list too.
BOOST_DESCRIBE_STRUCT(BenchWagon, (), (Id, Cargo, Count))

struct CountRequest {
  Tavrin::Id WagonId = 0;
};
BOOST_DESCRIBE_STRUCT(CountRequest, (), (WagonId))

struct CountResult : Result {
  int Count = 0;
};
// Result is named as the base so that its described members are reached along with Count.
BOOST_DESCRIBE_STRUCT(CountResult, (Result), (Count))

struct BenchSession : ServiceSession {};

// The service registers its handler under this constant and the facade sends with it, which ties
// both ends to the same request and result types.
inline constexpr ServiceAction<60, CountRequest, CountResult> CountWagons{1};

class YardService final : public AService<BenchSession, CountWagons.Service> {
 public:
  explicit YardService(ADataRepository<BenchWagon>& wagons) : wagons(wagons) {
    Register(CountWagons, &YardService::Count);
  }

 private:
  CountResult Count(BenchSession&, const CountRequest& request) const {
    CountResult result;
    const auto wagon = wagons.Get(request.WagonId);
    // A wagon that is not found gives a count of 0, not an error.
    result.Count = wagon ? wagon->Count : 0;
    return result;
  }

  // Held by reference: the repository has to outlive the service.
  ADataRepository<BenchWagon>& wagons;
};

class YardServiceFacade final : public AServiceFacade {
 public:
  using AServiceFacade::AServiceFacade;

  Task<CountResult> Count(CountRequest request) { return Send<CountResult>(60, CountWagons, request); }
};

// The machine's file system, counting the calls that reach it.
class CountingFileSystem final : public IFileSystem {
 public:
  // Never reset, so a reader takes the difference between two readings.
  std::atomic<std::int64_t> Calls = 0;

  std::optional<std::string> Read(const Path& file) override { return Count().Read(file); }
  bool Exists(const Path& path) override { return Count().Exists(path); }
  std::vector<std::string> List(const Path& folder) override { return Count().List(folder); }
  void Write(const Path& file, std::string_view bytes) override { Count().Write(file, bytes); }
  void Sync(const Path& path) override { Count().Sync(path); }
  void Rename(const Path& from, const Path& to) override { Count().Rename(from, to); }
  void Remove(const Path& file) override { Count().Remove(file); }
  void CreateFolders(const Path& folder) override { Count().CreateFolders(folder); }

 private:
  // Every override goes through here, so a write, a sync and a rename add 3. The count rises
  // before the real call, and a call that throws is counted as well.
  IFileSystem& Count() {
    ++Calls;
    return RealFileSystem();
  }
};

// On the disk, not in memory, so that syncs cost what they cost.
class DiskFolder {
 public:
  // The new GUID keeps the folders of separate benchmarks and runs apart. On POSIX systems TMPDIR
  // picks the place, and with it the disk that is measured.
  DiskFolder() : path(std::filesystem::temp_directory_path() / ("lumex-bench-" + NewGuid())) {
    std::filesystem::create_directories(path);
  }
  ~DiskFolder() {
    // With an error code remove_all reports a failed deletion instead of throwing, and an
    // exception leaving a destructor would end the program.
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
  }
  const std::filesystem::path& Path() const { return path; }

 private:
  std::filesystem::path path;
};

// Pauses that last until they are cancelled: nothing here waits for time to pass.
class EndlessPauses {
 public:
  Delay AsDelay() {
    // The length asked for is ignored; only cancellation completes the task. The callback keeps
    // its own copy of the source, as the local one is gone once the lambda returns. The lambda
    // holds `this`, so the object must outlive every Delay made from it.
    return [this](TimeSpan, CancellationToken cancellation) {
      const TaskSource<> done;
      registrations.push_back(cancellation.OnCancel([done] { done.SetResult(); }));
      return done.GetTask();
    };
  }

 private:
  std::vector<CancellationRegistration> registrations;
};

void RequestThroughFacadeHubAndDispatcher(benchmark::State& state) {
  // Argument 0 lets every level through, 1 only warnings and above. The output set below discards
  // the text, so the two rows differ by the cost of logging and not of printing.
  const auto minimum = state.range(0) == 0 ? LogLevel::Trace : LogLevel::Warning;
  LogManager::SetMinimumLevel(minimum);
  const auto previous = LogManager::SetOutput([](LogLevel, std::string_view, std::string_view) {});

  // Locals are destroyed in reverse order: the facade and hub go first, then the server, the store
  // and last the folder, so nothing outlives what it refers to.
  const DiskFolder folder;
  CountingFileSystem files;
  TableStore store(files, folder.Path());
  ADataRepository<BenchWagon> wagons(store.Table("WagonsTable"));
  ServiceDispatcher dispatcher;
  dispatcher.Add(std::make_shared<YardService>(wagons));
  InlineExecutor worker;
  LocalServer server(dispatcher, store, worker);
  server.AddSession(std::make_shared<BenchSession>());
  server.AddRepository(wagons);

  const SystemClock clock;
  DispatcherThreading mainThread;
  EndlessPauses pauses;
  CommunicationHub hub(clock, mainThread, pauses.AsDelay(), std::make_unique<InProcessCommunicationLayer>(server));
  YardServiceFacade facade(ClientServices{hub, clock, mainThread, pauses.AsDelay()});
  if (!hub.StartCommunication(LoginRequestModel{"bench"}).Result().IsOk) {
    state.SkipWithError("the server did not start");
    return;
  }
  wagons.Add(std::make_shared<BenchWagon>(BenchWagon{0, "coal", 7}));

  // Read after login and the added wagon, so that their file calls stay out of the figure: 500
  // further calls over 1000 iterations would show as 0.5.
  const auto callsBefore = files.Calls.load();
  for (auto _ : state) {
    const auto answer = facade.Count(CountRequest{2}).Result();
    benchmark::DoNotOptimize(answer.Count);
  }
  state.counters["file_calls_per_request"] =
      static_cast<double>(files.Calls.load() - callsBefore) / static_cast<double>(state.iterations());

  hub.StopCommunication().Result();
  LogManager::SetOutput(previous);
  LogManager::SetMinimumLevel(LogLevel::Trace);
}
BENCHMARK(RequestThroughFacadeHubAndDispatcher)
    ->ArgName("warnings_only")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMicrosecond);

constexpr int TableCount = 5;

// Five equal JSON texts of 100 wagons each, with counts from 0 to 99. Both disk benchmarks call
// this before their timed loop, so they write the same bytes and serialising is not measured.
std::vector<std::string> FiveTables() {
  std::vector<std::string> tables;
  for (int table = 0; table < TableCount; ++table) {
    SerializableDataTable<BenchWagon> wagons;
    for (int wagon = 0; wagon < 100; ++wagon) {
      wagons.Add(std::make_shared<BenchWagon>(BenchWagon{0, "coal", wagon}));
    }
    tables.push_back(ToJson(wagons));
  }
  return tables;
}

void CommitFiveTables(benchmark::State& state) {
  const DiskFolder folder;
  TableStore store(RealFileSystem(), folder.Path());
  store.Recover();
  const auto tables = FiveTables();
  for (auto _ : state) {
    for (int table = 0; table < TableCount; ++table) {
      // The names repeat in each iteration, so after the first one every commit replaces existing
      // tables. All five are staged before the single commit.
      store.Stage("Table" + std::to_string(table), tables[table]);
    }
    store.Commit();
  }
}
// Real time, because a thread waiting for the disk uses hardly any processor time.
BENCHMARK(CommitFiveTables)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BareWriteSyncRenameOfFiveFiles(benchmark::State& state) {
  const DiskFolder folder;
  IFileSystem& files = RealFileSystem();
  const auto tables = FiveTables();
  for (auto _ : state) {
    for (int table = 0; table < TableCount; ++table) {
      const auto file = folder.Path() / ("Table" + std::to_string(table) + ".json");
      // The new file lies beside the old one, which keeps the rename within one file system.
      auto aside = file;
      aside += ".new";
      files.Write(aside, tables[table]);
      // Synced before the rename, so that the final name does not come to stand for bytes that
      // have yet to reach the disk.
      files.Sync(aside);
      files.Rename(aside, file);
    }
  }
}
BENCHMARK(BareWriteSyncRenameOfFiveFiles)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
}  // namespace Tavrin
