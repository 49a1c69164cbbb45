/*
 * Walks a definition record by its type description and collects a line for each negative amount,
 * capacity or count and each empty list of levels. The recursion carries two things down: the
 * path, used only in the messages, and the name of the nearest field, which decides whether a
 * number or a list is checked. A fault does not end the walk, so one call can report several.
 */
#include "model/common/content_faults.h"

#include <fmt/format.h>

namespace Tavrin::Lumex {
namespace {

// Amounts of currency, prices and rewards, capacities and counts all end in one of these.
bool CountsSomething(std::string_view member) {
  return member.ends_with("Amount") || member.ends_with("Amounts") || member.ends_with("Capacity") ||
         member.ends_with("Count");
}

// A chart or building whose levels are these: without a level there is nothing to show, build or upgrade to.
bool HoldsLevels(std::string_view member) {
  return member == "Levels" || member.ends_with("LevelDefinitions");
}

// The top record has an empty path, so its fields get no leading dot: "Levels", then
// "Levels[2].BuyPrice".
std::string Joined(const std::string& path, std::string_view member) {
  return path.empty() ? std::string(member) : fmt::format("{}.{}", path, member);
}

class FaultFinder {
 public:
  void Walk(const TypeInfo& type, const void* value, const std::string& path, std::string_view member) {
    switch (type.Kind) {
      case TypeKind::Record:
        for (const FieldInfo& field : type.Fields) {
          Walk(field.Type(), field.In(value), Joined(path, field.Name), field.Name);
        }
        break;
      case TypeKind::List:
      case TypeKind::Map: {
        int index = 0;
        type.Collection.ForEach(value, [&](const void* /*key*/, const void* element) {
          // Elements keep their list's name, so the plain numbers of a field "Amounts" are checked
          // too. For a map the index is the position in the iteration, not the key.
          Walk(type.Element(), element, fmt::format("{}[{}]", path, index++), member);
        });
        if (index == 0 && HoldsLevels(member)) {
          faults.push_back(path + ": there are no levels");
        }
        break;
      }
      case TypeKind::Nullable:
        // An unset value is passed over and is no fault.
        if (const void* element = type.Nullable.Get(value)) {
          Walk(type.Element(), element, path, member);
        }
        break;
      case TypeKind::Integer:
        if (CountsSomething(member) && type.Integer.Get(value) < 0) {
          faults.push_back(fmt::format("{}: {} is below nothing", path, type.Integer.Get(value)));
        }
        break;
      case TypeKind::Float:
        Real(static_cast<double>(*static_cast<const float*>(value)), path, member);
        break;
      case TypeKind::Double:
        Real(*static_cast<const double*>(value), path, member);
        break;
      default:
        break;
    }
  }

  std::vector<std::string> faults;

 private:
  void Real(double number, const std::string& path, std::string_view member) {
    if (CountsSomething(member) && number < 0) {
      faults.push_back(fmt::format("{}: {} is below nothing", path, number));
    }
  }
};

}  // namespace

std::vector<std::string> ContentFaults(const TypeInfo& type, const void* record) {
  FaultFinder finder;
  finder.Walk(type, record, "", "");
  // Without the move the vector would be copied, since a member of a local is not moved on return
  // by itself.
  return std::move(finder.faults);
}

}  // namespace Tavrin::Lumex
