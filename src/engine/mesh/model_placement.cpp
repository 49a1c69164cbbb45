/*
 * Gathers the placing options of a statement and turns them into one matrix per copy. ReadOption
 * is called once per option, and a later one overwrites an earlier one of its kind, except that
 * repeats and mirrors add up. Copies applies them in a fixed order, whatever order they were
 * written in: the part's own placement, repeats, ring, mirrors.
 */
#include "engine/mesh/model_placement.h"

#include <functional>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/mesh/mesh.h"

namespace Tavrin {
namespace {

// Limits one option, not the product of several.
constexpr int MostCopies = 200;

// Replaces each copy by `count` of them, each moved as `change` says for its number.
void Multiply(std::vector<glm::mat4>& copies, int count, const std::function<glm::mat4(float)>& change) {
  // Taken before the loop, because the copies are added to the same vector. Numbers start at 1,
  // since the originals stand for number 0.
  const std::size_t originals = copies.size();
  for (int number = 1; number < count; ++number) {
    for (std::size_t original = 0; original < originals; ++original) {
      // Multiplying from the left moves the copy along the model's axes, not along those of the
      // turned part.
      copies.push_back(change(static_cast<float>(number)) * copies[original]);
    }
  }
}

}  // namespace

bool ModelPlacement::ReadOption(Statement& statement) {
  if (statement.Accept("at")) {
    position = statement.Vector3();
  } else if (statement.Accept("scale")) {
    ReadScale(statement);
  } else if (statement.Accept("roll")) {
    roll = statement.Number();
  } else if (statement.Accept("tilt")) {
    tilt = statement.Number();
  } else if (statement.Accept("turn")) {
    turn = statement.Number();
  } else if (statement.Accept("repeat")) {
    // Braces fix the order of evaluation, so the count is read before the step.
    repeats.push_back({statement.Count(1, MostCopies), statement.Vector3()});
  } else if (statement.Accept("ring")) {
    ringCount = statement.Count(1, MostCopies);
  } else if (statement.Accept("mirror")) {
    ReadMirror(statement);
  } else {
    return false;
  }
  return true;
}

std::vector<glm::mat4> ModelPlacement::Copies(float lift) const {
  std::vector<glm::mat4> copies{FirstCopy(lift)};
  for (const Repeat& repeat : repeats) {
    // Each repeat multiplies what is there: a repeat of 3 and one of 2 give 6 copies, and a ring
    // of 4 makes them 24.
    Multiply(copies, repeat.Count, [&](float number) { return Placed(repeat.Step * number); });
  }

  // A ring of 4 adds copies at 90, 180 and 270 degrees round the model's origin. A count of 1 adds
  // none.
  const float ringStep = 360.0f / static_cast<float>(ringCount);
  Multiply(copies, ringCount, [&](float number) { return Placed(glm::vec3(0), ringStep * number); });

  for (const glm::vec3 mirror : mirrors) {
    // Mirrors work on the copies so far, so x and z together give four times as many.
    Multiply(copies, 2, [&](float) { return Placed(glm::vec3(0), 0, mirror); });
  }
  return copies;
}

void ModelPlacement::ReadScale(Statement& statement) {
  scale = glm::vec3(statement.Number());
  // One number scales all axes; a second one calls for a third.
  if (statement.IsNumberNext()) {
    scale.y = statement.Number();
    scale.z = statement.Number();
  }
  // The product is 0 as soon as one factor is. Negative factors pass.
  if (scale.x * scale.y * scale.z == 0) {
    statement.Fail("a scale cannot be 0");
  }
}

void ModelPlacement::ReadMirror(Statement& statement) {
  if (statement.Accept("x")) {
    mirrors.emplace_back(-1, 1, 1);
  } else {
    statement.Expect("z");
    mirrors.emplace_back(1, 1, -1);
  }
}

// A point is scaled first, then rolled, tilted, turned and moved. The lift is scaled but not
// rotated, so a lift of 1 at a y scale of 2 puts the origin 2 straight above the named point,
// however the part leans.
glm::mat4 ModelPlacement::FirstCopy(float lift) const {
  glm::mat4 matrix = Placed(position + glm::vec3(0, lift * scale.y, 0), turn);
  matrix = glm::rotate(matrix, glm::radians(-tilt), glm::vec3(1, 0, 0));
  matrix = glm::rotate(matrix, glm::radians(roll), glm::vec3(0, 0, 1));
  return glm::scale(matrix, scale);
}

}  // namespace Tavrin
