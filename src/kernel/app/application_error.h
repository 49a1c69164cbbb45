// The failures by which the library reports a broken contract. Each knows the method that raised it and the stack it
// was raised on, may carry the failure it grew out of, and collects named values that code on its way adds, so that a
// log record can tell all of it.
#pragma once

#include <exception>
#include <source_location>
#include <stdexcept>
#include <string>
#include <string_view>

#include "base/types/ordered_map.h"
#include "kernel/log/stack_trace.h"

namespace Tavrin {

class ApplicationError : public std::runtime_error {
 public:
  explicit ApplicationError(const std::string& message, std::exception_ptr inner = nullptr,
                            std::source_location where = std::source_location::current());

  // The failure this one grew out of, or null.
  const std::exception_ptr& Inner() const { return inner; }
  const std::source_location& Where() const { return where; }
  const StackTrace& Stack() const { return stack; }

  // Named values in the order they were first added; a name added again keeps its place and takes the new value.
  OrderedMap<std::string, std::string>& Data() { return data; }
  const OrderedMap<std::string, std::string>& Data() const { return data; }

  // How the header of a log record names this kind of failure.
  virtual std::string_view KindName() const { return "ApplicationError"; }

 private:
  std::exception_ptr inner;
  std::source_location where;
  StackTrace stack;
  OrderedMap<std::string, std::string> data;
};

// A bad argument. The parameter's name, when one is given, ends the message as "(Parameter 'name')".
class ArgumentError : public ApplicationError {
 public:
  explicit ArgumentError(const std::string& message, std::string parameter = {},
                         std::source_location where = std::source_location::current());

  const std::string& Parameter() const { return parameter; }
  std::string_view KindName() const override { return "ArgumentError"; }

 private:
  std::string parameter;
};

class ArgumentNullError : public ArgumentError {
 public:
  explicit ArgumentNullError(std::string parameter, const std::string& message = "Value cannot be null.",
                             std::source_location where = std::source_location::current())
      : ArgumentError(message, std::move(parameter), where) {}

  std::string_view KindName() const override { return "ArgumentNullError"; }
};

class ArgumentOutOfRangeError : public ArgumentError {
 public:
  explicit ArgumentOutOfRangeError(
      std::string parameter, const std::string& message = "Specified argument was out of the range of valid values.",
      std::source_location where = std::source_location::current())
      : ArgumentError(message, std::move(parameter), where) {}

  std::string_view KindName() const override { return "ArgumentOutOfRangeError"; }
};

#define TAVRIN_DECLARE_ERROR(Name)                                                \
  class Name : public ApplicationError {                                          \
   public:                                                                        \
    explicit Name(const std::string& message, std::exception_ptr inner = nullptr, \
                  std::source_location where = std::source_location::current())   \
        : ApplicationError(message, std::move(inner), where) {}                   \
    std::string_view KindName() const override {                                  \
      return #Name;                                                               \
    }                                                                             \
  };

TAVRIN_DECLARE_ERROR(InvalidOperationError)
TAVRIN_DECLARE_ERROR(InvalidCastError)
TAVRIN_DECLARE_ERROR(KeyNotFoundError)
TAVRIN_DECLARE_ERROR(NotSupportedError)
TAVRIN_DECLARE_ERROR(NotImplementedError)
TAVRIN_DECLARE_ERROR(SynchronizationLockError)

#undef TAVRIN_DECLARE_ERROR

}  // namespace Tavrin
