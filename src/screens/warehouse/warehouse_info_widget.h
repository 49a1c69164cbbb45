// The warehouse screen's info widget: the warehouse's level and room, and the upgrade button with its gain and its
// requirement or price, or the max-level note.
#pragma once

#include "screens/warehouse/warehouse_services.h"

namespace Tavrin::Lumex {

class WarehouseInfoWidget : public Behaviour {
 public:
  Ref<Label> levelNumberText;
  Ref<Label> capacityCurrentText;
  Ref<Label> capacityAllText;
  Ref<Slider> capacitySlider;
  Ref<UIIconStrokeSectionsButton> upgradeButton;
  Ref<TextStyleChanger> upgradeButtonTextStyleChanger;
  Ref<InfoMaxLevel> maxLevelInfoButton;

  void UpdateInfo(std::int32_t level, std::int64_t usedCapacity, std::int64_t totalCapacity);
  void UpdateInfo(std::int32_t level, std::int64_t totalCapacity);
};
BOOST_DESCRIBE_STRUCT(WarehouseInfoWidget, (),
                      (levelNumberText, capacityCurrentText, capacityAllText, capacitySlider, upgradeButton,
                       upgradeButtonTextStyleChanger, maxLevelInfoButton))

// Fills the info widget: level and room, and either the upgrade button with its gain and its requirement or price, or
// the max-level note.
class WarehouseInfoWidgetHelper {
 public:
  WarehouseInfoWidgetHelper(WarehouseInfoWidget& widget, WarehouseServices services)
      : infoWidget(widget), services(std::move(services)) {}

  Task<> Load(std::int32_t level, std::int64_t used, std::int64_t total);
  void ShowMaxLevel();
  Task<> SetUpgradeButton();
  Task<> SetupUpgradeButton();
  void UpdateLevel(std::int32_t level, std::int64_t total) { infoWidget->UpdateInfo(level, total); }

 private:
  const WarehouseLevelDefinition* NextRow() const;

  Ref<WarehouseInfoWidget> infoWidget;
  WarehouseServices services;
};

}  // namespace Tavrin::Lumex
