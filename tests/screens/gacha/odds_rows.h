// What the odds dialog shows, row by row, for the tests of the screens that open it.
#pragma once

#include <string>
#include <vector>

#include "engine/scene/scene_object.h"
#include "screens/gacha/gacha_cards.h"
#include "widgets/controls/value_widgets.h"

namespace Tavrin::Lumex::Testing {

// Each shown row's chance, in the rows' order.
inline std::vector<std::string> OddsRows(const GachaContentDialog& dialog) {
  std::vector<std::string> chances;
  for (const auto& row : dialog.contentWidget->rewardContainer->Children()) {
    if (const auto* widget = row->Get<CurrencyWidget>(); widget && row->ActiveSelf()) {
      chances.push_back(widget->amount->Text());
    }
  }
  return chances;
}

// Each shown row's icon, in the rows' order.
inline std::vector<std::string> OddsIcons(const GachaContentDialog& dialog) {
  std::vector<std::string> icons;
  for (const auto& row : dialog.contentWidget->rewardContainer->Children()) {
    if (const auto* widget = row->Get<CurrencyWidget>(); widget && row->ActiveSelf()) {
      icons.push_back(widget->uiIconStrokeGroup->icon->AssignedKey());
    }
  }
  return icons;
}

}  // namespace Tavrin::Lumex::Testing
