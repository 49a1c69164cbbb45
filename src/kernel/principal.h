// The services that tell who and where the game runs. They have no operations of their own here; a client
// application does not finish preparing without them, and the logger stamps the game context into its records.
#pragma once

#include "kernel/log.h"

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

}  // namespace Tavrin
