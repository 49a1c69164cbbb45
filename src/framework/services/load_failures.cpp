/*
 * Run stores each exception as a pointer, and ThrowIfAny, called after the last Run, throws from
 * what was stored.
 */
#include "framework/services/load_failures.h"

#include <stdexcept>
#include <string>

#include "base/report.h"

namespace Tavrin {

void LoadFailures::Run(const std::function<void()>& load) {
  try {
    load();
  } catch (...) {
    failures.push_back(std::current_exception());
  }
}

void LoadFailures::ThrowIfAny() const {
  if (failures.empty()) {
    return;
  }
  // Rethrowing the pointer keeps the exception's own type, which the joined error below loses.
  if (failures.size() == 1) {
    std::rethrow_exception(failures.front());
  }
  std::string message;
  for (const auto& failure : failures) {
    if (!message.empty()) {
      message += '\n';
    }
    message += DescribeException(failure);
  }
  throw std::runtime_error(message);
}

}  // namespace Tavrin
