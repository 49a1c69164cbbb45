// The services that tell who and where the game runs. They have no operations of their own here; a client
// application does not finish preparing without them, and the logger stamps the game context into its records. Beside
// them, the registry of the named servers the application may talk to.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "kernel/log/log.h"

namespace Tavrin {

class IGameContext : public IContext {};

class IDeviceInfo {
 public:
  virtual ~IDeviceInfo() = default;
};

class IBuildConfig {
 public:
  virtual ~IBuildConfig() = default;
};

// A server the application knows by key.
class IServer {
 public:
  virtual ~IServer() = default;

  virtual std::string Key() const = 0;
  virtual std::string Uri() const = 0;
};

class IServerResolver {
 public:
  virtual ~IServerResolver() = default;

  virtual void Register(std::shared_ptr<IServer> server) = 0;
  // None when the key names no server; with `throwIfMissing` an implementation may throw instead.
  virtual std::shared_ptr<IServer> Find(const std::string& key, bool throwIfMissing) const = 0;
  virtual std::vector<std::shared_ptr<IServer>> GetAll() const = 0;
};

}  // namespace Tavrin
