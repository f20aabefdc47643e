#pragma once

#include <cstdint>
#include <functional>
#include <span>

#include "app/device/PositionBlock.h"

class KeyLayout;
class KeyboardCommands;

// One frame of live per-key colours, as the effects that follow something on the computer (the
// music, the screen) stream it: 3 bytes (red, green, blue) for each light position of the keyboard.
// Keys are found through the layout's key grid and placed at their colour positions.
class LiveColourFrame {
 public:
  // A colour value is 0x00BBGGRR; values below this count as dark.
  static constexpr uint32_t kLitFrom = 2;

  enum class SendResult {
    Sent,
    Dark,         // every key was dark: nothing was sent
    NotStreamed,  // this keyboard or its connection takes no live colours
    Failed,       // the keyboard did not take a report; the next frame sends again
  };

  // The colour of the key in grid `row` and `column`.
  using CellColour = std::function<uint32_t(int column, int row)>;
  // Told each key of the grid with its colour (for the keyboard view on the page).
  using KeyPainted = std::function<void(int code, uint32_t colour)>;

  // Paints the keys of the layout's grid, every other position black.
  void Paint(const KeyLayout& layout, const CellColour& colour, const KeyPainted& painted = {});

  // Whether some key of the last paint is lit.
  bool Lit() const { return lit_; }
  std::span<const uint8_t> Bytes() const { return table_.Bytes(); }

  // Streams the frame when some key is lit and the keyboard takes live colours.
  SendResult Send(KeyboardCommands& commands) const;

 private:
  PositionBlock table_ = PositionBlock::LiveColours();
  bool lit_ = false;
};
