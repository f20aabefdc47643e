#pragma once

#include <cstdint>
#include <vector>

#include "platform/Image.h"
#include "ui/core/Geometry.h"

namespace LumoUI {

// The pixels a key's rounded outline covers, drawn once per key size and then blended straight
// into the view's picture in any colour. The view outlines every key on every frame of live
// colours; stroking a hundred paths each time would cost several milliseconds, blending these
// few hundred pixels per key costs a fraction of one.
class OutlineMask {
 public:
  // The outline of a width x height rectangle with the given roundness and pen width, as
  // MRender::DrawRoundRectange draws it.
  OutlineMask(int width, int height, float roundness, float pen_width);

  // Blends the outline of the rectangle whose top-left corner is (x, y) into `target` in a
  // straight 0xAARRGGBB colour, only inside `clip`.
  void Blend(platform::Image& target, int x, int y, uint32_t argb, const CRect& clip) const;

  // How far the outline reaches beyond its rectangle.
  int Reach() const { return reach_; }

 private:
  struct Covered {
    int16_t x;
    int16_t y;
    uint8_t coverage;
  };
  int reach_;
  std::vector<Covered> pixels_;
};

// Copies a block of `source` as it is (no blending) so that its pixel (sx, sy) lands on
// (dest.left, dest.top) of `target`; clipped to both pictures.
void CopyPixels(platform::Image& target, const CRect& dest, const platform::Image& source, int sx,
                int sy);
// Makes a block of `target` fully transparent; clipped to the picture.
void ClearPixels(platform::Image& target, const CRect& rect);

}  // namespace LumoUI
