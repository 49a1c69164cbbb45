// Frames from the network: reading any bytes either fails with FrameError or gives a frame that writes back the same.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "framework/host/frames.h"
#include "framework/services/log_manager.h"

// A damaged input is logged as it would be in the game; a million of those lines would only slow the search.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  Tavrin::LogManager::SetMinimumLevel(Tavrin::LogLevel::Critical);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  constexpr std::string_view Key = "fuzzing key";
  try {
    static_cast<void>(Tavrin::BinaryRequest::Verify(bytes, Key));
  } catch (const Tavrin::FrameError&) {
  }
  try {
    auto request = Tavrin::BinaryRequest::FromBytes(bytes);
    const auto written = request.GetBytes(Key);
    if (Tavrin::BinaryRequest::FromBytes(written).Message != request.Message ||
        !Tavrin::BinaryRequest::Verify(written, Key)) {
      std::abort();
    }
  } catch (const Tavrin::FrameError&) {
  }
  try {
    auto response = Tavrin::BinaryResponse::FromBytes(bytes);
    if (Tavrin::BinaryResponse::FromBytes(response.GetBytes()).Message != response.Message) {
      std::abort();
    }
  } catch (const Tavrin::FrameError&) {
  }
  return 0;
}
