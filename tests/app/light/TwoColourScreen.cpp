/*
 * Opens the named X display and, when it is reached, maps two windows side by side over the
 * default screen's root: red from x 0 and blue from half the width. The final XSync makes the
 * windows exist before the constructor returns.
 */
#include "tests/app/light/TwoColourScreen.h"

#include <X11/Xlib.h>

#include <utility>

TwoColourScreen::TwoColourScreen(const std::string& display_name)
    : display_(XOpenDisplay(display_name.c_str())) {
  if (!display_) return;
  const int screen = DefaultScreen(display_);
  const int width = DisplayWidth(display_, screen);
  const int height = DisplayHeight(display_, screen);
  const Window root = RootWindow(display_, screen);
  // Xvfb's screen is 24-bit TrueColor: pixel values are 0xRRGGBB.
  for (const auto& [x, colour] : {std::pair{0, 0xFF0000ul}, std::pair{width / 2, 0x0000FFul}}) {
    // Both windows are width - width / 2 wide, so for an odd width such as 1025 each is 513 and
    // blue starts at 512, overlapping by one column instead of leaving one uncovered.
    const Window window =
        XCreateSimpleWindow(display_, root, x, 0, width - width / 2, height, 0, 0, colour);
    XMapWindow(display_, window);
  }
  XSync(display_, False);
}

TwoColourScreen::~TwoColourScreen() {
  if (display_) XCloseDisplay(display_);
}
