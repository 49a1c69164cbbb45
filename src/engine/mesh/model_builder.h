#pragma once

#include <span>

#include "engine/mesh/model_library.h"

namespace Tavrin {

// Carries out the statements of one model.
class ModelBuilder {
 public:
  // `colours` are those known so far; `replacedColours` hold over whatever the model defines itself.
  ModelBuilder(const ModelLibrary& library, ColourTable colours, ColourTable replacedColours, int depth = 0);

  Model Build(std::string_view name);

 private:
  // Builds up to the `end` of the group that `opening` began, or to the model's end when there is none.
  Model BuildParts(const Statement* opening);
  void DefineColour(Statement& statement);
  void AddGroup(Statement& statement, Model& model);
  void AddOtherModel(Statement& statement, Model& model) const;
  void AddBeam(Statement& statement, Model& model) const;
  void AddShape(Statement& statement, Model& model) const;
  Rgb ReadColour(Statement& statement) const;

  const ModelLibrary& library;
  ColourTable colours;
  ColourTable replacedColours;
  int depth;
  std::span<const Statement> remaining;
};

}  // namespace Tavrin
