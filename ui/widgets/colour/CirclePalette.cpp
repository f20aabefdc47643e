/*
 * Draws a colour wheel and turns thumb positions into colours. Wheel builds and caches an image of
 * the control at its size, and ColourAt reads a pixel from it. MoveThumbPos, driven by the mouse
 * handlers, moves the thumb, takes that colour and notifies the parent. SetSelectColor works the
 * other way, scanning the cached wheel for the pixel nearest a given colour. The cache is rebuilt
 * only after a size change or a new picture.
 */
#include "ui/widgets/colour/CirclePalette.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "ui/core/ControlShapes.h"
#include "ui/core/Notifications.h"

namespace LumoUI {
namespace {

constexpr uint32_t kThumbLightArgb = 0xFEFFFFFF;
constexpr uint32_t kThumbDarkArgb = 0xFE808080;

// Hue by angle (red to the right, counter-clockwise), saturation from the centre out, full
// value: the wheel drawn when no picture is set.
void DrawHueWheel(platform::Image& wheel) {
  const double cx = wheel.Width() / 2.0, cy = wheel.Height() / 2.0;
  const double radius = std::min(wheel.Width(), wheel.Height()) / 2.0 - 1;
  if (radius <= 0) return;
  for (int y = 0; y < wheel.Height(); ++y) {
    for (int x = 0; x < wheel.Width(); ++x) {
      // Pixel centres are used, and -dy turns screen y, which grows downward, into a
      // counter-clockwise angle.
      const double dx = x + 0.5 - cx, dy = y + 0.5 - cy;
      const double distance = std::hypot(dx, dy);
      if (distance > radius + 0.5) continue;
      // Adding 360 before fmod maps atan2's -180 to 180 degrees onto 0 to 360, and dividing by 60
      // picks one of six sectors.
      const double hue = std::fmod(std::atan2(-dy, dx) * 180 / std::numbers::pi + 360, 360) / 60;
      const double saturation = std::min(1.0, distance / radius);
      const double f = hue - std::floor(hue);
      const double p = 1 - saturation, q = 1 - saturation * f, t = 1 - saturation * (1 - f);
      // Example: at the right edge hue is 0 and saturation is 1, so t and p are 0 and the pixel is
      // 0xFFFF0000, pure red.
      double r = 1, g = t, b = p;
      switch (static_cast<int>(hue) % 6) {
        case 1:
          r = q, g = 1, b = p;
          break;
        case 2:
          r = p, g = 1, b = t;
          break;
        case 3:
          r = p, g = q, b = 1;
          break;
        case 4:
          r = t, g = p, b = 1;
          break;
        case 5:
          r = 1, g = p, b = q;
          break;
        default:
          break;
      }
      const auto byte = [](double v) { return static_cast<uint32_t>(std::lround(v * 255)); };
      // The image holds ARGB with red in bits 16 to 23, the reverse of COLORREF.
      wheel.SetPixel(x, y, 0xFF000000 | (byte(r) << 16) | (byte(g) << 8) | byte(b));
    }
  }
}

}  // namespace

CirclePalette::CirclePalette(MObject* parent, unsigned id, CRect rect, int visible, int enabled)
    : MControlFont(parent, id, rect, L"", visible, enabled, 1) {
  PlaceThumbAtRest();
}

void CirclePalette::PlaceThumbAtRest() {
  const CRect rect = GetRect();
  thumb_ = {rect.left + 100, rect.top + 30, rect.left + 110, rect.top + 40};
}

void CirclePalette::SetControlRect(CRect rect) {
  const CRect old = GetRect();
  MControlFont::SetControlRect(rect);
  // A move alone keeps the cached wheel, which is in the control's own coordinates; the thumb is
  // reset either way.
  if (old.Width() != rect.Width() || old.Height() != rect.Height()) wheel_stale_ = true;
  PlaceThumbAtRest();
}

bool CirclePalette::SetImage(const wchar_t* path, int count) {
  if (!MControlFont::SetImage(path, count)) return false;
  wheel_stale_ = true;
  return true;
}

const platform::Image& CirclePalette::Wheel() {
  if (!wheel_stale_) return wheel_;
  // The flag is cleared first, so a zero-sized control yields its empty image once instead of
  // rebuilding on every call.
  wheel_stale_ = false;
  const CRect rect = GetRect();
  wheel_ = platform::Image(rect.Width(), rect.Height());
  if (wheel_.IsEmpty()) return wheel_;
  if (const auto& info = GetImageInfo()) {
    platform::Painter painter(wheel_);
    // Only the strip's first frame is stretched over the whole control.
    painter.DrawImage(*info->image, {0, 0, info->frame_width, info->height},
                      {0, 0, rect.Width(), rect.Height()});
  } else {
    DrawHueWheel(wheel_);
  }
  return wheel_;
}

COLORREF CirclePalette::ColourAt(int x, int y) {
  const CRect rect = GetRect();
  const uint32_t argb = Wheel().Pixel(x - rect.left, y - rect.top);
  return RGB((argb >> 16) & 0xFF, (argb >> 8) & 0xFF, argb & 0xFF);
}

double CirclePalette::GetDistanse(int x, int y) const {
  const CRect rect = GetRect();
  const double cx = (rect.left + rect.right) / 2.0, cy = (rect.top + rect.bottom) / 2.0;
  return std::hypot(x - cx, y - cy);
}

void CirclePalette::MoveThumbPos(int x, int y) {
  // The distance is truncated first, so a point 65.9 pixels away still passes.
  if (static_cast<int>(GetDistanse(x, y)) > kMaxDistance) return;
  // last_point_ is updated before the equality check, so drag steps are measured from here even
  // when the thumb does not move.
  last_point_ = {x, y};
  const CRect thumb{x - kThumbSide / 2, y - kThumbSide / 2, x + kThumbSide / 2, y + kThumbSide / 2};
  // An unchanged thumb sends nothing, so pressing the same point twice notifies once.
  if (thumb == thumb_) return;
  const CRect old = thumb_;
  thumb_ = thumb;
  colour_ = ColourAt(x, y);
  // The old and new thumb rects, grown by 2 pixels, are repainted together.
  UpdateControlRect(old.Union(thumb_).Deflate(-2), 0, 0);
  SendMessageW(NOTIFY_COLOR_CHANGED, 0, static_cast<long>(colour_));
}

void CirclePalette::SetSelectColor(COLORREF colour) {
  colour = colour & 0xFFFFFF;
  const CRect rect = GetRect();
  const auto channel = [](COLORREF c, int shift) { return static_cast<int>((c >> shift) & 0xFF); };
  int best_distance = -1;
  CPoint best;
  for (int y = rect.top; y < rect.bottom; ++y) {
    for (int x = rect.left; x < rect.right; ++x) {
      if (static_cast<int>(GetDistanse(x, y)) > kMaxDistance) continue;
      const COLORREF at = ColourAt(x, y);
      int distance = 0;
      for (int shift : {0, 8, 16}) {
        const int d = channel(at, shift) - channel(colour, shift);
        distance += d * d;
      }
      // This uses squared RGB distance, and the strict < keeps the first of equal candidates in
      // row order; asking for a colour the wheel holds exactly gives distance 0.
      if (best_distance < 0 || distance < best_distance) {
        best_distance = distance;
        best = {x, y};
      }
    }
  }
  colour_ = colour;
  // With no pixel in reach the colour is still stored, but the thumb stays where it was.
  if (best_distance < 0) return;
  const CRect old = thumb_;
  last_point_ = best;
  thumb_ = {best.x - kThumbSide / 2, best.y - kThumbSide / 2, best.x + kThumbSide / 2,
            best.y + kThumbSide / 2};
  UpdateControlRect(old.Union(thumb_).Deflate(-2), 0, 0);
}

int CirclePalette::OnControlLButtonDown(unsigned, CPoint point) {
  if (!GetRect().PtInRect(point)) return 0;
  // A press off the thumb still jumps it to the point but does not start a drag.
  if (thumb_.PtInRect(point)) mode_ = ModeDragging;
  MoveThumbPos(point.x, point.y);
  return 1;
}

int CirclePalette::OnControlMouseMove(unsigned, CPoint point) {
  if (mode_ == ModeDragging) {
    // Moves within 5 pixels of the last accepted point on both axes are swallowed: from (50, 50),
    // a move to (54, 55) is ignored and one to (56, 50) moves the thumb.
    if (std::abs(point.x - last_point_.x) <= kDragStep &&
        std::abs(point.y - last_point_.y) <= kDragStep)
      return 1;
    MoveThumbPos(point.x, point.y);
    return 1;
  }
  mode_ = thumb_.PtInRect(point) ? ModeOverThumb : ModeIdle;
  return GetRect().PtInRect(point);
}

int CirclePalette::OnControlLButtonUp(unsigned, CPoint point) {
  // Releasing the button ends any drag.
  mode_ = thumb_.PtInRect(point) ? ModeOverThumb : ModeIdle;
  return 1;
}

void CirclePalette::DrawControl(platform::Painter& painter, CRect) {
  const platform::Image& wheel = Wheel();
  if (!wheel.IsEmpty())
    painter.DrawImage(wheel, {0, 0, wheel.Width(), wheel.Height()}, GetRect().ToPlatform());
  const double side = kThumbSide - 2;
  // Draws two 8-pixel circles, the light one first and the dark one a pixel lower and further
  // right.
  painter.RoundedRect(thumb_.left + 0.5, thumb_.top + 0.5, side, side, side / 2, side / 2,
                      kThumbLightArgb, 1, false, 0);
  painter.RoundedRect(thumb_.left + 1.5, thumb_.top + 1.5, side, side, side / 2, side / 2,
                      kThumbDarkArgb, 1, false, 0);
}

namespace {
const ControlRegistration kRegistration{L"CirclePalette", ControlFactory::kWindowAndContainer,
                                        &ControlShape::VisibleAlwaysEnabled<CirclePalette>};
}  // namespace

}  // namespace LumoUI
