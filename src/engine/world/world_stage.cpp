#include "engine/world/world_stage.h"

namespace Tavrin {

DrawingQuality QualityOf(QualityLevel level) {
  switch (level) {
    case QualityLevel::Low:
      return {false, 1};
    case QualityLevel::Medium:
      return {false, 2};
    case QualityLevel::High:
      return {true, 4};
  }
  return {};
}

}  // namespace Tavrin
