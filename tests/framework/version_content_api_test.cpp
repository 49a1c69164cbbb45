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

  struct Client {
    Client(Definitions& test, Server& server, IFileSystem& files = RealFileSystem())
        : hub(test.clock, test.mainThread, test.delay.AsDelay(),
              std::make_unique<InProcessCommunicationLayer>(server.server)),
          api(ClientServices{hub, test.clock, test.mainThread, test.delay.AsDelay()}, test.versions, test.storage,
              DefinitionTypes().Add<MineDefinition>(), test.folder.Path() / VersionContentApi::CacheFileName, files) {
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
  LocalStorageHelper storage{preferences, {"device", "com.tavrin.lumex", "a-22-character-setting"}, clock};
  ClientVersionHelper versions{preferences, "1.5.0"};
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
    // A copy that cannot be written keeps the old version, so that the damaged copy is not taken for the content.
    const auto before = storage.GetDataVersion();
    storage.SetDataVersion(before + 1);
    Testing::FaultyFileSystem files;
    files.FaultAt(2, Testing::FaultyFileSystem::Fault::FailTheCall);
    Client client(*this, server, files);
    EXPECT_EQ(Start(client), "server");
    EXPECT_THAT(client.Names(), testing::ElementsAre("Coal"));
    EXPECT_EQ(storage.GetDataVersion(), before + 1);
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
