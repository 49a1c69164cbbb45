#include "base/async/cancellation.h"

#include "base/report.h"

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
  // A callback that throws inside a cancellation would end the program; it is reported instead, and the others run.
  return std::make_unique<CancellationRegistration::element_type>(token, [callback = std::move(callback)] {
    try {
      callback();
    } catch (...) {
      ReportException("A cancellation callback failed");
    }
  });
}

void CancellationSource::Cancel() {
  // A callback may destroy this source.
  std::stop_source kept = source;
  kept.request_stop();
}

}  // namespace Tavrin
