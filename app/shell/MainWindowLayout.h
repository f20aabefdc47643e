#pragma once

#include <vector>

#include "ui/core/Geometry.h"

// Where the main window's frame goes for a client rectangle: background, edges, caption bar and
// its buttons, the tab strip and the page containers. The pages place their own controls.
namespace MainWindowLayout {

constexpr int kCaptionBottom = 50;  // the caption bar ends here; the pages start here
constexpr int kTabSize = 80;        // width and height of the tab strip's items
constexpr int kStripWidth = 76;     // the tab strip's area
constexpr int kPageLeft = 80;       // the pages start right of the tab strip

struct ControlPlace {
  unsigned id;
  LumoUI::CRect rect;
};

// The frame's controls and their rectangles for `client`.
std::vector<ControlPlace> Frame(LumoUI::CRect client);

// The settings tab sits at the bottom of the strip, apart from the others.
struct TabSpan {
  int top;
  int bottom;
};
TabSpan SettingsTab(LumoUI::CRect client);

}  // namespace MainWindowLayout
