// Three small values that the library's records share: `Unknown`, a piece of JSON of no known type carried through
// unchanged; `Void`, the "nothing" for a generic operation that needs a type but no value, written as {}; and `Item`,
// a name and a value, ordered by the value.
#pragma once

#include <compare>
#include <optional>
#include <string>

#include <boost/json/value.hpp>

namespace Tavrin {

enum class UnknownTypes { None = 0, String = 1, Bytes = 2 };

class Unknown {
 public:
  Unknown() = default;
  explicit Unknown(std::optional<std::string> json) : value(std::move(json)) {}

  static Unknown Null() { return Unknown(); }
  static Unknown Empty() { return Unknown(std::string()); }
  static Unknown Void() { return Unknown(std::string("{}")); }

  UnknownTypes Type() const { return UnknownTypes::String; }
  bool IsEmpty() const { return !value || value->empty(); }
  const std::optional<std::string>& ToString() const { return value; }

  // The text alone counts; two absent texts are equal.
  bool operator==(const Unknown& other) const { return value == other.value; }

  // Written as the very JSON it holds; whatever is read is kept as its text.
  void WriteJson(boost::json::value& json) const;
  void ReadJson(const boost::json::value& json);

 private:
  std::optional<std::string> value;
};

struct Void {
  void WriteJson(boost::json::value& json) const;
  void ReadJson(const boost::json::value&) {}
};

struct Item {
  std::optional<std::string> Name;
  std::optional<std::string> Value;

  // By value alone, ordinally; an absent value comes first.
  std::strong_ordering operator<=>(const Item& other) const { return Value <=> other.Value; }
  bool operator==(const Item& other) const { return Name == other.Name && Value == other.Value; }

  // {"name":…,"value":…}, leaving out what is absent.
  void WriteJson(boost::json::value& json) const;
  void ReadJson(const boost::json::value& json);
};

}  // namespace Tavrin
