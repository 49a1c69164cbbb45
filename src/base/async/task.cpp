#include "base/async/task.h"

#include "base/report.h"

namespace Tavrin {

Task<> WhenAll(std::vector<Task<>> tasks) {
  std::exception_ptr firstFailure;
  for (const auto& task : tasks) {
    try {
      co_await task;
    } catch (...) {
      if (firstFailure) {
        ReportException("A further parallel task failed");
      } else {
        firstFailure = std::current_exception();
      }
    }
  }

  if (firstFailure) {
    std::rethrow_exception(firstFailure);
  }
}

Task<std::size_t> WhenAny(std::vector<Task<>> tasks) {
  const TaskSource<std::size_t> first;
  for (std::size_t index = 0; index < tasks.size(); ++index) {
    tasks[index].WhenDone([first, index] { first.SetResult(index); });
  }
  return first.GetTask();
}

}  // namespace Tavrin
