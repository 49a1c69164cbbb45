// Asking running work to stop. A source cancels, its tokens tell, and the work unwinds with TaskCancelled.
#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <stop_token>

namespace Tavrin {

// Deliberately not a std::exception: code that catches failures must not carry on in an object that has just died.
struct TaskCancelled {};

bool IsCancellation(const std::exception_ptr& exception);

// Keeps a callback attached to a token for as long as it is held.
using CancellationRegistration = std::unique_ptr<std::stop_callback<std::function<void()>>>;

// A token made by default is never cancelled.
class CancellationToken {
 public:
  CancellationToken() = default;

  bool IsCancelled() const { return token.stop_requested(); }
  bool CanBeCancelled() const { return token.stop_possible(); }
  void ThrowIfCancelled() const;

  // The callback runs on the cancelling thread, or at once if that has happened already. It must not throw.
  [[nodiscard]] CancellationRegistration OnCancel(std::function<void()> callback) const;

 private:
  friend class CancellationSource;
  explicit CancellationToken(std::stop_token stopToken) : token(std::move(stopToken)) {}

  std::stop_token token;
};

// Copies share one state.
class CancellationSource {
 public:
  CancellationToken Token() const { return CancellationToken(source.get_token()); }
  bool IsCancelled() const { return source.stop_requested(); }
  void Cancel();

 private:
  std::stop_source source;
};

}  // namespace Tavrin
