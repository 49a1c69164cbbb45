// The client end of the user service: the logged-in user and the session id, and the client's data that goes with
// them.
#pragma once

#include "base/async/task.h"
#include "framework/protocol/api.h"
#include "framework/protocol/service_facade.h"
#include "model/user/user.h"

namespace Tavrin::Lumex {

class UserServiceFacade final : public FeatureFacade<UserActions::ServiceId> {
 public:
  using FeatureFacade::FeatureFacade;
};

class UserApi final : public AApi<UserServiceFacade> {
 public:
  explicit UserApi(ClientServices services) : AApi(std::move(services)) {}

  // A failed answer keeps the user and session id from before.
  Task<GetUserResult> GetUser();
  Task<Result> DeleteUser() { return serviceFacade.Ask(UserActions::DeleteUser); }
  Task<Result> SetUserClientData(UserClientDataRequest request) {
    return serviceFacade.Ask(UserActions::SetUserClientData, request);
  }
  // Served by a remote server only: what it knows of a platform account, and the link of one account to another's
  // progress.
  Task<AccountProfileResult> GetAccountProfile(AccountLoginRequestModel request) {
    return serviceFacade.Ask(UserActions::GetAccountProfile, std::move(request));
  }
  Task<Result> MoveAccount(MoveAccountRequest request) {
    return serviceFacade.Ask(UserActions::MoveAccount, std::move(request));
  }

  const std::shared_ptr<Lumex::User>& User() const { return user; }
  const std::string& SessionId() const { return sessionId; }

 private:
  std::shared_ptr<Lumex::User> user;
  std::string sessionId;
};

}  // namespace Tavrin::Lumex
