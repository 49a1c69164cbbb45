#include "kernel/app/application_context.h"

#include "kernel/registry/instance_provider.h"

namespace Tavrin {

ApplicationContext::ApplicationContext() : locator(std::make_shared<InstanceLocator>()) {
  InstanceProvider::Destroy();
}

}  // namespace Tavrin
