// The outcome of every asynchronous operation of the data service: success, or one of a closed set of error codes
// that callers compare by text, with an explanation for people.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace Ombrel {

namespace DataErrorCodes {
inline constexpr std::string_view SerializationError = "serialization_error";
inline constexpr std::string_view PropertyNotFound = "property_not_found";
inline constexpr std::string_view ContainerNotFound = "container_not_found";
inline constexpr std::string_view ProfileNotFound = "profile_not_found";
inline constexpr std::string_view CannotSaveData = "cannot_save_data";
inline constexpr std::string_view CombinedOperationFailed = "combined_operation_failed";
inline constexpr std::string_view InvalidOperation = "invalid_operation";
inline constexpr std::string_view OperationNotSupported = "operation_not_supported";
inline constexpr std::string_view InitializationFailed = "initialization_failed";
}  // namespace DataErrorCodes

// Never changed once made. A success has no code; a failure may lack details.
class DataOperationResult {
 public:
  explicit DataOperationResult(bool isSuccess) : success(isSuccess) {}
  DataOperationResult(bool isSuccess, std::string_view errorCode) : success(isSuccess), code(std::string(errorCode)) {}
  DataOperationResult(bool isSuccess, std::string_view errorCode, std::optional<std::string> errorDetails)
      : success(isSuccess), code(std::string(errorCode)), details(std::move(errorDetails)) {}

  static DataOperationResult Success() { return DataOperationResult(true); }
  static DataOperationResult Failure(std::string_view errorCode, std::optional<std::string> errorDetails = {}) {
    return {false, errorCode, std::move(errorDetails)};
  }

  bool IsSuccess() const { return success; }
  const std::optional<std::string>& ErrorCode() const { return code; }
  const std::optional<std::string>& ErrorDetails() const { return details; }
  // The code, or the empty text.
  std::string_view Code() const { return code ? std::string_view(*code) : std::string_view(); }
  std::string_view Details() const { return details ? std::string_view(*details) : std::string_view(); }

 private:
  bool success = false;
  std::optional<std::string> code;
  std::optional<std::string> details;
};

using DataCallback = std::function<void(const DataOperationResult&)>;
// For operations that name their container or property first.
using KeyedDataCallback = std::function<void(const std::string& key, const DataOperationResult&)>;

// Calls the callback when there is one.
inline void Answer(const DataCallback& callback, const DataOperationResult& result) {
  if (callback) {
    callback(result);
  }
}

inline void Answer(const KeyedDataCallback& callback, const std::string& key, const DataOperationResult& result) {
  if (callback) {
    callback(key, result);
  }
}

}  // namespace Ombrel
