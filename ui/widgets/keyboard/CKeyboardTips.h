#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/Image.h"
#include "ui/core/Api.h"
#include "ui/core/MWindow.h"
#include "ui/core/PaintManager.h"

namespace LumoUI {

// The small floating window the keyboard view shows above the key under the mouse: a title and
// two lines that say what the key does. A top-level window of its own, so it may reach beyond
// the window of the view; it is drawn with per-pixel alpha (an opaque window shaped by its
// picture where no compositor blends it) and is shown without ever taking the focus, so an
// editor that has it keeps it.
class LUMOUI_API CKeyboardTips : public MWindow {
 public:
  static constexpr int kWidth = 190;
  static constexpr int kHeight = 100;
  // The window's own timer: a tip nobody moves or hides goes away after kBalloonMs.
  static constexpr uint64_t kBalloonTimer = 10;
  static constexpr unsigned kBalloonMs = 5000;
  // Popup and tool window, hidden until there is a tip to show.
  static constexpr uint32_t kStyle = 0x86020080;
  static constexpr uint32_t kExStyle = platform::WS_EX_TOOLWINDOW | platform::WS_EX_TOPMOST;

  CKeyboardTips() = default;
  ~CKeyboardTips() override;

  const wchar_t* GetWindowClassName() override { return L"KeyboardTip"; }
  // Makes the hidden window, owned by `owner`; false when no window can be made.
  bool CreateTips(platform::WindowId owner);

  // The background: a picture of the skin folder, drawn as a nine-part frame by default.
  bool LoadBKImage(const std::wstring& name);
  void SetBackMode(enumBackMode mode, int border);

  // Sets the three lines and the anchor (screen coordinates; the tip sits centred above it). A
  // repeat of what is shown changes nothing; an empty first line keeps the window where it was.
  void SetAirBladderMsg(const wchar_t* first, const wchar_t* second, const wchar_t* third,
                        CPoint at);
  // Shows (any command but SW_HIDE, never activating) or hides the window.
  bool ShowWindow(int command) override;
  long OnWindowMessage(unsigned message, platform::WParam wparam, platform::LParam lparam) override;

  const std::wstring& First() const { return first_; }
  const std::wstring& Second() const { return second_; }
  const std::wstring& Third() const { return third_; }
  CPoint Anchor() const { return anchor_; }
  bool HasMessage() const { return has_message_; }
  // How often the tip has been drawn.
  int PaintCount() const { return paint_count_; }
  // The tip as it is presented.
  platform::Image Render() const;

 private:
  void OnPaint();

  std::wstring first_;
  std::wstring second_;
  std::wstring third_;
  CPoint anchor_;
  bool has_message_ = false;
  std::shared_ptr<const platform::Image> background_;
  enumBackMode back_mode_ = BackModeNinePart;
  int back_border_ = 6;
  int paint_count_ = 0;
};

}  // namespace LumoUI
