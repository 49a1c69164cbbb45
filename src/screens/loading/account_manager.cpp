/*
 * Keeps the platform account id the same in memory and in the preference store, and asks the
 * platform only when no stored id may answer. Initialize comes first: it loads the stored id and
 * sets the flag without which LoginAsync never reaches the platform. A successful platform login
 * is stored through SetAccountID, so the next LoginAsync can answer from it until Logout clears
 * both copies.
 */
#include "screens/loading/account_manager.h"

#include <algorithm>
#include <cctype>

#include "framework/content/local_storage.h"
#include "platform/preferences.h"

namespace Tavrin::Lumex {

std::string_view NameOf(AccountManager::LoginStatus status) {
  switch (status) {
    case AccountManager::LoginStatus::Success:
      return "Success";
    case AccountManager::LoginStatus::Failed:
      return "Failed";
    case AccountManager::LoginStatus::Canceled:
      return "Canceled";
  }
  // Reachable because LoginAsync casts the platform's status by number, which can yield a value
  // outside the enumerators.
  return "Unknown";
}

AccountManager::AccountManager(ISignInPlatform& platform, Preferences& preferences, LocalStorageHelper& storage,
                               std::string serverType)
    : platform(platform), preferences(preferences), storage(storage), serverType(std::move(serverType)) {}

bool AccountManager::Initialize() {
  try {
    initialized = platform.Init();
  } catch (const std::exception&) {
    logger.Error("Platform login initialization failed", std::current_exception());
    initialized = false;
  }
  accountId = preferences.GetString(ACCOUNT_KEY, "");
  return true;
}

void AccountManager::SetAccountID(std::string id) {
  accountId = std::move(id);
  preferences.SetString(ACCOUNT_KEY, accountId);
}

bool AccountManager::IsPlatformLogin() const {
  // An empty id or "  " gives false, " a" gives true. The parameter is unsigned because
  // std::isspace is undefined for negative char values.
  return std::ranges::any_of(accountId, [](unsigned char letter) { return std::isspace(letter) == 0; });
}

Task<AccountManager::LoginResult> AccountManager::LoginAsync(bool ignoreCache) {
  // This comes before the check of `initialized`, so a stored id still answers when the platform
  // failed to start.
  if (!accountId.empty() && !ignoreCache) {
    logger.Information("AccountModule: Persisted UserID: " + accountId);
    co_return LoginResult{.Status = LoginStatus::Success, .AccountID = accountId, .Type = PlatformType()};
  }
  LoginResult result{.Status = LoginStatus::Failed, .AccountID = {}, .Type = PlatformType(), .Message = {}};
  if (!initialized) {
    // Without a bound sign-in nothing would ever answer; the player is told at once instead.
    result.Message = "Sign-in is not available";
    co_return result;
  }
  SignInResult answer;
  try {
    answer = co_await platform.Login();
  } catch (const std::exception& failure) {
    logger.Error("Platform login fail", std::current_exception());
    result.Message = failure.what();
    co_return result;
  }
  logger.Debug("AccountModule onCompleted Login");
  logger.Debug("Status: " + std::to_string(static_cast<int>(answer.Status)) + "\nMessage: " + answer.Message);
  // The cast goes by number, so both enums must keep equal values for equal outcomes.
  result.Status = static_cast<LoginStatus>(answer.Status);
  result.Message = answer.Message;
  if (answer.Status == SignInStatus::Success) {
    logger.Debug("Persisting account ID");
    // On success the platform's message carries the account id. Any other outcome leaves the id
    // stored earlier in place, even when `ignoreCache` was set.
    result.AccountID = answer.Message;
    SetAccountID(answer.Message);
  }
  co_return result;
}

void AccountManager::Logout() {
  logger.Information("AccountModule: Logout from: " + accountId);
  // The local ids go first, so a platform sign-out that throws still leaves the account forgotten
  // here.
  storage.RemoveUserId(serverType, RemoveDeviceKey::No);
  accountId.clear();
  preferences.DeleteKey(ACCOUNT_KEY);
  try {
    signingOut.emplace(platform.Logout());
  } catch (const std::exception&) {
    logger.Error("Platform logout failed", std::current_exception());
  }
}

}  // namespace Tavrin::Lumex
