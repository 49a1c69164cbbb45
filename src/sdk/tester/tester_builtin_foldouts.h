// The overlay's own sections: the versions of the library's modules, basic facts about the app, and clean-up actions
// that each ask for a confirmation first.
#pragma once

#include "sdk/tester/tester_foldouts.h"

namespace Ombrel {

class ModuleInfoFoldout final : public ITesterGUIFoldout {
 public:
  std::string Name() const override { return "Core Module Versions"; }
  void FillContent(IElementFactory& factory) override;
};

class BasicAppInfoFoldout final : public ITesterGUIFoldout {
 public:
  std::string Name() const override { return "Basic App Info"; }
  void FillContent(IElementFactory& factory) override;
};

class CleanupFoldout final : public ITesterGUIFoldout {
 public:
  std::string Name() const override { return "Cleanup"; }
  void FillContent(IElementFactory& factory) override;
};

}  // namespace Ombrel
