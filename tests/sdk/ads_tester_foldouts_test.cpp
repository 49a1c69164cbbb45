#include "sdk/ads_tester_foldouts.h"

#include "sdk/recording_element_factory.h"
#include "sdk_fixture.h"

namespace Ombrel {
namespace {

using testing::ElementsAre;
using AdsTesterFoldouts = Testing::SdkTest;

// Without a started library the sections still draw; what they call finds no service and does nothing.
TEST_F(AdsTesterFoldouts, TheAdsSectionsDrawTheirButtonsAndTellWhatIsMissing) {
  RecordingElementFactory facade;
  MarvikAdsTesterGUI().FillContent(facade);
  EXPECT_THAT(facade.Texts(), ElementsAre("Show Rewarded Video", "Show Interstitial", "Show Banner", "Hide Banner",
                                          "IsReady", "Is Rewarded ready", "Is Interstitial ready"));

  auto firebase = std::make_shared<RecordingElementFactory>();
  FirebaseFoldout().FillContent(*firebase);
  ASSERT_TRUE(firebase->Press("Test Event"));
  EXPECT_THAT(firebase->Texts(),
              testing::Contains("  var service = Core.GetService<IFirebaseService>(); return exists ? false"));
  ASSERT_TRUE(firebase->Press("Fetch Remote Config"));
  EXPECT_TRUE(logged.Contains("No FirebaseRemoteConfig"));

  RecordingElementFactory journey;
  UserJourneyFoldout().FillContent(journey);
  EXPECT_TRUE(journey.Texts().empty()) << "no attribution service, no id";
}

}  // namespace
}  // namespace Ombrel
