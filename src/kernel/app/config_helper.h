// Where code subscribes to changes of the configuration. Subscriptions go to the settings resolver when the
// application registers one; without one a subscription only has its optional immediate call.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "base/async/task.h"

namespace Tavrin {

// Called with the key whose configuration changed, or with none.
using ConfigListener = std::function<Task<>(std::optional<std::string> key)>;

class ISettingsResolver {
 public:
  virtual ~ISettingsResolver() = default;
  virtual void Register(ConfigListener handler, const std::string& key = {}) = 0;
};

class ConfigHelper {
 public:
  // A listener must be given (ArgumentNullError). With `call` it is called at once, with no key, and awaited.
  static Task<> RegisterAsync(ConfigListener handler, std::string key = {}, bool call = false);
};

}  // namespace Tavrin
