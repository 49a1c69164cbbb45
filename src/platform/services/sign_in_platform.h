// Signing in with the platform's game account. The desktop has none, so its sign-in is cancelled at once and the
// player plays as a guest.
#pragma once

#include <string>
#include <utility>

#include "base/async/task.h"

namespace Tavrin {

enum class SignInStatus { Success = 0, Failed = 1, Canceled = 2 };

struct SignInResult {
  SignInStatus Status = SignInStatus::Failed;
  // The account id on success, else the reason.
  std::string Message;
};

class ISignInPlatform {
 public:
  virtual ~ISignInPlatform() = default;

  // False where there are no platform accounts, so that screens can leave out what only signing in offers.
  virtual bool IsAvailable() const = 0;
  // The kind of account, such as "Computer".
  virtual std::string PlatformType() const = 0;
  virtual bool Init() = 0;
  virtual Task<SignInResult> Login() = 0;
  virtual Task<bool> Logout() = 0;
};

class DesktopSignInPlatform final : public ISignInPlatform {
 public:
  bool IsAvailable() const override { return false; }
  std::string PlatformType() const override { return "Computer"; }
  bool Init() override { return true; }
  Task<SignInResult> Login() override { return CompletedTask(SignInResult{SignInStatus::Canceled, "Cancelled"}); }
  Task<bool> Logout() override { return CompletedTask(true); }
};

class RecordingSignInPlatform final : public ISignInPlatform {
 public:
  bool IsAvailable() const override { return Available; }
  std::string PlatformType() const override { return "Recorded"; }
  bool Init() override {
    ++Inits;
    return true;
  }
  Task<SignInResult> Login() override {
    ++Logins;
    return CompletedTask(Answer);
  }
  Task<bool> Logout() override {
    ++Logouts;
    return CompletedTask(true);
  }

  bool Available = true;
  int Inits = 0;
  int Logins = 0;
  int Logouts = 0;
  SignInResult Answer = {SignInStatus::Success, "recorded-account"};
};

}  // namespace Tavrin
