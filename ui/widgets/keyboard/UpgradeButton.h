#pragma once

#include "ui/core/Api.h"
#include "ui/widgets/keyboard/DownloadButton.h"

namespace LumoUI {

// The button that starts a software or firmware update. While a new version waits it carries a
// badge: a red dot with "1" in its top-right corner, in every state. While the update downloads
// it shows the progress (DownloadButton).
class LUMOUI_API UpgradeButton : public DownloadButton {
 public:
  static constexpr int kBorder = 8;
  static constexpr int kBadgeSize = 16;
  static constexpr uint32_t kBadgeColour = 0xFFFF0000;
  static constexpr int kBadgeFontSize = 8;

  using DownloadButton::DownloadButton;

  // Stores the status (0 none) and repaints when it changed.
  void SetUpgradeStatus(int status);
  int GetUpgradeStatus() const { return status_; }

 protected:
  void DrawLabel(platform::Painter& painter) override;

 private:
  int status_ = 0;
};

}  // namespace LumoUI
