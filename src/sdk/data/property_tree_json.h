// The JSON text of the library's trees: the reading, in the program's JSON parser's textual dialect, which keeps every
// value as the text it was written as; the writer; and the conversions to and from the JSON values of the rest of the
// program.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "base/json/json.h"
#include "sdk/data/property_tree.h"

namespace Ombrel {

// Malformed JSON text.
class InvalidJsonFormat : public Tavrin::JsonError {
 public:
  using JsonError::JsonError;
};

// The JSON facade of the library's trees.
namespace Json {

// Throws InvalidJsonFormat. The empty text gives an empty tree.
std::shared_ptr<PropertyTree> GetPropertyTreeFromJson(std::string_view text);
void Fill(PropertyTree& tree, const Tavrin::JsonValue& json);

// Properties come before child trees, each in insertion order.
std::string GetJsonFromPropertyTree(const PropertyTree& tree, bool prettyPrint = false);

Tavrin::JsonValue ToJsonValue(const PropertyTree& tree);
// The tree's members placed at the positions that their keys name, whether or not it is an array.
Tavrin::JsonArray ToJsonArray(const PropertyTree& tree);
Tavrin::JsonValue ToJsonValue(const JsonProperty& property);

std::string Enquote(std::string_view text);
std::string Escape(std::string_view text);
std::string PrettyPrintJson(std::string_view json);

}  // namespace Json

}  // namespace Ombrel
