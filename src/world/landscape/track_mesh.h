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

// How finely the track is drawn. The lowest quality takes the ballast and the rails in pieces as long as the bends
// allow, which halves the triangles that the software renderer works through, and keeps every sleeper.
enum class TrackDetail { Full, Simple };

// `path` is the track's centre line at the top of the rails, in steps of about a unit.
Mesh BuildTrackMesh(std::span<const glm::vec3> path, const Terrain& terrain, const MapPalette& palette,
                    ModelLibrary& library, TrackDetail detail = TrackDetail::Full);

// The corners of a path that stay when the points that lie within `tolerance` of the line between their neighbours
// are dropped; the first and last always stay.
std::vector<glm::vec3> SimplifiedPath(std::span<const glm::vec3> path, float tolerance);

// Points a unit or so apart along the spline that trains run on, so that the rails are drawn where the wheels go.
std::vector<glm::vec3> SampleSpline(const Spline& spline, float step = 1);

}  // namespace Tavrin::Lumex
