// The steps through which the application manager drives the one application of the process: create, prepare,
// prepared, initialise and ready when it loads; stop and close when it unloads.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <boost/describe/enum.hpp>

#include "base/async/task.h"

namespace Tavrin {

class ApplicationContext;

// The step an application has reached.
enum class ApplicationStatus : std::int32_t {
  Undefined = 0,
  Create = 1,
  Prepare = 2,
  Prepared = 3,
  Initialize = 4,
  Ready = 5,
  Stop = 6,
  Close = 7,
  Suspend = 8,
  Resume = 9,
};
BOOST_DESCRIBE_ENUM(ApplicationStatus, Undefined, Create, Prepare, Prepared, Initialize, Ready, Stop, Close, Suspend,
                    Resume)

std::string_view ApplicationStatusName(ApplicationStatus status);

// The kind of host, a set of flags.
enum class ApplicationFlags : std::int32_t {
  Undefined = 0,
  Editor = 1,
  Console = 2,
  Server = 4,
  ConsoleServer = 6,
  ServiceFabric = 20,
  LiteServer = 36,
  Container = 68,
  Android = 256,
  IOS = 512,
  Web = 1024,
  WebHosted = 3072,
};

constexpr bool HasFlag(ApplicationFlags flags, ApplicationFlags flag) {
  return (static_cast<std::int32_t>(flags) & static_cast<std::int32_t>(flag)) != 0;
}

class IApplication {
 public:
  virtual ~IApplication() = default;

  virtual ApplicationFlags Flags() const = 0;
  virtual ApplicationStatus Status() const = 0;

  virtual std::shared_ptr<ApplicationContext> Create() = 0;
  virtual void Prepare(ApplicationContext& context) = 0;
  virtual void Prepared() = 0;
  virtual Task<> InitializeAsync() = 0;
  virtual Task<> ReadyAsync(std::vector<std::string> listenerUris) = 0;
  virtual void Stop() = 0;
  virtual void Close() = 0;
};

}  // namespace Tavrin
