#include "base/cancellation.h"

namespace Tavrin {

bool IsCancellation(const std::exception_ptr& exception) {
  if (!exception) {
    return false;
  }
  try {
    std::rethrow_exception(exception);
  } catch (const TaskCancelled&) {
    return true;
  } catch (...) {
    return false;
  }
}

void CancellationToken::ThrowIfCancelled() const {
  if (IsCancelled()) {
    throw TaskCancelled();
  }
}

CancellationRegistration CancellationToken::OnCancel(std::function<void()> callback) const {
  return std::make_unique<CancellationRegistration::element_type>(token, std::move(callback));
}

void CancellationSource::Cancel() {
  // A callback may destroy this source.
  std::stop_source kept = source;
  kept.request_stop();
}

}  // namespace Tavrin
