/*
 * Converts between property trees, JSON values and JSON text. Fill and Add call each other to turn
 * a nested JSON value into trees, and the ToJsonValue overloads with ToJsonArray go the other way.
 * WriteTree puts a tree straight into compact text, which PrettyPrintJson can lay out afterwards.
 * HasSequentialLayout decides between array and object when a tree is converted or written, and an
 * array's members are kept under their indices as text keys.
 */
#include "sdk/data/property_tree_json.h"

#include <algorithm>
#include <functional>
#include <limits>
#include <regex>
#include <tuple>
#include <vector>

#include <boost/json/serialize.hpp>
#include <fmt/format.h>

#include "base/codecs.h"
#include "base/strings.h"
#include "sdk/core/log.h"

namespace Ombrel {

namespace Json {

namespace {

// Objects and arrays must not come here, as the default branch would store them as numbers; Add
// sorts them out first. The texts true and null are the ones that ToJsonValue and IsNull compare
// with.
PropertyTree::PropertyPointer PropertyOf(const Tavrin::JsonValue& value) {
  switch (value.kind()) {
    case boost::json::kind::string:
      return std::make_shared<JsonProperty>(std::string(value.get_string()), JsonObjectType::String);
    case boost::json::kind::bool_:
      return std::make_shared<JsonProperty>(value.get_bool() ? "true" : "false", JsonObjectType::Boolean);
    case boost::json::kind::null:
      return std::make_shared<JsonProperty>("null", JsonObjectType::Null);
    default:
      return std::make_shared<JsonProperty>(boost::json::serialize(value), JsonObjectType::Number);
  }
}

// The child is filled before it is attached, so attaching it is the one change made to the parent.
void Add(PropertyTree& tree, std::string_view key, const Tavrin::JsonValue& value) {
  if (value.is_object() || value.is_array()) {
    auto child = std::make_shared<PropertyTree>();
    Fill(*child, value);
    tree.AddPropertyTree(key, std::move(child));
  } else {
    tree.AddProperty(key, PropertyOf(value));
  }
}

void WriteTree(const PropertyTree& tree, std::string& out) {
  out += tree.HasSequentialLayout ? '[' : '{';
  bool first = true;
  const auto member = [&](const std::string& key) {
    if (!first) {
      out += ',';
    }
    first = false;
    if (!tree.HasSequentialLayout) {
      out += Enquote(Escape(key));
      out += ':';
    }
  };
  const auto writeProperty = [&](const JsonProperty& property) {
    out += property.EnquoteValue ? Enquote(Escape(property.Value())) : property.Value();
  };
  if (tree.HasSequentialLayout) {
    // An array keeps its elements' places, whether they are values or trees.
    // By index, then in insertion order.
    std::vector<std::tuple<std::size_t, std::size_t, std::function<void()>>> elements;
    // Keys compare as numbers, so that "10" comes after "2". A key that is no number gets the
    // largest index and goes to the end.
    const auto indexOf = [](const std::string& key) {
      return Tavrin::ParseNumber<std::size_t>(key).value_or(std::numeric_limits<std::size_t>::max());
    };
    for (const auto& [key, property] : tree.Properties()) {
      // elements.size() is read before the element is added, so it numbers the elements 0, 1, 2
      // and settles equal indices; trees continue the count after the properties.
      elements.emplace_back(indexOf(key), elements.size(), [&writeProperty, &property] { writeProperty(*property); });
    }
    for (const auto& [key, child] : tree.PropertyTrees()) {
      elements.emplace_back(indexOf(key), elements.size(), [&out, &child] { WriteTree(*child, out); });
    }
    std::ranges::sort(elements, [](const auto& left, const auto& right) {
      return std::tie(std::get<0>(left), std::get<1>(left)) < std::tie(std::get<0>(right), std::get<1>(right));
    });
    for (const auto& [index, order, write] : elements) {
      member({});
      write();
    }
  } else {
    for (const auto& [key, property] : tree.Properties()) {
      member(key);
      writeProperty(*property);
    }
    for (const auto& [key, child] : tree.PropertyTrees()) {
      member(key);
      WriteTree(*child, out);
    }
  }
  out += tree.HasSequentialLayout ? ']' : '}';
}

// The highest range ends at 0xFFFF, so the four hex digits that Escape writes are enough for each
// code accepted here.
bool NeedsUnicodeEscape(char32_t c) {
  return c <= 0x1F || (c >= 0x7F && c <= 0x9F) || c == 0xAD || (c >= 0x600 && c <= 0x604) || c == 0x70F ||
         (c >= 0x17B4 && c <= 0x17B5) || (c >= 0x200C && c <= 0x200F) || (c >= 0x2028 && c <= 0x202F) ||
         (c >= 0x2060 && c <= 0x206F) || c == 0xFEFF || (c >= 0xFFF0 && c <= 0xFFFF);
}

}  // namespace

// Adds to what the tree already holds. A JSON value that is neither array nor object changes
// nothing. The array [7,{}] becomes the property "0" and the tree "1".
void Fill(PropertyTree& tree, const Tavrin::JsonValue& json) {
  if (const auto* array = json.if_array()) {
    tree.HasSequentialLayout = true;
    for (std::size_t index = 0; index < array->size(); ++index) {
      Add(tree, std::to_string(index), (*array)[index]);
    }
  } else if (const auto* object = json.if_object()) {
    for (const auto& member : *object) {
      Add(tree, member.key(), member.value());
    }
  }
}

std::string GetJsonFromPropertyTree(const PropertyTree& tree, bool prettyPrint) {
  std::string out;
  WriteTree(tree, out);
  return prettyPrint ? PrettyPrintJson(out) : out;
}

Tavrin::JsonValue ToJsonValue(const JsonProperty& property) {
  switch (property.ObjectType) {
    case JsonObjectType::Null:
      return nullptr;
    case JsonObjectType::Boolean:
      return property.Value() == "true";
    case JsonObjectType::Number:
      // A number is kept as text, so it is parsed here; text that does not parse is handed on as a
      // string instead of failing the whole conversion.
      try {
        return Tavrin::ParseJson(property.Value());
      } catch (const std::exception&) {
        return Tavrin::JsonValue(property.Value());
      }
    default:
      return Tavrin::JsonValue(property.Value());
  }
}

Tavrin::JsonArray ToJsonArray(const PropertyTree& tree) {
  // Elements are placed by their index, whether they were added as values or as trees; a gap holds null. Positions
  // from MaximumPosition on are left out, so that a patch cannot make a list of any length.
  constexpr std::size_t MaximumPosition = 4096;
  std::size_t length = 0;
  const auto reach = [&](const std::string& key) {
    if (const auto index = Tavrin::ParseNumber<std::size_t>(key); index && *index < MaximumPosition) {
      length = std::max(length, *index + 1);
    }
  };
  for (const auto& [key, property] : tree.Properties()) {
    reach(key);
  }
  for (const auto& [key, child] : tree.PropertyTrees()) {
    reach(key);
  }
  // The count form of the constructor fills the array with null, which is what a gap keeps. Keys
  // "0" and "3" give length 4 with null at 1 and 2. The trees are placed last, so a tree wins over
  // a property at the same position.
  Tavrin::JsonArray array(length);
  const auto place = [&](const std::string& key, Tavrin::JsonValue value) {
    const auto index = Tavrin::ParseNumber<std::size_t>(key);
    if (index && *index < array.size()) {
      array[*index] = std::move(value);
    }
  };
  for (const auto& [key, property] : tree.Properties()) {
    place(key, ToJsonValue(*property));
  }
  for (const auto& [key, child] : tree.PropertyTrees()) {
    place(key, ToJsonValue(*child));
  }
  return array;
}

Tavrin::JsonValue ToJsonValue(const PropertyTree& tree) {
  if (tree.HasSequentialLayout) {
    return ToJsonArray(tree);
  }
  Tavrin::JsonObject object;
  for (const auto& [key, property] : tree.Properties()) {
    object[key] = ToJsonValue(*property);
  }
  for (const auto& [key, child] : tree.PropertyTrees()) {
    object[key] = ToJsonValue(*child);
  }
  return object;
}

std::string Enquote(std::string_view text) {
  return fmt::format("\"{}\"", text);
}

std::string Escape(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t index = 0; index < text.size();) {
    const auto lead = static_cast<unsigned char>(text[index]);
    const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    // substr stops at the end of the text, so a sequence cut short there is read without going
    // past it.
    const std::string_view sequence = text.substr(index, length);
    index += length;
    char32_t code = length == 1 ? lead : lead & (0x3F >> (length - 1));
    for (std::size_t next = 1; next < sequence.size(); ++next) {
      code = (code << 6) | (static_cast<unsigned char>(sequence[next]) & 0x3F);
    }
    switch (code) {
      case U'\\':
        out += "\\\\";
        break;
      case U'"':
        out += "\\\"";
        break;
      case U'\b':
        out += "\\b";
        break;
      case U'\t':
        out += "\\t";
        break;
      case U'\n':
        out += "\\n";
        break;
      case U'\f':
        out += "\\f";
        break;
      case U'\r':
        out += "\\r";
        break;
      default:
        if (NeedsUnicodeEscape(code)) {
          out += fmt::format("\\u{:04x}", static_cast<unsigned>(code));
        } else {
          out += sequence;
        }
    }
  }
  return out;
}

std::string PrettyPrintJson(std::string_view json) {
  std::string out;
  int depth = 0;
  bool inString = false;
  int backslashes = 0;
  const auto newLine = [&] {
    out += '\n';
    // A closing bracket too many takes the depth below zero, which would turn into a huge count in
    // the cast.
    out.append(static_cast<std::size_t>(std::max(depth, 0)), '\t');
  };
  for (const char c : json) {
    if (inString) {
      out += c;
      // A quote ends the string after an even number of backslashes, since those pair up as
      // escaped backslashes; after an odd number the quote itself is escaped. The count does not
      // yet include this character.
      if (c == '"' && backslashes % 2 == 0) {
        inString = false;
      }
      backslashes = c == '\\' ? backslashes + 1 : 0;
      continue;
    }
    switch (c) {
      case '"':
        inString = true;
        backslashes = 0;
        out += c;
        break;
      case '{':
      case '[':
        out += c;
        ++depth;
        newLine();
        break;
      case '}':
      case ']':
        --depth;
        newLine();
        out += c;
        break;
      case ',':
        out += c;
        newLine();
        break;
      case ':':
        out += ": ";
        break;
      default:
        out += c;
    }
  }
  return out;
}

}  // namespace Json

}  // namespace Ombrel
