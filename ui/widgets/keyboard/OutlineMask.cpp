/*
 * Draws a key's rounded outline once into a padded scratch image and keeps only the pixels it
 * covers, with their alpha. Blend can then composite that shape at any position and colour into a
 * premultiplied picture without stroking the path again. CopyPixels and ClearPixels are row-by-row
 * copy and clear helpers for the same pictures, each clipped to the image bounds.
 */
#include "ui/widgets/keyboard/OutlineMask.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/Painter.h"
#include "ui/core/MRender.h"

namespace LumoUI {
namespace {

// Multiplies two 0 to 255 values as fractions of 255, rounded to nearest: 255 and 128 give 128,
// and 128 and 128 give 64.
uint32_t Scale(uint32_t channel, uint32_t alpha) {
  return (channel * alpha + 127) / 255;
}

CRect Bounds(const platform::Image& image) {
  return {0, 0, image.Width(), image.Height()};
}

}  // namespace

// The stroke straddles the rectangle's edge, so the image is padded by reach_ on each side. A pen
// width of 3 gives ceil(1.5) + 1 = 3 pixels.
OutlineMask::OutlineMask(int width, int height, float roundness, float pen_width)
    : reach_(static_cast<int>(std::ceil(pen_width / 2)) + 1) {
  platform::Image shape(width + 2 * reach_, height + 2 * reach_);
  {
    platform::Painter painter(shape);
    MRender::DrawRoundRectange(painter, static_cast<float>(reach_), static_cast<float>(reach_),
                               static_cast<float>(width), static_cast<float>(height), roundness,
                               Color(0xFFFFFFFF), pen_width);
  }
  for (int y = 0; y < shape.Height(); ++y) {
    const uint32_t* row = shape.Row(y);
    for (int x = 0; x < shape.Width(); ++x) {
      // Only the alpha byte is kept, since the colour is chosen at blend time.
      const auto coverage = static_cast<uint8_t>(row[x] >> 24);
      if (coverage) {
        // Offsets are stored relative to the rectangle's corner, so they can be as low as minus
        // reach_.
        pixels_.push_back(
            {static_cast<int16_t>(x - reach_), static_cast<int16_t>(y - reach_), coverage});
      }
    }
  }
}

void OutlineMask::Blend(platform::Image& target, int x, int y, uint32_t argb,
                        const CRect& clip) const {
  // Every write stays inside both the clip and the image.
  const CRect area = clip.Intersect(Bounds(target));
  const uint32_t colour_alpha = argb >> 24;
  if (area.IsRectEmpty() || colour_alpha == 0) return;
  const uint32_t red = (argb >> 16) & 0xFF, green = (argb >> 8) & 0xFF, blue = argb & 0xFF;
  for (const Covered& p : pixels_) {
    const int px = x + p.x, py = y + p.y;
    if (!area.PtInRect({px, py})) continue;
    // Source over, in the picture's premultiplied form.
    const uint32_t alpha = Scale(p.coverage, colour_alpha);
    // This is the part of the existing pixel that stays. A coverage of 128 in an opaque colour
    // gives an alpha of 128 and keeps 127.
    const uint32_t keep = 255 - alpha;
    uint32_t& out = target.Row(py)[px];
    const uint32_t a = alpha + Scale(out >> 24, keep);
    const uint32_t r = Scale(red, alpha) + Scale((out >> 16) & 0xFF, keep);
    const uint32_t g = Scale(green, alpha) + Scale((out >> 8) & 0xFF, keep);
    const uint32_t b = Scale(blue, alpha) + Scale(out & 0xFF, keep);
    // Each channel is clamped so it still fits in its byte.
    out = (std::min(a, 255u) << 24) | (std::min(r, 255u) << 16) | (std::min(g, 255u) << 8) |
          std::min(b, 255u);
  }
}

void CopyPixels(platform::Image& target, const CRect& dest, const platform::Image& source, int sx,
                int sy) {
  // These are the shifts from source coordinates to target coordinates. With dest at (10, 10) and
  // (sx, sy) = (2, 3), dx is 8 and dy is 7, so target row 10 reads source row 3 from column 2.
  const int dx = dest.left - sx, dy = dest.top - sy;
  const CRect from_source(Bounds(source).left + dx, Bounds(source).top + dy,
                          Bounds(source).right + dx, Bounds(source).bottom + dy);
  const CRect area = dest.Intersect(Bounds(target)).Intersect(from_source);
  if (area.IsRectEmpty()) return;
  for (int y = area.top; y < area.bottom; ++y) {
    // Each row of the overlap is one contiguous block of 32-bit pixels.
    std::memcpy(target.Row(y) + area.left, source.Row(y - dy) + (area.left - dx),
                static_cast<size_t>(area.Width()) * sizeof(uint32_t));
  }
}

void ClearPixels(platform::Image& target, const CRect& rect) {
  const CRect area = rect.Intersect(Bounds(target));
  // Zero bytes mean transparent black in every channel.
  for (int y = area.top; y < area.bottom; ++y)
    std::memset(target.Row(y) + area.left, 0, static_cast<size_t>(area.Width()) * sizeof(uint32_t));
}

}  // namespace LumoUI
