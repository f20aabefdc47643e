/*
 * Maps the stored music layer record to the visualizer's settings and back, and converts between
 * the gain slider and the gain. Loading falls back to creating and selecting a first layer when
 * the selected one cannot be read.
 */
#include "app/light/MusicLayer.h"

#include <algorithm>

#include "app/store/DataStore.h"

namespace {

constexpr int kStoredLayer = 1;
constexpr int kRgbBarScheme = 17;
constexpr int kPlainBarScheme = 1;

MusicSettings FromRecord(const MusicLayerRecord& record) {
  MusicSettings settings;
  settings.gain = record.fore_amplitude;
  settings.bar_scheme = record.foremode;
  settings.background_scheme = record.backmode;
  settings.background_brightness = std::clamp(record.backb_right, 0, 100);
  return settings;
}

}  // namespace

int GainOfSlider(int slider) {
  // Example: slider 54 gives 270, the start gain; a slider of -3 gives 0.
  return 5 * std::clamp(slider, 0, 200);
}

int SliderOfGain(int gain) {
  // Integer division, then held to 0..200: gain 274 gives 54, and 1003 gives 200.
  return std::clamp(gain / 5, 0, 200);
}

MusicSettings LoadMusicLayer(DataStore& store, bool rgb_keyboard, const std::wstring& layer_name) {
  MusicLayerRecord record;
  if (store.GetMusicLayer(store.GetSelectedMusicLayer(), record)) return FromRecord(record);
  // A layer is added only to an empty store; otherwise only the selection is retried.
  if (store.CountMusicLayers() == 0) {
    store.AddMusicLayer(layer_name, rgb_keyboard ? kRgbBarScheme : kPlainBarScheme);
  }
  store.SelectMusicLayer();
  if (store.GetMusicLayer(store.GetSelectedMusicLayer(), record)) return FromRecord(record);
  return MusicSettings{};
}

bool StoreMusicLayer(DataStore& store, const MusicSettings& settings) {
  MusicLayerRecord record;
  // The record is read first, so the fields the settings do not cover keep their stored values.
  if (!store.GetMusicLayer(kStoredLayer, record)) return false;
  record.fore_amplitude = settings.gain;
  record.foremode = settings.bar_scheme;
  record.backmode = settings.background_scheme;
  record.backb_right = settings.background_brightness;
  return store.UpdateMusicLayer(record);
}
