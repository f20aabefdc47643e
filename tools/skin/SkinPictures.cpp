// Draws every picture of the skin folder (skins/theme1) and writes pictures.txt, the list of
// their names, sizes and frame counts. Usage: skin_pictures OUTPUT_FOLDER
//
// Image strips hold their frames side by side, each `frame_width` wide. The keyboard pictures of
// the device files (keyboard/) are drawn by their own generator and are not touched here.
#include <cairo.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "tools/skin/Drawing.h"
#include "tools/skin/Glyphs.h"
#include "tools/skin/IconFile.h"

namespace fs = std::filesystem;
using namespace skin;

namespace {

using DrawFrame = void (*)(cairo_t* cr, int frame, int width, int height);

// One entry of the picture table: where the strip is written and how it is drawn. The strip is
// frame_width × frames pixels wide and height tall, and draw is called once per frame on a surface
// of just frame_width × height.
struct Picture {
  const char* name;  // relative to the skin folder
  int frame_width;
  int height;
  int frames;
  DrawFrame draw;
};

// Maps a frame index to its state with frame % 4, so the four-frame strips run through the first
// four State values in order and the eight-frame strips repeat them for their on half. For
// example, frame 6 gives the third state, Pressed, in its on look. The cast relies on State's
// first four enumerators having the values 0 to 3 in the frame order of the strips.
State StateOf(int frame) {
  return static_cast<State>(frame % 4);
}

// ---- window pictures ----------------------------------------------------------------------

void MainBackground(cairo_t* cr, int, int w, int h) {
  cairo_rectangle(cr, 0, 0, w, h);
  // The rectangle above is the path this fill uses; the gradient runs from the top row to the
  // bottom row.
  FillVertical(cr, 0, h, Rgb(0x0F151D), Rgb(0x090D12));
  // A faint accent glow behind the pages, so the large dark area is not flat.
  cairo_pattern_t* glow =
      cairo_pattern_create_radial(w * 0.72, h * 0.18, 0, w * 0.72, h * 0.18, w * 0.6);
  // The glow fades from 10% accent at its centre to nothing at a radius of 0.6 × width. For 1280 ×
  // 720 the centre is (921.6, 129.6) and the radius is 768.
  cairo_pattern_add_color_stop_rgba(glow, 0, kAccent.r, kAccent.g, kAccent.b, 0.10);
  cairo_pattern_add_color_stop_rgba(glow, 1, kAccent.r, kAccent.g, kAccent.b, 0);
  cairo_rectangle(cr, 0, 0, w, h);
  cairo_set_source(cr, glow);
  cairo_fill(cr);
  // The context keeps its own reference to the source pattern, so releasing ours here does not
  // affect the fill already made.
  cairo_pattern_destroy(glow);
  // The tab strip on the left is a shade darker.
  cairo_rectangle(cr, 0, 50, 80, h - 50);
  SetColour(cr, Rgb(0x000000, 0.22));
  cairo_fill(cr);
  // A one-pixel divider on the strip's rightmost column, x = 79, from the same 50-pixel top down
  // to the bottom.
  cairo_rectangle(cr, 79, 50, 1, h - 50);
  SetColour(cr, kLine);
  cairo_fill(cr);
  // Offsetting the outline by half a pixel makes a 1-wide stroke cover whole pixel rows and
  // columns instead of blurring across two.
  cairo_rectangle(cr, 0.5, 0.5, w - 1, h - 1);
  SetColour(cr, kLine);
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
}

void Caption(cairo_t* cr, int, int w, int h) {
  cairo_rectangle(cr, 0, 0, w, h);
  FillVertical(cr, 0, h, Rgb(0x18202B), Rgb(0x111821));
  // An accent hairline along the bottom that fades out towards both ends.
  cairo_pattern_t* line = cairo_pattern_create_linear(0, 0, w, 0);
  // The alpha rises from 0 at both ends to 0.9 at the middle, so the hairline fades towards the
  // corners.
  cairo_pattern_add_color_stop_rgba(line, 0, kAccent.r, kAccent.g, kAccent.b, 0);
  cairo_pattern_add_color_stop_rgba(line, 0.5, kAccent.r, kAccent.g, kAccent.b, 0.9);
  cairo_pattern_add_color_stop_rgba(line, 1, kAccent.r, kAccent.g, kAccent.b, 0);
  // The gradient is applied only to the bottom pixel row.
  cairo_rectangle(cr, 0, h - 1, w, 1);
  cairo_set_source(cr, line);
  cairo_fill(cr);
  cairo_pattern_destroy(line);
}

// Drawn as a nine-part frame with 30-pixel borders over the message box.
void PromptBackground(cairo_t* cr, int, int w, int h) {
  RoundedRectangle(cr, 0, 0, w, h, 8);
  FillVertical(cr, 0, h, Rgb(0x18212C), Rgb(0x10161E));
  OutlineRounded(cr, 0, 0, w, h, 8, kLine);
  // An accent band across the top edge, inside the top border.
  cairo_save(cr);
  // Clipping to the same rounded shape makes the 3-pixel band follow the 8-pixel corners instead
  // of poking out square; the restore below removes the clip again.
  RoundedRectangle(cr, 0, 0, w, h, 8);
  cairo_clip(cr);
  cairo_rectangle(cr, 0, 0, w, 3);
  SetColour(cr, kAccent);
  cairo_fill(cr);
  cairo_restore(cr);
}

// The widget gallery's window, drawn as a nine-part frame with 16-pixel corners: a two-pixel
// accent border around a dark panel.
void GalleryBackground(cairo_t* cr, int, int w, int h) {
  cairo_rectangle(cr, 0, 0, w, h);
  // The whole square is filled with the border colour first. The inset panel below then covers all
  // but a 2-pixel frame, for example 44 × 44 inside the 48 × 48 picture.
  SetColour(cr, Rgb(0x1070C0));
  cairo_fill(cr);
  cairo_rectangle(cr, 2, 2, w - 4, h - 4);
  FillVertical(cr, 2, h - 2, Rgb(0x1C2A3C), Rgb(0x121C29));
}

// Drawn as a nine-part frame with 6-pixel borders behind key tips and balloons.
void TipBackground(cairo_t* cr, int, int w, int h) {
  FillRounded(cr, 0, 0, w, h, 6, Rgb(0x0E141B, 0.96));
  OutlineRounded(cr, 0, 0, w, h, 6, Rgb(0x11A9FD, 0.7));
}

// Builds a triangle around the picture's centre with its tip pointing left at angle 0: the base is
// at +depth and the tip at −depth. For 8 × 16 the corners land on (8, 0), (0, 8) and (8, 16), so
// the triangle fills the box. Rotating by π points it right, and by π/2 points it up, where a 16 ×
// 8 box gives a tip at (8, 0). The restore comes before the fill on purpose: the path is not part
// of the saved state and is already fixed in device space, so it survives the restore.
void TipArrow(cairo_t* cr, double angle, int w, int h) {
  cairo_save(cr);
  cairo_translate(cr, w / 2.0, h / 2.0);
  cairo_rotate(cr, angle);
  const double half = std::fmax(w, h) / 2.0, depth = std::fmin(w, h) / 2.0;
  cairo_move_to(cr, depth, -half);
  cairo_line_to(cr, -depth, 0);
  cairo_line_to(cr, depth, half);
  cairo_close_path(cr);
  cairo_restore(cr);
  SetColour(cr, Rgb(0x0E141B, 0.96));
  cairo_fill(cr);
}
void TipArrowLeft(cairo_t* cr, int, int w, int h) {
  TipArrow(cr, 0, w, h);
}
void TipArrowRight(cairo_t* cr, int, int w, int h) {
  TipArrow(cr, M_PI, w, h);
}
void TipArrowTop(cairo_t* cr, int, int w, int h) {
  TipArrow(cr, M_PI / 2, w, h);
}

// ---- buttons ------------------------------------------------------------------------------

// The caption buttons: a glyph that lights up on a soft square; close turns red.
void CaptionButton(cairo_t* cr, int frame, int w, int h, Glyph glyph, bool danger) {
  // Normal and Disabled draw no background at all; only Hover and Pressed get a square, which is
  // red for the close button.
  const State state = StateOf(frame);
  const Colour hover = danger ? kDanger : kRaisedHover;
  const Colour pressed = danger ? kDangerDeep : kRaised;
  if (state == State::Hover) FillRounded(cr, 1, 1, w - 2, h - 2, 5, hover);
  if (state == State::Pressed) FillRounded(cr, 1, 1, w - 2, h - 2, 5, pressed);
  const Colour ink = state == State::Disabled ? kDisabled : state == State::Normal ? kMuted : kText;
  // The glyph is 16 pixels and centred, so it is drawn at offset 7 in a 30-pixel button.
  DrawGlyph(cr, glyph, (w - 16) / 2.0, (h - 16) / 2.0, 16, ink, 2.2);
}
void CloseButton(cairo_t* cr, int f, int w, int h) {
  CaptionButton(cr, f, w, h, GlyphClose, true);
}
void MinimiseButton(cairo_t* cr, int f, int w, int h) {
  CaptionButton(cr, f, w, h, GlyphMinus, false);
}
void WebsiteButton(cairo_t* cr, int f, int w, int h) {
  CaptionButton(cr, f, w, h, GlyphGlobe, false);
}

// Small square tool buttons beside the profile list and the macro step list.
void ToolButton(cairo_t* cr, int frame, int w, int h, Glyph glyph, bool danger) {
  const State state = StateOf(frame);
  // Disabled is handled separately below and overrides this fill with the panel colour.
  const Colour fill = state == State::Hover     ? kRaisedHover
                      : state == State::Pressed ? kAccentDeep
                                                : kRaised;
  FillRounded(cr, 0, 0, w, h, w / 6.0, state == State::Disabled ? kPanel : fill);
  OutlineRounded(cr, 0, 0, w, h, w / 6.0,
                 state == State::Hover      ? kAccent
                 : state == State::Disabled ? kPanel
                                            : kLine);
  // A dangerous button turns its ink red only on hover; a disabled button always uses the disabled
  // ink.
  Colour ink = danger && state == State::Hover ? kDanger : kText;
  if (state == State::Disabled) ink = kDisabled;
  const double size = w * 0.6;
  // DrawGlyph's line is in 24ths of the glyph size. A 30-pixel button draws an 18-pixel glyph with
  // 2.0 units, which is 1.5 pixels. A 20-pixel step button draws a 12-pixel glyph, and 2.4 units
  // keeps its strokes at 1.2 pixels instead of thinning to 1.0.
  DrawGlyph(cr, glyph, (w - size) / 2, (h - size) / 2, size, ink, w >= 30 ? 2.0 : 2.4);
}
void AddButton(cairo_t* cr, int f, int w, int h) {
  ToolButton(cr, f, w, h, GlyphPlus, false);
}
void DeleteButton(cairo_t* cr, int f, int w, int h) {
  ToolButton(cr, f, w, h, GlyphTrash, true);
}
void EditButton(cairo_t* cr, int f, int w, int h) {
  ToolButton(cr, f, w, h, GlyphPencil, false);
}
void ImportButton(cairo_t* cr, int f, int w, int h) {
  ToolButton(cr, f, w, h, GlyphImport, false);
}
void ExportButton(cairo_t* cr, int f, int w, int h) {
  ToolButton(cr, f, w, h, GlyphExport, false);
}
void StepDeleteButton(cairo_t* cr, int f, int w, int h) {
  ToolButton(cr, f, w, h, GlyphClose, true);
}
void StepUpButton(cairo_t* cr, int f, int w, int h) {
  ToolButton(cr, f, w, h, GlyphChevronUp, false);
}
void StepDownButton(cairo_t* cr, int f, int w, int h) {
  ToolButton(cr, f, w, h, GlyphChevronDown, false);
}

// The text button of every dialog and page; drawn as a nine-part frame with 10-pixel borders, so
// the corners stay inside them.
void TextButton(cairo_t* cr, int frame, int w, int h) {
  const State state = StateOf(frame);
  // Hover and Pressed are solid accent gradients with no outline; Normal and Disabled are
  // outlined. The 6-pixel corners stay inside the 10-pixel borders that the nine-part scaling
  // leaves unscaled.
  switch (state) {
    case State::Normal:
      RoundedRectangle(cr, 0, 0, w, h, 6);
      FillVertical(cr, 0, h, Rgb(0x1F2A38), Rgb(0x19222D));
      OutlineRounded(cr, 0, 0, w, h, 6, Rgb(0x11A9FD, 0.55));
      break;
    case State::Hover:
      RoundedRectangle(cr, 0, 0, w, h, 6);
      FillVertical(cr, 0, h, Rgb(0x22B4FF), kAccent);
      break;
    case State::Pressed:
      RoundedRectangle(cr, 0, 0, w, h, 6);
      FillVertical(cr, 0, h, kAccentDeep, Rgb(0x0C8CD6));
      break;
    case State::Disabled:
      FillRounded(cr, 0, 0, w, h, 6, kPanel);
      OutlineRounded(cr, 0, 0, w, h, 6, kLine);
      break;
  }
}

// Check and radio boxes: frames 0 to 3 are the off look, 4 to 7 the on look, each as normal,
// hover, pressed, disabled.
void BoxFrame(cairo_t* cr, int frame, int w, int h, bool round) {
  const State state = StateOf(frame);
  const bool on = frame >= 4;
  // The box is a square 2 pixels smaller than the shorter side, centred: 18 pixels at offset 1 in
  // the 20 × 20 frames. A round box takes half the size as its radius, so it becomes a circle.
  const double size = std::fmin(w, h) - 2, x = (w - size) / 2, y = (h - size) / 2;
  const double radius = round ? size / 2 : 4;
  // This border is used only by the off look; the on look paints its edge with the fill colour.
  Colour border = state == State::Hover || state == State::Pressed ? kAccent : kMuted;
  if (state == State::Disabled) border = kDisabled;
  if (on) {
    const Colour fill = state == State::Disabled  ? kDisabled
                        : state == State::Pressed ? kAccentDeep
                                                  : kAccent;
    if (round) {
      // The on radio is a ring in the fill colour around a solid dot of radius 0.26 × size, which
      // is about 4.7 pixels for size 18.
      OutlineRounded(cr, x, y, size, size, radius, fill, 1.5);
      cairo_arc(cr, w / 2.0, h / 2.0, size * 0.26, 0, 2 * M_PI);
      SetColour(cr, fill);
      cairo_fill(cr);
    } else {
      FillRounded(cr, x, y, size, size, radius, fill);
      // The check is inset by one pixel. Its 3-unit line on a 16-pixel glyph is 2 pixels wide.
      DrawGlyph(cr, GlyphCheck, x + 1, y + 1, size - 2, kText, 3);
    }
  } else {
    // The off box gets a slightly lighter face while pressed, which is the only feedback besides
    // the accent border.
    FillRounded(cr, x, y, size, size, radius, state == State::Pressed ? kRaisedHover : kRaised);
    OutlineRounded(cr, x, y, size, size, radius, border, 1.5);
  }
}
void CheckBox(cairo_t* cr, int f, int w, int h) {
  BoxFrame(cr, f, w, h, false);
}
void RadioBox(cairo_t* cr, int f, int w, int h) {
  BoxFrame(cr, f, w, h, true);
}

// The direction choices of the lighting page are radio buttons drawn as arrow tiles.
void DirectionTile(cairo_t* cr, int frame, int w, int h, Glyph glyph) {
  const State state = StateOf(frame);
  const bool on = frame >= 4;
  // The colour is chosen in three passes: on or hover first, then Pressed overrides it, and
  // Disabled overrides everything.
  Colour fill = on ? kAccent : state == State::Hover ? kRaisedHover : kRaised;
  if (state == State::Pressed) fill = on ? kAccentDeep : kRaisedHover;
  if (state == State::Disabled) fill = kPanel;
  FillRounded(cr, 0, 0, w, h, 6, fill);
  // Only off tiles have an outline; an on tile is marked by its solid accent fill.
  if (!on) OutlineRounded(cr, 0, 0, w, h, 6, state == State::Hover ? kAccent : kLine);
  const Colour ink = state == State::Disabled ? kDisabled : on ? Rgb(0xFFFFFF) : kText;
  // The glyph occupies the middle 60%: for 40 pixels it is 24 pixels at offset 8.
  DrawGlyph(cr, glyph, w * 0.2, h * 0.2, w * 0.6, ink, 2.2);
}
void DirectionLeft(cairo_t* cr, int f, int w, int h) {
  DirectionTile(cr, f, w, h, GlyphArrowLeft);
}
void DirectionRight(cairo_t* cr, int f, int w, int h) {
  DirectionTile(cr, f, w, h, GlyphArrowRight);
}
void DirectionTop(cairo_t* cr, int f, int w, int h) {
  DirectionTile(cr, f, w, h, GlyphArrowUp);
}
void DirectionBottom(cairo_t* cr, int f, int w, int h) {
  DirectionTile(cr, f, w, h, GlyphArrowDown);
}

// The rotating-colours swatch: a conic rainbow in a rounded square.
void ColourfulSwatch(cairo_t* cr, int frame, int w, int h) {
  const State state = StateOf(frame);
  const double inset = 2;
  // The swatch is painted one pixel at a time. Pixels within 2 pixels of the edge are skipped and
  // stay transparent, so a 24-pixel frame shows a 20 × 20 rainbow.
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      if (x < inset || y < inset || x >= w - inset || y >= h - inset) continue;
      // The hue is the angle of the pixel centre around the picture's centre, shifted by 180 from
      // atan2's −180…180 range into 0…360.
      const double hue = std::atan2(y + 0.5 - h / 2.0, x + 0.5 - w / 2.0) * 180 / M_PI + 180;
      // The disabled frame keeps the hues but drops the saturation to 0.25, so it reads as washed
      // out.
      Colour c = Hsv(hue, state == State::Disabled ? 0.25 : 0.85, 1);
      cairo_rectangle(cr, x, y, 1, 1);
      SetColour(cr, c);
      cairo_fill(cr);
    }
  if (state == State::Hover || state == State::Pressed) {
    // The 2-pixel light outline marks hover and press; the other states have none.
    OutlineRounded(cr, 0, 0, w, h, 3, Rgb(0xF5F5F5), 2);
  }
}

void ComboBox(cairo_t* cr, int frame, int w, int h) {
  const State state = StateOf(frame);
  FillRounded(cr, 0, 0, w, h, 6, state == State::Disabled ? kPanel : kRaised);
  const Colour border = state == State::Hover || state == State::Pressed ? kAccent
                        : state == State::Disabled                       ? kPanel
                                                                         : kLine;
  OutlineRounded(cr, 0, 0, w, h, 6, border);
  const double size = 14;
  // The 14-pixel chevron sits 12 pixels in from the right edge and is centred vertically: at 200 ×
  // 38 it is drawn at (174, 12).
  DrawGlyph(cr, GlyphChevronDown, w - size - 12, (h - size) / 2, size,
            state == State::Disabled ? kDisabled : kMuted, 2.6);
}

// A key cap of the function picker; wide caps are drawn from it as a nine-part frame with
// 8-pixel borders.
void KeyCap(cairo_t* cr, int frame, int w, int h) {
  const State state = StateOf(frame);
  Colour top = Rgb(0x232E3C), bottom = Rgb(0x1A232E), edge = kLine;
  if (state == State::Hover) top = Rgb(0x2A384A), bottom = Rgb(0x212C3A), edge = kAccent;
  if (state == State::Pressed) top = Rgb(0x1AB0FF), bottom = kAccentDeep, edge = kAccent;
  // Disabled caps are flat: both gradient ends and the edge take the panel colour.
  if (state == State::Disabled) top = bottom = kPanel, edge = kPanel;
  // The half-pixel inset fill path keeps the gradient from bleeding past the 1-pixel outline drawn
  // on the full rectangle below.
  RoundedRectangle(cr, 0.5, 0.5, w - 1, h - 1, 4);
  FillVertical(cr, 0, h, top, bottom);
  OutlineRounded(cr, 0, 0, w, h, 4, edge);
}

// Around the name being edited in a list; frame 1 is the one shown.
void EditFrame(cairo_t* cr, int frame, int w, int h) {
  const State state = StateOf(frame);
  FillRounded(cr, 0, 0, w, h, 4, Rgb(0x06182F));
  // StateOf makes frame 1 the Hover state, which is the accent outline the list shows around the
  // name being edited.
  OutlineRounded(cr, 0, 0, w, h, 4,
                 state == State::Disabled ? kDisabled
                 : state == State::Normal ? kLine
                                          : kAccent);
}

// The rows of the keyboard list on the home page: frame 0 unavailable, frame 1 connected; drawn
// as nine-part frames with 12-pixel borders.
void DeviceState(cairo_t* cr, int frame, int w, int h) {
  // Any frame other than 0 takes the connected look below.
  if (frame == 0) {
    FillRounded(cr, 0, 0, w, h, 8, Rgb(0x141A22, 0.85));
    OutlineRounded(cr, 0, 0, w, h, 8, kLine);
    return;
  }
  RoundedRectangle(cr, 0, 0, w, h, 8);
  // The fill uses partial alpha at both ends, so the window background shows through the connected
  // row.
  FillVertical(cr, 0, h, Rgb(0x11A9FD, 0.28), Rgb(0x11A9FD, 0.12));
  OutlineRounded(cr, 0, 0, w, h, 8, kAccent);
}

// ---- colour pickers -----------------------------------------------------------------------

// A real hue wheel: the colour picked is read from the screen under the thumb, so every pixel
// must carry the colour it stands for. Hue runs round, saturation grows from the white centre.
void HueWheel(cairo_t* cr, int, int w, int h) {
  // The pixels are written straight into the target's memory. This needs the target to be an
  // ARGB32 image surface whose origin is the frame's top-left corner, which DrawStrip's per-frame
  // surfaces provide; any transform on the context is ignored. Flushing first makes pending
  // drawing visible in that memory.
  cairo_surface_t* target = cairo_get_target(cr);
  cairo_surface_flush(target);
  unsigned char* data = cairo_image_surface_get_data(target);
  const int stride = cairo_image_surface_get_stride(target);
  // The radius is one pixel short of the half-size, 69 for 140, to leave room for the anti-aliased
  // rim.
  const double cx = w / 2.0, cy = h / 2.0, radius = std::fmin(w, h) / 2.0 - 1;
  for (int y = 0; y < h; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(data + y * stride);
    for (int x = 0; x < w; ++x) {
      const double dx = x + 0.5 - cx, dy = y + 0.5 - cy;
      const double distance = std::sqrt(dx * dx + dy * dy);
      // Coverage is 1 up to half a pixel inside the radius and falls linearly to 0 half a pixel
      // outside it. For example, a pixel centre at distance 69.3 gets 0.2.
      const double coverage = std::fmin(1, std::fmax(0, radius + 0.5 - distance));
      // Uncovered pixels are left untouched, so the corners stay transparent on the freshly
      // created surface.
      if (coverage <= 0) continue;
      // The y offset is negated because screen y grows downward: hue 0 is to the right and 90 is
      // straight up, running counter-clockwise.
      const double hue = std::fmod(std::atan2(-dy, dx) * 180 / M_PI + 360, 360);
      // Saturation grows with distance and is capped at 1 on the rim, so the centre pixel, about
      // 0.7 pixels out, is almost white.
      const Colour c = Hsv(hue, std::fmin(1, distance / radius), 1);
      // ARGB32 stores premultiplied values, so every channel, alpha included, is scaled by
      // coverage before rounding to 0…255.
      const auto channel = [coverage](double v) {
        return static_cast<uint32_t>(std::lround(v * coverage * 255));
      };
      // In a native 32-bit word the layout is alpha in the top byte, then red, green and blue.
      row[x] = (channel(1) << 24) | (channel(c.r) << 16) | (channel(c.g) << 8) | channel(c.b);
    }
  }
  // Tells cairo the memory changed behind its back, so later use of the surface, such as the copy
  // into the strip, sees these pixels.
  cairo_surface_mark_dirty(target);
}

void PaletteThumb(cairo_t* cr, int, int w, int h) {
  // The radius is 4.5 for 12 pixels, so the 2-pixel white stroke reaches 5.5 and stays inside the
  // picture.
  cairo_arc(cr, w / 2.0, h / 2.0, w / 2.0 - 1.5, 0, 2 * M_PI);
  SetColour(cr, Rgb(0xFFFFFF));
  cairo_set_line_width(cr, 2);
  // stroke_preserve keeps the circle, so the thin dark line is drawn down the middle of the white
  // ring on the same path.
  cairo_stroke_preserve(cr);
  SetColour(cr, Rgb(0x000000, 0.35));
  cairo_set_line_width(cr, 0.8);
  cairo_stroke(cr);
}

// ---- icons --------------------------------------------------------------------------------

// Tab icons: normal, hover and selected.
void TabIcon(cairo_t* cr, int frame, int w, int h, Glyph glyph) {
  // Frame 0 is muted, frame 1 uses the text colour, and any later frame (the third, selected) uses
  // the accent colour.
  const Colour ink = frame == 0 ? kMuted : frame == 1 ? kText : kAccent;
  DrawGlyph(cr, glyph, 0, 0, std::fmin(w, h), ink, 1.8);
}
void TabHome(cairo_t* cr, int f, int w, int h) {
  TabIcon(cr, f, w, h, GlyphHome);
}
void TabKeys(cairo_t* cr, int f, int w, int h) {
  TabIcon(cr, f, w, h, GlyphKeyboard);
}
void TabMacro(cairo_t* cr, int f, int w, int h) {
  TabIcon(cr, f, w, h, GlyphMacro);
}
void TabLight(cairo_t* cr, int f, int w, int h) {
  TabIcon(cr, f, w, h, GlyphLight);
}
void TabSettings(cairo_t* cr, int f, int w, int h) {
  TabIcon(cr, f, w, h, GlyphGear);
}

// Page icons beside the caption.
void PageIcon(cairo_t* cr, int w, int h, Glyph glyph) {
  DrawGlyph(cr, glyph, 0, 0, std::fmin(w, h), kAccent, 1.8);
}
void PageKeys(cairo_t* cr, int, int w, int h) {
  PageIcon(cr, w, h, GlyphKeyboard);
}
void PageMacro(cairo_t* cr, int, int w, int h) {
  PageIcon(cr, w, h, GlyphMacro);
}
void PageLight(cairo_t* cr, int, int w, int h) {
  PageIcon(cr, w, h, GlyphLight);
}
void PageSettings(cairo_t* cr, int, int w, int h) {
  PageIcon(cr, w, h, GlyphGear);
}

// The emblem: a vane (a slanted blade) over a key cap, in the accent colour.
void Logo(cairo_t* cr, int, int w, int h) {
  // The emblem is designed on a 32-unit grid and scaled to the picture: 0.5 at 16 pixels, 8 at
  // 256.
  const double s = std::fmin(w, h) / 32.0;
  cairo_save(cr);
  cairo_scale(cr, s, s);
  RoundedRectangle(cr, 1, 1, 30, 30, 7);
  // The gradient is created after the scale, so its 0…32 coordinates are read in the scaled space
  // and span the emblem at every size.
  cairo_pattern_t* fill = cairo_pattern_create_linear(0, 0, 32, 32);
  cairo_pattern_add_color_stop_rgb(fill, 0, 0.15, 0.76, 1.0);
  cairo_pattern_add_color_stop_rgb(fill, 1, 0.02, 0.36, 0.72);
  cairo_set_source(cr, fill);
  cairo_fill(cr);
  cairo_pattern_destroy(fill);
  // The letter K built from a stem and a vane.
  SetColour(cr, Rgb(0xFFFFFF));
  // The stem runs from x 8 to 12 and y 7.5 to 24.5.
  cairo_rectangle(cr, 8, 7.5, 4, 17);
  cairo_fill(cr);
  // One polygon forms both arms, joined to the stem's right side at (12, 16).
  cairo_move_to(cr, 12, 16);
  cairo_line_to(cr, 20.5, 7.5);
  cairo_line_to(cr, 25.5, 7.5);
  cairo_line_to(cr, 16.5, 16.5);
  cairo_line_to(cr, 25.5, 24.5);
  cairo_line_to(cr, 20, 24.5);
  cairo_close_path(cr);
  cairo_fill(cr);
  cairo_restore(cr);
}

void BatteryFrame(cairo_t* cr, int, int w, int h) {
  // The last 4 pixels are left for the nib. For 40 × 20 the body is 36 wide and the nib is 3 × 8
  // at x = 36, centred from y 6 to 14.
  const double body = w - 4;
  OutlineRounded(cr, 0, 0, body, h, 4, kMuted, 1.5);
  FillRounded(cr, body, h * 0.3, 3, h * 0.4, 1, kMuted);
}

// Drawn from the left and cut to the charge level, so it fills the inside of the frame.
void BatteryLevel(cairo_t* cr, int, int w, int h) {
  const double body = w - 4;
  // The level sits 3 pixels inside the body on every side: x 3 to 33 and y 3 to 17 for 40 × 20.
  // The gradient spans the same width, so it runs from success to accent across the full bar.
  RoundedRectangle(cr, 3, 3, body - 6, h - 6, 2);
  cairo_pattern_t* fill = cairo_pattern_create_linear(3, 0, body - 3, 0);
  cairo_pattern_add_color_stop_rgb(fill, 0, kSuccess.r, kSuccess.g, kSuccess.b);
  cairo_pattern_add_color_stop_rgb(fill, 1, kAccent.r, kAccent.g, kAccent.b);
  cairo_set_source(cr, fill);
  cairo_fill(cr);
  cairo_pattern_destroy(fill);
}

void Charging(cairo_t* cr, int, int w, int h) {
  // The glyph box is a square as tall as the picture and centred horizontally. For 14 × 20 it
  // starts at x = −3, so anything the glyph draws in its outer 3 pixels on each side falls off the
  // surface. The default 2-unit line is used.
  DrawGlyph(cr, GlyphBolt, (w - h) / 2.0, 0, h, Rgb(0xFFC53D));
}

void UsbConnection(cairo_t* cr, int, int w, int h) {
  DrawGlyph(cr, GlyphUsb, 0, 0, std::fmin(w, h), kText, 1.8);
}

void ReceiverConnection(cairo_t* cr, int, int w, int h) {
  DrawGlyph(cr, GlyphReceiver, 0, 0, std::fmin(w, h), kText, 1.8);
}

// The row marker of the lists: frame 0 a hollow ring, frame 1 (selected row) a lit dot.
void RowMarker(cairo_t* cr, int frame, int w, int h) {
  // For 16 pixels r is 8: the hollow ring has radius 4, and the selected marker is a 7-pixel
  // translucent halo around a solid 4-pixel dot.
  const double r = std::fmin(w, h) / 2.0;
  if (frame == 0) {
    cairo_arc(cr, w / 2.0, h / 2.0, r - 4, 0, 2 * M_PI);
    SetColour(cr, kMuted);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    return;
  }
  cairo_arc(cr, w / 2.0, h / 2.0, r - 1, 0, 2 * M_PI);
  SetColour(cr, Rgb(0x11A9FD, 0.3));
  cairo_fill(cr);
  cairo_arc(cr, w / 2.0, h / 2.0, r - 4, 0, 2 * M_PI);
  SetColour(cr, kAccent);
  cairo_fill(cr);
}

// Icons of the media and browser functions, drawn at 20 × 20 on the key caps.
template <Glyph glyph>
void FunctionIcon(cairo_t* cr, int, int w, int h) {
  // The glyph is a template argument so that each icon is a plain function matching DrawFrame and
  // can sit directly in the picture table.
  DrawGlyph(cr, glyph, 0, 0, std::fmin(w, h), kText, 1.9);
}

// ---- the busy animation -------------------------------------------------------------------

constexpr int kLoadingFrames = 12;

// Twelve dots round a circle; the lit one moves on by one each frame and leaves a fading trail.
void Loading(cairo_t* cr, int frame, int w, int h) {
  // Every frame is painted opaque first; the GIF writer depends on this to need no frame disposal.
  cairo_rectangle(cr, 0, 0, w, h);
  SetColour(cr, Rgb(0x333333));  // the busy window's own colour, so the edges do not show
  cairo_fill(cr);
  const double radius = w * 0.3;
  for (int dot = 0; dot < kLoadingFrames; ++dot) {
    // Age is how many frames ago each dot was lit, wrapped into 0…11. At frame 3, dot 3 has age 0,
    // dot 2 age 1 and dot 4 age 11.
    const int age = (frame - dot + kLoadingFrames) % kLoadingFrames;
    // Dot 0 is at the top, and because screen y grows downward the dots go on clockwise.
    const double a = dot * 2 * M_PI / kLoadingFrames - M_PI / 2;
    // Strength falls by 0.14 per frame of age and never drops below 0.15. Age 6 gives 0.16, and
    // age 7 onwards is held at 0.15.
    const double strength = std::fmax(0.15, 1.0 - age * 0.14);
    // The dots sit on a circle of 0.3 × width, 30 pixels for 100, with radius 3.2 + 2.2 ×
    // strength: 5.4 for the lit dot and 3.53 for the dimmest.
    cairo_arc(cr, w / 2.0 + radius * std::cos(a), h / 2.0 + radius * std::sin(a),
              3.2 + 2.2 * strength, 0, 2 * M_PI);
    SetColour(cr, Rgb(0x11A9FD, strength));
    cairo_fill(cr);
  }
}

// The table order is both the order the files are written and the order of the lines in
// pictures.txt. Names with a folder part get that folder created by WritePng.
const Picture kPictures[] = {
    {"main_bkg.png", 1280, 720, 1, MainBackground},
    {"pic_caption.png", 1278, 49, 1, Caption},
    {"bk_prompt.png", 380, 200, 1, PromptBackground},
    {"gallery/background.png", 48, 48, 1, GalleryBackground},
    {"img_tip_bk.png", 190, 100, 1, TipBackground},
    {"img_tip_arrow_left.png", 8, 16, 1, TipArrowLeft},
    {"img_tip_arrow_right.png", 8, 16, 1, TipArrowRight},
    {"img_tip_arrow_top.png", 16, 8, 1, TipArrowTop},
    {"main_sysbtn_close.png", 30, 30, 4, CloseButton},
    {"main_sysbtn_min.png", 30, 30, 4, MinimiseButton},
    {"main_sysbtn_website.png", 30, 30, 4, WebsiteButton},
    {"imgbtn_add.png", 30, 30, 4, AddButton},
    {"imgbtn_del.png", 30, 30, 4, DeleteButton},
    {"imgbtn_edit.png", 30, 30, 4, EditButton},
    {"imgbtn_import.png", 30, 30, 4, ImportButton},
    {"imgbtn_export.png", 30, 30, 4, ExportButton},
    {"btn_record_del.png", 20, 20, 4, StepDeleteButton},
    {"btn_record_up.png", 20, 20, 4, StepUpButton},
    {"btn_record_down.png", 20, 20, 4, StepDownButton},
    {"btn_apply.png", 120, 38, 4, TextButton},
    {"btn_checkbox.png", 20, 20, 8, CheckBox},
    {"btn_radiobox.png", 20, 20, 8, RadioBox},
    {"btn_direction_left.png", 40, 40, 8, DirectionLeft},
    {"btn_direction_right.png", 40, 40, 8, DirectionRight},
    {"btn_direction_top.png", 40, 40, 8, DirectionTop},
    {"btn_direction_bottom.png", 40, 40, 8, DirectionBottom},
    {"btn_colorful.png", 24, 24, 4, ColourfulSwatch},
    {"img_combobox.png", 200, 38, 4, ComboBox},
    {"img_customkey.png", 40, 28, 4, KeyCap},
    {"img_edit.png", 40, 32, 4, EditFrame},
    {"img_device_state.png", 240, 38, 2, DeviceState},
    {"img_circlepalette.png", 140, 140, 1, HueWheel},
    {"img_palette_thumb.png", 12, 12, 1, PaletteThumb},
    {"logo/logo.png", 32, 32, 1, Logo},
    {"icon/tab_home.png", 32, 32, 3, TabHome},
    {"icon/tab_customkey.png", 32, 32, 3, TabKeys},
    {"icon/tab_macro.png", 32, 32, 3, TabMacro},
    {"icon/tab_light.png", 32, 32, 3, TabLight},
    {"icon/tab_config.png", 32, 32, 3, TabSettings},
    {"icon/icon_keyboard.png", 32, 32, 1, PageKeys},
    {"icon/icon_macro.png", 32, 32, 1, PageMacro},
    {"icon/icon_lightmode.png", 32, 32, 1, PageLight},
    {"icon/icon_config.png", 32, 32, 1, PageSettings},
    {"icon/icon_battery_bkg.png", 40, 20, 1, BatteryFrame},
    {"icon/icon_batteryvalue.png", 40, 20, 1, BatteryLevel},
    {"icon/icon_charge.png", 14, 20, 1, Charging},
    {"icon/mode_usb.png", 24, 24, 1, UsbConnection},
    {"icon/mode_receiver.png", 24, 24, 1, ReceiverConnection},
    {"icon/icon_circle.png", 16, 16, 2, RowMarker},
    {"icon/icon_pc.png", 20, 20, 1, FunctionIcon<GlyphComputer>},
    {"icon/icon_cal.png", 20, 20, 1, FunctionIcon<GlyphCalculator>},
    {"icon/icon_email.png", 20, 20, 1, FunctionIcon<GlyphMail>},
    {"icon/icon_multimedia.png", 20, 20, 1, FunctionIcon<GlyphMusic>},
    {"icon/icon_playpause.png", 20, 20, 1, FunctionIcon<GlyphPlayPause>},
    {"icon/icon_stop.png", 20, 20, 1, FunctionIcon<GlyphStop>},
    {"icon/icon_pre.png", 20, 20, 1, FunctionIcon<GlyphPrevious>},
    {"icon/icon_next.png", 20, 20, 1, FunctionIcon<GlyphNext>},
    {"icon/icon_vol_down.png", 20, 20, 1, FunctionIcon<GlyphVolumeDown>},
    {"icon/icon_vol_up.png", 20, 20, 1, FunctionIcon<GlyphVolumeUp>},
    {"icon/icon_vol_mute.png", 20, 20, 1, FunctionIcon<GlyphMute>},
    {"icon/icon_home.png", 20, 20, 1, FunctionIcon<GlyphHome>},
    {"icon/icon_web_refresh.png", 20, 20, 1, FunctionIcon<GlyphRefresh>},
    {"icon/icon_web_stop.png", 20, 20, 1, FunctionIcon<GlyphStopLoading>},
    {"icon/icon_web_backward.png", 20, 20, 1, FunctionIcon<GlyphArrowLeft>},
    {"icon/icon_web_foreward.png", 20, 20, 1, FunctionIcon<GlyphArrowRight>},
    {"icon/icon_favorites.png", 20, 20, 1, FunctionIcon<GlyphStar>},
    {"icon/icon_web_search.png", 20, 20, 1, FunctionIcon<GlyphSearch>},
};

// Draws all frames of a picture into one strip.
cairo_surface_t* DrawStrip(const Picture& picture) {
  // The strip is as wide as all frames together and starts fully transparent.
  cairo_surface_t* surface = cairo_image_surface_create(
      CAIRO_FORMAT_ARGB32, picture.frame_width * picture.frames, picture.height);
  for (int frame = 0; frame < picture.frames; ++frame) {
    // Each frame gets a surface of its own, so no drawing spills into its neighbours.
    cairo_surface_t* one =
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, picture.frame_width, picture.height);
    cairo_t* cr = cairo_create(one);
    // The per-frame surface clips the drawing at the frame's own edges, and HueWheel's direct
    // pixel writes rely on its origin being the frame's top-left corner.
    picture.draw(cr, frame, picture.frame_width, picture.height);
    cairo_destroy(cr);
    cairo_t* strip = cairo_create(surface);
    // The finished frame is copied into the strip at x = frame × frame_width, for example x = 60
    // for frame 3 of a 20-pixel-wide check box strip.
    cairo_set_source_surface(strip, one, frame * picture.frame_width, 0);
    cairo_paint(strip);
    cairo_destroy(strip);
    cairo_surface_destroy(one);
  }
  return surface;
}

bool WritePng(cairo_surface_t* surface, const fs::path& file) {
  std::error_code error;
  // Missing parent folders such as icon/ are created here. A failure to create them is not
  // reported separately; it shows up as a failed PNG write.
  fs::create_directories(file.parent_path(), error);
  return cairo_surface_write_to_png(surface, file.c_str()) == CAIRO_STATUS_SUCCESS;
}

// GIF frames are handed to ImageMagick; every frame is opaque, so no disposal is needed.
bool WriteLoadingGif(const fs::path& file, int size) {
  // The process id keeps the scratch folder of one run apart from those of other runs at the same
  // time.
  const fs::path work = fs::temp_directory_path() / ("skin-loading-" + std::to_string(getpid()));
  std::error_code error;
  fs::create_directories(work, error);
  // convert's -delay counts hundredths of a second, so each frame lasts 50 ms and the twelve
  // frames loop every 0.6 s; -loop 0 repeats them forever.
  std::string command = "convert -delay 5 -loop 0";
  bool ok = true;
  // The loop stops after the first frame that fails to write, and the command is then never run.
  for (int frame = 0; frame < kLoadingFrames && ok; ++frame) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size, size);
    cairo_t* cr = cairo_create(surface);
    Loading(cr, frame, size, size);
    cairo_destroy(cr);
    char name[32];
    std::snprintf(name, sizeof name, "frame%02d.png", frame);
    ok = WritePng(surface, work / name);
    cairo_surface_destroy(surface);
    // Each frame path is wrapped in single quotes so the shell passes it as one argument.
    command += " '" + (work / name).string() + "'";
  }
  command += " '" + file.string() + "'";
  ok = ok && std::system(command.c_str()) == 0;
  // The scratch folder is removed whether or not the conversion succeeded.
  fs::remove_all(work, error);
  return ok;
}

bool WriteTrayIcon(const fs::path& file) {
  std::vector<cairo_surface_t*> images;
  // The icon file holds the emblem at five sizes, each drawn afresh from the vector emblem rather
  // than scaled from one bitmap.
  for (int size : {16, 24, 32, 48, 256}) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size, size);
    cairo_t* cr = cairo_create(surface);
    Logo(cr, 0, size, size);
    cairo_destroy(cr);
    images.push_back(surface);
  }
  const bool ok = WriteIconFile(file, images);
  // The surfaces are released whether or not the icon file was written.
  for (auto* image : images)
    cairo_surface_destroy(image);
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  // A wrong argument count exits with 2; any failed write exits with 1.
  if (argc != 2) {
    std::fprintf(stderr, "usage: skin_pictures OUTPUT_FOLDER\n");
    return 2;
  }
  const fs::path folder = argv[1];
  // The list is opened before anything is drawn and no folder is created for it, so OUTPUT_FOLDER
  // itself must already exist or the run stops here.
  std::ofstream list(folder / "pictures.txt", std::ios::trunc);
  if (!list) {
    std::fprintf(stderr, "skin_pictures: cannot write %s\n", (folder / "pictures.txt").c_str());
    return 1;
  }
  list << "# Pictures of this skin folder, made by tools/skin/skin_pictures.\n"
          "# name\twidth\theight\tframes (a PNG strip holds its frames side by side, each\n"
          "# width/frames wide; the frames of the GIF follow each other in time)\n";
  for (const auto& picture : kPictures) {
    cairo_surface_t* strip = DrawStrip(picture);
    const bool ok = WritePng(strip, folder / picture.name);
    cairo_surface_destroy(strip);
    // The first picture that fails ends the run, leaving the list with the lines written so far.
    if (!ok) {
      std::fprintf(stderr, "skin_pictures: cannot write %s\n", picture.name);
      return 1;
    }
    // The width column is the whole strip width: the check box strip, 20 × 8 frames, is listed as
    // 160.
    list << picture.name << '\t' << picture.frame_width * picture.frames << '\t' << picture.height
         << '\t' << picture.frames << '\n';
  }
  if (!WriteLoadingGif(folder / "loading.gif", 100)) {
    std::fprintf(stderr, "skin_pictures: cannot write loading.gif (is ImageMagick installed?)\n");
    return 1;
  }
  // The GIF line is written only after the GIF was made, and its frame count is the time sequence
  // rather than side-by-side frames.
  list << "loading.gif\t100\t100\t" << kLoadingFrames << '\n';
  if (!WriteTrayIcon(folder / "Keyvane.ico")) {
    std::fprintf(stderr, "skin_pictures: cannot write Keyvane.ico\n");
    return 1;
  }
  list << "Keyvane.ico\t256\t256\t1\n";
  // Returns 1 if any earlier write to the list stream failed, even though every picture was
  // written.
  return list ? 0 : 1;
}
