/*
 * Turns a per-cell colour callback into one live frame: each key of the layout's grid is placed at
 * its colour position as red, green and blue bytes. Send streams the frame only when some key is
 * lit and the keyboard and its connection take live colours.
 */
#include "app/light/LiveColourFrame.h"

#include "app/device/CommandFamily.h"
#include "app/device/KeyboardCommands.h"
#include "app/model/KeyLayout.h"

void LiveColourFrame::Paint(const KeyLayout& layout, const CellColour& colour,
                            const KeyPainted& painted) {
  // Clearing first leaves black every position that no key reaches, and lit_ is recomputed from
  // this paint alone.
  table_.Clear();
  lit_ = false;
  for (int column = 0; column < layout.ColCount(); ++column) {
    for (int row = 0; row < layout.RowCount(); ++row) {
      const uint8_t code = layout.MatrixCode(row, column);
      if (code == KeyLayout::kEmptyCell) continue;
      const uint32_t value = colour(column, row) & 0xFFFFFF;
      // Any non-zero green or blue byte makes the value at least 0x100, so only a lone red byte of
      // 0 or 1 counts as dark.
      lit_ |= value >= kLitFrom;
      if (painted) painted(code, value);
      const uint8_t rgb[3] = {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8),
                              static_cast<uint8_t>(value >> 16)};
      // A key without a colour position has no light to send to.
      table_.Set(layout.ColourPosition(code), rgb);
    }
  }
}

LiveColourFrame::SendResult LiveColourFrame::Send(KeyboardCommands& commands) const {
  if (!lit_) return SendResult::Dark;
  if (!StreamsLiveColours(commands.DeviceType(), commands.ConnectionMode()))
    return SendResult::NotStreamed;
  return commands.SendLiveFrame(Bytes()) ? SendResult::Sent : SendResult::Failed;
}
