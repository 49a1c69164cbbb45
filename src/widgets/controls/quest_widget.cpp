/*
 * Turns the station id saved in the preferences into one pooled widget and keeps that widget
 * current. Load looks the station up, spawns the widget unless one is held, and sets it up; the
 * two refresh methods then go through Tracked, which looks the station up again before they
 * compare it with what the widget shows. Clear hands the widget back but leaves the saved id, so a
 * later Load can show the same station again.
 */
#include "widgets/controls/quest_widget.h"

#include <fmt/format.h>

#include "engine/scene/scene_object.h"
#include "widgets/events/main_screen_events.h"

namespace Tavrin::Lumex {

// The station stores only the index of its task, and the definition supplies the task itself. Null
// stands for every reason to show nothing: no definition, no station, a completed station or no
// current task.
const QuestStationTaskDefinition* QuestStationModel::CurrentTask() const {
  if (!QuestStationDefinition || !QuestStation || QuestStation->IsCompleted || !QuestStation->CurrentQuestTask) {
    return nullptr;
  }
  return QuestStationDefinition->Task(QuestStation->CurrentQuestTask->DefinitionIndex);
}

std::int32_t QuestStationModel::Progress(DateTime now) const {
  if (!QuestStation) {
    return 0;
  }
  Lumex::QuestStation copy = *QuestStation;
  return GetCurrentTaskProgress(copy, now);
}

// The model comes by value, so this coroutine keeps its own copy while the pictures load, even if
// the manager replaces or drops its model meanwhile.
Task<bool> QuestWidget::Setup(QuestStationModel model, DateTime now) {
  const auto* task = model.CurrentTask();
  if (!task) {
    co_return false;
  }
  const auto* currency =
      model.VersionContent ? model.VersionContent->Find<CurrencyDefinition>(task->CurrencyDefinitionId) : nullptr;
  if (!currency) {
    logger.Error("Could not find currency definition with id: {0}", task->CurrencyDefinitionId.DefinitionId);
    co_return false;
  }
  // Both checks that can refuse the set-up are behind us; the widget changes only from here on.
  taskAmount = task->Amount;
  // Set before the first wait, so that a refresh during the picture loads finds the index already
  // matching and does not start a second set-up.
  shownTask = model.QuestStation->CurrentQuestTask->DefinitionIndex;
  const auto progress = model.Progress(now);
  progressLabel->SetText(currency->Name);
  UpdateProgressData(progress);
  co_await questGiverIcon->SetImage(model.QuestStationDefinition->Large2DAssetKey.value_or(""));
  co_await icon->LoadIconStrokeImage(currency->Asset2DKey.Asset2DKey);
  // Read again: deliveries may have arrived while the pictures loaded.
  ChangeState(model.Progress(now) >= task->Amount ? QuestProgressState::Completed : QuestProgressState::InProgress);
  co_return true;
}

// The remembered state lets a trigger fire once per change, however often a refresh asks for the
// same state. After Clear nothing is remembered, so the next call goes through.
void QuestWidget::ChangeState(QuestProgressState state) {
  if (cashedQuestStated == state) {
    return;
  }
  const bool completed = state == QuestProgressState::Completed;
  // A trigger the animator could not take yet would pull it back later.
  animator->ResetTrigger(completed ? QuestWidgetConstants::WIDGET_ANIMATOR_IN_PROGRESS
                                   : QuestWidgetConstants::WIDGET_ANIMATOR_CLAIM);
  animator->SetTrigger(completed ? QuestWidgetConstants::WIDGET_ANIMATOR_CLAIM
                                 : QuestWidgetConstants::WIDGET_ANIMATOR_IN_PROGRESS);
  cashedQuestStated = state;
}

void QuestWidget::UpdateProgressData(std::int32_t newProgress) {
  // An amount of 0 leaves the slider at 0, where the division would give infinity or NaN. Progress
  // 3 of 12 reads "3 / 12" and sets the slider to 0.25.
  const std::int32_t amount = taskAmount;
  shownProgress = newProgress;
  progressNumber->SetText(fmt::format("{} / {}", newProgress, amount));
  progressSlider->SetValue(amount > 0 ? static_cast<float>(newProgress) / static_cast<float>(amount) : 0.0f,
                           Notify::No);
}

void QuestWidget::Clear() {
  icon->Clear();
  progressLabel->SetText("");
  progressSlider->SetValue(0, Notify::No);
  // Forgetting the state makes the next set-up fire its trigger even when the new task is in the
  // same state as the last one.
  cashedQuestStated.reset();
  shownTask.reset();
  taskAmount = 0;
}

std::shared_ptr<QuestWidgetManager> QuestWidgetManager::Make(QuestStationCache& stations,
                                                             const DefinitionSet& definitions, Preferences& preferences,
                                                             Pooling::PoolManager& pool, const IClock& clock) {
  // Keeps the preferences wrapper and the manager in one allocation, because the manager holds the
  // wrapper by reference. The stations, definitions, pool and clock are only referred to and must
  // outlive the manager.
  struct Held {
    Held(QuestStationCache& stations, const DefinitionSet& definitions, Preferences& preferences,
         Pooling::PoolManager& pool, const IClock& clock)
        : prefs(preferences),
          manager(
              prefs, pool,
              [&stations, &definitions](Id id) -> std::optional<QuestStationModel> {
                auto* station = stations.Find(id);
                if (!station) {
                  return std::nullopt;
                }
                // The cache keeps the record; the model only borrows it for the moment.
                return QuestStationModel{stations.DefinitionOf(*station),
                                         std::shared_ptr<QuestStation>(std::shared_ptr<void>(), station), &definitions};
              },
              clock) {}
    // Declared before the manager, so it is built first and destroyed last.
    PlayerPrefsUtils prefs;
    QuestWidgetManager manager;
  };
  auto held = std::make_shared<Held>(stations, definitions, preferences, pool, clock);
  // Points at the manager but shares ownership of the whole Held, so the wrapper lives as long as
  // any copy of this pointer.
  return std::shared_ptr<QuestWidgetManager>(held, &held->manager);
}

std::int32_t QuestWidgetManager::TrackedId() const {
  return prefs.LoadInt(QuestWidgetConstants::QUEST_LOG_CURRENT_ID, QuestWidgetConstants::NotTracked);
}

// Does nothing when no station is tracked. An unknown id is logged and a finished station passed
// over, and both leave the tracked model empty, which makes the refresh methods return at once.
Task<> QuestWidgetManager::Load(SceneObject* parent, EventBuilder* events) {
  const auto id = TrackedId();
  if (id == QuestWidgetConstants::NotTracked) {
    co_return;
  }
  trackedQuestStationModel = stations ? stations(id) : std::nullopt;
  if (!trackedQuestStationModel) {
    logger.Error("QuestStation with id {0} does not exist", id);
    co_return;
  }
  // A finished station has no task left to show.
  if (!trackedQuestStationModel->CurrentTask()) {
    trackedQuestStationModel.reset();
    co_return;
  }
  // A widget held from an earlier Load is set up again in place; the parent matters only for a new
  // spawn.
  if (!currentQuestWidget) {
    currentQuestWidget =
        co_await poolManager.SpawnUnderParentAsync<QuestWidget>(QuestWidgetConstants::QUEST_WIDGET_POOLABLE, parent);
  }
  if (!co_await currentQuestWidget->Setup(*trackedQuestStationModel, clock.UtcNow())) {
    Clear();
    co_return;
  }
  // The id and the key are copied into the trigger, so a click does not depend on the model, which
  // each refresh replaces. The bus is captured as a pointer and must live as long as the trigger
  // can fire.
  const auto stationId = trackedQuestStationModel->QuestStation->Id;
  const auto giver = trackedQuestStationModel->QuestStationDefinition->Large2DAssetKey.value_or("");
  currentQuestWidget->completedButton->AddEventTrigger([events, stationId, giver] {
    events->FireEvent(QuestCompletedEvent{.QuestStationId = stationId, .QuestStationAsset2DKey = giver});
  });
}

bool QuestWidgetManager::QuestIsTracked(Id questStationId) const {
  return questStationId == TrackedId();
}

// Works as a toggle: with 7 saved, tracking 7 again untracks it and removes the widget, while
// tracking 9 just overwrites the 7. A new id is only saved here; Load is what shows it.
void QuestWidgetManager::TrackQuest(Id questStationId) {
  if (QuestIsTracked(questStationId)) {
    UntrackQuest();
    return;
  }
  prefs.SaveInt(QuestWidgetConstants::QUEST_LOG_CURRENT_ID, static_cast<int>(questStationId));
}

void QuestWidgetManager::UntrackQuest() {
  prefs.SaveInt(QuestWidgetConstants::QUEST_LOG_CURRENT_ID, QuestWidgetConstants::NotTracked);
  Clear();
}

// The widget is emptied before it goes back to the pool. Without a widget this only drops the
// model, so repeated calls do no harm.
void QuestWidgetManager::Clear() {
  if (auto* widget = currentQuestWidget.Get()) {
    widget->Clear();
    poolManager.Despawn(*widget);
  }
  currentQuestWidget = nullptr;
  trackedQuestStationModel.reset();
}

// Needs both a model and a widget, so it gives null until Load has got that far. The pointer leads
// into the manager's own member and holds only until the next lookup or Clear.
const QuestStationModel* QuestWidgetManager::Tracked() {
  if (!trackedQuestStationModel || !currentQuestWidget) {
    return nullptr;
  }
  // Looks up the id of the station on show, not the saved one, so a newly tracked station does not
  // replace it before the next Load.
  trackedQuestStationModel = stations ? stations(trackedQuestStationModel->QuestStation->Id) : std::nullopt;
  if (!trackedQuestStationModel) {
    Clear();
    return nullptr;
  }
  return &*trackedQuestStationModel;
}

void QuestWidgetManager::RefreshQuestState() {
  // Called for its effect too: it renews the member model that the lines below read.
  if (!Tracked()) {
    return;
  }
  const auto* task = trackedQuestStationModel->CurrentTask();
  // Its last task claimed, the station is finished and the widget goes.
  if (!task) {
    Clear();
    return;
  }
  // The next task after a claim: shown afresh.
  if (currentQuestWidget->ShownTask() != trackedQuestStationModel->QuestStation->CurrentQuestTask->DefinitionIndex) {
    // Not waited for, as this method is no coroutine; the set-up brings the labels, the pictures
    // and the state up to the new task.
    Detach(currentQuestWidget->Setup(*trackedQuestStationModel, clock.UtcNow()));
    return;
  }
  // Moves the widget only towards Completed; the way back to InProgress is a new set-up.
  if (trackedQuestStationModel->Progress(clock.UtcNow()) >= task->Amount) {
    currentQuestWidget->ChangeState(QuestProgressState::Completed);
  }
}

void QuestWidgetManager::RefreshQuestData() {
  if (!Tracked() || !trackedQuestStationModel->CurrentTask()) {
    return;
  }
  // Every tick, not only while trains are out: the delivery of the last one shows too.
  const auto progress = trackedQuestStationModel->Progress(clock.UtcNow());
  // Compared first, so that a tick without a delivery formats no text and touches no label.
  if (progress != currentQuestWidget->ShownProgress()) {
    currentQuestWidget->UpdateProgressData(progress);
  }
}

}  // namespace Tavrin::Lumex
