#include "kernel/app/config_helper.h"

#include "kernel/app/application_error.h"
#include "kernel/registry/instance_provider.h"

namespace Tavrin {

Task<> ConfigHelper::RegisterAsync(ConfigListener handler, std::string key, bool call) {
  if (!handler) {
    throw ArgumentNullError("handler");
  }
  // Looked up each time: the registry, and with it the resolver, changes with the application.
  if (const auto resolver = InstanceProvider::TryGet<ISettingsResolver>()) {
    resolver->Register(handler, key);
  }
  if (call) {
    co_await handler(std::nullopt);
  }
}

}  // namespace Tavrin
