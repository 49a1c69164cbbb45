// Loosely typed containers that the library's JSON writes and reads directly: a list of values of any kind and a table
// from text keys, compared ignoring letter case, to values of any kind. The reader makes them for arrays and objects
// whose type it does not know; their text form is their JSON.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

#include "base/date_time.h"
#include "kernel/serial/raw_json.h"
#include "kernel/text/text_keys.h"

namespace Tavrin {

class CustomList;
class CustomTable;

// A value of any kind; the empty state is the absent value.
using CustomValue = std::variant<std::monostate, bool, std::int32_t, std::int64_t, double, std::string, DateTime,
                                 TimeSpan, Unknown, std::shared_ptr<CustomList>, std::shared_ptr<CustomTable>>;

class CustomList {
 public:
  CustomList() { items.reserve(2); }

  static bool IsNullOrEmpty(const CustomList* list) { return list == nullptr || list->items.empty(); }

  std::size_t Count() const { return items.size(); }
  void Add(CustomValue value) { items.push_back(std::move(value)); }
  // These throw std::out_of_range for an index outside the list.
  const CustomValue& operator[](std::size_t index) const { return items.at(index); }
  CustomValue& operator[](std::size_t index) { return items.at(index); }

  // The element when it is a text, else the default.
  std::optional<std::string> GetString(std::size_t index, std::optional<std::string> defaultValue = {}) const;
  // A date-time element as it is, a text parsed (throwing std::invalid_argument when it is none), else the default.
  DateTime GetDateTime(std::size_t index, DateTime defaultValue = DateTime::MinValue()) const;
  // An absent element gives the zero value; a number outside 0 to 255 throws std::out_of_range.
  template <typename E>
  E GetEnum(std::size_t index) const {
    return static_cast<E>(GetByte(index));
  }

  auto begin() const { return items.begin(); }
  auto end() const { return items.end(); }

  // Element by element, nested lists and tables by their contents.
  bool operator==(const CustomList& other) const;

  // Such as [1,null,"a"].
  std::string ToString() const;

 private:
  std::uint8_t GetByte(std::size_t index) const;

  std::vector<CustomValue> items;
};

// A read-only table refuses writes with this.
class ReadOnlyException : public std::logic_error {
 public:
  ReadOnlyException() : std::logic_error("The table is read-only") {}
};

class CustomTable {
 public:
  explicit CustomTable(bool readOnly = false) : isReadonly(readOnly) {}

  static bool IsNullOrEmpty(const CustomTable* table) { return table == nullptr || table->entries.empty(); }

  // Stores the value, replacing one under a key that differs only in letter case. Throws ReadOnlyException.
  void Add(std::string_view key, CustomValue value);
  // The absent value when there is none.
  const CustomValue& operator[](std::string_view key) const;

  std::size_t Count() const { return entries.size(); }
  bool IsReadOnly() const { return isReadonly; }

  // In the order the keys were first added.
  auto begin() const { return entries.begin(); }
  auto end() const { return entries.end(); }

  // The same keys, ignoring letter case, with equal values.
  bool operator==(const CustomTable& other) const;

  // Such as {"a":1}.
  std::string ToString() const;

 private:
  bool isReadonly;
  std::vector<std::pair<std::string, CustomValue>> entries;
  std::unordered_map<std::string, std::size_t, IgnoreCaseHash, IgnoreCaseEqual> index;
};

}  // namespace Tavrin
