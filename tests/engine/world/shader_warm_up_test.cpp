#include "engine/qt/shader_warm_up.h"

#include <gmock/gmock.h>

namespace Tavrin {
namespace {

// The warm-up reaches a compiler that Qt declares only privately: a mismatch with the installed library would make
// no shader, or fail in the library. A compile on this thread while the warm-up's thread runs waits for the set-up
// rather than making it a second time.
TEST(ShaderWarmUp, CompilesBesideAWarmUpOnItsThread) {
  std::jthread warmUp = WarmShaderCompiler();
  EXPECT_TRUE(CompileWarmUpShader());
  warmUp.join();
  EXPECT_TRUE(CompileWarmUpShader());
}

}  // namespace
}  // namespace Tavrin
