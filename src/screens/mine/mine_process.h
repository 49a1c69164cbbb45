// The mine screen's model of a mine's production, which the screen and its train list share: the units lying at the
// mine, how far the running step has come, and whether the screen offers a refill. It reads the client's cached mine,
// the one record that the map and the other holders see too, and tells when the units change.
#pragma once

#include <cstdint>
#include <functional>

#include "base/clock.h"
#include "base/date_time.h"
#include "client/mine/mine_cache.h"
#include "model/mine/mine.h"

namespace Tavrin::Lumex {

class MineProcess {
 public:
  MineProcess(MineCache& mines, Id mineId, const MineDefinition& definition, const IClock& clock,
              std::function<void()> onValueChange);

  // The cached mine; null once the cache no longer holds it.
  Mine* TheMine() const { return mines.Find(mineId); }
  const MineDefinition& Definition() const { return definition; }
  // The row of the mine's present level; null when the definitions lack it.
  const MineLevelDefinition* LevelDefinition() const;

  // Whether the mine can load a train now, as the send request checks it.
  MineLoad Load(DateTime now) const { return mines.LoadFor(mineId, now); }
  bool IsGeneratingGoods() const;
  bool IsBelowPercentageThreshold() const;
  TimeSpan TimeLeft() const;

  // Re-reads the cached mine after it changed.
  void UpdateProcess();
  void Update();

  std::function<void()> onValueChange;
  std::int32_t CurrentAmount = 0;
  TimeSpan CurrentProgress;
  DateTime LastIncrementation;

 private:
  MineCache& mines;
  Id mineId;
  MineDefinition definition;
  const IClock& timeProvider;
};

}  // namespace Tavrin::Lumex
