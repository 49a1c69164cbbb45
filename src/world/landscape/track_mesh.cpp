/*
 * Lays a track along a path of points: ballast, sleepers and rails on open ground, a girder bridge
 * over low ground, and nothing but a portal at the mouths of a tunnel. BuildTrackMesh walks the
 * path piece by piece, asks the terrain at the start of each piece which of these it is, and
 * carries the distances to the next sleeper and pier from piece to piece. Detailed track gets its
 * ballast and rails per piece; simple track gathers pieces into a run, which is thinned by
 * SimplifiedPath and laid as a whole when the run ends.
 */
#include "world/landscape/track_mesh.h"

#include <algorithm>
#include <array>
#include <utility>

#include "engine/mesh/model_library.h"
#include "engine/mesh/shapes.h"
#include "engine/rail/spline.h"

namespace Tavrin::Lumex {
namespace {

constexpr float RailHeight = 0.16f;
constexpr float RailWidth = 0.14f;
// Heights are measured from the path, which runs along the top of the rails at 0. The sleepers'
// tops thus lie at -0.16 and the ballast's top at -0.28, so a change to RailHeight moves
// everything beneath the rails.
constexpr float SleeperTop = -RailHeight;
constexpr float BallastTop = SleeperTop - 0.12f;
constexpr float BallastHalfWidth = 1.7f;
constexpr float BallastFoot = 2.3f;
constexpr float SleeperSpacing = 1.1f;
constexpr float PierSpacing = 7;
// How far the simple track's ballast and rails may stray from the path: under a pixel at the closest zoom.
constexpr float SimpleTolerance = 0.06f;
// The simple track's sleepers are their tops alone, as wide as the whole sleeper looks from the map's camera.
constexpr float SimpleSleeperHalfWidth = 0.25f;
// A bend sharper than this would stretch a mitred corner too far; none of the maps' track comes near it.
constexpr float LongestMitre = 2;

const Rgb RailColour = RgbFromHex(0x7d8590);
const Rgb SleeperColour = RgbFromHex(0x7a5234);
const Rgb GirderColour = RgbFromHex(0xc2573f);
const Rgb PierColour = RgbFromHex(0xaaa396);

// A unit vector level with the ground and square to the direction: +z gives +x. The direction need
// not be of unit length, but it must not be vertical or zero, since nothing would be left to
// normalise.
glm::vec3 Side(glm::vec3 direction) {
  return glm::normalize(glm::vec3(direction.z, 0, -direction.x));
}

void AddQuad(Mesh& mesh, glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, glm::vec3 outwards, Rgb colour) {
  const std::array<glm::vec3, 4> corners{a, b, c, d};
  mesh.AddFace(corners, outwards, colour);
}

// A bar of constant cross-section between two points: its top and both sides.
void AddBar(Mesh& mesh, glm::vec3 from, glm::vec3 to, glm::vec3 side, float halfWidth, float height, Rgb colour) {
  const glm::vec3 up(0, height, 0);
  const glm::vec3 across = side * halfWidth;
  AddQuad(mesh, from - across + up, from + across + up, to + across + up, to - across + up, glm::vec3(0, 1, 0), colour);
  AddQuad(mesh, from + across, from + across + up, to + across + up, to + across, side, colour);
  AddQuad(mesh, from - across, from - across + up, to - across + up, to - across, -side, colour);
}

// One step of the path with a single sideways direction for both ends. The ends are therefore cut
// square, and pieces that meet in a bend do not share their edges as the corners of a simple run
// do.
struct TrackPiece {
  glm::vec3 From;
  glm::vec3 To;
  glm::vec3 Side;
};

void AddBallast(Mesh& mesh, const TrackPiece& piece, Rgb colour) {
  const glm::vec3 top(0, BallastTop, 0);
  // The slopes fall 0.45 while they run out from 1.7 to 2.3, and are tinted a little darker than
  // the top.
  const glm::vec3 foot(0, BallastTop - 0.45f, 0);
  const glm::vec3 inner = piece.Side * BallastHalfWidth;
  const glm::vec3 outer = piece.Side * BallastFoot;
  AddQuad(mesh, piece.From - inner + top, piece.From + inner + top, piece.To + inner + top, piece.To - inner + top,
          glm::vec3(0, 1, 0), colour);
  AddQuad(mesh, piece.From + inner + top, piece.From + outer + foot, piece.To + outer + foot, piece.To + inner + top,
          piece.Side + glm::vec3(0, 1, 0), colour * 0.92f);
  AddQuad(mesh, piece.From - inner + top, piece.From - outer + foot, piece.To - outer + foot, piece.To - inner + top,
          -piece.Side + glm::vec3(0, 1, 0), colour * 0.92f);
}

void AddRails(Mesh& mesh, const TrackPiece& piece) {
  for (const float offset : {-RailOffset, RailOffset}) {
    // AddBar builds upwards from its base line, so the base goes one rail height down to bring the
    // rail's top level with the path.
    const glm::vec3 shift = piece.Side * offset + glm::vec3(0, -RailHeight, 0);
    AddBar(mesh, piece.From + shift, piece.To + shift, piece.Side, RailWidth / 2, RailHeight, RailColour);
  }
}

void AddSleeper(Mesh& mesh, glm::vec3 centre, glm::vec3 direction, glm::vec3 side, TrackDetail detail) {
  if (detail == TrackDetail::Simple) {
    const glm::vec3 top = centre + glm::vec3(0, SleeperTop, 0);
    const glm::vec3 along = direction * SimpleSleeperHalfWidth;
    AddQuad(mesh, top - side * 1.3f - along, top + side * 1.3f - along, top + side * 1.3f + along,
            top - side * 1.3f + along, glm::vec3(0, 1, 0), SleeperColour);
    return;
  }
  // The base lies at -0.30, just under the ballast's top at -0.28, so no gap shows below the
  // sleeper. The bar runs across the track, which makes the track's direction its sideways one.
  const glm::vec3 base = centre + glm::vec3(0, SleeperTop - 0.14f, 0);
  AddBar(mesh, base - side * 1.3f, base + side * 1.3f, direction, 0.22f, 0.14f, SleeperColour);
}

// The simple track's ballast and rails along a run of path without bridge or tunnel. Each corner of the run has one
// sideways direction, mitred between the pieces that meet there, so that the long pieces close up without notches.
void AddSimpleRun(Mesh& mesh, std::span<const glm::vec3> run, Rgb colour) {
  const std::vector<glm::vec3> corners = SimplifiedPath(run, SimpleTolerance);
  // Nothing to lay for an empty run. BuildTrackMesh relies on this, as it ends runs without asking
  // whether one was begun.
  if (corners.size() < 2) {
    return;
  }
  std::vector<glm::vec3> pieceSides;
  for (std::size_t index = 1; index < corners.size(); ++index) {
    pieceSides.push_back(Side(corners[index] - corners[index - 1]));
  }
  std::vector<glm::vec3> cornerSides;
  // The two ends of the run have only one piece each and take its direction unchanged, which
  // leaves exactly one entry per corner.
  cornerSides.push_back(pieceSides.front());
  for (std::size_t index = 1; index < pieceSides.size(); ++index) {
    const glm::vec3 middle = glm::normalize(pieceSides[index - 1] + pieceSides[index]);
    // The mitre is longer than the piece's own side by one over the cosine of half the bend, which
    // keeps the edges parallel to the path at their full distance. A right-angled bend gives 1 /
    // 0.707, about 1.41; the limit of 2 is reached at a bend of 120 degrees.
    const float stretch = std::min(1 / std::max(glm::dot(middle, pieceSides[index]), 1e-3f), LongestMitre);
    cornerSides.push_back(middle * stretch);
  }
  cornerSides.push_back(pieceSides.back());

  const glm::vec3 up(0, 1, 0);
  const glm::vec3 top(0, BallastTop, 0);
  const glm::vec3 foot(0, BallastTop - 0.45f, 0);
  const glm::vec3 railTop(0, 0, 0);
  const glm::vec3 railFoot(0, -RailHeight, 0);
  for (std::size_t index = 1; index < corners.size(); ++index) {
    const glm::vec3 from = corners[index - 1];
    const glm::vec3 to = corners[index];
    const glm::vec3 fromSide = cornerSides[index - 1];
    const glm::vec3 toSide = cornerSides[index];
    const glm::vec3 side = pieceSides[index - 1];
    // Both pieces at a corner take its position from the same mitred side, so their edges coincide
    // there. The outward directions below still come from the piece's own side.
    const auto at = [&](float across, glm::vec3 height, bool atEnd) {
      return (atEnd ? to + toSide * across : from + fromSide * across) + height;
    };
    AddQuad(mesh, at(-BallastHalfWidth, top, false), at(BallastHalfWidth, top, false), at(BallastHalfWidth, top, true),
            at(-BallastHalfWidth, top, true), up, colour);
    AddQuad(mesh, at(BallastHalfWidth, top, false), at(BallastFoot, foot, false), at(BallastFoot, foot, true),
            at(BallastHalfWidth, top, true), side + up, colour * 0.92f);
    AddQuad(mesh, at(-BallastHalfWidth, top, false), at(-BallastFoot, foot, false), at(-BallastFoot, foot, true),
            at(-BallastHalfWidth, top, true), -side + up, colour * 0.92f);
    for (const float offset : {-RailOffset, RailOffset}) {
      const float inner = offset - RailWidth / 2;
      const float outer = offset + RailWidth / 2;
      AddQuad(mesh, at(inner, railTop, false), at(outer, railTop, false), at(outer, railTop, true),
              at(inner, railTop, true), up, RailColour);
      AddQuad(mesh, at(outer, railFoot, false), at(outer, railTop, false), at(outer, railTop, true),
              at(outer, railFoot, true), side, RailColour);
      AddQuad(mesh, at(inner, railFoot, false), at(inner, railTop, false), at(inner, railTop, true),
              at(inner, railFoot, true), -side, RailColour);
    }
  }
}

// A deck on two red girders with diagonal bracing, and stone piers down to the river bed.
void AddBridgePiece(Mesh& mesh, const TrackPiece& piece, const Terrain& terrain, bool pier) {
  const glm::vec3 deck(0, BallastTop, 0);
  // The bar starts half a unit lower, so that the deck's top is level with the ballast's top on
  // land.
  AddBar(mesh, piece.From + deck - glm::vec3(0, 0.5f, 0), piece.To + deck - glm::vec3(0, 0.5f, 0), piece.Side,
         BallastHalfWidth, 0.5f, PierColour * 0.8f);
  for (const float offset : {-BallastHalfWidth, BallastHalfWidth}) {
    const glm::vec3 shift = piece.Side * offset;
    mesh.Append(MakeBeam(piece.From + shift + glm::vec3(0, 0.9f, 0), piece.To + shift + glm::vec3(0, 0.9f, 0), 0.18f,
                         GirderColour));
    mesh.Append(MakeBeam(piece.From + shift + deck, piece.To + shift + glm::vec3(0, 0.9f, 0), 0.12f, GirderColour));
  }
  if (pier) {
    const glm::vec2 ground(piece.From.x, piece.From.z);
    // The pier is sunk 0.3 into the ground and ends at the underside of the deck. Where the ground
    // reaches that high there is no room for one, and it is left out.
    const float bed = terrain.HeightAt(ground) - 0.3f;
    const float top = piece.From.y + BallastTop - 0.5f;
    if (top > bed) {
      Shape shape{.Kind = ShapeKind::Box, .Size = glm::vec3(BallastHalfWidth * 2, top - bed, 1.2f)};
      // Turns the box so that its width lies across the track: a side of +x gives 90 - 90, no turn
      // at all.
      const float turn = glm::degrees(std::atan2(piece.Side.x, piece.Side.z)) - 90;
      Mesh column = MakeShape(shape, PierColour);
      mesh.Append(column, Placed(glm::vec3(piece.From.x, bed + (top - bed) / 2, piece.From.z), turn));
    }
  }
}

// The facing points into the hill at either mouth; the portal is lowered to stand level with the
// ballast's top.
void AddPortal(Mesh& mesh, ModelLibrary& library, glm::vec3 at, glm::vec3 facing) {
  const float turn = glm::degrees(std::atan2(facing.x, facing.z));
  mesh.Append(library.Get("TunnelPortal")->Geometry, Placed(at + glm::vec3(0, BallastTop, 0), turn));
}

}  // namespace

// Returns a subset of the points in their old order, always with both ends. With a tolerance of
// 0.06, a middle point 0.05 off the line between its neighbours goes, and one 0.1 off it stays.
std::vector<glm::vec3> SimplifiedPath(std::span<const glm::vec3> path, float tolerance) {
  if (path.size() < 3) {
    return {path.begin(), path.end()};
  }
  std::vector<bool> kept(path.size(), false);
  kept.front() = true;
  kept.back() = true;
  // Keeps the point farthest from the line between the ends of a stretch while it lies beyond the tolerance, and
  // looks again at the two stretches on either side of it.
  std::vector<std::pair<std::size_t, std::size_t>> stretches{{0, path.size() - 1}};
  while (!stretches.empty()) {
    // Copied rather than referenced, because the entry is popped at once and new ones are pushed
    // below.
    const auto [first, last] = stretches.back();
    stretches.pop_back();
    const glm::vec3 start = path[first];
    const glm::vec3 chord = path[last] - start;
    const float length = glm::dot(chord, chord);
    float farthest = tolerance;
    std::size_t chosen = first;
    for (std::size_t index = first + 1; index < last; ++index) {
      const glm::vec3 offset = path[index] - start;
      // Clamped to the chord, so that a point past either end is measured to that end. When both
      // ends coincide, as on a closed loop, the distance is taken from the start.
      const float along = length > 0 ? std::clamp(glm::dot(offset, chord) / length, 0.0f, 1.0f) : 0.0f;
      const float distance = glm::distance(offset, chord * along);
      if (distance > farthest) {
        farthest = distance;
        chosen = index;
      }
    }
    // The chosen point lies strictly between the ends, so both new stretches are shorter and the
    // loop comes to an end.
    if (chosen != first) {
      kept[chosen] = true;
      stretches.emplace_back(first, chosen);
      stretches.emplace_back(chosen, last);
    }
  }
  std::vector<glm::vec3> corners;
  for (std::size_t index = 0; index < path.size(); ++index) {
    if (kept[index]) {
      corners.push_back(path[index]);
    }
  }
  return corners;
}

// The step must be above zero. The count is rounded down, so a length of 10 with a step of 3 gives
// three parts and four points, at shares 0, 1/3, 2/3 and 1. A spline shorter than one step still
// yields both its ends.
std::vector<glm::vec3> SampleSpline(const Spline& spline, float step) {
  std::vector<glm::vec3> path;
  const int steps = std::max(1, static_cast<int>(spline.Length() / step));
  for (int part = 0; part <= steps; ++part) {
    path.push_back(spline.PointAt(static_cast<float>(part) / static_cast<float>(steps)));
  }
  return path;
}

Mesh BuildTrackMesh(std::span<const glm::vec3> path, const Terrain& terrain, const MapPalette& palette,
                    ModelLibrary& library, TrackDetail detail) {
  Mesh mesh;
  const Rgb ballast = ParseRgb(palette.Ballast).value_or(Rgb(0.7f));
  // The simple track's path since its last bridge or tunnel, whose ballast and rails are laid in one go.
  std::vector<glm::vec3> run;
  const auto endRun = [&] {
    AddSimpleRun(mesh, run, ballast);
    run.clear();
  };
  // Both distances start full, so that the first piece outside a tunnel has a sleeper at its very
  // start and a bridge opens with a pier.
  float sinceSleeper = SleeperSpacing;
  float sincePier = PierSpacing;
  bool wasInTunnel = false;
  for (std::size_t index = 1; index < path.size(); ++index) {
    const glm::vec3 from = path[index - 1];
    const glm::vec3 to = path[index];
    const glm::vec3 along = to - from;
    const float length = glm::length(along);
    // Too short to give a direction. Skipping it also keeps the divisions by length sound.
    if (length < 1e-4f) {
      continue;
    }
    const glm::vec3 direction = along / length;
    const TrackPiece piece{from, to, Side(direction)};
    const glm::vec2 ground(from.x, from.z);

    const bool inTunnel = terrain.IsInTunnel(ground);
    // A path that begins inside a hill gets no portal at its first point, as no mouth is there. On
    // the way out the direction is reversed, to point back into the hill.
    if (inTunnel != wasInTunnel && index > 1) {
      AddPortal(mesh, library, from, inTunnel ? direction : -direction);
    }
    wasInTunnel = inTunnel;
    if (inTunnel) {
      // Without this, the run would go on after the hill and join its two sides with ballast and
      // rails straight through it.
      endRun();
      continue;
    }

    // The ground under a bridge lies below -0.3, more than 0.6 under the level bed of the track.
    const bool onBridge = terrain.HeightAt(ground) < Terrain::TrackBed - 0.6f;
    const bool simple = detail == TrackDetail::Simple && !onBridge;
    if (!simple) {
      endRun();
    }
    if (simple) {
      if (run.empty()) {
        run.push_back(from);
      }
      run.push_back(to);
      sincePier = PierSpacing;
    } else if (onBridge) {
      sincePier += length;
      // A pier stands at the start of the piece whose end completes the spacing. With pieces 2
      // long and a first pier at 0, the sum reaches 8 on the piece that starts at 8, so the next
      // pier stands there.
      AddBridgePiece(mesh, piece, terrain, sincePier >= PierSpacing);
      if (sincePier >= PierSpacing) {
        sincePier = 0;
      }
    } else {
      AddBallast(mesh, piece, ballast);
      sincePier = PierSpacing;
    }
    // The remainder carries over, so the spacing ignores where pieces meet. Pieces 2 long place
    // sleepers at 0 and 1.1 and leave 0.9; the next piece then places its first one 0.2 in.
    for (sinceSleeper += length; sinceSleeper >= SleeperSpacing; sinceSleeper -= SleeperSpacing) {
      const float back = (sinceSleeper - SleeperSpacing) / length;
      AddSleeper(mesh, to - along * std::min(back, 1.0f), direction, piece.Side, detail);
    }
    // On a bridge even the simple track needs its rails here, because its run was ended before the
    // bridge.
    if (!simple) {
      AddRails(mesh, piece);
    }
  }
  // Lays the run that is still open when the path ends on plain ground.
  endRun();
  return mesh;
}

}  // namespace Tavrin::Lumex
