/*
 * Checks the version comparison behind review mode, and the two configuration APIs that load their
 * definitions from a server in the same process. A test adds rows to a repository, calls Load, and
 * then asks the API, which answers from what it last loaded. Before the first load nothing is in
 * review and no dialog is refused.
 */
#include "framework/content/game_configuration.h"

#include <gmock/gmock.h>

#include "framework/host/local_server.h"
#include "support/manual_delay.h"
#include "support/reported_errors.h"
#include "support/temporary_folder.h"

namespace Tavrin {
namespace {

TEST(ReviewMode, ComparesVersionsPaddedAtTheEnd) {
  const struct {
    std::string_view Client;
    std::string_view Live;
    bool Newer;
  } cases[] = {
      {"1.4.3", "1.4.2", true},  {"1.4.2", "1.4.2", false}, {"1.4.1", "1.4.2", false}, {"1.3.9", "1.4.2", false},
      {"1.10.0", "1.4.2", true}, {"1.4", "1.4.0", false},   {"1.5", "1.4.0", true},    {"1.4.0.1", "1.4", true},
      {"1.5.0_A", "1.4", false}, {"", "1.4", false},
  };
  for (const auto& [client, live, newer] : cases) {
    EXPECT_EQ(IsNewerVersion(client, live), newer) << client << " against " << live;
  }
}

struct PlayerSession : ServiceSession {};

class Configuration : public testing::Test {
 protected:
  Configuration() {
    // Both services are in place before the login below. The repositories are still empty here;
    // rows that a test adds later are served all the same.
    dispatcher.Add(std::make_shared<GeneralConfigService<PlayerSession>>(general))
        .Add(std::make_shared<UiConfigService<PlayerSession>>(interface));
    server.AddSession(std::make_shared<PlayerSession>());
    EXPECT_TRUE(hub.StartCommunication(LoginRequestModel{"player"}).Result().IsOk);
  }
  // Ends the communication while the server and the tables behind it still exist.
  ~Configuration() override { hub.StopCommunication().Result(); }

  // The order matters: each member is built from ones above it and destroyed before them.
  Testing::TemporaryFolder folder;
  TableStore store{RealFileSystem(), folder.Path()};
  ADataRepository<GeneralConfigDefinition> general{store.Table("GeneralConfigDefinitions")};
  ADataRepository<UiConfigDefinition> interface{store.Table("UiConfigDefinitions")};
  ServiceDispatcher dispatcher;
  InlineExecutor worker;
  LocalServer server{dispatcher, store, worker};
  ManualClock clock;
  Testing::ManualDelay delay{clock};
  DispatcherThreading mainThread;
  CommunicationHub hub{clock, mainThread, delay.AsDelay(), std::make_unique<InProcessCommunicationLayer>(server)};
  ClientServices services{hub, clock, mainThread, delay.AsDelay()};
};

TEST_F(Configuration, TellsWhetherTheBuildIsInReviewByTheLatestDefault) {
  GeneralConfigApi api(services, PlatformType::Android, "1.4.3");
  EXPECT_FALSE(api.IsInReviewMode());
  EXPECT_FALSE(api.GetGeneralConfigDefinition());

  general.Add(std::make_shared<GeneralConfigDefinition>(
      GeneralConfigDefinition{0, "Default", false, false, {{PlatformType::Android, "1.0"}}}));
  // The later Default row counts, and in it the first entry for Android: 1.4.3 is above 1.4.2 but
  // would not be above 2.0. Had the earlier row's 1.0 been used, the 1.4.2 build below would be in
  // review too.
  general.Add(std::make_shared<GeneralConfigDefinition>(GeneralConfigDefinition{
      0,
      "Default",
      false,
      true,
      {{PlatformType::IOS, "9.0"}, {PlatformType::Android, "1.4.2"}, {PlatformType::Android, "2.0"}}}));
  general.Add(std::make_shared<GeneralConfigDefinition>(GeneralConfigDefinition{0, "Other"}));
  EXPECT_FALSE(api.Load().Result().HasError());
  EXPECT_TRUE(api.IsInReviewMode());
  EXPECT_TRUE(api.ShouldShowRateUsWhenReviewMode());

  GeneralConfigApi live(services, PlatformType::Android, "1.4.2");
  EXPECT_FALSE(live.Load().Result().HasError());
  EXPECT_FALSE(live.IsInReviewMode());
}

TEST_F(Configuration, RefusesTheDisabledDialogsOnly) {
  UiConfigApi api(services);
  EXPECT_TRUE(api.CanShowDialog("Popup_ForceUpdate"));
  {
    const Testing::ReportedErrors errors;
    EXPECT_TRUE(api.Load().Result().HasError()) << "an empty table has no configuration";
  }

  // The first row's list applies, even with a Default row after it: Popup_ForceUpdate is refused
  // and Popup_Shop is not. Names must match in case.
  interface.Add(std::make_shared<UiConfigDefinition>(UiConfigDefinition{0, "Any", {{"Popup_ForceUpdate"}}}));
  interface.Add(std::make_shared<UiConfigDefinition>(UiConfigDefinition{0, "Default", {{"Popup_Shop"}}}));
  EXPECT_FALSE(api.Load().Result().HasError());
  EXPECT_FALSE(api.CanShowDialog("Popup_ForceUpdate"));
  EXPECT_TRUE(api.CanShowDialog("popup_forceupdate"));
  EXPECT_TRUE(api.CanShowDialog("Popup_Shop"));

  interface.Table().Clear();
  const Testing::ReportedErrors errors;
  EXPECT_TRUE(api.Load().Result().HasError());
  EXPECT_FALSE(api.CanShowDialog("Popup_ForceUpdate")) << "the earlier list stays in force";
}

}  // namespace
}  // namespace Tavrin
