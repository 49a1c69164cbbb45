// Holds the one application of the process and drives it through its steps, publishes what the host is (its name,
// kind and status), and reports what nobody caught: to the callbacks given at load time, and as a line on standard
// output.
#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/async/task.h"
#include "kernel/app/application.h"

namespace Tavrin {

using UnhandledExceptionCallback = std::function<void(const std::string& source, const std::exception_ptr& failure)>;

// What a load does when an application exists already.
enum class ApplicationCreatorMode : std::int32_t {
  Default = 0,         // refuse the new one
  CanUseExisting = 1,  // hand back the existing one
  Force = 2,           // unload the existing one and load the new one
};

class ApplicationManager {
 public:
  static std::string Name();
  static void SetName(std::string name);

  // Never set here; always false in the editor and on the web.
  static bool Suspended();
  // The environment's "STAGE_KEY", when set.
  static std::optional<std::string> Stage();
  static ApplicationStatus Status();

  static bool IsServer();
  static bool IsWeb();
  static bool IsEditor();

  // Creates, prepares, initialises and readies the application. A start-up that fails is reported to the callbacks
  // and on standard output, the application is unloaded, and the task yields null; so does a refused second load,
  // which leaves the running application alone.
  static Task<std::shared_ptr<IApplication>> LoadAsync(
      UnhandledExceptionCallback onUnhandledException, std::shared_ptr<IApplication> host,
      std::optional<std::string> name, std::vector<std::string> listenerUris = {},
      ApplicationCreatorMode creatorMode = ApplicationCreatorMode::Default);

  // The steps up to initialised; the same failures yield null.
  static Task<std::shared_ptr<IApplication>> CreateAsync(
      UnhandledExceptionCallback onUnhandledException, std::shared_ptr<IApplication> host,
      std::optional<std::string> name, ApplicationCreatorMode creatorMode = ApplicationCreatorMode::Default);

  // Readies `host`, or the current application. A failure unloads it and yields null.
  static Task<std::shared_ptr<IApplication>> StartListeningAsync(std::vector<std::string> listenerUris = {},
                                                                 std::shared_ptr<IApplication> host = nullptr);

  // Stop and Close of `host` or the current application; null when there is none.
  static std::shared_ptr<IApplication> StopListening(std::shared_ptr<IApplication> host = nullptr);
  static std::shared_ptr<IApplication> Close(std::shared_ptr<IApplication> host = nullptr);

  // Stops and closes `host`, or the current application, and returns it.
  static std::shared_ptr<IApplication> Unload(std::shared_ptr<IApplication> host = nullptr);

  // Reports the failure as the process-wide handler does, without ending anything.
  static void WriteUnhandledException(const std::string& sender, const std::exception_ptr& failure);

  static std::shared_ptr<IApplication> Current();

  template <typename T>
  static std::shared_ptr<T> Get() {
    return std::dynamic_pointer_cast<T>(Current());
  }

 private:
  static void ProcessException(const std::string& source, const std::exception_ptr& failure);
  static void OnUnhandledException(const std::string& sender, const std::exception_ptr& failure, bool isTerminating);
  static std::string StatusSource(const std::shared_ptr<IApplication>& application);
};

}  // namespace Tavrin
