// Distances on the ground plane, which the landscape's generators use to shape land round lines and points.
#pragma once

#include <span>

#include <glm/glm.hpp>

#include "world/landscape/map_description.h"

namespace Tavrin::Lumex {

// How far a point lies from a line of points; from the point itself when there is only one.
float DistanceToLine(glm::vec2 point, std::span<const MapPoint> line);

// Whether a point lies inside an outline.
bool IsInside(glm::vec2 point, std::span<const MapPoint> outline);

}  // namespace Tavrin::Lumex
