/*
 * Sets up the save store, the definition folders and the request loop that the features' wirings
 * share.
 */
#include "server/host/server_parts.h"

namespace Tavrin::Lumex {

ServerParts::ServerParts(const ServerEnvironment& environment)
    : Environment(environment),
      Store(environment.Files, environment.SaveFolder),
      Folders(environment.Files, environment.DefinitionFolders),
      Server(Dispatcher, Store, environment.Worker) {}

// The deleter does nothing because the wiring owns the service; a default one would delete a
// member of the wiring.
void ServerParts::Serve(IService& service) {
  Dispatcher.Add(std::shared_ptr<IService>(&service, [](IService*) {}));
}

}  // namespace Tavrin::Lumex
