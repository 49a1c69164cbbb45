// Payloads from the network: the first byte picks the format word's compression, the rest is the message. Decoding
// either throws one of the documented errors or gives a record that encodes and decodes to itself.
#include <cstdint>
#include <cstdlib>
#include <string>

#include <boost/describe.hpp>

#include "base/codecs.h"
#include "base/types/type_registry.h"
#include "framework/protocol/payload.h"
#include "framework/protocol/records.h"
#include "framework/services/log_manager.h"

namespace {

struct Shipped : Tavrin::ContextData {
  std::string Name;
  std::int64_t Count = 0;
};
BOOST_DESCRIBE_STRUCT(Shipped, (Tavrin::ContextData), (Name, Count))

struct ShipResult : Tavrin::Result {
  std::vector<std::int64_t> Ids;
  std::optional<double> Weight;
};
BOOST_DESCRIBE_STRUCT(ShipResult, (Tavrin::Result), (Ids, Weight))

}  // namespace

// A damaged input is logged as it would be in the game; a million of those lines would only slow the search.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  Tavrin::LogManager::SetMinimumLevel(Tavrin::LogLevel::Critical);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) {
    return 0;
  }
  static const bool registered = [] {
    Tavrin::TypeRegistry::Global().Add<Shipped, Tavrin::ContextData>();
    return true;
  }();
  static_cast<void>(registered);

  const auto format = static_cast<Tavrin::CommunicationMessageFormat>(0x0100 | (data[0] % 4));
  const Tavrin::Payload payload{format, std::string(reinterpret_cast<const char*>(data) + 1, size - 1)};
  try {
    const auto result = Tavrin::DecodeModel<ShipResult>(payload);
    const auto again = Tavrin::DecodeModel<ShipResult>(Tavrin::EncodeModel(result));
    if (Tavrin::ToJson(again) != Tavrin::ToJson(result)) {
      std::abort();
    }
  } catch (const Tavrin::PayloadError&) {
  } catch (const Tavrin::CodecError&) {
  } catch (const Tavrin::JsonError&) {
  }
  return 0;
}
