#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/common/WindowCore.h"

// Xlib's types, named here without its header so that only this back end's sources include it.
struct _XDisplay;
union _XEvent;
struct _XGC;
struct _XIM;
struct _XIC;

namespace platform {

// The window facility on an X11 display. Each window is a borderless top-level X window; X events
// become the numbered window messages of the window's thread. The event loop blocks on the X
// connection and on a wake-up descriptor per thread, never spinning. Windows are put on a 32-bit
// ARGB visual when a compositor runs (so per-pixel alpha shows the desktop through), and on the
// default visual otherwise. Works with and without a window manager: activation, iconifying and
// moving use EWMH requests where a window manager supports them and plain X requests otherwise.
class X11Windows final : public WindowCore {
 public:
  // Null when no display can be opened.
  static std::shared_ptr<X11Windows> Open(const char* display_name = nullptr);
  ~X11Windows() override;

  // Window properties are X properties, which other programs read; the windows listed are
  // every top-level window of the display.
  bool SetProperty(WindowId window, const std::wstring& name, uint64_t value) override;
  bool GetProperty(WindowId window, const std::wstring& name, uint64_t& value) override;
  bool RemoveProperty(WindowId window, const std::wstring& name) override;
  std::vector<WindowId> TopLevelWindows() override;
  bool Present(WindowId window, const Image& image, const Rect& rect,
               bool per_pixel_alpha) override;
  Rect ScreenRect() override;
  // The CLIPBOARD selection: we own it with a hidden window and answer requests for text.
  bool SetClipboardText(const std::wstring& text) override;
  std::wstring GetClipboardText() override;

  // What the display offers, for callers that adapt to it.
  bool HasWindowManager();
  bool HasCompositor() const { return argb_; }

 private:
  struct Atoms;
  // What an X window needs besides the core's record; guarded by mutex_.
  struct Native {
    _XGC* gc = nullptr;
    // Typing goes through the input method when one is open (null: plain key lookup).
    _XIC* input_context = nullptr;
    bool shaped = false;  // transparent pixels cut out of the window's shape
  };

  X11Windows(_XDisplay* display);
  Duration Now() override;
  void WakeThreadLocked(std::thread::id thread) override;
  void WaitLocked(std::unique_lock<std::mutex>& lock, std::optional<Duration> timeout) override;
  void ReadNativeEvents() override;
  WindowId CreateNative(const WindowParams& params) override;
  void DestroyNative(WindowId window) override;
  void ShowNative(WindowId window, int command) override;
  void MoveNative(WindowId window, const Rect& rect, bool resized) override;
  void SetTitleNative(WindowId window, const std::wstring& title) override;
  void RequestFocusNative(WindowId window) override;
  void CaptureNative(WindowId window) override;
  void ReleaseCaptureNative() override;
  bool BeginMoveDragNative(WindowId window, Point start) override;
  bool IsForeignWindow(WindowId window) override;
  bool ShowForeign(WindowId window, int command) override;
  bool ActivateForeign(WindowId window) override;
  bool PostForeign(WindowId window, uint32_t message, WParam wparam, LParam lparam) override;
  std::wstring ForeignTitle(WindowId window) override;
  std::wstring ForeignClassName(WindowId window) override;

  void HandleEvent(_XEvent& event);
  void HandlePointer(_XEvent& event);
  void HandleKey(_XEvent& event);
  void HandleFocus(_XEvent& event, bool in);
  void HandleConfigure(_XEvent& event);
  void HandleClientMessage(_XEvent& event);
  void HandleSelectionRequest(_XEvent& event);
  void OpenInputMethod();
  int WakeFdLocked(std::thread::id thread);
  Native* NativeOf(WindowId window);  // mutex_ held
  void SetNetState(WindowId window, const char* state, bool on);
  bool SupportsNet(const char* atom_name);
  void ApplyHints(WindowId window, const WindowParams& params);
  // Without a compositor: makes the wholly transparent pixels holes in the window; false when
  // the picture has none (the window is whole again) or the server cannot shape windows.
  bool CutTransparentPixels(WindowId window, const Image& image);
  unsigned long AtomOf(const char* name);
  unsigned long AtomOf(const std::wstring& name);
  std::string ReadTextProperty(WindowId window, const char* property, const char* type);

  _XDisplay* display_;
  int screen_ = 0;
  unsigned long root_ = 0;
  void* visual_ = nullptr;  // the Visual windows are made on
  int depth_ = 24;
  unsigned long colormap_ = 0;
  bool argb_ = false;
  bool has_shape_ = false;
  std::unique_ptr<Atoms> atoms_;
  _XIM* input_method_ = nullptr;
  // Owns the CLIPBOARD selection while we hold text for it; guarded by mutex_.
  unsigned long clipboard_window_ = 0;
  std::string clipboard_utf8_;
  // Focus changes older than our last own focus request are stale and ignored.
  unsigned long focus_request_serial_ = 0;
  // Guarded by mutex_: the native part of each window, the descriptor that wakes each thread.
  std::map<WindowId, Native> natives_;
  std::map<std::thread::id, int> wake_fds_;
};

}  // namespace platform
