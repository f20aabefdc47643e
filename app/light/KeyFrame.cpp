/*
 * Samples the colour picture at every key of a layout's light matrix and streams the result to the
 * keyboard. SampleKeyFrame maps each key's matrix row and column to a picture point.
 * LiveColourTable packs the sampled colours by light position, and StreamKeyFrame sends that table
 * only when a key is lit and the connection mode is 0.
 */
#include "app/light/KeyFrame.h"

#include <algorithm>

#include "app/device/KeyboardCommands.h"

namespace {

constexpr int kMaxLightPosition = 200;

}  // namespace

int PictureRowOfKeyRow(int row, int rows) {
  rows = std::min(rows, KeyLayout::kMatrixRows);
  if (rows <= 0) return -1;
  // Worked example: rows = 6 gives step = 62 / 6 = 10, so row 0 samples y = 7 and row 5 samples y
  // = 57; the top two picture rows are never sampled.
  const int step = (kPictureHeight - 2) / rows;
  return std::clamp(static_cast<int>(row * step + 2 + step * 0.5), 0, kPictureHeight - 1);
}

int PictureColumnOfKeyColumn(int col, int cols) {
  cols = std::min(cols, KeyLayout::kMatrixCols);
  if (cols <= 0) return -1;
  // Worked example: cols = 20 spaces columns 254 / 20 = 12 apart, so column 19 samples x = 228.
  return std::clamp(col * ((kPictureWidth - 1) / cols), 0, kPictureWidth - 1);
}

KeyFrame SampleKeyFrame(const KeyLayout& layout, const Picture& picture) {
  KeyFrame frame;
  const int rows = layout.RowCount();
  const int cols = layout.ColCount();
  for (int row = 0; row < rows; ++row) {
    const int y = PictureRowOfKeyRow(row, rows);
    for (int col = 0; col < cols; ++col) {
      const uint8_t code = layout.MatrixCode(row, col);
      if (code == KeyLayout::kEmptyCell) continue;
      const int x = PictureColumnOfKeyColumn(col, cols);
      const uint32_t colour = picture[y * kPictureWidth + x];
      frame.keys.push_back({code, colour});
      // Colours 0 and 1 do not count as lit.
      if (colour >= 2) frame.lit = true;
    }
  }
  return frame;
}

std::array<uint8_t, 600> LiveColourTable(const KeyLayout& layout, const KeyFrame& frame) {
  std::array<uint8_t, 600> table{};
  for (const FrameKeyColour& key : frame.keys) {
    const int position = layout.ColourPosition(key.code);
    // Positions 0 to 199 fit the 600-byte table at 3 bytes each.
    if (position < 0 || position >= kMaxLightPosition) continue;
    table[3 * position] = static_cast<uint8_t>(key.colour & 0xFF);
    table[3 * position + 1] = static_cast<uint8_t>(key.colour >> 8 & 0xFF);
    table[3 * position + 2] = static_cast<uint8_t>(key.colour >> 16 & 0xFF);
  }
  return table;
}

bool StreamKeyFrame(KeyboardCommands& commands, const KeyLayout& layout, const KeyFrame& frame) {
  if (!frame.lit || commands.ConnectionMode() != 0) return false;
  const auto table = LiveColourTable(layout, frame);
  return commands.SendLiveFrame(table);
}
