// Small helpers that the game's code uses here and there, and a frame-rate label for testers.
#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <boost/describe.hpp>

#include "base/types/ref.h"
#include "engine/scene/behaviour.h"
#include "engine/ui/widgets.h"

namespace Tavrin::Lumex {

// The index of the highest set bit; -1 for zero and below.
int FlooredLog2(std::int32_t value);

// At most `maximumLength` UTF-16 units of the text, as the vendors count them, without splitting a character.
std::optional<std::string> Truncate(const std::optional<std::string>& text, std::size_t maximumLength);

// The element at the index, or the last when the index is outside the list; stages past the authored ones repeat it.
template <typename T>
const T& GetAtOrLast(const std::vector<T>& list, std::ptrdiff_t index) {
  if (list.empty()) {
    throw std::invalid_argument("The list cannot be null or empty.");
  }
  if (index >= 0 && static_cast<std::size_t>(index) < list.size()) {
    return list[static_cast<std::size_t>(index)];
  }
  return list.back();
}

class SimpleFPSCounter : public Behaviour {
 public:
  static constexpr float ExpSmoothingFactor = 0.9f;
  static constexpr float RefreshFrequency = 0.1f;

  Ref<Label> label;

  float AverageFps() const { return averageFps; }
  // The smoothed rate forgets old frames by itself, so a new count needs nothing reset.
  void ResetCounter() {}

 protected:
  void Update() override;

 private:
  float timeSinceUpdate = 0;
  float averageFps = 1;
};
BOOST_DESCRIBE_STRUCT(SimpleFPSCounter, (), (label))

}  // namespace Tavrin::Lumex
