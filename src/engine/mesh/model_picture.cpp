/*
 * Draws a mesh in software into a picture with smooth edges and an ink outline. DrawModelPicture
 * turns the mesh towards the viewer, scales it to the canvas and fills the lit triangles that face
 * the viewer. The canvas holds several samples for each pixel, and each sample has a colour, a
 * depth and a distance to the model. The order is fixed: fill all triangles, then outline, then
 * average the samples down to pixels.
 */
#include "engine/mesh/model_picture.h"

#include <limits>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/mesh/lighting.h"
#include "engine/mesh/rasterize.h"

namespace Tavrin {
namespace {

constexpr int SamplesPerSide = 3;
constexpr float Nothing = std::numeric_limits<float>::max();
constexpr float OutlineShare = 0.013f;
constexpr float WidestRollingStock = 3.2f;
constexpr std::uint32_t Ink = 0x2b2f36;

// The picture at a higher resolution, before its edges are smoothed.
class Canvas {
 public:
  explicit Canvas(glm::ivec2 size) : size(size), samples(static_cast<std::size_t>(size.x) * size.y) {}

  // The smallest depth wins, so triangles may come in any order. A distance of 0 marks the sample
  // as part of the model, which is where the outline starts from.
  void Fill(const std::array<glm::vec3, 3>& triangle, Rgb colour) {
    Rasterize(triangle, size, [&](int x, int y, float depth) {
      if (Sample& sample = At(x, y); depth < sample.Depth) {
        sample = {.Colour = glm::vec4(colour, 1), .Depth = depth, .DistanceToModel = 0};
      }
    });
  }

  // The first sweep carries distances right and down, the second left and up, so together they
  // reach the samples on all sides. Samples at distance 0 keep their colour, so the ink lies round
  // the model and not on it.
  void Outline(float width) {
    SpreadDistances(1);
    SpreadDistances(-1);
    const glm::vec4 ink(RgbFromHex(Ink), 1);
    for (Sample& sample : samples) {
      if (sample.DistanceToModel > 0 && sample.DistanceToModel <= width) {
        sample.Colour = ink;
      }
    }
  }

  Picture Smoothed() {
    Picture picture{.Size = size / SamplesPerSide};
    for (int y = 0; y < picture.Size.y; ++y) {
      for (int x = 0; x < picture.Size.x; ++x) {
        // Uncovered samples are zero in all four channels, so the plain average is already
        // premultiplied. Three white samples out of nine give 1/3 in each channel, stored as 85.
        const glm::u8vec4 pixel(AverageOfPixel(x, y) * 255.0f + 0.5f);
        picture.Bytes.insert(picture.Bytes.end(), {pixel.r, pixel.g, pixel.b, pixel.a});
      }
    }
    return picture;
  }

 private:
  struct Sample {
    glm::vec4 Colour{0};
    float Depth = Nothing;
    // Adding 1 to the largest float leaves it unchanged, so samples that no distance has reached
    // stay beyond any outline width.
    float DistanceToModel = Nothing;
  };

  Sample& At(int x, int y) { return samples[static_cast<std::size_t>(y) * size.x + x]; }

  // One sweep of a chamfer distance transform, down the canvas (1) or up it (-1).
  void SpreadDistances(int step) {
    constexpr float Diagonal = 1.4142f;
    for (int row = 1; row < size.y - 1; ++row) {
      for (int column = 1; column < size.x - 1; ++column) {
        // Both loops leave out the border, so the neighbours read below exist. The upward sweep
        // mirrors the row and the column, so the neighbours it reads have been dealt with before.
        const int y = step > 0 ? row : size.y - 1 - row;
        const int x = step > 0 ? column : size.x - 1 - column;
        float& distance = At(x, y).DistanceToModel;
        // A sample diagonally next to the model gets 1.4142 instead of the 2 that two straight
        // steps would give, which keeps the outline round at corners.
        distance =
            std::min({distance, At(x - step, y).DistanceToModel + 1, At(x, y - step).DistanceToModel + 1,
                      At(x - 1, y - step).DistanceToModel + Diagonal, At(x + 1, y - step).DistanceToModel + Diagonal});
      }
    }
  }

  glm::vec4 AverageOfPixel(int x, int y) {
    glm::vec4 sum(0);
    for (int sample = 0; sample < SamplesPerSide * SamplesPerSide; ++sample) {
      // Sample 5 is column 2, row 1 of the pixel's block of 3 by 3.
      sum += At(x * SamplesPerSide + sample % SamplesPerSide, y * SamplesPerSide + sample / SamplesPerSide).Colour;
    }
    return sum / static_cast<float>(SamplesPerSide * SamplesPerSide);
  }

  glm::ivec2 size;
  std::vector<Sample> samples;
};

// Takes a point of the model to (column, row, depth) on a canvas that the model fills up to the margin.
glm::mat4 Framing(const Mesh& mesh, const glm::mat4& view, glm::vec2 canvasSize, float margin) {
  Bounds seen;
  for (const Vertex& vertex : mesh.Vertices()) {
    // Measured after the turn, as the model's outline in the picture differs from its own box.
    seen.Include(view * glm::vec4(vertex.Position, 1));
  }

  // The lower limit avoids a division by zero for a model with no extent in one direction. A
  // canvas of 192 with a margin of 6 leaves 180, so a model 2 wide gets 90 samples per unit. The
  // smaller fit serves both directions, which keeps the proportions.
  const glm::vec2 fit = (canvasSize - 2 * margin) / glm::max(glm::vec2(seen.Size()), 0.001f);
  const float scale = std::min(fit.x, fit.y);
  // Read from right to left: turn, centre on the origin, scale, move to the canvas centre. The y
  // scale is negative because rows count downwards, and depth stays unscaled.
  return Placed(glm::vec3(canvasSize * 0.5f, 0), 0, {scale, -scale, 1}) * Placed(-seen.Centre()) * view;
}

}  // namespace

PictureAngle FlatteringAngle(const Mesh& mesh) {
  const glm::vec3 size = mesh.GetBounds().Size();
  // A model 3 wide must be more than 3.45 long to count.
  const bool isRollingStock = size.x < WidestRollingStock && size.z > size.x * 1.15f;
  return isRollingStock ? PictureAngle{.Round = 118, .Down = 14} : PictureAngle{.Round = 24, .Down = 28};
}

Picture DrawModelPicture(const Mesh& mesh, glm::ivec2 size, PictureAngle angle) {
  const glm::ivec2 canvasSize = size * SamplesPerSide;
  // The width grows with the picture but is at least one pixel: 64 by 64 gives 0.83, raised to 1
  // and so 3 samples, while 256 by 256 gives 3.33 pixels or about 10 samples.
  const float outline = std::max(std::sqrt(static_cast<float>(size.x * size.y)) * OutlineShare, 1.0f) * SamplesPerSide;
  const glm::mat4 turn = Placed(glm::vec3(0), angle.Round);
  // The viewer looks along +z. Tipping by the negative angle gives the upward direction a negative
  // z, which shows the model's top.
  const glm::mat4 view = glm::rotate(glm::mat4(1), glm::radians(-angle.Down), glm::vec3(1, 0, 0)) * turn;
  // The margin holds the outline and one more pixel, so the ink is not cut off at the edge.
  const glm::mat4 framing = Framing(mesh, view, canvasSize, outline + SamplesPerSide);

  // The sun travels with the viewer, and stands lower than on the map, so that the side shown is the bright one.
  const Lighting lighting{.TowardsSun = glm::normalize(glm::vec3(-0.42f, 0.66f, -0.62f)), .Sun{0.6f, 0.54f, 0.42f}};

  Canvas canvas(canvasSize);
  const auto corner = [&](std::size_t index) -> const Vertex& { return mesh.Vertices()[mesh.Indices()[index]]; };
  const auto onCanvas = [&](std::size_t index) { return glm::vec3(framing * glm::vec4(corner(index).Position, 1)); };
  for (std::size_t index = 0; index < mesh.Indices().size(); index += 3) {
    const Vertex& first = corner(index);
    // A normal with negative z points at the viewer. The first corner's normal and colour stand
    // for the whole triangle.
    if ((glm::mat3(view) * first.Normal).z < 0) {
      // Lit with `turn` and not `view`, so looking down more steeply does not change the
      // brightness.
      const Rgb colour = glm::min(first.Colour * lighting.On(glm::mat3(turn) * first.Normal), 1.0f);
      canvas.Fill({onCanvas(index), onCanvas(index + 1), onCanvas(index + 2)}, colour);
    }
  }

  canvas.Outline(outline);
  return canvas.Smoothed();
}

}  // namespace Tavrin
