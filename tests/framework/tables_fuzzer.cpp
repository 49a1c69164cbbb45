// Table files as they may be found after any damage: reading one either says that it is damaged or gives a table that
// writes and reads back the same.
#include <cstdint>
#include <cstdlib>
#include <string>

#include <boost/describe.hpp>

#include "framework/content/data_repository.h"
#include "framework/services/log_manager.h"

namespace {

struct Depot {
  Tavrin::Id Id = 0;
  std::string Name;
  std::vector<Tavrin::Id> Trains;
  Tavrin::OrderedMap<std::string, int> Slots;
};
BOOST_DESCRIBE_STRUCT(Depot, (), (Id, Name, Trains, Slots))

}  // namespace

// A damaged input is logged as it would be in the game; a million of those lines would only slow the search.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  Tavrin::LogManager::SetMinimumLevel(Tavrin::LogLevel::Critical);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  try {
    auto table = Tavrin::ReadTable<Depot>("DepotsTable", text);
    const auto written = Tavrin::ToJson(table);
    if (Tavrin::ToJson(Tavrin::ReadTable<Depot>("DepotsTable", written)) != written) {
      std::abort();
    }
    table.Add(std::make_shared<Depot>());
  } catch (const Tavrin::DamagedTableError&) {
  }
  return 0;
}
