// Texts that answer each key as itself, marked, so that a test sees which key a screen or view asked for.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "sdk/texts/texts.h"

namespace Tavrin::Lumex::Testing {

class KeyTexts final : public ITextsApi {
 public:
  std::string LanguageName() const override { return "English"; }
  Task<> SelectUserLanguage(std::string /*languageName*/) override { return {}; }
  std::string GetText(std::string_view textId) const override { return "<" + std::string(textId) + ">"; }
  std::string GetText(std::string_view textId, std::span<const TextParameter> /*parameters*/) const override {
    return GetText(textId);
  }
  std::string GetText(std::string_view textId, std::span<const std::string> /*values*/) const override {
    return GetText(textId);
  }
  std::string FormatTime(TimeSpan /*span*/) const override { return {}; }
  std::string FormatTimeFull(TimeSpan /*span*/) const override { return {}; }
  Task<> Load() override { return {}; }
};

}  // namespace Tavrin::Lumex::Testing
