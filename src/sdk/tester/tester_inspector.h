// Two of the overlay's own sections, off unless the configuration enables them: a simple inspector of the loaded
// scenes (objects, their children and their behaviours' described fields, which it shows and lets a tester change),
// and a slider for each value that a scene's behaviour offers testers as a custom parameter.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "sdk/tester/tester_foldouts.h"

namespace Ombrel {

// A behaviour that offers testers a slider over one of its values.
class ICustomParameter {
 public:
  virtual ~ICustomParameter() = default;

  virtual std::string ParameterName() const = 0;
  virtual float Value() const = 0;
  virtual void SetValue(float value) = 0;
  // x the least, y the most.
  virtual glm::vec2 Range() const = 0;
};

class BasicInspectorFoldout final : public ITesterGUIFoldout {
 public:
  std::string Name() const override { return "Basic Inspector"; }
  void FillContent(IElementFactory& factory) override;

 private:
  // What the foldouts of the latest build fill through, made anew at each build.
  std::shared_ptr<std::vector<std::shared_ptr<IElementFactory>>> built;
};

class CustomParameters final : public ITesterGUIFoldout {
 public:
  std::string Name() const override { return "Custom Params"; }
  void FillContent(IElementFactory& factory) override;
};

}  // namespace Ombrel
