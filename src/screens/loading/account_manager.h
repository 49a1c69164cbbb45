// The player's platform account: signing in with it, remembering its id between runs and signing out. A player who
// declines or cannot sign in plays as a guest, under the user id that the device keeps per server type. The login
// provider hands the chosen account to the connection, which waits for it.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "base/async/task.h"
#include "framework/host/communication.h"
#include "framework/services/log_manager.h"
#include "kernel/log/analytics_event.h"
#include "platform/services/sign_in_platform.h"

namespace Tavrin {
class LocalStorageHelper;
class Preferences;
}  // namespace Tavrin

namespace Tavrin::Lumex {

class AccountManager {
 public:
  // The platform account id, kept in the plain preference store.
  static constexpr std::string_view ACCOUNT_KEY = "accountID";

  enum class LoginStatus : std::int32_t { Success = 0, Failed = 1, Canceled = 2 };

  struct LoginResult {
    LoginStatus Status = LoginStatus::Failed;
    // Set only on success.
    std::string AccountID;
    std::string Type;
    // The account id again on success, else the platform's reason; none when answered from the stored id.
    std::optional<std::string> Message;
  };

  // The sign-in, the preferences and the storage of guest ids must outlive the manager.
  AccountManager(ISignInPlatform& platform, Preferences& preferences, LocalStorageHelper& storage,
                 std::string serverType);

  // Binds the platform's sign-in and reads the stored account id. Always true: a platform that cannot sign in still
  // leaves the stored id to answer.
  bool Initialize();

  // The stored account unless `ignoreCache`; else asks the platform. Always ends, also where the platform cannot sign
  // in or its sign-in breaks down, which are failures with their reason.
  Task<LoginResult> LoginAsync(bool ignoreCache);

  // Forgets the platform account and the guest id of the current server type, and signs out of the platform.
  void Logout();

  const std::string& AccountID() const { return accountId; }
  // Also writes the id to the preference store.
  void SetAccountID(std::string id);
  // A stored id that is not only white space.
  bool IsPlatformLogin() const;
  std::string PlatformType() const { return platform.PlatformType(); }

 private:
  Logger logger = LogManager::GetLogger("AccountModule");
  ISignInPlatform& platform;
  Preferences& preferences;
  LocalStorageHelper& storage;
  std::string serverType;
  std::string accountId;
  bool initialized = false;
  // Keeps the platform's sign-out running after Logout returns.
  std::optional<Task<bool>> signingOut;
};

std::string_view NameOf(AccountManager::LoginStatus status);

// Where the connection to the game server takes the account to log in with. It waits for the loading screen's
// decision; after a sign-out the next connection waits for the next one.
class LumexLoginProvider {
 public:
  // The link type of a guest account.
  static constexpr std::string_view GUEST_ACCOUNT_TYPE = "Tavrin";

  LumexLoginProvider() { ResetSource(); }

  Task<AccountLoginRequestModel> GetAccountLoginRequestModel() const { return source->GetTask(); }
  // The first model given to a source is the one it keeps.
  void Set(AccountLoginRequestModel model) const { source->SetResult(std::move(model)); }
  void ResetSource() { source = std::make_shared<TaskSource<AccountLoginRequestModel>>(); }

  static AccountLoginRequestModel Guest(std::string userId) {
    return {.AccountLinkId = std::move(userId), .AccountLinkType = std::string(GUEST_ACCOUNT_TYPE)};
  }

 private:
  std::shared_ptr<TaskSource<AccountLoginRequestModel>> source;
};

// One sign-in at start-up, retries included.
struct LoginResultAnalyticsEvent : Kestro::AnalyticsEventOf<LoginResultAnalyticsEvent> {
  static constexpr std::string_view Name = "LoginResultAnalyticsEvent";

  // True when this start-up signed in with the platform account.
  bool PlatformLogin = false;
  std::string Result;
  // The account id that was used.
  std::string PlatformID;
  std::string ErrorMessage;

  std::optional<Kestro::InternalAnalyticsEvent> ToInternalEvent() const override {
    return Kestro::InternalAnalyticsEvent{.Category = "Accounts",
                                          .Subcategory = "Login",
                                          .Action = "LoginResult",
                                          .V1 = PlatformLogin ? 1 : 0,
                                          .S1 = Result,
                                          .S2 = PlatformID,
                                          .S3 = ErrorMessage,
                                          .S4 = SessionId};
  }
};
BOOST_DESCRIBE_STRUCT(LoginResultAnalyticsEvent, (Kestro::AAnalyticsEvent),
                      (PlatformLogin, Result, PlatformID, ErrorMessage))

}  // namespace Tavrin::Lumex
