#include "app/client_apis.h"

#include <gtest/gtest.h>

namespace Tavrin::Lumex {
namespace {

// A save whose definitions were cached by a game that read fewer kinds has them fetched again once; the next start
// keeps the cache.
TEST(ClientApis, DefinitionsCachedForOtherKindsAreFetchedAgainOnce) {
  Preferences preferences;
  ManualClock clock{DateTime::FromDate(2027, 1, 4, 12)};
  LocalStorageHelper storage(preferences, {.DeviceIdentifier = "device-1", .PackageIdentifier = "game"}, clock);
  storage.SetDataVersion(42);
  preferences.SetString("ContentDefinitionKinds", "MineDefinition\n");

  RenewContentOfOtherKinds(preferences, storage);
  EXPECT_EQ(storage.GetDataVersion(), LocalStorageHelper::DefaultDataVersion);

  storage.SetDataVersion(43);
  RenewContentOfOtherKinds(preferences, storage);
  EXPECT_EQ(storage.GetDataVersion(), 43);
}

}  // namespace
}  // namespace Tavrin::Lumex
