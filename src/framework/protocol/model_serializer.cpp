/*
 * Wraps the JSON functions so that each read or write passes through Logged. A document is first
 * read straight from its text; when that reports Repeated, the header's template goes through
 * Parse, Read and NameRootMembers instead, in that order.
 */
#include "framework/protocol/model_serializer.h"

#include <boost/json/value.hpp>

#include "base/json/json_field_error.h"
#include "framework/services/log_manager.h"

namespace Tavrin {
namespace {

// Made on first use, so the trace line is written once, before the first operation runs.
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
    // A bare throw passes on the same exception object, so callers can still catch it by its own
    // class.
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

JsonDocument ModelSerializer::ReadDocument(const TypeInfo& type, void* object, std::string_view text,
                                           std::vector<std::string_view>* rootMembers) {
  return Logged([&] { return ReadJsonText(type, object, text, UnknownMembers::Ignore, rootMembers); });
}

void ModelSerializer::NameRootMembers(const TypeInfo& type, const JsonValue& json,
                                      std::vector<std::string_view>* rootMembers) {
  if (!rootMembers || !json.is_object()) {
    return;
  }
  // Drops whatever an earlier attempt at the same document may have left in the list.
  rootMembers->clear();
  for (const auto& member : json.get_object()) {
    if (const FieldInfo* field = type.FindField(member.key())) {
      // The field's own name is stored, not the member's key, whose text goes away with the tree.
      // Members unknown to the type are left out.
      rootMembers->push_back(field->Name);
    }
  }
}

void ModelSerializer::Read(const TypeInfo& type, void* object, const JsonValue& json, UnknownMembers unknown) {
  Logged([&] { ReadJson(type, object, json, unknown); });
}

}  // namespace Tavrin
