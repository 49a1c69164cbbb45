/*
 * Runs a model's statements from top to bottom, adding the geometry and marks of each to the
 * result. BuildParts takes statements off a list that nested groups share: the inner call stops
 * just past its 'end' and the outer one goes on from there. A statement reads its own words first
 * and leaves the rest of its line to ReadOptions. Colours count from where they are defined, and
 * another model is built by a new builder one level deeper.
 */
#include "engine/mesh/model_builder.h"

#include <functional>

#include <fmt/format.h>

#include "engine/mesh/model_placement.h"
#include "engine/mesh/shapes.h"

namespace Tavrin {
namespace {

// Limits how deep models may use one another, so a cycle ends in an error instead of endless
// recursion.
constexpr int DeepestUse = 16;
constexpr int FewestSides = 3;
constexpr int MostSides = 64;
constexpr int LargestSeed = 1'000'000;

ShapeKind ShapeKindOf(const Statement& statement) {
  static const std::map<std::string_view, ShapeKind> Kinds{
      {"box", ShapeKind::Box},     {"cylinder", ShapeKind::Cylinder}, {"cone", ShapeKind::Cone},
      {"prism", ShapeKind::Prism}, {"roof", ShapeKind::Roof},         {"arch", ShapeKind::Arch},
      {"wedge", ShapeKind::Wedge}, {"sphere", ShapeKind::Sphere},     {"dome", ShapeKind::Dome},
      {"rock", ShapeKind::Rock}};

  const auto found = Kinds.find(statement.Keyword());
  // Every keyword that BuildParts does not handle ends up here, a stray 'end' outside a group
  // included. Fail must not return, as the entry is read right after it.
  if (found == Kinds.end()) {
    statement.Fail(fmt::format("unknown statement '{}'", statement.Keyword()));
  }
  return found->second;
}

Axis ReadAxis(Statement& statement) {
  if (statement.Accept("x")) {
    return Axis::X;
  }
  if (statement.Accept("y")) {
    return Axis::Y;
  }
  statement.Expect("z");
  return Axis::Z;
}

// False means that the next word is none of these options, which lets ReadOptions end its loop.
bool ReadShapeOption(Statement& statement, Shape& shape) {
  if (statement.Accept("axis")) {
    shape.Along = ReadAxis(statement);
  } else if (statement.Accept("sides")) {
    shape.Sides = statement.Count(FewestSides, MostSides);
  } else if (statement.Accept("taper")) {
    shape.Taper.x = statement.Number();
    // One number tapers both ways alike: 'taper 0.5' gives (0.5, 0.5).
    shape.Taper.y = statement.IsNumberNext() ? statement.Number() : shape.Taper.x;
  } else if (statement.Accept("shift")) {
    shape.Shift = statement.Vector2();
  } else if (statement.Accept("bevel")) {
    shape.Bevel = statement.Number();
  } else if (statement.Accept("seed")) {
    shape.Seed = statement.Count(0, LargestSeed);
  } else {
    return false;
  }
  return true;
}

// Reads the rest of the line: placement options, mixed with those that `readOwnOption` knows.
ModelPlacement ReadOptions(Statement& statement, const std::function<bool()>& readOwnOption = {}) {
  ModelPlacement placement;
  // Options may come in any order. The loop stops at the first word that neither reader knows, and
  // ExpectEnd then checks that nothing is left over.
  while (placement.ReadOption(statement) || (readOwnOption && readOwnOption())) {
  }
  statement.ExpectEnd();
  return placement;
}

void AddCopies(const Model& part, const std::vector<glm::mat4>& copies, Model& model) {
  for (const glm::mat4& copy : copies) {
    model.Append(part, copy);
  }
}

void AddMark(Statement& statement, Model& model) {
  // A model holding only a mark at its origin goes through the same placing as geometry, so
  // several copies give several marks of one name.
  const Model mark{.Marks = {{.Name = statement.Word()}}};
  AddCopies(mark, ReadOptions(statement).Copies(), model);
}

}  // namespace

ModelBuilder::ModelBuilder(const ModelLibrary& library, ColourTable colours, ColourTable replacedColours, int depth)
    : library(library), colours(std::move(colours)), replacedColours(std::move(replacedColours)), depth(depth) {
  // The members are named through `this` because the parameters of the same names have been moved
  // from. Replacements are laid over the inherited colours and so win over them.
  for (const auto& [name, colour] : this->replacedColours) {
    this->colours[name] = colour;
  }
}

Model ModelBuilder::Build(std::string_view name) {
  remaining = library.SourceOf(name).Statements;
  return BuildParts(nullptr);
}

Model ModelBuilder::BuildParts(const Statement* opening) {
  Model model;
  while (!remaining.empty()) {
    // A copy, since reading uses up its words and the library's statement must stay whole for the
    // next use of the model.
    Statement statement = remaining.front();
    // Taken off before it is handled, so that a group's nested call begins with the statement
    // after the group's own line.
    remaining = remaining.subspan(1);

    const std::string& keyword = statement.Keyword();
    if (keyword == "end" && opening) {
      return model;
    }
    if (keyword == "colour") {
      DefineColour(statement);
    } else if (keyword == "group") {
      AddGroup(statement, model);
    } else if (keyword == "use") {
      AddOtherModel(statement, model);
    } else if (keyword == "mark") {
      AddMark(statement, model);
    } else if (keyword == "beam") {
      AddBeam(statement, model);
    } else {
      AddShape(statement, model);
    }
  }

  // Running out of statements is the normal end of a model, but inside a group it is an error,
  // reported at the line that opened the group.
  if (opening) {
    opening->Fail("this group has no 'end'");
  }
  return model;
}

void ModelBuilder::DefineColour(Statement& statement) {
  const std::string name = statement.Word();
  const Rgb colour = ReadColour(statement);
  statement.ExpectEnd();
  // A replaced colour beats the model's own definition, which is still read in full so that
  // mistakes in it are noticed.
  if (!replacedColours.contains(name)) {
    colours[name] = colour;
  }
}

void ModelBuilder::AddGroup(Statement& statement, Model& model) {
  // The options stand on the group's opening line, so they are read before its parts. The parts
  // are built once and then added at each placement.
  const ModelPlacement placement = ReadOptions(statement);
  AddCopies(BuildParts(&statement), placement.Copies(), model);
}

void ModelBuilder::AddOtherModel(Statement& statement, Model& model) const {
  const std::string name = statement.Word();
  if (!library.Contains(name)) {
    statement.Fail(fmt::format("unknown model '{}'", name));
  }
  if (depth >= DeepestUse) {
    statement.Fail(fmt::format("'{}' uses itself", name));
  }

  // Starts from the replacements given to this model, so they reach the models it uses as well;
  // pairs after 'with' override them.
  ColourTable replaced = replacedColours;
  const ModelPlacement placement = ReadOptions(statement, [&] {
    const bool hasReplacements = statement.Accept("with");
    // Takes words for as long as they hold a '=', then lets the placement options go on. 'with
    // wall=brick' replaces 'wall' by what 'brick' means in this model, not in the one being used.
    while (hasReplacements && statement.Peek().find('=') != std::string_view::npos) {
      const std::string pair = statement.Word();
      const std::size_t sign = pair.find('=');
      replaced[pair.substr(0, sign)] = ResolveColour(pair.substr(sign + 1), colours, statement);
    }
    return hasReplacements;
  });
  // The new builder works on its own copy of the colours: it sees those defined up to this line,
  // and what it defines does not come back.
  AddCopies(ModelBuilder(library, colours, replaced, depth + 1).Build(name), placement.Copies(), model);
}

void ModelBuilder::AddBeam(Statement& statement, Model& model) const {
  const Rgb colour = ReadColour(statement);
  const float thickness = statement.PositiveNumber();
  statement.Expect("from");
  const glm::vec3 from = statement.Vector3();
  statement.Expect("to");
  const glm::vec3 to = statement.Vector3();

  Shape options;
  // A beam shares the option reader with the shapes and has four sides unless the line says
  // otherwise.
  const ModelPlacement placement = ReadOptions(statement, [&] { return ReadShapeOption(statement, options); });
  AddCopies({MakeBeam(from, to, thickness, colour, options.Sides.value_or(4))}, placement.Copies(), model);
}

void ModelBuilder::AddShape(Statement& statement, Model& model) const {
  Shape shape{.Kind = ShapeKindOf(statement)};
  const Rgb colour = ReadColour(statement);
  // Braces fix the order of evaluation from left to right, so the numbers are read as x, y and z;
  // arguments in a plain call have no such order.
  shape.Size = {statement.PositiveNumber(), statement.PositiveNumber(), statement.PositiveNumber()};

  const ModelPlacement placement = ReadOptions(statement, [&] { return ReadShapeOption(statement, shape); });
  // Half the height goes along with the placement, 1.5 for a shape 3 high; groups, beams and used
  // models pass none.
  AddCopies({MakeShape(shape, colour)}, placement.Copies(shape.Size.y * 0.5f), model);
}

Rgb ModelBuilder::ReadColour(Statement& statement) const {
  // Looks only at colours known so far, so a definition has to come before its first use.
  return ResolveColour(statement.Word(), colours, statement);
}

}  // namespace Tavrin
