/*
 * Converts the small shared values to and from Boost.JSON, keeping absent text apart from present
 * text.
 */
#include "kernel/serial/raw_json.h"

#include <boost/json.hpp>

#include "base/json/json.h"

namespace Tavrin {
namespace {

// A member that is missing or not a string counts as absent, so {"name":5} gives no name.
std::optional<std::string> TextMember(const boost::json::object& object, std::string_view name) {
  const auto* member = object.if_contains(name);
  if (!member || !member->is_string()) {
    return std::nullopt;
  }
  return std::string(member->get_string());
}

}  // namespace

void Unknown::WriteJson(boost::json::value& json) const {
  if (!value) {
    json = nullptr;
    return;
  }
  try {
    json = ParseJson(*value);
  } catch (const JsonError&) {
    // Text that is no JSON at all is carried as a string rather than lost.
    json = boost::json::value(*value);
  }
}

void Unknown::ReadJson(const boost::json::value& json) {
  // A JSON null is kept as the text null, which differs from an absent text.
  value = boost::json::serialize(json);
}

void Void::WriteJson(boost::json::value& json) const {
  json = boost::json::object();
}

void Item::WriteJson(boost::json::value& json) const {
  boost::json::object object;
  if (Name) {
    object["name"] = *Name;
  }
  if (Value) {
    object["value"] = *Value;
  }
  json = std::move(object);
}

void Item::ReadJson(const boost::json::value& json) {
  // An object sets both fields, clearing those it lacks; anything else leaves the item as it was.
  if (const auto* object = json.if_object()) {
    Name = TextMember(*object, "name");
    Value = TextMember(*object, "value");
  }
}

}  // namespace Tavrin
