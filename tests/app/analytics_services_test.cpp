/*
 * Checks how device and graphics facts become one analytics record, and how an OpenGL version maps
 * to a shader level.
 */
#include "app/analytics_services.h"

#include <gmock/gmock.h>

namespace Tavrin::Lumex {
namespace {

TEST(StartupDeviceInfo, NamesTheLanguageAndCarriesTheGraphicsDevice) {
  const Kestro::DeviceInfo described =
      StartupDeviceInfo(DeviceInfo{.UniqueIdentifier = "d-1", .Language = "en", .ProcessorCount = 8},
                        GraphicsDevice{.Renderer = "Radeon", .MemoryMb = 4096, .ShaderLevel = 50});
  // Only the language changes form, from the code "en" to a name; the other values pass through as
  // given.
  EXPECT_EQ(described.Language, "English");
  EXPECT_EQ(described.DeviceId, "d-1");
  EXPECT_EQ(described.CPUCount, 8);
  EXPECT_EQ(described.GPUName, "Radeon");
  EXPECT_EQ(described.GPUMemoryMb, 4096);
  EXPECT_EQ(described.ShaderLevel, 50);
}

TEST(ShaderLevelOf, FollowsWhatEachOpenGlVersionAdds) {
  // Cases sit on both sides of each step: the level rises at 3.0, 3.2, 4.0 and 4.3, so 4.2 still
  // gives 46.
  const std::vector<std::tuple<int, int, std::int32_t>> cases = {
      {2, 1, 30}, {3, 0, 35}, {3, 1, 35}, {3, 2, 40}, {3, 3, 40}, {4, 0, 46}, {4, 2, 46}, {4, 3, 50}, {4, 6, 50}};
  for (const auto& [major, minor, level] : cases) {
    EXPECT_EQ(ShaderLevelOf(major, minor), level) << major << "." << minor;
  }
}

}  // namespace
}  // namespace Tavrin::Lumex
