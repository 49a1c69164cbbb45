#include "framework/content/version_content_api.h"

#include <gmock/gmock.h>

#include "faulty_file_system.h"
#include "framework/host/local_server.h"
#include "support/manual_delay.h"
#include "support/reported_errors.h"
#include "support/temporary_folder.h"

namespace Tavrin {
namespace {

struct MineDefinition {
  Tavrin::Id Id = 0;
  std::string Name;
};
BOOST_DESCRIBE_STRUCT(MineDefinition, (), (Id, Name))

struct PlayerSession : ServiceSession {};

// The server of one set of definitions, and a client of it, over one data folder and one set of preferences.
class Definitions : public testing::Test {
 protected:
  struct Server {
    Server(const std::filesystem::path& folder, std::vector<std::string> names, const IClock& clock)
        : store(RealFileSystem(), folder / "server"),
          versions(store.Table("VersionTable"), "1.5.0", ContentFingerprint(names), "tests", clock),
          service(std::make_shared<VersionContentService<PlayerSession>>(
              std::vector{DefinitionSource::Of<MineDefinition>([names] {
                std::vector<std::shared_ptr<MineDefinition>> rows;
                for (std::size_t index = 0; index < names.size(); ++index) {
                  if (names[index] == "broken") {
                    throw std::runtime_error("The mines cannot be read");
                  }
                  rows.push_back(std::make_shared<MineDefinition>(MineDefinition{Id(index) + 2, names[index]}));
                }
                return rows;
              })},
              versions)) {
      dispatcher.Add(service);
      server.AddSession(std::make_shared<PlayerSession>());
      server.AddRepository(versions);
    }

    TableStore store;
    VersionRepository versions;
    std::shared_ptr<VersionContentService<PlayerSession>> service;
    ServiceDispatcher dispatcher;
    InlineExecutor worker;
    LocalServer server{dispatcher, store, worker};
  };

  // The values that a client keeps in its preferences.
  struct Kept {
    explicit Kept(Definitions& test)
        : storage(test.preferences, Settings(), test.clock), versions(test.preferences, "1.5.0") {}
    Kept(Preferences& preferences, const IClock& clock)
        : storage(preferences, Settings(), clock), versions(preferences, "1.5.0") {}
    static LocalStorageSettings Settings() { return {"device", "com.tavrin.lumex", "a-22-character-setting"}; }

    LocalStorageHelper storage;
    ClientVersionHelper versions;
  };

  struct Client {
    Client(Definitions& test, Server& server, IFileSystem& files = RealFileSystem())
        : Client(test, server, test.kept, test.folder.Path(), files) {}
    Client(Definitions& test, Server& server, Kept& kept, const std::filesystem::path& folder,
           IFileSystem& files = RealFileSystem())
        : hub(test.clock, test.mainThread, test.delay.AsDelay(),
              std::make_unique<InProcessCommunicationLayer>(server.server)),
          api(ClientServices{hub, test.clock, test.mainThread, test.delay.AsDelay()}, kept.versions, kept.storage,
              DefinitionTypes().Add<MineDefinition>(), folder / VersionContentApi::CacheFileName, files) {
      EXPECT_TRUE(hub.StartCommunication(LoginRequestModel{"player"}).Result().IsOk);
    }
    ~Client() { hub.StopCommunication().Result(); }

    std::vector<std::string> Names() const {
      std::vector<std::string> names;
      for (const auto& mine : api.Content().GetAll<MineDefinition>()) {
        names.push_back(mine->Name);
      }
      return names;
    }

    CommunicationHub hub;
    VersionContentApi api;
  };

  // What the loading screen does, answering where the definitions came from.
  std::string Start(Client& client) {
    const auto [version, state] = client.api.CheckVersionRequest().Result();
    if (state == VersionState::Unsupported) {
      return "unsupported";
    }
    if (state == VersionState::Current && client.api.LoadLocalData()) {
      return "copy";
    }
    if (!client.api.LoadVersionContentRequest(*version).Result()) {
      return "failed";
    }
    client.api.SaveLocalData();
    return "server";
  }

  Testing::TemporaryFolder folder;
  ManualClock clock;
  Testing::ManualDelay delay{clock};
  DispatcherThreading mainThread;
  Preferences preferences;
  Kept kept{*this};
  LocalStorageHelper& storage = kept.storage;
  ClientVersionHelper& versions = kept.versions;
};

TEST_F(Definitions, ComeFromTheLocalCopyUntilTheContentChanges) {
  {
    Server server(folder.Path(), {"Coal", "Ore"}, clock);
    Client client(*this, server);
    EXPECT_EQ(Start(client), "server");
    EXPECT_THAT(client.Names(), testing::ElementsAre("Coal", "Ore"));
  }
  {
    Server server(folder.Path(), {"Coal", "Ore"}, clock);
    Client client(*this, server);
    EXPECT_EQ(Start(client), "copy");
    EXPECT_THAT(client.Names(), testing::ElementsAre("Coal", "Ore"));
  }
  Server server(folder.Path(), {"Coal", "Ore", "Sand"}, clock);
  Client client(*this, server);
  EXPECT_EQ(Start(client), "server") << "changed content has a new version";
  EXPECT_THAT(client.Names(), testing::ElementsAre("Coal", "Ore", "Sand"));
}

TEST_F(Definitions, KeepTheirVersionWhenALoadFailsAndReplaceADamagedCopy) {
  const Testing::ReportedErrors errors;
  {
    Server server(folder.Path(), {"broken"}, clock);
    Client client(*this, server);
    EXPECT_EQ(Start(client), "failed");
    EXPECT_EQ(storage.GetDataVersion(), -1);
  }
  Server server(folder.Path(), {"Coal"}, clock);
  {
    Client client(*this, server);
    EXPECT_EQ(Start(client), "server");
  }
  RealFileSystem().Write(folder.Path() / VersionContentApi::CacheFileName, "not gzip");
  {
    // A copy that cannot be written leaves no version, so that the damaged copy is not taken for any content.
    const auto before = storage.GetDataVersion();
    storage.SetDataVersion(before + 1);
    Testing::FaultyFileSystem files;
    files.FaultAt(2, Testing::FaultyFileSystem::Fault::FailTheCall);
    Client client(*this, server, files);
    EXPECT_EQ(Start(client), "server");
    client.api.WaitForLocalCopy();
    EXPECT_THAT(client.Names(), testing::ElementsAre("Coal"));
    EXPECT_EQ(storage.GetDataVersion(), -1) << "the version named the copy that was to be replaced";
    EXPECT_THAT(files.Log(), testing::Contains(testing::StartsWith("write ")));
  }
  Client client(*this, server);
  EXPECT_EQ(Start(client), "server");
  EXPECT_THAT(client.Names(), testing::ElementsAre("Coal"));

  versions.SetForcedVersionSuffix("_A");
  EXPECT_EQ(Start(client), "unsupported");
  EXPECT_EQ(versions.GetClientVersion(), "1.5.0_A");
}

// The loading finds in the copy read ahead what reading the copy at that moment would have given it.
TEST_F(Definitions, ReadAheadFromTheLocalCopyAreThoseOfTheCopyWhenAsked) {
  Server server(folder.Path(), {"Coal", "Ore"}, clock);
  {
    // Read ahead before there was a copy: the one written after the download is restored.
    Client client(*this, server);
    client.api.ReadLocalDataAhead();
    EXPECT_EQ(Start(client), "server");
    EXPECT_TRUE(client.api.LoadLocalData());
    EXPECT_THAT(client.Names(), testing::ElementsAre("Coal", "Ore"));
  }
  const auto version = storage.GetDataVersion();
  {
    Client client(*this, server);
    client.api.ReadLocalDataAhead();
    EXPECT_EQ(Start(client), "copy");
    EXPECT_THAT(client.Names(), testing::ElementsAre("Coal", "Ore"));
    EXPECT_EQ(client.api.Content().DataVersion(), version);
    // Used once: the next restore reads the copy again.
    storage.SetDataVersion(version + 1);
    EXPECT_TRUE(client.api.LoadLocalData());
    EXPECT_EQ(client.api.Content().DataVersion(), version + 1);
  }
  // A data version stored after the reading began is the one the copy is taken for.
  Client client(*this, server);
  client.api.ReadLocalDataAhead();
  storage.SetDataVersion(version + 2);
  EXPECT_TRUE(client.api.LoadLocalData());
  EXPECT_EQ(client.api.Content().DataVersion(), version + 2);
  EXPECT_THAT(client.Names(), testing::ElementsAre("Coal", "Ore"));
}

// The copy is written on a thread while the game goes on. Wherever the program stops, the next start finds either
// no data version or the one of the copy on the disk: the server's content changes, and the next start meets either
// the old content, which an old version left beside the new copy would take that copy for, or the new one, which a
// new version stored before its copy would take the old copy for.
TEST_F(Definitions, AStopWhileTheCopyIsWrittenNeverLeavesAVersionOfAnotherCopy) {
  bool stoppedAtEach = true;
  for (std::size_t stop = 1; stoppedAtEach; ++stop) {
    SCOPED_TRACE("stopped at operation " + std::to_string(stop));
    const auto here = folder.Path() / std::to_string(stop);
    const auto file = here / "preferences.json";
    RealFileSystem().CreateFolders(here);
    {
      Server server(here, {"Coal", "Ore"}, clock);
      Preferences preferences(file);
      Kept kept(preferences, clock);
      Client client(*this, server, kept, here);
      ASSERT_EQ(Start(client), "server");
    }
    Testing::FaultyFileSystem files;
    files.FaultAt(stop, Testing::FaultyFileSystem::Fault::Stop);
    try {
      Server server(here, {"Coal", "Ore", "Sand"}, clock);
      Preferences preferences(file, files);
      Kept kept(preferences, clock);
      Client client(*this, server, kept, here, files);
      EXPECT_EQ(Start(client), "server");
      client.api.WaitForLocalCopy();
      stoppedAtEach = false;
    } catch (const Testing::Stopped&) {
    }
    // The next start, as it stopped, with either content.
    const auto copied = folder.Path() / (std::to_string(stop) + "-copied");
    std::filesystem::copy(here, copied, std::filesystem::copy_options::recursive);
    for (const auto& [at, names] : {std::pair{here, std::vector<std::string>{"Coal", "Ore"}},
                                    std::pair{copied, std::vector<std::string>{"Coal", "Ore", "Sand"}}}) {
      Server server(at, names, clock);
      Preferences preferences(at / "preferences.json");
      Kept kept(preferences, clock);
      Client client(*this, server, kept, at);
      Start(client);
      EXPECT_EQ(client.Names(), names);
    }
  }
}

TEST(ClientVersion, PrefersTheForcedSuffix) {
  Preferences preferences;
  ClientVersionHelper versions(preferences, "1.2.0");
  versions.SetVersionSuffix("_control");
  versions.SetForcedVersionSuffix("_A");
  EXPECT_EQ(versions.GetClientVersion(), "1.2.0_A");
  versions.ClearForcedVersionSuffix();
  EXPECT_EQ(versions.GetClientVersion(), "1.2.0_control");
}

}  // namespace
}  // namespace Tavrin
