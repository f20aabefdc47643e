#pragma once

#include "app/light/LiveColourFrame.h"
#include "app/model/KeyLayout.h"
#include "tests/app/device/ProtocolFixture.h"

// A keyboard of 21 key columns and 6 rows on the simulated keyboard. Every cell holds a key, code
// 1 + 21 x row + column; the cells in row order take the colour positions 0 to 109, so the last
// 16 cells of the bottom row have none.
class ScreenLightFixture : public ProtocolFixture {
 protected:
  static constexpr int kColumns = 21;
  static constexpr int kRows = 6;

  ScreenLightFixture() {
    KeyboardArea area;
    area.found = true;
    area.row_count = kRows;
    area.col_count = kColumns;
    layout_.SetKeyboard(area);
    for (int row = 0; row < kRows; ++row) {
      for (int column = 0; column < kColumns; ++column) {
        LayoutKey key;
        key.code = Code(column, row);
        key.key_index =
            row * kColumns + column < KeyLayout::kPositionCount ? row * kColumns + column : -1;
        key.cell = {row, column};
        layout_.AddKey(key);
      }
    }
  }

  static int Code(int column, int row) { return 1 + row * kColumns + column; }
  // The light position of the key in (column, row).
  int Position(int column, int row) const { return layout_.ColourPosition(Code(column, row)); }

  KeyLayout layout_;
};
