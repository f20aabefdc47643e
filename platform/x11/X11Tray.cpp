/*
 * Shows one icon in an XEmbed system tray through its own X connection and reports clicks on it
 * through a callback. Add loads the picture, creates a small window with the XEmbed and size
 * properties, asks the owner of the screen's tray selection to dock it, and then starts a thread
 * that runs EventLoop. That thread alone uses the connection until Remove joins it. It redraws on
 * Expose and ConfigureNotify, turns button presses into TrayEvent callbacks, and docks again when
 * a tray host announces itself. SetTip shares only tip_ and tip_changed_ with the thread, under
 * mutex_, and wakes the thread through a non-blocking pipe. MakeRealBackend returns NoTray when no
 * X display is named.
 */
#include "platform/x11/X11Tray.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/Backend.h"
#include "platform/Files.h"
#include "platform/IcoReader.h"
#include "platform/Text.h"

namespace platform {
namespace {

// Sent as the second long of the tray opcode client message in Dock, after the timestamp.
constexpr long kRequestDock = 0;  // SYSTEM_TRAY_REQUEST_DOCK
// The flags word of _XEMBED_INFO: the mapped flag asks the embedding host to show the icon window.
constexpr long kXEmbedMapped = 1;
// The side in pixels of the created window and the picture size asked of IcoReader; a host may
// resize the window, and Draw scales to whatever size ConfigureNotify reports.
constexpr int kIconSize = 24;
// Compared against X server timestamps: left presses at 1000 and 1300 ms are 300 ms apart, so the
// second one counts as a double click.
constexpr unsigned long kDoubleClickMs = 400;
constexpr uint32_t kBackground = 0x202428;  // what shows through the icon's transparent pixels

// Stands in when no X display is available: every call fails or does nothing, so callers still run
// without a tray.
class NoTray final : public Tray {
 public:
  bool Add(const std::filesystem::path&, const std::wstring&,
           std::function<void(TrayEvent)>) override {
    return false;
  }
  bool SetTip(const std::wstring&) override { return false; }
  void Remove() override {}
};

// The picture of an icon file that best fits the tray; null when the file cannot be read.
std::shared_ptr<Image> LoadTrayIcon(const std::filesystem::path& path) {
  std::string bytes;
  // Any read failure yields null, which Add treats as having no tray.
  if (ReadWholeFile(path, bytes) != ReadFileResult::Ok) return nullptr;
  return IcoReader::Decode({reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()},
                           kIconSize);
}

// Composites one 8-bit channel of a premultiplied ARGB pixel over an opaque colour: value + back *
// (255 - alpha) / 255. For red at shift 16, a source of 0x80400000 (alpha 128, red 64) over a
// background red of 32 gives 64 + 32 * 127 / 255 = 64 + 15 = 79.
uint8_t Blend(uint32_t premultiplied, uint32_t back, int shift) {
  const uint32_t alpha = premultiplied >> 24;
  const uint32_t value = (premultiplied >> shift) & 0xFF;
  return static_cast<uint8_t>(value + ((back >> shift) & 0xFF) * (255 - alpha) / 255);
}

}  // namespace

// Remove joins the event thread before any member it reads is destroyed.
X11Tray::~X11Tray() {
  Remove();
}

bool X11Tray::Add(const std::filesystem::path& icon, const std::wstring& tip,
                  std::function<void(TrayEvent)> on_event) {
  // Tearing down first lets Add be called again: any earlier thread, pipe, window and connection
  // go away before new ones are made.
  Remove();
  icon_ = LoadTrayIcon(icon);
  if (!icon_) return false;  // the program runs without an icon
  // A connection of its own: once the thread starts, only the event thread touches it until Remove
  // joins that thread.
  display_ = XOpenDisplay(nullptr);
  if (!display_) return false;
  const int screen = DefaultScreen(display_);
  const unsigned long root = RootWindow(display_, screen);
  // The tray host owns a selection named for the screen; on screen 0 the name is
  // "_NET_SYSTEM_TRAY_S0".
  selection_ =
      XInternAtom(display_, ("_NET_SYSTEM_TRAY_S" + std::to_string(screen)).c_str(), False);
  // The background pixel makes the window show the same colour as the icon's transparent pixels
  // before the first Draw.
  window_ = XCreateSimpleWindow(display_, root, 0, 0, kIconSize, kIconSize, 0, 0, kBackground);
  // Expose and ConfigureNotify drive redrawing, button events become clicks, and
  // StructureNotifyMask is what delivers ConfigureNotify.
  XSelectInput(display_, window_,
               ExposureMask | ButtonPressMask | ButtonReleaseMask | StructureNotifyMask);
  // A tray host that starts later announces itself on the root window.
  XSelectInput(display_, root, StructureNotifyMask);
  // XEmbed protocol version 0, plus the mapped flag.
  const long info[2] = {0, kXEmbedMapped};
  const Atom xembed_info = XInternAtom(display_, "_XEMBED_INFO", False);
  XChangeProperty(display_, window_, xembed_info, xembed_info, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(info), 2);
  // Tray hosts size their icons from the hints (some leave a window without them 1 pixel wide).
  XSizeHints size{};
  size.flags = PMinSize | PBaseSize;
  size.min_width = size.base_width = kIconSize;
  size.min_height = size.base_height = kIconSize;
  XSetWMNormalHints(display_, window_, &size);
  XClassHint hint{const_cast<char*>("keyvane-tray"), const_cast<char*>("Keyvane")};
  XSetClassHint(display_, window_, &hint);
  tip_ = tip;
  // This runs before the thread exists, so tip_ needs no lock here.
  ApplyTip();
  on_event_ = std::move(on_event);
  // When no host owns the selection yet, Add still goes on and starts the thread; a MANAGER
  // message on the root window later leads to Dock.
  const bool docked = Dock();
  XFlush(display_);
  // The pipe is non-blocking, so the drain loop in EventLoop stops once the pipe is empty and
  // SetTip never blocks on a full pipe; if the pipe cannot be made, everything built so far is
  // torn down.
  if (pipe2(wake_, O_CLOEXEC | O_NONBLOCK) != 0) {
    Remove();
    return false;
  }
  stop_ = false;
  // The thread captures this; Remove, which the destructor also calls, joins it before the object
  // goes away.
  thread_ = std::thread([this] { EventLoop(); });
  // The result can be false while the thread runs, which means the icon waits for a tray host.
  return docked;
}

bool X11Tray::SetTip(const std::wstring& tip) {
  // mutex_ guards tip_ and tip_changed_, which the event thread reads.
  std::lock_guard lock(mutex_);
  // A null display means Add has not run, has failed, or Remove has run.
  if (!display_) return false;
  tip_ = tip;
  tip_changed_ = true;
  const char byte = 1;
  // The tip is stored either way; the result only reports whether the wake byte went into the
  // pipe, and the thread applies the tip on its next pass.
  return write(wake_[1], &byte, 1) == 1;
}

void X11Tray::Remove() {
  if (thread_.joinable()) {
    // The flag is set before the wake byte, so the thread sees it when poll returns.
    stop_ = true;
    const char byte = 0;
    if (write(wake_[1], &byte, 1) != 1) {
      // The pipe is full: the thread is awake anyway and sees the stop flag.
    }
    thread_.join();
  }
  // Both ends are set to -1 so a later Remove, or a failing Add, skips them.
  for (int& fd : wake_) {
    if (fd >= 0) close(fd);
    fd = -1;
  }
  if (display_) {
    // Destroying the docked window takes it out of the tray host.
    if (window_) XDestroyWindow(display_, window_);
    XCloseDisplay(display_);
  }
  display_ = nullptr;
  window_ = 0;
  // Dropped only after the join, so the callback can no longer run.
  on_event_ = nullptr;
}

bool X11Tray::Dock() {
  const Window manager = XGetSelectionOwner(display_, selection_);
  // Without a selection owner there is no tray host to ask.
  if (manager == None) return false;
  XEvent message{};
  message.xclient.type = ClientMessage;
  message.xclient.window = manager;
  message.xclient.message_type = XInternAtom(display_, "_NET_SYSTEM_TRAY_OPCODE", False);
  message.xclient.format = 32;
  // Per the tray protocol the longs are the timestamp, the opcode and the window to embed.
  message.xclient.data.l[0] = CurrentTime;
  message.xclient.data.l[1] = kRequestDock;
  message.xclient.data.l[2] = static_cast<long>(window_);
  XSendEvent(display_, manager, False, NoEventMask, &message);
  // XSync waits until the server has handled the request.
  XSync(display_, False);
  return true;
}

void X11Tray::ApplyTip() {
  // The text goes into both the legacy name and the UTF-8 _NET_WM_NAME.
  const std::string text = ToUtf8(tip_);
  XStoreName(display_, window_, text.c_str());
  XChangeProperty(display_, window_, XInternAtom(display_, "_NET_WM_NAME", False),
                  XInternAtom(display_, "UTF8_STRING", False), 8, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(text.data()),
                  static_cast<int>(text.size()));
}

void X11Tray::EventLoop() {
  // Sleeps on both the X connection and the wake pipe's read end.
  pollfd fds[2] = {{ConnectionNumber(display_), POLLIN, 0}, {wake_[0], POLLIN, 0}};
  while (!stop_) {
    {
      // The lock is held only while the tip is checked and applied, so SetTip never waits on event
      // handling.
      std::lock_guard lock(mutex_);
      if (tip_changed_) {
        tip_changed_ = false;
        ApplyTip();
      }
    }
    // Events that Xlib has already buffered would not make the socket readable, so the queue is
    // emptied before poll.
    while (XPending(display_)) {
      XEvent event;
      XNextEvent(display_, &event);
      HandleEvent(event);
    }
    // Requests made by the handlers are sent before the thread sleeps.
    XFlush(display_);
    // A poll error, such as an interrupted call, just runs the loop again, which checks stop_.
    if (poll(fds, 2, -1) < 0) continue;
    char drain[64];
    // Draining keeps the pipe from staying readable; the non-blocking read fails once the pipe is
    // empty.
    while (read(wake_[0], drain, sizeof drain) > 0) {
    }
  }
}

void X11Tray::HandleEvent(XEvent& event) {
  switch (event.type) {
    case Expose:
      // A count of 0 marks the last Expose of a series, so one Draw covers them all.
      if (event.xexpose.count == 0) Draw();
      break;
    case ConfigureNotify:
      // Selecting StructureNotifyMask on the root window also brings the root's own
      // ConfigureNotify events, and those must not size the icon.
      if (event.xconfigure.window == window_) {
        width_ = event.xconfigure.width;
        height_ = event.xconfigure.height;
        Draw();
      }
      break;
    case ButtonPress:
      if (event.xbutton.button == Button1 && on_event_) {
        // After a double click the stored time resets to 0, so presses at 1000, 1200 and 1300 ms
        // give LeftClick, DoubleClick and then LeftClick.
        const bool twice =
            last_press_time_ && event.xbutton.time - last_press_time_ < kDoubleClickMs;
        last_press_time_ = twice ? 0 : event.xbutton.time;
        on_event_(twice ? TrayEvent::DoubleClick : TrayEvent::LeftClick);
      }
      break;
    case ButtonRelease:
      // A right click is reported on release rather than on press.
      if (event.xbutton.button == Button3 && on_event_) on_event_(TrayEvent::RightClick);
      break;
    case ClientMessage:
      // MANAGER: a tray host took the selection; dock into it.
      if (event.xclient.message_type == XInternAtom(display_, "MANAGER", False) &&
          static_cast<unsigned long>(event.xclient.data.l[1]) == selection_) {
        Dock();
      }
      break;
    default:
      break;
  }
}

void X11Tray::Draw() {
  // Nothing is drawn until ConfigureNotify has given a size.
  if (width_ <= 0 || height_ <= 0 || !icon_) return;
  const int screen = DefaultScreen(display_);
  // The icon keeps its proportions, centred, scaled by nearest pixels.
  const int side = std::min(width_, height_);
  // For a 30×24 window, side is 24, left is 3 and top is 0.
  const int left = (width_ - side) / 2;
  const int top = (height_ - side) / 2;
  // Starts fully in the background colour, which fills the margins around the square.
  std::vector<uint32_t> pixels(size_t(width_) * height_, kBackground);
  for (int y = 0; y < side; ++y) {
    // Nearest-pixel lookup: with a 24-pixel picture and a side of 48, each source row is used
    // twice.
    const uint32_t* row = icon_->Row(y * icon_->Height() / side);
    for (int x = 0; x < side; ++x) {
      const uint32_t source = row[x * icon_->Width() / side];
      // Blending with the background makes each pixel opaque 0x00RRGGBB, with the alpha byte left
      // at zero.
      pixels[size_t(top + y) * width_ + left + x] =
          (uint32_t(Blend(source, kBackground, 16)) << 16) |
          (uint32_t(Blend(source, kBackground, 8)) << 8) | Blend(source, kBackground, 0);
    }
  }
  XImage* image =
      XCreateImage(display_, DefaultVisual(display_, screen), DefaultDepth(display_, screen),
                   ZPixmap, 0, reinterpret_cast<char*>(pixels.data()), width_, height_, 32, 0);
  if (!image) return;
  XPutImage(display_, window_, DefaultGC(display_, screen), image, 0, 0, 0, 0, width_, height_);
  // Without this, XDestroyImage would also free the vector's storage.
  image->data = nullptr;  // owned by `pixels`
  XDestroyImage(image);
  XFlush(display_);
}

template <>
std::shared_ptr<Tray> MakeRealBackend<Tray>() {
  const char* display = std::getenv("DISPLAY");
  // An unset or empty DISPLAY gives the tray that does nothing instead of a failing connection.
  if (!display || !*display) return std::make_shared<NoTray>();
  return std::make_shared<X11Tray>();
}

}  // namespace platform
