#pragma once

#include <string>

#include "app/light/MusicSettings.h"

class DataStore;

// The gain the gain slider (0 to 200) gives: five times its value.
int GainOfSlider(int slider);
int SliderOfGain(int gain);

// The settings of the selected music layer. When the store has no layer (or its selected row is
// missing), layer 1 is made with `layer_name` and selected; if that fails too, the start settings
// are used.
MusicSettings LoadMusicLayer(DataStore& store, bool rgb_keyboard, const std::wstring& layer_name);

// Stores the settings in layer 1, the layer the visualizer uses.
bool StoreMusicLayer(DataStore& store, const MusicSettings& settings);
