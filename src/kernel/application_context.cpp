#include "kernel/application_context.h"

#include "kernel/instance_provider.h"

namespace Tavrin {

ApplicationContext::ApplicationContext() : locator(std::make_shared<InstanceLocator>()) {
  InstanceProvider::Destroy();
}

}  // namespace Tavrin
