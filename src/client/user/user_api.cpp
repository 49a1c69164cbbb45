/*
 * Fetches the user and keeps the user and session id of the latest successful answer.
 */
#include "client/user/user_api.h"

#include "framework/services/log_manager.h"

namespace Tavrin::Lumex {

Task<GetUserResult> UserApi::GetUser() {
  GetUserResult answer = co_await serviceFacade.Ask(UserActions::GetUser);
  if (answer.HasError()) {
    LogManager::GetLogger("UserApi").Error("{Error}", answer.Error);
  } else {
    user = answer.User;
    sessionId = answer.SessionId;
  }
  // Callers get the failure too.
  co_return answer;
}

}  // namespace Tavrin::Lumex
