#include "ui/widgets/keyboard/CKeyboardTips.h"

#include "platform/Backend.h"
#include "platform/Folders.h"
#include "platform/Painter.h"
#include "ui/core/FontFolder.h"
#include "ui/core/MRender.h"
#include "ui/core/Manager.h"

namespace LumoUI {
namespace {

platform::Windows& Windows() {
  return platform::Get<platform::Windows>();
}

struct Line {
  int top;
  int pixel_size;
  uint32_t argb;
};
// Title in grey, then the two lines that tell what the key does, the last one larger.
constexpr Line kLines[] = {{8, 14, 0xFFC8C8C8}, {35, 14, 0xFFFFFFFF}, {63, 18, 0xFFFFFFFF}};
constexpr int kLineHeight = 20;
constexpr int kMargin = 10;

}  // namespace

CKeyboardTips::~CKeyboardTips() {
  KillTimer(kBalloonTimer);
}

bool CKeyboardTips::CreateTips(platform::WindowId owner) {
  if (GetSafeHwnd()) return true;
  return Create(owner, L"KeyboardTip Window", kStyle, kExStyle, {0, 0, kWidth, kHeight}) != 0;
}

bool CKeyboardTips::LoadBKImage(const std::wstring& name) {
  if (name.empty()) return false;
  const auto path = platform::Get<platform::Folders>().ProgramFolder() / "skins" /
                    platform::FromWindowsName(Manager::GetTheme() + name);
  auto image = platform::Image::LoadFile(path);
  if (!image) return false;
  background_ = std::move(image);
  InvalidateRect(nullptr);
  return true;
}

void CKeyboardTips::SetBackMode(enumBackMode mode, int border) {
  back_mode_ = mode;
  back_border_ = border;
  InvalidateRect(nullptr);
}

void CKeyboardTips::SetAirBladderMsg(const wchar_t* first, const wchar_t* second,
                                     const wchar_t* third, CPoint at) {
  const std::wstring a = first ? first : L"", b = second ? second : L"", c = third ? third : L"";
  // The mouse moving over one key asks again and again: nothing changes, nothing flickers.
  if (has_message_ && a == first_ && b == second_ && c == third_ && at == anchor_) return;
  first_ = a;
  second_ = b;
  third_ = c;
  anchor_ = at;
  has_message_ = true;
  if (first_.empty()) return;
  // Centred above the anchor; near the top of the screen it may reach above it.
  MoveWindow({at.x - kWidth / 2, at.y - kHeight, at.x - kWidth / 2 + kWidth, at.y});
  InvalidateRect(nullptr);
}

bool CKeyboardTips::ShowWindow(int command) {
  const platform::WindowId window = GetSafeHwnd();
  if (!window) return false;
  if (command == platform::SW_HIDE) {
    KillTimer(kBalloonTimer);
    return !Windows().IsVisible(window) || Windows().Show(window, platform::SW_HIDE);
  }
  SetTimer(kBalloonTimer, kBalloonMs);
  if (Windows().IsVisible(window)) return true;
  return Windows().Show(window, platform::SW_SHOWNOACTIVATE);
}

long CKeyboardTips::OnWindowMessage(unsigned message, platform::WParam wparam,
                                    platform::LParam lparam) {
  switch (message) {
    case platform::WM_PAINT:
      OnPaint();
      return 0;
    case platform::WM_TIMER:
      if (wparam == kBalloonTimer) ShowWindow(platform::SW_HIDE);
      return 0;
    case platform::WM_KILLFOCUS:
      ShowWindow(platform::SW_HIDE);
      return 0;
    default:
      return MWindow::OnWindowMessage(message, wparam, lparam);
  }
}

platform::Image CKeyboardTips::Render() const {
  platform::Image image(kWidth, kHeight);
  platform::Painter painter(image);
  if (background_) {
    const platform::Image& back = *background_;
    if (back_mode_ == BackModeNinePart) {
      // One pixel is left free at the right and bottom, where the picture's shadow ends.
      MRender::DrawImageFrame(painter, back, {0, 0, kWidth - 1, kHeight - 1}, 0, 0, back.Width(),
                              back.Height(), back_border_);
    } else {
      painter.DrawImage(back, {0, 0, back.Width(), back.Height()},
                        {0, 0, back.Width(), back.Height()});
    }
  }
  const std::wstring family = FontFolder::ResolveFamily(Manager::GetFontName());
  const std::wstring* texts[] = {&first_, &second_, &third_};
  for (int i = 0; i < 3; ++i) {
    const Line& line = kLines[i];
    platform::Font font{family, line.pixel_size, true};
    painter.DrawText(*texts[i], font, {kMargin, line.top, kWidth - kMargin, line.top + kLineHeight},
                     platform::TextAlign::Center, platform::TextAlign::Center, line.argb);
  }
  return image;
}

void CKeyboardTips::OnPaint() {
  const platform::WindowId window = GetSafeHwnd();
  Windows().BeginPaint(window);
  const platform::Image image = Render();
  ++paint_count_;
  // The whole picture with its alpha: the platform blends it where a compositor runs and cuts
  // the window to the picture's shape everywhere else.
  Windows().Present(window, image, {0, 0, kWidth, kHeight}, true);
}

}  // namespace LumoUI
