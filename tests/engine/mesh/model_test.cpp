/*
 * Builds models from short texts in the model language and measures the resulting mesh, marks and
 * error messages, then loads the shipped models and draws a small picture. Most tests go through
 * one helper that wraps their statements in a file with a single model and returns it built.
 * Shapes are judged by bounds and signed volume rather than by their vertices, so a shape may be
 * cut into other triangles without touching the tests. The shipped models are read from the
 * content folder, which therefore has to be in place.
 */
#include <gmock/gmock.h>

#include "base/paths.h"
#include "engine/mesh/model_library.h"
#include "engine/mesh/model_picture.h"

namespace Tavrin {
namespace {

using testing::HasSubstr;
using testing::ThrowsMessage;

Model Build(const std::string& statements) {
  ModelLibrary library;
  library.AddFile("test.model", "colour red #ff0000\nmodel Test\n" + statements);
  return library.Build("Test");
}

// Positive only when the surface is closed round its inside with every triangle facing out.
float Volume(const Mesh& mesh) {
  const auto corner = [&](std::size_t index) { return mesh.Vertices()[mesh.Indices()[index]].Position; };
  float volume = 0;
  for (std::size_t index = 0; index < mesh.Indices().size(); index += 3) {
    // Adds the signed volume of the tetrahedron between the origin and the triangle. For a closed
    // surface the parts outside it cancel out, so the origin need not lie inside; a triangle wound
    // the wrong way counts with the wrong sign.
    volume += glm::dot(corner(index), glm::cross(corner(index + 1), corner(index + 2))) / 6;
  }
  return volume;
}

void ExpectNear(glm::vec3 actual, glm::vec3 expected) {
  EXPECT_LT(glm::distance(actual, expected), 0.001f) << actual.x << ", " << actual.y << ", " << actual.z;
}

TEST(Model, EveryShapeFillsItsBoxAndFacesOutwards) {
  struct Case {
    std::string Kind;
    std::string Options;
    float ShareOfBox;
  };
  // The shares follow from geometry: a pyramid fills 1/3 of its box, an elliptic cylinder pi/4 =
  // 0.785, a cone pi/12 = 0.26, a sphere or a half ellipsoid pi/6 = 0.52. The tolerance of 0.02
  // leaves room for the flat sides of round shapes.
  const Case cases[] = {{"box", "", 1},
                        {"box", "taper 0", 1 / 3.0f},
                        {"box", "bevel 0.2", 0.97f},
                        {"prism", "axis z", 0.5f},
                        {"wedge", "", 0.5f},
                        {"roof", "", 0.075f},
                        {"cylinder", "axis x sides 32", 0.785f},
                        {"cone", "axis z sides 32", 0.26f},
                        {"arch", "sides 32", 0.785f},
                        {"sphere", "sides 32", 0.52f},
                        {"dome", "sides 32", 0.52f}};

  for (const Case& shape : cases) {
    SCOPED_TRACE(shape.Kind + " " + shape.Options);
    const Mesh mesh = Build(shape.Kind + " red 2 4 6 at 10 1 -5 " + shape.Options).Geometry;

    // The place given by "at" is the middle of the base, not of the box: x and z reach half the
    // size to both sides, 10 ± 1 and -5 ± 3, while y runs from 1 up to 1 + 4.
    ExpectNear(mesh.GetBounds().Min, {9, 1, -8});
    ExpectNear(mesh.GetBounds().Max, {11, 5, -2});
    EXPECT_NEAR(Volume(mesh) / (2 * 4 * 6), shape.ShareOfBox, 0.02f);
  }
}

TEST(Model, CopiesAreRepeatedThenMirroredAndStayRightSideOut) {
  const Model model = Build(R"(group at 3 0 0 mirror x repeat 2 0 0 5
                                 box red 1 1 1
                                 mark smoke at 0 2 0
                               end)");

  // Two repeats, mirrored, make four unit boxes. Mirroring turns the winding of triangles round,
  // so without turning it back the mirrored pair would count as -2 and the sum would be 0.
  EXPECT_NEAR(Volume(model.Geometry), 4, 0.001f);
  ASSERT_EQ(model.Marks.size(), 4u);
  // The last copy is the mirrored second repeat: group 3, step 5 along z and mark height 2 give
  // (3, 2, 5), and the mirror flips x about the parent's origin, not the group's.
  ExpectNear(model.Marks.back().Position, {-3, 2, 5});
}

TEST(Model, TurnsAsTheGuideSays) {
  const auto markAfter = [](const std::string& turn, const std::string& place) {
    return Build("group " + turn + "\nmark m at " + place + "\nend").Marks.front().Position;
  };

  ExpectNear(markAfter("turn 90", "0 0 1"), {1, 0, 0});
  ExpectNear(markAfter("tilt 90", "0 0 1"), {0, 1, 0});
  ExpectNear(markAfter("roll 90", "1 0 0"), {0, 1, 0});
}

TEST(Model, ReplacedColoursReachNestedModels) {
  const Model model = Build(R"(use Engine with body=#0000ff*0.5
                               model Engine
                                 colour body red
                                 use Wheel
                               model Wheel
                                 colour body #00ff00  # Its own colour gives way too.
                                 box body 1 1 1)");

  // Blue times 0.5 gives (0, 0, 0.5). Engine hands the replacement on to Wheel without naming it,
  // and it beats the colours that both declare.
  ExpectNear(model.Geometry.Vertices().front().Colour, {0, 0, 0.5f});
}

TEST(Model, MistakesNameFileAndLine) {
  const std::pair<std::string, std::string> cases[] = {{"blob red 1 1 1", "unknown statement 'blob'"},
                                                       {"box teal 1 1 1", "unknown colour 'teal'"},
                                                       {"box red 1 1", "the line ends too early"},
                                                       {"box red 1 0 1", "expected a number above 0"},
                                                       {"box red 1 1 1 twist 4", "unexpected 'twist'"},
                                                       {"box red 1 1 1 ring 1e9", "expected a whole number"},
                                                       {"group", "this group has no 'end'"},
                                                       {"use Other", "unknown model 'Other'"},
                                                       {"use Test", "'Test' uses itself"},
                                                       {"model Test", "test.model already has a model 'Test'"}};

  for (const auto& [statement, problem] : cases) {
    EXPECT_THAT([&] { Build(statement); }, ThrowsMessage<DescriptionError>(HasSubstr("test.model:3: " + problem)));
  }
}

TEST(Model, EveryShippedModelBuilds) {
  ModelLibrary library;
  library.AddFolder(ContentFolder() / "models");

  for (const std::string& name : library.Names()) {
    // Expects rather than asserts, so one broken model does not hide the others.
    EXPECT_NO_THROW(library.Get(name)) << name;
  }
}

// The map draws many trains and destinations at once, so each kind keeps to the triangles that models.md allows it.
std::size_t TriangleBudget(const std::string& name) {
  // The first match wins, so this prefix goes before the endings: a name such as "WagonTender"
  // gets 350, not 900.
  if (name.starts_with("Wagon") || name.starts_with("Gears_Wagon_")) {
    return 350;
  }
  if (name.starts_with("Loco_") || name.starts_with("DepotTrain_") || name.ends_with("Engine") ||
      name.ends_with("Tender")) {
    return 900;
  }
  return 3000;
}

TEST(Model, EveryShippedModelKeepsWithinItsTriangleBudget) {
  ModelLibrary library;
  library.AddFolder(ContentFolder() / "models");

  for (const std::string& name : library.Names()) {
    // The budget itself is already too much: a wagon of 350 triangles fails, one of 349 passes.
    EXPECT_LT(library.Get(name)->Geometry.TriangleCount(), TriangleBudget(name)) << name;
  }
}

TEST(ModelPicture, ShowsTheNearestFaceOnATransparentGround) {
  const Mesh mesh = Build("box red 4 4 1\nbox #0000ff 2 2 1 at 0 1 -2\nbox #00ff00 2 2 1 at 0 1 2").Geometry;

  const Picture picture = DrawModelPicture(mesh, {64, 32}, {});

  // Four bytes a pixel, row after row of 64: pixel (32, 16) begins at (16 * 64 + 32) * 4 = 4224.
  const auto pixel = [&](int x, int y) { return std::span(picture.Bytes).subspan((y * 64 + x) * 4, 4); };
  // The default view looks from the side of negative z, so the blue box hides the red one in the
  // middle, and the green one behind shows nowhere in these samples. Shading may darken a colour,
  // hence the lower bound of 200 instead of 255.
  EXPECT_THAT(pixel(32, 16), testing::ElementsAre(0, 0, testing::Gt(200), 255));
  EXPECT_THAT(pixel(21, 16), testing::ElementsAre(testing::Gt(200), 0, 0, 255));
  EXPECT_THAT(pixel(2, 16), testing::Each(0));
}

}  // namespace
}  // namespace Tavrin
