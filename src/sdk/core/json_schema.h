// Facts about configuration fields in the terms of a JSON schema: numeric bounds, lengths and patterns of texts,
// titles and descriptions, whether remote configuration may change a field, and at which level of detail an editor
// shows it. The authoring tools read them to build the configuration's schema and its editing view; the running game
// only carries them, as constants beside the fields they describe.
#pragma once

#include <string_view>
#include <type_traits>

namespace Ombrel::JsonSchema {

enum class DisplayFidelityLevel { All = 0, Default = 1, Advanced = 2, Basic = 3 };

// The red that editors paint a value breaking a length or pattern rule.
struct HighlightColour {
  float Red = 1;
  float Green = 0;
  float Blue = 0;
  float Alpha = 1;
};

// Whether a numeric bound suits a field of that type: any number but a truth value or a character.
template <typename Field>
constexpr bool IsNumericField() {
  return std::is_arithmetic_v<Field> && !std::is_same_v<Field, bool> && !std::is_same_v<Field, char> &&
         !std::is_same_v<Field, char8_t> && !std::is_same_v<Field, char16_t> && !std::is_same_v<Field, char32_t>;
}

// What every marker of a field may add to the editor's label: nothing, unless it says otherwise.
constexpr std::string_view BuildLabel(std::string_view label) {
  return label;
}

// A bound, inclusive unless `Exclusive`; the two plain ones only on numeric fields.
template <std::string_view const& Inclusive, std::string_view const& ExclusiveName, bool NumericOnly>
struct Bound {
  float Value = 0;
  bool Exclusive = false;

  constexpr std::string_view SchemaPropertyName() const { return Exclusive ? ExclusiveName : Inclusive; }
  template <typename Field>
  static constexpr bool Validate() {
    return !NumericOnly || IsNumericField<Field>();
  }
};

namespace Keys {
inline constexpr std::string_view Maximum = "maximum";
inline constexpr std::string_view ExclusiveMaximum = "exclusiveMaximum";
inline constexpr std::string_view Minimum = "minimum";
inline constexpr std::string_view ExclusiveMinimum = "exclusiveMinimum";
inline constexpr std::string_view AlgorithmMaximum = "algorithmMaximum";
inline constexpr std::string_view AlgorithmExclusiveMaximum = "algorithmExclusiveMaximum";
inline constexpr std::string_view AlgorithmMinimum = "algorithmMinimum";
inline constexpr std::string_view AlgorithmExclusiveMinimum = "algorithmExclusiveMinimum";
}  // namespace Keys

using JsonMaximumAttribute = Bound<Keys::Maximum, Keys::ExclusiveMaximum, true>;
using JsonMinimumAttribute = Bound<Keys::Minimum, Keys::ExclusiveMinimum, true>;
using JsonAlgorithmMaximumAttribute = Bound<Keys::AlgorithmMaximum, Keys::AlgorithmExclusiveMaximum, false>;
using JsonAlgorithmMinimumAttribute = Bound<Keys::AlgorithmMinimum, Keys::AlgorithmExclusiveMinimum, false>;

struct JsonAlgorithmDeviationAttribute {
  static constexpr std::string_view SchemaPropertyName = "algorithmDeviation";
  float Value = 0;
};

struct JsonAlgorithmPercentageDeviationAttribute {
  static constexpr std::string_view SchemaPropertyName = "algorithmPercentageDeviation";
  float Value = 0;
};

struct JsonMultipleOfAttribute {
  static constexpr std::string_view SchemaPropertyName = "multipleOf";
  float Value = 0;

  // Whatever the field's type, a multiple of nothing or less means nothing.
  constexpr bool Validate() const { return Value > 0; }
};

struct JsonMaxLengthAttribute {
  static constexpr std::string_view SchemaPropertyName = "maxLength";
  static constexpr HighlightColour Highlight{};
  int MaxLength = 0;
};

struct JsonMinLengthAttribute {
  static constexpr std::string_view SchemaPropertyName = "minLength";
  static constexpr HighlightColour Highlight{};
  int MinLength = 0;
};

struct JsonPatternAttribute {
  static constexpr std::string_view SchemaPropertyName = "pattern";
  static constexpr HighlightColour Highlight{};
  // A regular expression.
  std::string_view Pattern;
};

// The text is edited in a box of several lines; the schema has no word for it.
struct JsonTextAreaAttribute {};

struct JsonTitleAttribute {
  static constexpr std::string_view SchemaPropertyName = "title";
  std::string_view Title;
};

// Shown to the editor; the schema has no word for it.
struct JsonDescriptionAttribute {
  std::string_view Description;
};

struct JsonUniqueItemsAttribute {
  static constexpr std::string_view SchemaPropertyName = "uniqueItems";
};

struct JsonDisableRemoteChangesAttribute {
  static constexpr std::string_view SchemaPropertyName = "disableRemoteChanges";
};

struct JsonDisplayFidelityAttribute {
  static constexpr std::string_view SchemaPropertyName = "displayFidelityLevel";
  DisplayFidelityLevel Value = DisplayFidelityLevel::Default;
};

}  // namespace Ombrel::JsonSchema
