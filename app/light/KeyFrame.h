#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "app/light/ColourSchemes.h"
#include "app/model/KeyLayout.h"

class KeyboardCommands;

// One key's colour in a live frame.
struct FrameKeyColour {
  uint8_t code = 0;
  uint32_t colour = 0;  // 0x00BBGGRR
};

// The colours the keys take in one frame, and whether any of them shows (2 or more).
struct KeyFrame {
  std::vector<FrameKeyColour> keys;
  bool lit = false;
};

// Where key row `row` of `rows` and key column `col` of `cols` look in the picture; -1 when the
// count is 0. Counts above the light matrix (8 rows, 32 columns) are taken as its size.
int PictureRowOfKeyRow(int row, int rows);
int PictureColumnOfKeyColumn(int col, int cols);

// Samples the picture at every key of the layout's light matrix.
KeyFrame SampleKeyFrame(const KeyLayout& layout, const Picture& picture);

// The live colour table: 3 bytes (red, green, blue) at 3 x the key's light position; keys without
// a position below 200 are left out.
std::array<uint8_t, 600> LiveColourTable(const KeyLayout& layout, const KeyFrame& frame);

// Streams the frame when a key shows and the keyboard is on its cable (a wireless link cannot carry
// the stream: the colours are then shown on screen only). True when a stream was sent in full.
bool StreamKeyFrame(KeyboardCommands& commands, const KeyLayout& layout, const KeyFrame& frame);
