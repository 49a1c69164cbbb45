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
    // Two frames more: this constructor, and that of the kind being raised.
    : std::runtime_error(message), inner(std::move(innerError)), where(raisedAt), stack(StackTrace::Capture(2)) {}

ArgumentError::ArgumentError(const std::string& message, std::string parameterName, std::source_location raisedAt)
    : ApplicationError(WithParameter(message, parameterName), nullptr, raisedAt), parameter(std::move(parameterName)) {}

}  // namespace Tavrin
