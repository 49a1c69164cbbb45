#include "kernel/collections/custom_collections.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "kernel/serial/serializer.h"

namespace Tavrin {
namespace {

bool ValuesEqual(const CustomValue& left, const CustomValue& right) {
  if (left.index() != right.index()) {
    return false;
  }
  if (const auto* list = std::get_if<std::shared_ptr<CustomList>>(&left)) {
    const auto& other = std::get<std::shared_ptr<CustomList>>(right);
    return *list == other || (*list && other && **list == *other);
  }
  if (const auto* table = std::get_if<std::shared_ptr<CustomTable>>(&left)) {
    const auto& other = std::get<std::shared_ptr<CustomTable>>(right);
    return *table == other || (*table && other && **table == *other);
  }
  return left == right;
}

const CustomValue Absent;

}  // namespace

std::optional<std::string> CustomList::GetString(std::size_t index, std::optional<std::string> defaultValue) const {
  if (const auto* text = std::get_if<std::string>(&items.at(index))) {
    return *text;
  }
  return defaultValue;
}

DateTime CustomList::GetDateTime(std::size_t index, DateTime defaultValue) const {
  const CustomValue& element = items.at(index);
  if (const auto* moment = std::get_if<DateTime>(&element)) {
    return *moment;
  }
  if (const auto* text = std::get_if<std::string>(&element)) {
    const auto parsed = DateTime::Parse(*text);
    if (!parsed) {
      throw std::invalid_argument("'" + *text + "' is no date-time");
    }
    return *parsed;
  }
  return defaultValue;
}

std::uint8_t CustomList::GetByte(std::size_t index) const {
  const CustomValue& element = items.at(index);
  std::int64_t number = 0;
  if (const auto* small = std::get_if<std::int32_t>(&element)) {
    number = *small;
  } else if (const auto* large = std::get_if<std::int64_t>(&element)) {
    number = *large;
  } else if (const auto* real = std::get_if<double>(&element)) {
    number = static_cast<std::int64_t>(std::llround(*real));
  } else if (std::holds_alternative<std::monostate>(element)) {
    return 0;
  } else {
    throw std::invalid_argument("The element is no number");
  }
  if (number < 0 || number > std::numeric_limits<std::uint8_t>::max()) {
    throw std::out_of_range("Value was either too large or too small for an unsigned byte.");
  }
  return static_cast<std::uint8_t>(number);
}

bool CustomList::operator==(const CustomList& other) const {
  return std::ranges::equal(items, other.items, ValuesEqual);
}

std::string CustomList::ToString() const {
  return JsonSerializer().Serialize(*this);
}

void CustomTable::Add(std::string_view key, CustomValue value) {
  if (isReadonly) {
    throw ReadOnlyException();
  }
  if (const auto found = index.find(key); found != index.end()) {
    entries[found->second].second = std::move(value);
    return;
  }
  index.emplace(std::string(key), entries.size());
  entries.emplace_back(std::string(key), std::move(value));
}

const CustomValue& CustomTable::operator[](std::string_view key) const {
  const auto found = index.find(key);
  return found == index.end() ? Absent : entries[found->second].second;
}

bool CustomTable::operator==(const CustomTable& other) const {
  if (entries.size() != other.entries.size()) {
    return false;
  }
  return std::ranges::all_of(entries, [&](const auto& entry) {
    const auto found = other.index.find(entry.first);
    return found != other.index.end() && ValuesEqual(entry.second, other.entries[found->second].second);
  });
}

std::string CustomTable::ToString() const {
  return Serialization::ToJson(*this);
}

}  // namespace Tavrin
