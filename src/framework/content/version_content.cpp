#include "framework/content/version_content.h"

#include <algorithm>

#include <boost/json/serialize.hpp>

#include "framework/protocol/model_serializer.h"

namespace Tavrin {

const DefinitionTypes::Kind* DefinitionTypes::Find(std::string_view name) const {
  const auto found = std::ranges::find(kinds, name, &Kind::Name);
  return found == kinds.end() ? nullptr : &*found;
}

void VersionContent::Insert(Table table) {
  if (std::ranges::find(tables, table.Name, &Table::Name) != tables.end()) {
    throw std::invalid_argument("The definitions hold two tables of " + table.Name);
  }
  tables.push_back(std::move(table));
}

std::vector<std::string> VersionContent::Names() const {
  std::vector<std::string> names;
  for (const auto& table : tables) {
    names.push_back(table.Name);
  }
  return names;
}

std::string VersionContent::ToJson() const {
  std::string json = R"({"Definitions":{)";
  for (std::size_t index = 0; index < tables.size(); ++index) {
    if (index > 0) {
      json += ',';
    }
    json += boost::json::serialize(boost::json::value(tables[index].Name));
    json += ':';
    json += ModelSerializer::Write(*tables[index].Type, tables[index].Data.get());
  }
  json += R"(},"DataVersion":)" + std::to_string(dataVersion);
  json += std::string(R"(,"IsEmpty":)") + (IsEmpty() ? "true" : "false");
  json += R"(,"Count":)" + std::to_string(Count()) + "}";
  return json;
}

std::string VersionContent::TablesToJson() const {
  std::string json = "{";
  for (std::size_t index = 0; index < tables.size(); ++index) {
    json += index > 0 ? ",\n" : "\n";
    json += boost::json::serialize(boost::json::value(tables[index].Name));
    json += ": ";
    json += ModelSerializer::Write(*tables[index].Type, tables[index].Data.get());
  }
  json += tables.empty() ? "}" : "\n}";
  return json;
}

VersionContent VersionContent::FromJson(std::string_view json, const DefinitionTypes& types) {
  return FromJsonValue(ModelSerializer::Parse(json), types);
}

VersionContent VersionContent::FromJsonValue(const JsonValue& parsed, const DefinitionTypes& types) {
  if (!parsed.is_object()) {
    throw JsonError("The definitions are not an object");
  }
  const auto& object = parsed.as_object();
  std::int64_t version = -1;
  if (const auto* number = object.if_contains("DataVersion")) {
    if (!number->is_int64()) {
      throw JsonError("The definitions' DataVersion is not a whole number");
    }
    version = number->as_int64();
  }
  VersionContent content(version);
  const auto* definitions = object.if_contains("Definitions");
  if (!definitions || definitions->is_null()) {
    return content;
  }
  if (!definitions->is_object()) {
    throw JsonError("The definitions' Definitions are not an object");
  }
  for (const auto& [name, table] : definitions->as_object()) {
    if (name.starts_with('$')) {
      continue;
    }
    const auto* kind = types.Find(name);
    if (!kind) {
      throw JsonError("Unknown type of SerializableDataTable " + std::string(name));
    }
    auto data = kind->Create();
    try {
      ModelSerializer::Read(*kind->Table, data.get(), table);
    } catch (const JsonError& error) {
      throw JsonError("In the definitions of " + kind->Name + ": " + error.what());
    }
    content.Insert({kind->Name, kind->Record, kind->Table, std::move(data)});
  }
  return content;
}

}  // namespace Tavrin
