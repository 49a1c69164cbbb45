#include "kernel/app/application_error.h"

#include <utility>

namespace Tavrin {
namespace {

std::string WithParameter(const std::string& message, const std::string& parameter) {
  return parameter.empty() ? message : message + " (Parameter '" + parameter + "')";
}

}  // namespace

ApplicationError::ApplicationError(const std::string& message, std::exception_ptr innerError,
                                   std::source_location raisedAt)
    // The constructors' own frames are kept and left out where the trace is written: how many there are depends on the
    // kind raised and on what the compiler inlined, so a count of them would cut the raiser's frame in an optimised
    // build.
    : std::runtime_error(message), inner(std::move(innerError)), where(raisedAt), stack(StackTrace::Capture()) {}

ArgumentError::ArgumentError(const std::string& message, std::string parameterName, std::source_location raisedAt)
    : ApplicationError(WithParameter(message, parameterName), nullptr, raisedAt), parameter(std::move(parameterName)) {}

}  // namespace Tavrin
