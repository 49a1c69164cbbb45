// Gathers what a row of loads throws, so that every load runs even after one has failed and a single start names
// every file that does not read.
#pragma once

#include <exception>
#include <functional>
#include <vector>

namespace Tavrin {

class LoadFailures {
 public:
  // Runs the load and keeps what it throws.
  void Run(const std::function<void()>& load);

  // Throws the failure when one load failed, and one error that lists every message, in order, when several did.
  void ThrowIfAny() const;

  bool Empty() const { return failures.empty(); }

 private:
  std::vector<std::exception_ptr> failures;
};

}  // namespace Tavrin
