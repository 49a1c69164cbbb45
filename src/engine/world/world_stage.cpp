/*
 * Maps each quality level to its shadow and multisampling settings; a value outside the enum gets
 * the struct's defaults.
 */
#include "engine/world/world_stage.h"

namespace Tavrin {

DrawingQuality QualityOf(QualityLevel level) {
  switch (level) {
    case QualityLevel::Low:
      return {.Shadows = false, .ShadowMapSize = 0, .Samples = 1};
    case QualityLevel::Medium:
      return {.Shadows = true, .ShadowMapSize = 1024, .Samples = 2};
    case QualityLevel::High:
      return {.Shadows = true, .ShadowMapSize = 2048, .Samples = 4};
  }
  return {};
}

}  // namespace Tavrin
