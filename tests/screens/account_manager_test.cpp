/*
 * Checks how the account manager picks between a stored account id and the platform's sign-in,
 * what each outcome leaves in the preferences, and how the login provider hands a model to a
 * waiting caller. The manager and the local storage share one set of preferences, so a test plants
 * or reads ids there directly. Tests that need a stored id write it first, then build the manager
 * over a chosen platform with Make.
 */
#include "screens/loading/account_manager.h"

#include <gtest/gtest.h>

#include "framework/content/local_storage.h"
#include "platform/preferences.h"

namespace Tavrin::Lumex {
namespace {

using Status = AccountManager::LoginStatus;

// Login hands out a task that nothing here ever completes, so a login that ends with this platform
// cannot have waited for it.
class NoSignIn final : public ISignInPlatform {
 public:
  bool IsAvailable() const override { return false; }
  std::string PlatformType() const override { return "Google"; }
  bool Init() override { return false; }
  Task<SignInResult> Login() override { return source.GetTask(); }
  Task<bool> Logout() override { return CompletedTask(false); }

 private:
  TaskSource<SignInResult> source;
};

class AccountManagerTest : public testing::Test {
 protected:
  AccountManager& Make(ISignInPlatform& platform) {
    manager.emplace(platform, preferences, storage, "Offline");
    EXPECT_TRUE(manager->Initialize());
    return *manager;
  }

  Preferences preferences;
  ManualClock clock;
  // Built from the preferences and the clock, which must stay declared above it because members
  // are initialised in declaration order.
  LocalStorageHelper storage{preferences, {"device-1", "lumex", "key text"}, clock};
  RecordingSignInPlatform recording;
  std::optional<AccountManager> manager;
};

TEST_F(AccountManagerTest, StoredAccountAnswersAtOnceUnlessTheCacheIsIgnored) {
  preferences.SetString(AccountManager::ACCOUNT_KEY, "stored-7");
  auto& accounts = Make(recording);
  const auto cached = accounts.LoginAsync(false).Result();
  EXPECT_EQ(cached.Status, Status::Success);
  EXPECT_EQ(cached.AccountID, "stored-7");
  EXPECT_EQ(cached.Message, std::nullopt);
  // No call reached the platform, so the answer came from the stored id alone.
  EXPECT_EQ(recording.Logins, 0);

  const auto asked = accounts.LoginAsync(true).Result();
  EXPECT_EQ(recording.Logins, 1);
  EXPECT_EQ(asked.AccountID, "recorded-account");
  EXPECT_EQ(preferences.GetString(AccountManager::ACCOUNT_KEY), "recorded-account");
  EXPECT_TRUE(accounts.IsPlatformLogin());
}

TEST_F(AccountManagerTest, FailedOrCancelledSignInLeavesTheStoredIdAlone) {
  // Two spaces rather than an empty string: the id counts as present, yet names no account.
  preferences.SetString(AccountManager::ACCOUNT_KEY, "  ");
  auto& accounts = Make(recording);
  // White space counts as stored for the sign-in, but is no platform login.
  EXPECT_FALSE(accounts.IsPlatformLogin());
  EXPECT_EQ(accounts.LoginAsync(false).Result().AccountID, "  ");

  for (const auto& answer :
       {SignInResult{SignInStatus::Failed, "Error"}, SignInResult{SignInStatus::Canceled, "Cancelled"}}) {
    recording.Answer = answer;
    const auto result = accounts.LoginAsync(true).Result();
    // The two statuses are different enum types, so their numbers are compared: Failed and
    // Canceled must keep equal values in both.
    EXPECT_EQ(static_cast<int>(result.Status), static_cast<int>(answer.Status));
    EXPECT_EQ(result.Message, answer.Message);
    EXPECT_TRUE(result.AccountID.empty());
    EXPECT_EQ(preferences.GetString(AccountManager::ACCOUNT_KEY), "  ");
  }
}

TEST_F(AccountManagerTest, SignInWithoutABoundPlatformEndsAtOnceAsAFailure) {
  NoSignIn none;
  auto& accounts = Make(none);
  auto login = accounts.LoginAsync(false);
  ASSERT_TRUE(login.IsDone());
  EXPECT_EQ(login.Result().Status, Status::Failed);
  EXPECT_EQ(login.Result().Type, "Google");
}

TEST_F(AccountManagerTest, DesktopSignInIsCancelledSoThePlayerBecomesAGuest) {
  DesktopSignInPlatform desktop;
  auto& accounts = Make(desktop);
  const auto result = accounts.LoginAsync(false).Result();
  EXPECT_EQ(result.Status, Status::Canceled);
  EXPECT_FALSE(preferences.HasKey(AccountManager::ACCOUNT_KEY));
}

TEST_F(AccountManagerTest, LogoutForgetsTheAccountAndTheGuestOfTheServerType) {
  preferences.SetString(AccountManager::ACCOUNT_KEY, "stored-7");
  // The server type must be the one Make passes, since Logout drops the guest of the manager's own
  // type.
  const std::string guest = storage.GetOrCreateUserId("Offline");
  auto& accounts = Make(recording);
  accounts.Logout();
  EXPECT_EQ(recording.Logouts, 1);
  EXPECT_TRUE(accounts.AccountID().empty());
  EXPECT_FALSE(preferences.HasKey(AccountManager::ACCOUNT_KEY));
  // GetOrCreateUserId would not do here, as it would make a new id instead of showing that none is
  // left.
  EXPECT_EQ(storage.TryGetUserId("Offline"), std::nullopt);
}

TEST(LumexLoginProvider, KeepsTheFirstModelUntilTheSourceIsReset) {
  LumexLoginProvider provider;
  auto waiting = provider.GetAccountLoginRequestModel();
  EXPECT_FALSE(waiting.IsDone());
  provider.Set(LumexLoginProvider::Guest("guest-1"));
  // The first model has already completed the task, so this one is dropped: the waiter still reads
  // guest-1.
  provider.Set({.AccountLinkId = "g-2", .AccountLinkType = "Google"});
  EXPECT_EQ(waiting.Result().AccountLinkId, "guest-1");
  EXPECT_EQ(waiting.Result().AccountLinkType, "Tavrin");

  provider.ResetSource();
  auto next = provider.GetAccountLoginRequestModel();
  EXPECT_FALSE(next.IsDone());
  // The same model that was dropped before now gets through, being the first since the reset.
  provider.Set({.AccountLinkId = "g-2", .AccountLinkType = "Google"});
  EXPECT_EQ(next.Result().AccountLinkId, "g-2");
}

}  // namespace
}  // namespace Tavrin::Lumex
