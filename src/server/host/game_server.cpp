#include "server/host/game_server.h"

#include "base/crypto.h"
#include "model/common/context_types.h"

namespace Tavrin::Lumex {

namespace {

std::shared_ptr<Session> NewSession(const ServerEnvironment& environment) {
  auto session = std::make_shared<Session>();
  session->UserUniqueId = environment.UserUniqueId;
  session->UserId = 1;
  session->SessionId = NewGuid();
  session->ClientVersion = environment.ClientVersion;
  session->DataVersion = environment.DataVersion;
  session->ApplicationVersion = environment.ApplicationVersion;
  return session;
}

}  // namespace

GameServer::GameServer(const ServerEnvironment& environment) : parts(environment), session(NewSession(environment)) {
  // Answers carry these records back to the client; an answer cannot be written without knowing their classes.
  RegisterContextDataTypes(TypeRegistry::Global());
  parts.Server.AddSession(session);
}

}  // namespace Tavrin::Lumex
