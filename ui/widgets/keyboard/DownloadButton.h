#pragma once

#include "ui/core/Api.h"
#include "ui/widgets/MButton.h"

namespace LumoUI {

// A push button that doubles as a progress bar: with a progress above 0 it shows the filled part
// of its bar and "NN%" instead of its state; at 0 it is an ordinary button again.
class LUMOUI_API DownloadButton : public MButton {
 public:
  static constexpr int kDefaultBorder = 8;

  using MButton::MButton;

  // Progress in percent, clamped to 0-100; repaints when it changed.
  void SetDownloadProcess(int percent);
  int GetDownloadProcess() const { return progress_; }
  // The border of the nine-part frames.
  void SetFrameSize(int border) { border_ = border; }
  // Where the title is drawn, in window coordinates; empty: the whole button.
  void SetTextRect(CRect rect) { text_rect_ = rect; }

 protected:
  int FrameBorder() const override { return border_; }
  void DrawFace(platform::Painter& painter) override;
  void DrawLabel(platform::Painter& painter) override;

 private:
  int progress_ = 0;
  int border_ = kDefaultBorder;
  CRect text_rect_;
};

}  // namespace LumoUI
