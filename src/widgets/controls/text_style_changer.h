// Switches a text's look with its meaning: a price the player can pay drawn normally, one they cannot in the error
// style. Each state maps to a named style of the theme's sheet.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <boost/describe.hpp>

#include "base/types/ref.h"
#include "engine/scene/behaviour.h"
#include "engine/ui/widgets.h"

namespace Tavrin::Lumex {

enum class TextStyleStates : std::int32_t {
  PrimaryDefault = 0,
  SecondaryDefault = 1,
  Success = 2,
  Error = 3,
  Normal = 4
};
BOOST_DESCRIBE_ENUM(TextStyleStates, PrimaryDefault, SecondaryDefault, Success, Error, Normal)

struct TextStyleData {
  std::string StyleName;
  TextStyleStates ColorState = TextStyleStates::Normal;
};
BOOST_DESCRIBE_STRUCT(TextStyleData, (), (StyleName, ColorState))

class TextStyleChanger : public Behaviour {
 public:
  // A styled label: it names the styles of its sheet and takes one.
  Ref<Label> textComponent;
  std::vector<TextStyleData> stylesData;

  // The first style mapped to the state; an unmapped state or a style the sheet lacks is reported and changes nothing.
  void SwitchColorState(TextStyleStates state);
};
BOOST_DESCRIBE_STRUCT(TextStyleChanger, (), (textComponent, stylesData))

}  // namespace Tavrin::Lumex
