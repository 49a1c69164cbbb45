#pragma once

#include <glm/glm.hpp>

// Repeatable irregularity for generated shapes: the same arguments give the same value on every machine.
namespace Tavrin {

// An evenly spread value from 0 up to 1.
float Scatter(int x, int y, int seed);

// Rolling values from -1 to 1 whose hills are about one unit apart.
float SmoothNoise(glm::vec2 point, int seed);

}  // namespace Tavrin
