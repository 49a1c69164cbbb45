// What the destination screens' tests stand on besides the client world: a main map that shows nothing, and texts
// that answer every key with a sentence of its own, so that a test tells a looked-up text from a raw key.
#pragma once

#include <fmt/format.h>

#include "framework/navigation/displayable.h"
#include "sdk/texts.h"

namespace Tavrin::Lumex::Testing {

class MapViewController final : public ViewController<EmptyView> {
 protected:
  std::string OnGetViewKey() const override { return "Map"; }
  Task<> OnTransitionIn(TransitionInfoPtr /*info*/) override { co_return; }
  Task<> OnTransitionOut(TransitionInfoPtr /*info*/) override { co_return; }
  Task<GameView*> GetView(ViewProvider* /*provider*/, std::string key) override {
    co_return &Loop().ActiveScene().CreateObject(key).AddBehaviour<EmptyView>();
  }
};

class MainState : public Displayable {
 public:
  explicit MainState(ViewVortexManager& manager) : Displayable(manager, std::make_unique<MapViewController>()) {}

 protected:
  void OnEventRegister(EventBuilder& /*events*/) override {}
  Task<> OnTransitionIn(TransitionInfoPtr /*info*/) override { co_return; }
  Task<> OnTransitionOut(TransitionInfoPtr /*info*/) override { co_return; }
};

class SpelledTexts final : public ITextsApi {
 public:
  std::string LanguageName() const override { return "English"; }
  Task<> SelectUserLanguage(std::string /*languageName*/) override { co_return; }
  Task<> Load() override { co_return; }
  std::string GetText(std::string_view textId) const override { return "text of " + std::string(textId); }
  std::string GetText(std::string_view textId, std::span<const TextParameter> /*parameters*/) const override {
    return GetText(textId);
  }
  std::string GetText(std::string_view textId, std::span<const std::string> /*values*/) const override {
    return GetText(textId);
  }
  std::string FormatTime(TimeSpan span) const override { return fmt::format("{}s", span.TotalSeconds()); }
  std::string FormatTimeFull(TimeSpan span) const override { return FormatTime(span); }
};

}  // namespace Tavrin::Lumex::Testing
