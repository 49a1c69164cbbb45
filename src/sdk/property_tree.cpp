/*
 * Holds settings as a tree of named properties and subtrees, reads it from JSON, merges patches
 * into it and writes it back as JSON. Lookups try a key whole at the current level, then treat it
 * as a slash-separated path and recurse into the child named by its first part. Changes made
 * through the add, update and remove methods raise ObjectChanged, which Update holds back until
 * its patch is in. In the JSON half, Fill builds trees from parsed values, while WriteTree and
 * ToJsonValue turn them into text or JSON values.
 */
#include "sdk/property_tree.h"

#include <boost/json/serialize.hpp>
#include <fmt/format.h>

#include "base/strings.h"
#include "sdk/exceptions.h"
#include "sdk/log.h"

namespace Ombrel {

namespace {

constexpr char Separator = '/';

// Splits at the first separator: "a/b/c" gives "a" and "b/c". Without a separator both halves are
// the whole key, because npos + 1 wraps to 0, so callers test for one first; otherwise their
// recursion would look for the same key again in the child.
std::pair<std::string_view, std::string_view> SplitFirst(std::string_view key) {
  const auto slash = key.find(Separator);
  return {key.substr(0, slash), key.substr(slash + 1)};
}

void RefuseDuplicateProperty(std::string_view key) {
  Exceptions::Throw(std::invalid_argument(fmt::format(
      "A property with the same key '{}' already exists in the property tree. Consider using AddOrUpdateProperty "
      "method if you want different behaviour.",
      key)));
}

}  // namespace

bool PropertyTree::ContainsKey(std::string_view key) const {
  return ContainsPropertyKey(key) || ContainsPropertyTreeKey(key);
}

bool PropertyTree::ContainsPropertyKey(std::string_view key) const {
  return GetProperty(key) != nullptr;
}

bool PropertyTree::ContainsPropertyTreeKey(std::string_view key) const {
  if (trees.empty()) {
    return false;
  }
  // The whole key goes first, so a name that itself contains a slash is found before it is read as
  // a path.
  if (trees.contains(std::string(key))) {
    return true;
  }
  if (key.find(Separator) == std::string_view::npos) {
    return false;
  }
  const auto [first, rest] = SplitFirst(key);
  const TreePointer* child = trees.Find(std::string(first));
  return child && (*child)->ContainsPropertyTreeKey(rest);
}

// Gives null when nothing is found. Only a path whose first part is missing logs a warning; a
// plain missing name is silent.
PropertyTree::TreePointer PropertyTree::GetPropertyTree(std::string_view key) const {
  if (const TreePointer* child = trees.Find(std::string(key))) {
    return *child;
  }
  if (key.find(Separator) == std::string_view::npos) {
    return nullptr;
  }
  const auto [first, rest] = SplitFirst(key);
  const TreePointer* child = trees.Find(std::string(first));
  if (!child) {
    Log::Warning(fmt::format("Requested path {} cannot be resolved in property tree ", key));
    return nullptr;
  }
  return (*child)->GetPropertyTree(rest);
}

PropertyTree::PropertyPointer PropertyTree::GetProperty(std::string_view key) const {
  if (const PropertyPointer* property = properties.Find(std::string(key))) {
    return *property;
  }
  if (key.find(Separator) == std::string_view::npos) {
    return nullptr;
  }
  const auto [first, rest] = SplitFirst(key);
  const TreePointer* child = trees.Find(std::string(first));
  return child ? (*child)->GetProperty(rest) : nullptr;
}

// Finds the property or creates it, with the trees on its path. On an empty tree, "a/b" with
// default "x" adds a tree "a" and, inside it, a property "b" holding "x". An existing value is
// left as it is.
PropertyTree::PropertyPointer PropertyTree::GetProperty(std::string_view key, std::string_view defaultValue) {
  if (PropertyPointer existing = GetProperty(key)) {
    return existing;
  }
  if (key.find(Separator) != std::string_view::npos) {
    const auto [first, rest] = SplitFirst(key);
    TreePointer child = GetPropertyTree(first);
    if (!child) {
      child = std::make_shared<PropertyTree>();
      // Refused when the first part already names a property, which cannot have children.
      if (!AddPropertyTree(first, child)) {
        return nullptr;
      }
    }
    return child->GetProperty(rest, defaultValue);
  }
  return AddProperty(key, std::string(defaultValue));
}

PropertyTree::PropertyPointer PropertyTree::AddProperty(std::string_view key, std::string value) {
  auto property = std::make_shared<JsonProperty>(std::move(value));
  return AddProperty(key, property) ? property : nullptr;
}

// A name is either a property or a subtree, so both kinds are checked. The key is stored whole at
// this level; a slash in it creates no subtrees.
bool PropertyTree::AddProperty(std::string_view key, PropertyPointer property) {
  if (ContainsPropertyTreeKey(key) || properties.contains(std::string(key))) {
    RefuseDuplicateProperty(key);
    return false;
  }
  properties.insert_or_assign(std::string(key), std::move(property));
  Changed();
  return true;
}

// An existing property is changed in place, so pointers to it that others hold see the new value.
// It may sit in a nested tree, since GetProperty follows paths.
PropertyTree::PropertyPointer PropertyTree::AddOrUpdateProperty(std::string_view key, std::string value) {
  if (PropertyPointer existing = GetProperty(key)) {
    existing->SetValue(std::move(value));
    Changed();
    return existing;
  }
  return AddProperty(key, std::move(value));
}

bool PropertyTree::RemoveProperty(std::string_view key) {
  // Matches whole keys of this level only and follows no path. A missing key raises no event.
  if (properties.erase(std::string(key)) == 0) {
    return false;
  }
  Changed();
  return true;
}

bool PropertyTree::AddPropertyTree(std::string_view key, TreePointer tree) {
  if (ContainsPropertyKey(key) || trees.contains(std::string(key))) {
    Exceptions::Throw(std::invalid_argument(
        fmt::format("A property tree with the same key '{}' already exists in the property tree.", key)));
    return false;
  }
  trees.insert_or_assign(std::string(key), std::move(tree));
  Changed();
  return true;
}

bool PropertyTree::RemovePropertyTree(std::string_view key) {
  if (trees.erase(std::string(key)) == 0) {
    return false;
  }
  Changed();
  return true;
}

void PropertyTree::Changed() {
  if (!disableEvents) {
    OnObjectChanged();
  }
}

void PropertyTree::OnObjectChanged() {
  ObjectChanged.Raise();
}

// Merges the patch into this tree: subtrees first, then properties. Names that the patch lacks
// keep their values. This level's property events wait until its changes are in, so a handler
// never sees the level half patched.
void PropertyTree::Update(const PropertyTree& patch) {
  disableEvents = true;
  std::vector<std::pair<PropertyPointer, std::string>> changed;
  for (const auto& [key, child] : patch.trees) {
    if (TreePointer mine = GetPropertyTree(key)) {
      mine->Update(*child);
    } else {
      // A property of that name gives way to the subtree, which keeps the name in one map. The
      // subtree's pointer is taken over without a copy, so the patch and this tree share it
      // afterwards.
      properties.erase(key);
      trees.insert_or_assign(key, child);
    }
  }
  for (const auto& [key, property] : patch.properties) {
    if (trees.contains(key)) {
      // Null is how a patch removes a subtree: the tree goes and a null property takes its name.
      // Other values are refused with a warning and the subtree stays.
      if (property->IsNull()) {
        trees.erase(key);
        properties.insert_or_assign(key, property);
      } else {
        Log::Warning("The change from PropertyTree to Property is not supported for values other than 'null'!");
      }
    } else if (PropertyPointer mine = GetProperty(key)) {
      // Taken before the update overwrites it, because the event sent later reports the old value.
      std::string previous = mine->Value();
      // Type and quoting are copied even if the text stays equal, as when the string "1" is
      // replaced by the number 1.
      mine->ObjectType = property->ObjectType;
      mine->EnquoteValue = property->EnquoteValue;
      if (mine->Update(property->Value())) {
        changed.emplace_back(mine, std::move(previous));
      }
    } else {
      properties.insert_or_assign(key, property);
    }
  }
  // Switched back on before the handlers run, so that a change made by one of them raises its own
  // event.
  disableEvents = false;
  for (const auto& [property, previous] : changed) {
    property->SendUpdateEvent(previous);
  }
  // Raised once per patch, even when no value differed.
  OnObjectChanged();
}

namespace Json {

namespace {

PropertyTree::PropertyPointer PropertyOf(const Tavrin::JsonValue& value) {
  switch (value.kind()) {
    case boost::json::kind::string:
      return std::make_shared<JsonProperty>(std::string(value.get_string()), JsonObjectType::String);
    case boost::json::kind::bool_:
      return std::make_shared<JsonProperty>(value.get_bool() ? "true" : "false", JsonObjectType::Boolean);
    case boost::json::kind::null:
      return std::make_shared<JsonProperty>("null", JsonObjectType::Null);
    default:
      // Numbers are kept as their JSON text, so 12 is stored as "12". Objects and arrays do not
      // come here, since Add turns them into subtrees.
      return std::make_shared<JsonProperty>(boost::json::serialize(value), JsonObjectType::Number);
  }
}

void Add(PropertyTree& tree, std::string_view key, const Tavrin::JsonValue& value) {
  if (value.is_object() || value.is_array()) {
    auto child = std::make_shared<PropertyTree>();
    // Filled before it is attached, so the parent raises one change for the finished child.
    Fill(*child, value);
    tree.AddPropertyTree(key, std::move(child));
  } else {
    tree.AddProperty(key, PropertyOf(value));
  }
}

void WriteTree(const PropertyTree& tree, std::string& out) {
  out += tree.HasSequentialLayout ? '[' : '{';
  bool first = true;
  // Runs before each member of both loops. They share the first flag, which puts a comma between
  // the last property and the first subtree too. Arrays get no keys, as these are just indices.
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
  for (const auto& [key, property] : tree.Properties()) {
    member(key);
    // Numbers, booleans and null are stored as their JSON text and go out unchanged; quoted values
    // need escaping first.
    out += property->EnquoteValue ? Enquote(Escape(property->Value())) : property->Value();
  }
  for (const auto& [key, child] : tree.PropertyTrees()) {
    member(key);
    WriteTree(*child, out);
  }
  out += tree.HasSequentialLayout ? ']' : '}';
}

// Selects control, formatting and other invisible characters, among them the line separator U+2028
// and the byte order mark U+FEFF. The ranges end at 0xFFFF, so Escape gets by with four hex digits
// and no surrogate pairs.
bool NeedsUnicodeEscape(char32_t c) {
  return c <= 0x1F || (c >= 0x7F && c <= 0x9F) || c == 0xAD || (c >= 0x600 && c <= 0x604) || c == 0x70F ||
         (c >= 0x17B4 && c <= 0x17B5) || (c >= 0x200C && c <= 0x200F) || (c >= 0x2028 && c <= 0x202F) ||
         (c >= 0x2060 && c <= 0x206F) || c == 0xFEFF || (c >= 0xFFF0 && c <= 0xFFFF);
}

}  // namespace

// Array elements are keyed by their index: ["x", {"k": 1}] becomes a property "0" and a subtree
// "1", with HasSequentialLayout recording that it was a list. A scalar leaves the tree untouched.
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

std::shared_ptr<PropertyTree> GetPropertyTreeFromJson(std::string_view text) {
  auto tree = std::make_shared<PropertyTree>();
  // Empty text counts as an empty tree, not as a format error.
  if (text.empty()) {
    return tree;
  }
  Tavrin::JsonValue json;
  try {
    json = Tavrin::ParseJson(text);
  } catch (const std::exception& error) {
    throw InvalidJsonFormat(error.what());
  }
  // Fill would ignore a lone scalar and return an empty tree, so it is refused here.
  if (!json.is_object() && !json.is_array()) {
    throw InvalidJsonFormat("JSON text must hold an object or an array");
  }
  Fill(*tree, json);
  return tree;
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
      // Text other than exactly "true" counts as false.
      return property.Value() == "true";
    case JsonObjectType::Number:
      try {
        // Parsing restores the number from its text. Text that is not valid JSON is passed on as a
        // string instead of failing the whole conversion.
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
  // A first pass finds the length: keys "0" and "2" give 3, with null at position 1. Keys that are
  // not numbers do not count.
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
  Tavrin::JsonArray array(length);
  const auto place = [&](const std::string& key, Tavrin::JsonValue value) {
    const auto index = Tavrin::ParseNumber<std::size_t>(key);
    // Drops the same keys that the first pass ignored: the length never exceeds MaximumPosition,
    // so "4096" is always outside.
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

// Adds the quotes only; the text must already have gone through Escape.
std::string Enquote(std::string_view text) {
  return fmt::format("\"{}\"", text);
}

std::string Escape(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t index = 0; index < text.size();) {
    const auto lead = static_cast<unsigned char>(text[index]);
    const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    const std::string_view sequence = text.substr(index, length);
    index += length;
    // The mask keeps the lead byte's payload: five bits for two bytes, four for three, three for
    // four.
    char32_t code = length == 1 ? lead : lead & (0x3F >> (length - 1));
    // Bounded by the sequence's real size, since substr cuts it short when the text ends in the
    // middle of a character.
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

// Works on characters without parsing, and expects compact JSON: whitespace between tokens would
// be kept and added to.
std::string PrettyPrintJson(std::string_view json) {
  std::string out;
  int depth = 0;
  bool inString = false;
  int backslashes = 0;
  const auto newLine = [&] {
    out += '\n';
    // A surplus closing bracket makes depth negative, which would turn into a huge count without
    // the clamp.
    out.append(static_cast<std::size_t>(std::max(depth, 0)), '\t');
  };
  for (const char c : json) {
    if (inString) {
      out += c;
      // A quote ends the string after an even run of backslashes. In \" the single backslash
      // escapes the quote; in \\" the two form one literal backslash and the string ends.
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
        // Lowered before the line break, so the closing bracket lines up with the line that opened
        // it.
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
