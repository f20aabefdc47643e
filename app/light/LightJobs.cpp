/*
 * Runs the worker jobs that send the active light setting and the per-key colour set, plus the
 * UI-thread call that queues the light job. The layout passes between threads as a shared_ptr to
 * an immutable copy, guarded by a mutex, so the worker encodes against a layout that cannot change
 * under it.
 */
#include "app/light/LightJobs.h"

#include "app/light/KeyColours.h"
#include "app/light/LightRows.h"
#include "app/shell/JobCodes.h"
#include "app/shell/MainWindowWorker.h"

void LightJobs::SetLayout(const KeyLayout& layout) {
  // The copy is made before locking, so the lock covers only the pointer swap.
  auto snapshot = std::make_shared<const KeyLayout>(layout);
  std::lock_guard lock(mutex_);
  layout_ = std::move(snapshot);
}

bool LightJobs::RunWriteLight() {
  const int profile = store_.GetActiveProfile();
  std::vector<LightRecord> rows;
  store_.GetLights(profile, rows);
  const auto row = ListedOrFirst(ListedLightModes(rows, commands_.ConnectionMode()),
                                 store_.GetActiveLightMode(profile));
  if (!row) return false;
  return commands_.WriteLightSetting(LightSettingOf(*row, option_index_));
}

bool LightJobs::RunSelectKeySlot() {
  const int profile = store_.GetActiveProfile();
  LightRecord row;
  if (!store_.GetLight(profile, store_.GetActiveLightMode(profile), row)) return false;
  return commands_.WriteCustomLightMode(LightSettingOf(row, option_index_));
}

bool LightJobs::RunWriteKeyColours() {
  std::shared_ptr<const KeyLayout> layout;
  {
    std::lock_guard lock(mutex_);
    // Copying the pointer under the lock keeps this layout alive even if SetLayout replaces it
    // meanwhile.
    layout = layout_;
  }
  if (!layout) return false;
  return commands_.WritePerKeyColours(KeyColourTable(LoadKeyColours(store_), *layout));
}

bool QueueLightWrite(MainWindowWorker& worker) {
  return worker.QueueUnlessWaiting(kJobWriteLight);
}
