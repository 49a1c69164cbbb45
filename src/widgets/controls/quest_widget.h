// The quest the player tracks from the quest log, pinned to the main map: the task's resource and how much of it has
// been delivered, the quest giver, and a claim button once the task is done. The manager keeps the one widget and
// remembers the tracked quest station across runs; the claim button asks the screen to claim it.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <boost/describe.hpp>

#include "base/clock.h"
#include "base/types/ref.h"
#include "client/quest_station/quest_station_api.h"
#include "engine/animation/animator.h"
#include "engine/ui/widgets.h"
#include "framework/navigation/event_builder.h"
#include "framework/services/log_manager.h"
#include "framework/services/object_pool.h"
#include "model/common/definition_set.h"
#include "model/quest_station/quest_station.h"
#include "platform/preferences.h"
#include "widgets/controls/ui_button.h"
#include "widgets/player_prefs.h"
#include "widgets/visuals/images.h"

namespace Tavrin::Lumex {

namespace QuestWidgetConstants {
inline constexpr const char* QUEST_WIDGET_POOLABLE = "QuestWidget";
inline constexpr const char* QUEST_LOG_CURRENT_ID = "QUEST_LOG_CURRENT_ID";
inline constexpr const char* WIDGET_ANIMATOR_IN_PROGRESS = "InProgress";
inline constexpr const char* WIDGET_ANIMATOR_CLAIM = "ClaimStatic";
// Stored when nothing is tracked.
inline constexpr std::int32_t NotTracked = -1;
}  // namespace QuestWidgetConstants

enum class QuestProgressState : std::int32_t { InProgress = 0, Completed = 10 };

// One quest station as the client holds it, with its definition. The station is the client's copy of the moment: a
// model is looked up again rather than kept.
struct QuestStationModel {
  const Lumex::QuestStationDefinition* QuestStationDefinition = nullptr;
  std::shared_ptr<Lumex::QuestStation> QuestStation;
  const DefinitionSet* VersionContent = nullptr;

  // The task in hand; none once the station is finished.
  const QuestStationTaskDefinition* CurrentTask() const;
  // Delivered so far at that moment, counted on a copy so that looking books nothing.
  std::int32_t Progress(DateTime now) const;
};

// Finds a quest station of the loaded map by id; none when the map has no such station.
using QuestStationLookup = std::function<std::optional<QuestStationModel>(Id questStationId)>;

class QuestWidget : public Pooling::Poolable {
 public:
  Ref<Animator> animator;
  Ref<UIIconStrokeGroup> icon;
  Ref<UIAddressableImage> questGiverIcon;
  Ref<Label> progressLabel;
  Ref<Label> progressNumber;
  Ref<Slider> progressSlider;
  Ref<UIButton> completedButton;

  // False, leaving the widget as it was, when the task or its currency is missing.
  Task<bool> Setup(QuestStationModel model, DateTime now);
  void ChangeState(QuestProgressState state);
  void UpdateProgressData(std::int32_t newProgress);
  void Clear();

  std::int32_t ShownProgress() const { return shownProgress; }
  // The index of the task shown; none before the first set-up.
  std::optional<std::int32_t> ShownTask() const { return shownTask; }

 private:
  Logger logger = LogManager::GetLogger("QuestWidget");
  std::int32_t taskAmount = 0;
  std::optional<QuestProgressState> cashedQuestStated;
  std::int32_t shownProgress = 0;
  std::optional<std::int32_t> shownTask;
};
BOOST_DESCRIBE_STRUCT(QuestWidget, (),
                      (animator, icon, questGiverIcon, progressLabel, progressNumber, progressSlider, completedButton))

class QuestWidgetManager {
 public:
  QuestWidgetManager(PlayerPrefsUtils& prefs, Pooling::PoolManager& pool, QuestStationLookup stations,
                     const IClock& clock)
      : prefs(prefs), poolManager(pool), stations(std::move(stations)), clock(clock) {}

  // Spawns the tracked station's widget under the parent; its claim button fires on the bus.
  Task<> Load(SceneObject* parent, EventBuilder* events);
  bool QuestIsTracked(Id questStationId) const;
  // Tracks the station, or stops tracking it when it is the one tracked.
  void TrackQuest(Id questStationId);
  void UntrackQuest();
  // Takes the widget away and keeps what is tracked.
  void Clear();
  void RefreshQuestState();
  void RefreshQuestData();

  QuestWidget* Widget() const { return currentQuestWidget.Get(); }

  // The manager over the client's quest stations, keeping the tracked id in the device's preferences.
  static std::shared_ptr<QuestWidgetManager> Make(QuestStationCache& stations, const DefinitionSet& definitions,
                                                  Preferences& preferences, Pooling::PoolManager& pool,
                                                  const IClock& clock);

 private:
  std::int32_t TrackedId() const;
  // The tracked station as the client holds it now; the widget goes when it is gone.
  const QuestStationModel* Tracked();

  Logger logger = LogManager::GetLogger("QuestWidgetManager");
  PlayerPrefsUtils& prefs;
  Pooling::PoolManager& poolManager;
  QuestStationLookup stations;
  const IClock& clock;
  Ref<QuestWidget> currentQuestWidget;
  std::optional<QuestStationModel> trackedQuestStationModel;
};

}  // namespace Tavrin::Lumex
