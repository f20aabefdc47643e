#pragma once

#include <string>

struct _XDisplay;

// A client of an X server that covers the screen with two windows: red on the left half, blue on
// the right. Kept apart from the tests because Xlib's macros clash with common names.
class TwoColourScreen {
 public:
  explicit TwoColourScreen(const std::string& display_name);
  ~TwoColourScreen();
  TwoColourScreen(const TwoColourScreen&) = delete;
  TwoColourScreen& operator=(const TwoColourScreen&) = delete;

  // False when the server could not be reached.
  bool Shown() const { return display_ != nullptr; }

 private:
  _XDisplay* display_ = nullptr;
};
