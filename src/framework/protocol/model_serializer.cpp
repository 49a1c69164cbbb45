#include "framework/protocol/model_serializer.h"

#include "base/json/json_field_error.h"
#include "framework/services/log_manager.h"

namespace Tavrin {
namespace {

const Logger& SerializeLogger() {
  static const Logger logger = [] {
    Logger made = LogManager::GetLogger("Serialize");
    made.Trace("static JSON initialization was called");
    return made;
  }();
  return logger;
}

// Runs one read or write; its failure is logged and thrown on as it was.
template <typename Operation>
auto Logged(Operation&& operation) -> decltype(operation()) {
  const Logger& logger = SerializeLogger();
  try {
    return operation();
  } catch (const JsonFieldError& error) {
    logger.Error("ERROR: Member: {Member}, Path: {Path} error: {Message}, {Type}", error.Member(), error.Path(),
                 error.Reason(), error.Reporter());
    throw;
  } catch (const JsonError& error) {
    logger.Error("ERROR: Member: {Member}, Path: {Path} error: {Message}, {Type}", "", "", error.what(), "JsonError");
    throw;
  }
}

}  // namespace

JsonValue ModelSerializer::Parse(std::string_view text) {
  return Logged([&] { return ParseJson(text); });
}

std::string ModelSerializer::Write(const TypeInfo& type, const void* object, JsonLayout layout) {
  return Logged([&] { return WriteJson(type, object, layout); });
}

void ModelSerializer::Read(const TypeInfo& type, void* object, const JsonValue& json, UnknownMembers unknown) {
  Logged([&] { ReadJson(type, object, json, unknown); });
}

}  // namespace Tavrin
