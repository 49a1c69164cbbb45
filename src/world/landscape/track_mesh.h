// The track as it is drawn: ballast, sleepers and two rails along a path, a bridge where the path crosses water, and
// nothing but a portal at each end where it runs through a hill.
#pragma once

#include <span>

#include "engine/mesh/mesh.h"
#include "world/landscape/terrain.h"

namespace Tavrin {
class ModelLibrary;
class Spline;
}  // namespace Tavrin

namespace Tavrin::Lumex {

// Half the distance between the rails; rolling stock has its wheels here.
inline constexpr float RailOffset = 0.9f;

// `path` is the track's centre line at the top of the rails, in steps of about a unit.
Mesh BuildTrackMesh(std::span<const glm::vec3> path, const Terrain& terrain, const MapPalette& palette,
                    ModelLibrary& library);

// Points a unit or so apart along the spline that trains run on, so that the rails are drawn where the wheels go.
std::vector<glm::vec3> SampleSpline(const Spline& spline, float step = 1);

}  // namespace Tavrin::Lumex
