/*
 * Provides the window core's X11 back end: it creates top-level windows, paints premultiplied ARGB
 * images into them, and turns X events into Windows-style messages for the core. ReadNativeEvents
 * drains Xlib's queue into HandleEvent, which sends each event to a handler (pointer, key, focus,
 * configure, client message, selection); those handlers update core windows and post messages
 * through the core's *Locked calls while mutex_ is held. mutex_ also guards natives_ (the
 * per-window GC, input context and shape flag), the per-thread eventfds, focus_request_serial_ and
 * the clipboard text, while most X requests are made outside the lock, which relies on
 * XInitThreads in Open. WaitLocked sleeps on the connection and the calling thread's eventfd, and
 * WakeThreadLocked writes to that eventfd. The file also covers messages to other processes'
 * windows, property storage, window searching and the CLIPBOARD selection.
 */
#include "platform/x11/X11Windows.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/shape.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <clocale>
#include <cstring>
#include <vector>

#include "platform/Text.h"
#include "platform/x11/X11Keys.h"

namespace platform {
namespace {

// The EWMH move request of _NET_WM_MOVERESIZE.
constexpr long kMoveResizeMove = 8;
// Our messages between processes: the client message type names the message.
constexpr const char* kMessageAtom = "_KEYVANE_WINDOW_MESSAGE";

// A window that goes away between our looking at it and our request must not end the
// program: failed requests are ignored (the default handler would exit).
int IgnoreErrors(Display*, XErrorEvent*) {
  // XSetErrorHandler installs this for the whole process, so errors on any connection are dropped.
  return 0;
}

// Every window of ours selects these; CreateNative adds the events an input method needs to
// filter.
long EventMask() {
  return ExposureMask | ButtonPressMask | ButtonReleaseMask | PointerMotionMask | EnterWindowMask |
         LeaveWindowMask | KeyPressMask | KeyReleaseMask | FocusChangeMask | StructureNotifyMask |
         PropertyChangeMask;
}

// The buttons and modifiers of an X event's state, as mouse messages carry them.
WParam MouseKeys(unsigned state) {
  // Only the three main buttons and Shift/Control are mapped; the wheel buttons and Alt are
  // handled elsewhere.
  WParam keys = 0;
  if (state & Button1Mask) keys |= MK_LBUTTON;
  if (state & Button2Mask) keys |= MK_MBUTTON;
  if (state & Button3Mask) keys |= MK_RBUTTON;
  if (state & ShiftMask) keys |= MK_SHIFT;
  if (state & ControlMask) keys |= MK_CONTROL;
  return keys;
}

}  // namespace

// Interned once in the constructor, so event handlers compare atoms without a server round trip.
struct X11Windows::Atoms {
  ::Atom wm_protocols, wm_delete_window, wm_state, wm_transient_for, net_wm_name, utf8_string,
      net_wm_pid, net_wm_window_type, net_wm_window_type_normal, net_wm_window_type_utility,
      net_wm_state, net_active_window, net_wm_moveresize, net_supported, net_supporting_wm_check,
      motif_wm_hints, message, cardinal, net_workarea, clipboard, targets, clipboard_property;
};

std::shared_ptr<X11Windows> X11Windows::Open(const char* display_name) {
  // Other threads post and invalidate; Xlib must lock its connection for them.
  static const bool threads = XInitThreads() != 0;
  if (!threads) return nullptr;
  Display* display = XOpenDisplay(display_name);
  if (!display) return nullptr;
  return std::shared_ptr<X11Windows>(new X11Windows(display));
}

X11Windows::X11Windows(Display* display) : display_(display) {
  // The handler replaces any earlier one process-wide.
  XSetErrorHandler(IgnoreErrors);
  screen_ = DefaultScreen(display_);
  root_ = RootWindow(display_, screen_);
  visual_ = DefaultVisual(display_, screen_);
  depth_ = DefaultDepth(display_, screen_);
  colormap_ = DefaultColormap(display_, screen_);
  atoms_ = std::make_unique<Atoms>();
  atoms_->wm_protocols = AtomOf("WM_PROTOCOLS");
  atoms_->wm_delete_window = AtomOf("WM_DELETE_WINDOW");
  atoms_->wm_state = AtomOf("WM_STATE");
  atoms_->wm_transient_for = AtomOf("WM_TRANSIENT_FOR");
  atoms_->net_wm_name = AtomOf("_NET_WM_NAME");
  atoms_->utf8_string = AtomOf("UTF8_STRING");
  atoms_->net_wm_pid = AtomOf("_NET_WM_PID");
  atoms_->net_wm_window_type = AtomOf("_NET_WM_WINDOW_TYPE");
  atoms_->net_wm_window_type_normal = AtomOf("_NET_WM_WINDOW_TYPE_NORMAL");
  atoms_->net_wm_window_type_utility = AtomOf("_NET_WM_WINDOW_TYPE_UTILITY");
  atoms_->net_wm_state = AtomOf("_NET_WM_STATE");
  atoms_->net_active_window = AtomOf("_NET_ACTIVE_WINDOW");
  atoms_->net_wm_moveresize = AtomOf("_NET_WM_MOVERESIZE");
  atoms_->net_supported = AtomOf("_NET_SUPPORTED");
  atoms_->net_supporting_wm_check = AtomOf("_NET_SUPPORTING_WM_CHECK");
  atoms_->motif_wm_hints = AtomOf("_MOTIF_WM_HINTS");
  atoms_->message = AtomOf(kMessageAtom);
  atoms_->cardinal = XA_CARDINAL;
  atoms_->net_workarea = AtomOf("_NET_WORKAREA");
  atoms_->clipboard = AtomOf("CLIPBOARD");
  atoms_->targets = AtomOf("TARGETS");
  atoms_->clipboard_property = AtomOf("_KEYVANE_CLIPBOARD");
  // A 1×1 window off screen that is never mapped: it owns CLIPBOARD and receives the answers to
  // conversions.
  clipboard_window_ = XCreateSimpleWindow(display_, root_, -10, -10, 1, 1, 0, 0, 0);
  // Opened before any window exists, so CreateNative can give each window an input context.
  OpenInputMethod();

  int shape_event = 0, shape_error = 0;
  has_shape_ = XShapeQueryExtension(display_, &shape_event, &shape_error);
  // Per-pixel alpha needs both a 32-bit visual and a compositor that blends it; without the
  // compositor such windows would show garbage where they are transparent.
  const std::string compositor = "_NET_WM_CM_S" + std::to_string(screen_);
  XVisualInfo info;
  // Only a compositor's selection owner together with a 32-bit TrueColor visual switches this back
  // end to ARGB; every later window takes this visual, depth and colormap.
  if (XGetSelectionOwner(display_, AtomOf(compositor.c_str())) != None &&
      XMatchVisualInfo(display_, screen_, 32, TrueColor, &info)) {
    visual_ = info.visual;
    depth_ = 32;
    // A visual that is not the root's needs its own colormap, or XCreateWindow would fail with a
    // mismatch.
    colormap_ = XCreateColormap(display_, root_, info.visual, AllocNone);
    argb_ = true;
  }
}

X11Windows::~X11Windows() {
  // The ids are copied under the lock and destroyed after it is released.
  std::vector<WindowId> ours;
  {
    std::lock_guard lock(mutex_);
    for (auto& [id, window] : windows_)
      ours.push_back(id);
  }
  for (WindowId id : ours)
    Destroy(id);
  // One eventfd per thread that ever waited or was woken.
  for (auto& [thread, fd] : wake_fds_)
    close(fd);
  if (argb_) XFreeColormap(display_, colormap_);
  if (input_method_) XCloseIM(input_method_);
  XDestroyWindow(display_, clipboard_window_);
  // The windows, input method and clipboard window go first, because they all need the open
  // connection.
  XCloseDisplay(display_);
}

unsigned long X11Windows::AtomOf(const char* name) {
  return XInternAtom(display_, name, False);
}

unsigned long X11Windows::AtomOf(const std::wstring& name) {
  const std::string utf8 = ToUtf8(name);
  return XInternAtom(display_, utf8.c_str(), False);
}

// The caller must hold mutex_; the pointer stays valid only until that entry is erased.
X11Windows::Native* X11Windows::NativeOf(WindowId window) {
  auto it = natives_.find(window);
  return it == natives_.end() ? nullptr : &it->second;
}

// --- what the core asks of a back end ---

WindowCore::Duration X11Windows::Now() {
  // A monotonic clock, so wall-clock changes do not shift timers.
  return std::chrono::steady_clock::now().time_since_epoch();
}

int X11Windows::WakeFdLocked(std::thread::id thread) {
  // Created lazily on the first wait or wake of each thread; the caller holds mutex_.
  int& fd = wake_fds_[thread];
  if (fd <= 0) fd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
  return fd;
}

void X11Windows::WakeThreadLocked(std::thread::id thread) {
  const uint64_t one = 1;
  // Each write adds 1 to the eventfd counter, and any non-zero count wakes the waiter, so the
  // result is ignored.
  [[maybe_unused]] const auto written = write(WakeFdLocked(thread), &one, sizeof one);
}

void X11Windows::WaitLocked(std::unique_lock<std::mutex>& lock, std::optional<Duration> timeout) {
  const int wake_fd = WakeFdLocked(std::this_thread::get_id());
  int wait_ms = -1;
  if (timeout) {
    // The timeout is rounded up to whole milliseconds and clamped: 0.2 ms becomes 1 ms, 0 becomes
    // 1 ms, and 90 s becomes 60 s, so the caller simply loops again. No timeout means -1, an
    // endless wait.
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(*timeout).count();
    wait_ms = static_cast<int>(std::clamp<int64_t>(left, 1, 60000));
  }
  // The lock is released while sleeping, so other threads can post and wake this one.
  lock.unlock();
  // Events Xlib already read into its own queue would not wake poll: look at them first.
  if (!XPending(display_)) {
    pollfd fds[2] = {{ConnectionNumber(display_), POLLIN, 0}, {wake_fd, POLLIN, 0}};
    poll(fds, 2, wait_ms);
    uint64_t count = 0;
    // The read resets the counter so the next poll blocks again; being non-blocking, it returns at
    // once when nothing was written.
    [[maybe_unused]] const auto read_bytes = read(wake_fd, &count, sizeof count);
  }
  // The lock is taken again before returning, as the caller expects.
  lock.lock();
}

// --- what the display offers ---

bool X11Windows::HasWindowManager() {
  ::Atom type;
  int format;
  unsigned long count, after;
  unsigned char* data = nullptr;
  bool found = false;
  if (XGetWindowProperty(display_, root_, atoms_->net_supporting_wm_check, 0, 1, False, XA_WINDOW,
                         &type, &format, &count, &after, &data) == Success &&
      data && count == 1) {
    // Format-32 window ids come back from Xlib as longs.
    const ::Window check = *reinterpret_cast<::Window*>(data);
    // A stale check window left by a window manager that ended does not count.
    XWindowAttributes attributes;
    found = XGetWindowAttributes(display_, check, &attributes) != 0;
  }
  if (data) XFree(data);
  return found;
}

bool X11Windows::SupportsNet(const char* atom_name) {
  // Without a live window manager, _NET_SUPPORTED on the root window may be left over and is not
  // trusted.
  if (!HasWindowManager()) return false;
  const ::Atom wanted = AtomOf(atom_name);
  ::Atom type;
  int format;
  unsigned long count, after;
  unsigned char* data = nullptr;
  bool found = false;
  // Reads up to 4096 atoms of the window manager's list.
  if (XGetWindowProperty(display_, root_, atoms_->net_supported, 0, 4096, False, XA_ATOM, &type,
                         &format, &count, &after, &data) == Success &&
      data) {
    const auto* atoms = reinterpret_cast<::Atom*>(data);
    found = std::find(atoms, atoms + count, wanted) != atoms + count;
  }
  if (data) XFree(data);
  return found;
}

Rect X11Windows::ScreenRect() {
  // Starts as the whole screen, and the first desktop's _NET_WORKAREA replaces it when that area
  // is not empty. An area of {0, 30, 1920, 1050} becomes the rectangle left 0, top 30, right 1920,
  // bottom 1080.
  Rect screen{0, 0, DisplayWidth(display_, screen_), DisplayHeight(display_, screen_)};
  ::Atom type;
  int format;
  unsigned long count, after;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(display_, root_, atoms_->net_workarea, 0, 4, False, XA_CARDINAL, &type,
                         &format, &count, &after, &data) == Success &&
      data && count == 4) {
    // Xlib returns format-32 data as longs, whatever the server's width.
    const auto* area = reinterpret_cast<long*>(data);
    const Rect work{static_cast<int>(area[0]), static_cast<int>(area[1]),
                    static_cast<int>(area[0] + area[2]), static_cast<int>(area[1] + area[3])};
    if (!work.IsEmpty()) screen = work;
  }
  if (data) XFree(data);
  return screen;
}

// --- windows ---

WindowId X11Windows::CreateNative(const WindowParams& params) {
  XSetWindowAttributes attributes{};
  attributes.colormap = colormap_;
  attributes.border_pixel = 0;
  attributes.background_pixmap = None;  // we paint every pixel: no flash of a background
  attributes.event_mask = EventMask();
  // Parented to the root window, so every window made here is top-level.
  const ::Window x_window =
      XCreateWindow(display_, root_, params.rect.left, params.rect.top, params.rect.Width(),
                    params.rect.Height(), 0, depth_, InputOutput, static_cast<::Visual*>(visual_),
                    CWColormap | CWBorderPixel | CWBackPixmap | CWEventMask, &attributes);
  if (!x_window) return 0;
  // The core's id is the X window id itself, so the two convert both ways.
  const WindowId id = x_window;
  ApplyHints(id, params);
  Native native;
  native.gc = XCreateGC(display_, x_window, 0, nullptr);
  // Without an input context, HandleKey falls back to XLookupString.
  if (input_method_) {
    // The input method shows its own composition and status windows; we take committed text.
    native.input_context =
        XCreateIC(input_method_, XNInputStyle, XIMPreeditNothing | XIMStatusNothing, XNClientWindow,
                  x_window, XNFocusWindow, x_window, nullptr);
    long filtered = 0;
    if (native.input_context &&
        !XGetICValues(native.input_context, XNFilterEvents, &filtered, nullptr)) {
      XSelectInput(display_, x_window, EventMask() | filtered);
    }
  }
  XFlush(display_);
  // The Native is registered only after setup, so events that arrive before then find no entry and
  // are skipped by the handlers that need one.
  std::lock_guard lock(mutex_);
  natives_[id] = native;
  return id;
}

void X11Windows::ApplyHints(WindowId window, const WindowParams& params) {
  const ::Window w = window;
  const std::string title = ToUtf8(params.title);
  // An empty class name falls back to a fixed one, and the same string fills both res_name and
  // res_class.
  const std::string class_name = ToUtf8(params.class_name.empty() ? L"Keyvane" : params.class_name);
  XClassHint class_hint;
  class_hint.res_name = const_cast<char*>(class_name.c_str());
  class_hint.res_class = const_cast<char*>(class_name.c_str());
  XSetClassHint(display_, w, &class_hint);
  XStoreName(display_, w, title.c_str());
  XChangeProperty(display_, w, atoms_->net_wm_name, atoms_->utf8_string, 8, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(title.data()),
                  static_cast<int>(title.size()));
  const long pid = getpid();
  XChangeProperty(display_, w, atoms_->net_wm_pid, XA_CARDINAL, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(&pid), 1);
  ::Atom protocols[] = {atoms_->wm_delete_window};
  XSetWMProtocols(display_, w, protocols, 1);

  // Where we put it, it stays: window managers honour a position the program asked for.
  XSizeHints size{};
  size.flags = PPosition | USPosition;
  size.x = params.rect.left;
  size.y = params.rect.top;
  XSetWMNormalHints(display_, w, &size);
  XWMHints hints{};
  // input True lets the window manager give the window keyboard focus.
  hints.flags = InputHint | StateHint;
  hints.input = True;
  hints.initial_state = NormalState;
  XSetWMHints(display_, w, &hints);

  // Borderless: we draw the whole window, frame and caption included.
  const long motif[5] = {2 /* decorations field */, 0, 0, 0, 0};
  XChangeProperty(display_, w, atoms_->motif_wm_hints, atoms_->motif_wm_hints, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(motif), 5);
  // A tool window becomes the utility type and asks to be left out of the taskbar and the pager.
  const bool tool = (params.ex_style & WS_EX_TOOLWINDOW) != 0;
  const ::Atom type = tool ? atoms_->net_wm_window_type_utility : atoms_->net_wm_window_type_normal;
  XChangeProperty(display_, w, atoms_->net_wm_window_type, XA_ATOM, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(&type), 1);
  std::vector<::Atom> states;
  if (tool) {
    states.push_back(AtomOf("_NET_WM_STATE_SKIP_TASKBAR"));
    states.push_back(AtomOf("_NET_WM_STATE_SKIP_PAGER"));
  }
  if (params.ex_style & WS_EX_TOPMOST) states.push_back(AtomOf("_NET_WM_STATE_ABOVE"));
  if (!states.empty()) {
    XChangeProperty(display_, w, atoms_->net_wm_state, XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(states.data()),
                    static_cast<int>(states.size()));
  }
  // An owner makes this a transient of it, which window managers keep above its owner.
  if (params.owner) XSetTransientForHint(display_, w, params.owner);
}

void X11Windows::DestroyNative(WindowId window) {
  // The Native is copied and erased under the lock, then freed outside it, so events for the dying
  // window no longer find it.
  Native native;
  {
    std::lock_guard lock(mutex_);
    if (Native* found = NativeOf(window)) native = *found;
    natives_.erase(window);
  }
  if (native.gc) XFreeGC(display_, native.gc);
  if (native.input_context) XDestroyIC(native.input_context);
  XDestroyWindow(display_, window);
  XFlush(display_);
}

bool X11Windows::IsForeignWindow(WindowId window) {
  XWindowAttributes attributes;
  // True for any window the server still knows, ours included; a failed request is ignored by the
  // handler, and the call returns false.
  return XGetWindowAttributes(display_, window, &attributes) != 0;
}

bool X11Windows::ShowForeign(WindowId window, int command) {
  // Anything other than hide or minimize maps and raises the window; the result does not wait for
  // the window manager.
  if (command == SW_HIDE) {
    XUnmapWindow(display_, window);
  } else if (command == SW_MINIMIZE) {
    XIconifyWindow(display_, window, screen_);
  } else {
    XMapRaised(display_, window);
  }
  XFlush(display_);
  return true;
}

void X11Windows::ShowNative(WindowId window, int command) {
  if (command == SW_HIDE) {
    XUnmapWindow(display_, window);
  } else if (command == SW_MINIMIZE) {
    // A window manager keeps an icon for it; without one the window is simply taken away.
    if (HasWindowManager()) {
      XIconifyWindow(display_, window, screen_);
    } else {
      XUnmapWindow(display_, window);
    }
  } else {
    XMapRaised(display_, window);
  }
  XFlush(display_);
}

void X11Windows::MoveNative(WindowId window, const Rect& rect, bool) {
  // The third argument is unused. A window manager may adjust the request, and the real rectangle
  // arrives through HandleConfigure.
  XMoveResizeWindow(display_, window, rect.left, rect.top, rect.Width(), rect.Height());
  XFlush(display_);
}

void X11Windows::SetTitleNative(WindowId window, const std::wstring& title) {
  const std::string utf8 = ToUtf8(title);
  XStoreName(display_, window, utf8.c_str());
  XChangeProperty(display_, window, atoms_->net_wm_name, atoms_->utf8_string, 8, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(utf8.data()),
                  static_cast<int>(utf8.size()));
  XFlush(display_);
}

std::string X11Windows::ReadTextProperty(WindowId window, const char* property, const char* type) {
  ::Atom actual;
  int format;
  unsigned long count, after;
  unsigned char* data = nullptr;
  std::string text;
  const ::Atom wanted = type ? AtomOf(type) : AnyPropertyType;
  // Reads up to 1024 longs, that is 4096 bytes; only 8-bit data is taken, and a null type accepts
  // any type.
  if (XGetWindowProperty(display_, window, AtomOf(property), 0, 1024, False, wanted, &actual,
                         &format, &count, &after, &data) == Success &&
      data && format == 8) {
    text.assign(reinterpret_cast<char*>(data), count);
  }
  if (data) XFree(data);
  return text;
}

std::wstring X11Windows::ForeignTitle(WindowId window) {
  std::string title = ReadTextProperty(window, "_NET_WM_NAME", "UTF8_STRING");
  // Falls back to the legacy WM_NAME of any type, which is also decoded as UTF-8.
  if (title.empty()) title = ReadTextProperty(window, "WM_NAME", nullptr);
  return FromUtf8(title);
}

std::wstring X11Windows::ForeignClassName(WindowId window) {
  XClassHint hint{};
  std::wstring name;
  // res_class is preferred, and both strings Xlib allocated are freed.
  if (XGetClassHint(display_, window, &hint)) {
    if (hint.res_class) name = FromUtf8(hint.res_class);
    if (hint.res_name) XFree(hint.res_name);
    if (hint.res_class) XFree(hint.res_class);
  }
  return name;
}

// --- messages between processes ---

bool X11Windows::PostForeign(WindowId window, uint32_t message, WParam wparam, LParam lparam) {
  // Client message longs travel as 32 bits: the 64-bit parameters go in halves.
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = atoms_->message;
  event.xclient.format = 32;
  event.xclient.data.l[0] = message;
  event.xclient.data.l[1] = static_cast<long>(wparam & 0xFFFFFFFF);
  // A wparam of 0x0000000500000003 goes as l[1] = 3 and l[2] = 5; HandleClientMessage puts the
  // halves back together.
  event.xclient.data.l[2] = static_cast<long>(wparam >> 32);
  event.xclient.data.l[3] = static_cast<long>(static_cast<uint64_t>(lparam) & 0xFFFFFFFF);
  event.xclient.data.l[4] = static_cast<long>(static_cast<uint64_t>(lparam) >> 32);
  // With an empty mask, the event goes to the client that created the window. A non-zero result
  // means only that the request was made, not that it was delivered.
  const bool sent = XSendEvent(display_, window, False, NoEventMask, &event) != 0;
  XFlush(display_);
  return sent;
}

// --- painting ---

bool X11Windows::Present(WindowId window, const Image& image, const Rect& rect,
                         bool per_pixel_alpha) {
  // The GC and shape flag are copied under the lock, and drawing happens without it.
  GC gc = nullptr;
  bool shaped = false;
  {
    std::lock_guard lock(mutex_);
    Native* native = NativeOf(window);
    if (!native) return false;
    gc = native->gc;
    shaped = native->shaped;
  }
  const Rect area = rect.Intersect({0, 0, image.Width(), image.Height()});
  // Clipped to the image; nothing to draw still counts as success.
  if (area.IsEmpty()) return true;
  // The back buffer is premultiplied ARGB, the layout of both 24- and 32-bit TrueColor visuals.
  // On an ARGB visual a translucent picture goes out as it is. Everywhere else the window is
  // opaque: pixels lose their alpha (straight colours, so faded parts keep their colour), and
  // without a compositor the wholly transparent pixels are cut out of the window's shape.
  std::vector<uint32_t> opaque;
  const uint32_t* pixels = image.Data();
  int stride = image.Width();
  int src_x = area.left, src_y = area.top;
  // On an ARGB visual, an opaque picture also needs its alpha forced to 0xFF, or the compositor
  // would blend by whatever alpha bytes the buffer holds.
  if (argb_ != per_pixel_alpha) {
    opaque.resize(static_cast<size_t>(area.Width()) * area.Height());
    for (int y = 0; y < area.Height(); ++y) {
      for (int x = 0; x < area.Width(); ++x) {
        const uint32_t colour = per_pixel_alpha ? image.Pixel(area.left + x, area.top + y)
                                                : image.Row(area.top + y)[area.left + x];
        opaque[static_cast<size_t>(y) * area.Width() + x] = colour | 0xFF000000;
      }
    }
    pixels = opaque.data();
    stride = area.Width();
    src_x = src_y = 0;
  }
  // Unconverted, the XImage wraps the whole image, and src_x/src_y pick out the area; converted,
  // the buffer holds only the area, starting at 0,0.
  const int rows = opaque.empty() ? image.Height() : area.Height();
  XImage* ximage = XCreateImage(display_, static_cast<::Visual*>(visual_), depth_, ZPixmap, 0,
                                reinterpret_cast<char*>(const_cast<uint32_t*>(pixels)), stride,
                                rows, 32, stride * 4);
  if (!ximage) return false;
  XPutImage(display_, window, gc, ximage, src_x, src_y, area.left, area.top, area.Width(),
            area.Height());
  ximage->data = nullptr;  // the pixels belong to the image, not to Xlib
  XDestroyImage(ximage);
  // Without an ARGB visual, a translucent picture re-cuts the window's shape from its alpha, and
  // the flag records whether holes remain.
  if (!argb_ && (per_pixel_alpha || shaped)) {
    // The shape comes from the whole image, not only the presented area.
    const bool now_shaped = per_pixel_alpha && CutTransparentPixels(window, image);
    std::lock_guard lock(mutex_);
    if (Native* native = NativeOf(window)) native->shaped = now_shaped;
  }
  XFlush(display_);
  return true;
}

bool X11Windows::CutTransparentPixels(WindowId window, const Image& image) {
  if (!has_shape_) return false;
  // The window's shape: one rectangle per run of visible pixels in each row.
  std::vector<XRectangle> runs;
  bool any_hole = false;
  for (int y = 0; y < image.Height(); ++y) {
    const uint32_t* row = image.Row(y);
    for (int x = 0; x < image.Width();) {
      // Only alpha 0 is a hole; any non-zero alpha keeps the pixel.
      if ((row[x] >> 24) == 0) {
        any_hole = true;
        ++x;
        continue;
      }
      const int start = x;
      while (x < image.Width() && (row[x] >> 24) != 0)
        ++x;
      runs.push_back({static_cast<short>(start), static_cast<short>(y),
                      static_cast<unsigned short>(x - start), 1});
    }
  }
  if (!any_hole) {
    // A mask of None resets the bounding shape to the plain window rectangle.
    XShapeCombineMask(display_, window, ShapeBounding, 0, 0, None, ShapeSet);
    return false;
  }
  XShapeCombineRectangles(display_, window, ShapeBounding, 0, 0, runs.data(),
                          static_cast<int>(runs.size()), ShapeSet, Unsorted);
  return true;
}

// --- pointer and focus ---

void X11Windows::CaptureNative(WindowId window) {
  // Until ReleaseCaptureNative, all pointer events go to this window, even outside it, because
  // owner_events is False.
  XGrabPointer(
      display_, window, False,
      ButtonPressMask | ButtonReleaseMask | PointerMotionMask | EnterWindowMask | LeaveWindowMask,
      GrabModeAsync, GrabModeAsync, None, None, CurrentTime);
  XFlush(display_);
}

void X11Windows::ReleaseCaptureNative() {
  XUngrabPointer(display_, CurrentTime);
  XFlush(display_);
}

bool X11Windows::BeginMoveDragNative(WindowId window, Point start) {
  // The false result tells the caller that no window manager took the move; HandlePointer then
  // follows it through DragToLocked until Button1 is released.
  if (!SupportsNet("_NET_WM_MOVERESIZE")) {
    // No window manager to ask: follow the pointer ourselves until the button is let go.
    XGrabPointer(display_, window, False, ButtonReleaseMask | PointerMotionMask, GrabModeAsync,
                 GrabModeAsync, None, None, CurrentTime);
    XFlush(display_);
    return false;
  }
  // The window manager moves it; it needs the pointer to itself.
  XUngrabPointer(display_, CurrentTime);
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = atoms_->net_wm_moveresize;
  event.xclient.format = 32;
  // The start point goes out as root coordinates, and the request names Button1 as the held
  // button.
  event.xclient.data.l[0] = start.x;
  event.xclient.data.l[1] = start.y;
  event.xclient.data.l[2] = kMoveResizeMove;
  event.xclient.data.l[3] = Button1;
  event.xclient.data.l[4] = 1;  // a normal application asks
  // Sent to the root window with the substructure masks, which is how the window manager receives
  // such requests.
  XSendEvent(display_, root_, False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
  XFlush(display_);
  return true;
}

void X11Windows::RequestFocusNative(WindowId window) {
  if (SupportsNet("_NET_ACTIVE_WINDOW")) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = atoms_->net_active_window;
    event.xclient.format = 32;
    event.xclient.data.l[0] = 1;  // from an application
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display_, root_, False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
  }
  // The window is raised whether or not the activation request was sent.
  XRaiseWindow(display_, window);
  // Without a window manager nobody else gives the keyboard focus. Refused while the window is
  // not viewable; the error is ignored and the window manager's answer counts.
  {
    std::lock_guard lock(mutex_);
    // The serial of the coming XSetInputFocus: if it is 500, a FocusOut with serial 480 from an
    // earlier request is ignored in HandleFocus.
    focus_request_serial_ = NextRequest(display_);
  }
  XSetInputFocus(display_, window, RevertToParent, CurrentTime);
  XFlush(display_);
}

bool X11Windows::ActivateForeign(WindowId window) {
  // Mapped first, because focus is refused for a window that is not viewable.
  XMapRaised(display_, window);
  RequestFocusNative(window);
  return true;
}

// --- properties and search ---

bool X11Windows::SetProperty(WindowId window, const std::wstring& name, uint64_t value) {
  if (name.empty()) return false;
  {
    std::lock_guard lock(mutex_);
    // Only windows the core knows can carry properties set here.
    if (!Find(window)) return false;
  }
  // Stored as two 32-bit CARDINALs: 0x100000002 becomes {2, 1}.
  const long halves[2] = {static_cast<long>(value & 0xFFFFFFFF), static_cast<long>(value >> 32)};
  XChangeProperty(display_, window, AtomOf(name), XA_CARDINAL, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(halves), 2);
  XFlush(display_);
  return true;
}

bool X11Windows::GetProperty(WindowId window, const std::wstring& name, uint64_t& value) {
  if (!window || name.empty()) return false;
  const std::string utf8 = ToUtf8(name);
  // Only names some window already carries exist as atoms; do not make new ones by looking.
  const ::Atom atom = XInternAtom(display_, utf8.c_str(), True);
  if (atom == None) return false;
  ::Atom type;
  int format;
  unsigned long count, after;
  unsigned char* data = nullptr;
  bool found = false;
  // Reads two longs of any type; a type of None means the property is absent. A present property
  // in another format still counts as found, with value 0.
  if (XGetWindowProperty(display_, window, atom, 0, 2, False, AnyPropertyType, &type, &format,
                         &count, &after, &data) == Success &&
      type != None) {
    found = true;
    value = 0;
    if (data && format == 32 && count >= 1) {
      const auto* longs = reinterpret_cast<unsigned long*>(data);
      // Format-32 data arrives as longs, and the masks keep 32 bits of each, low half first.
      value = (longs[0] & 0xFFFFFFFF) | (count >= 2 ? (longs[1] & 0xFFFFFFFF) << 32 : 0);
    }
  }
  if (data) XFree(data);
  return found;
}

bool X11Windows::RemoveProperty(WindowId window, const std::wstring& name) {
  uint64_t value = 0;
  {
    std::lock_guard lock(mutex_);
    // Only properties on the core's windows are removed, and only ones that exist.
    if (!Find(window)) return false;
  }
  if (!GetProperty(window, name, value)) return false;
  XDeleteProperty(display_, window, AtomOf(name));
  XFlush(display_);
  return true;
}

std::vector<WindowId> X11Windows::TopLevelWindows() {
  std::vector<WindowId> result;
  ::Window root_return, parent_return;
  ::Window* children = nullptr;
  unsigned int count = 0;
  // A failed query gives an empty list.
  if (!XQueryTree(display_, root_, &root_return, &parent_return, &children, &count)) return result;
  for (unsigned i = 0; i < count; ++i) {
    // Both the root's children and one level below them are listed, so frames and the client
    // windows inside them both appear.
    result.push_back(children[i]);
    // A reparenting window manager puts the program's window inside its frame.
    ::Window* inner = nullptr;
    unsigned int inner_count = 0;
    if (XQueryTree(display_, children[i], &root_return, &parent_return, &inner, &inner_count)) {
      for (unsigned j = 0; j < inner_count; ++j)
        result.push_back(inner[j]);
      if (inner) XFree(inner);
    }
  }
  if (children) XFree(children);
  return result;
}

// --- events ---

void X11Windows::ReadNativeEvents() {
  // XPending reads what has arrived without blocking, and the loop ends once Xlib's queue is
  // empty.
  while (XPending(display_)) {
    XEvent event;
    XNextEvent(display_, &event);
    // Keys that the input method takes to compose text come back to us as committed text.
    if (input_method_ && XFilterEvent(&event, None)) continue;
    HandleEvent(event);
  }
}

void X11Windows::HandleEvent(XEvent& event) {
  switch (event.type) {
    case MappingNotify:
      // The keyboard layout changed (a user switching layouts, or a tool remapping a key to type
      // a character): later key presses must be read with the new mapping.
      XRefreshKeyboardMapping(&event.xmapping);
      break;
    case Expose: {
      std::lock_guard lock(mutex_);
      if (Window* w = Find(event.xexpose.window)) {
        // X gives x, y, width and height; the invalidated rectangle is left, top, right, bottom.
        InvalidateLocked(*w,
                         {event.xexpose.x, event.xexpose.y, event.xexpose.x + event.xexpose.width,
                          event.xexpose.y + event.xexpose.height});
      }
      break;
    }
    case ButtonPress:
    case ButtonRelease:
    case MotionNotify:
    case LeaveNotify:
      HandlePointer(event);
      break;
    case KeyPress:
    case KeyRelease:
      HandleKey(event);
      break;
    case FocusIn:
      HandleFocus(event, true);
      break;
    case FocusOut:
      HandleFocus(event, false);
      break;
    case ConfigureNotify:
      HandleConfigure(event);
      break;
    case MapNotify: {
      std::lock_guard lock(mutex_);
      if (Window* w = Find(event.xmap.window)) {
        w->minimized = false;
        w->visible = true;
        // A newly mapped window counts as shown and not minimized, and is repainted whole.
        InvalidateLocked(*w, {0, 0, w->rect.Width(), w->rect.Height()});
      }
      break;
    }
    case UnmapNotify: {
      // Unmapped by someone else while we meant it shown: the window manager iconified it.
      std::lock_guard lock(mutex_);
      if (Window* w = Find(event.xunmap.window); w && w->visible) w->minimized = true;
      break;
    }
    case ClientMessage:
      HandleClientMessage(event);
      break;
    case SelectionRequest:
      HandleSelectionRequest(event);
      break;
    case SelectionClear: {
      std::lock_guard lock(mutex_);
      // Another client took CLIPBOARD, so the text kept for it is dropped.
      if (event.xselectionclear.window == clipboard_window_) clipboard_utf8_.clear();
      break;
    }
    default:
      break;
  }
}

void X11Windows::HandleClientMessage(XEvent& event) {
  const XClientMessageEvent& client = event.xclient;
  std::lock_guard lock(mutex_);
  // Client messages for windows the core does not know are ignored.
  if (!Find(client.window)) return;
  if (client.message_type == atoms_->wm_protocols &&
      static_cast<::Atom>(client.data.l[0]) == atoms_->wm_delete_window) {
    PostLocked(client.window, WM_CLOSE, 0, 0);
  } else if (client.message_type == atoms_->message && client.format == 32) {
    // Each long is masked to 32 bits, because a negative half comes back sign-extended in a 64-bit
    // long. l[1] = 3 and l[2] = 5 give a wparam of 0x500000003.
    const auto half = [&](int i) { return static_cast<uint64_t>(client.data.l[i]) & 0xFFFFFFFF; };
    PostLocked(client.window, static_cast<uint32_t>(half(0)), half(1) | (half(2) << 32),
               static_cast<LParam>(half(3) | (half(4) << 32)));
  }
}

void X11Windows::HandleConfigure(XEvent& event) {
  const XConfigureEvent& configure = event.xconfigure;
  int x = configure.x, y = configure.y;
  // Synthetic events sent by a window manager already carry root coordinates.
  if (!configure.send_event) {
    // Real events are relative to the parent, which is the frame when a window manager runs.
    ::Window child;
    XTranslateCoordinates(display_, configure.window, root_, 0, 0, &x, &y, &child);
  }
  bool resized = false;
  Rect rect;
  {
    std::lock_guard lock(mutex_);
    Window* w = Find(configure.window);
    if (!w) return;
    rect = {x, y, x + configure.width, y + configure.height};
    // Only a size change repaints and posts WM_SIZE; a move just updates rect.
    resized = rect.Width() != w->rect.Width() || rect.Height() != w->rect.Height();
    w->rect = rect;
    if (resized) InvalidateLocked(*w, {0, 0, rect.Width(), rect.Height()});
  }
  // Posted after the lock is released, with the new width and height.
  if (resized) Post(configure.window, WM_SIZE, 0, MakePointParam(rect.Width(), rect.Height()));
}

void X11Windows::HandleFocus(XEvent& event, bool in) {
  const XFocusChangeEvent& focus = event.xfocus;
  // Focus changes caused by grabs, and those about child windows or the pointer, say nothing about
  // activation.
  if (focus.mode == NotifyGrab || focus.mode == NotifyUngrab) return;
  if (focus.detail == NotifyInferior || focus.detail == NotifyPointer) return;
  {
    std::lock_guard lock(mutex_);
    Native* native = NativeOf(focus.window);
    if (!native) return;
    // The input method's focus follows X focus even when the answer is stale.
    if (native->input_context) {
      if (in) {
        XSetICFocus(native->input_context);
      } else {
        XUnsetICFocus(native->input_context);
      }
    }
    // The answer to an earlier focus request than our latest one is out of date.
    if (focus.serial < focus_request_serial_) return;
  }
  if (in) {
    // Focus out calls ChangeActive with 0 as the active window and names the one that lost focus.
    ChangeActive(focus.window);
  } else {
    ChangeActive(0, focus.window);
  }
}

void X11Windows::HandlePointer(XEvent& event) {
  const ::Window target = event.xany.window;
  std::lock_guard lock(mutex_);
  if (!Find(target)) return;
  if (event.type == LeaveNotify) {
    const XCrossingEvent& crossing = event.xcrossing;
    // Crossings caused by grabs, or into a child window, are not a real leave.
    if (crossing.mode == NotifyNormal && crossing.detail != NotifyInferior) LeaveLocked(target);
    return;
  }
  int x, y, x_root, y_root;
  unsigned state;
  if (event.type == MotionNotify) {
    x = event.xmotion.x, y = event.xmotion.y;
    x_root = event.xmotion.x_root, y_root = event.xmotion.y_root;
    state = event.xmotion.state;
  } else {
    x = event.xbutton.x, y = event.xbutton.y;
    x_root = event.xbutton.x_root, y_root = event.xbutton.y_root;
    state = event.xbutton.state;
  }
  // pointer_ keeps root coordinates; messages carry window coordinates.
  pointer_ = {x_root, y_root};
  // X reports the button state before the event; messages carry it after.
  buttons_ = MouseKeys(state) & (MK_LBUTTON | MK_MBUTTON | MK_RBUTTON);
  const unsigned button = event.type == MotionNotify ? 0 : event.xbutton.button;
  const WParam button_flag = button == Button1   ? MK_LBUTTON
                             : button == Button2 ? MK_MBUTTON
                             : button == Button3 ? MK_RBUTTON
                                                 : 0;
  if (event.type == ButtonPress) buttons_ |= button_flag;
  if (event.type == ButtonRelease) buttons_ &= ~button_flag;

  if (event.type == MotionNotify) {
    // A window move we follow ourselves: the pointer moves the window.
    if (const WindowId dragged = DragToLocked(pointer_)) {
      if (const Window* w = Find(dragged))
        XMoveWindow(display_, dragged, w->rect.left, w->rect.top);
      return;
    }
  } else if (event.type == ButtonRelease && button == Button1 && EndDragLocked()) {
    XUngrabPointer(display_, CurrentTime);
    return;
  }
  // No mouse messages go out while a drag is in progress.
  if (DraggingLocked()) return;
  const WParam keys = (MouseKeys(state) & (MK_SHIFT | MK_CONTROL)) | buttons_;
  if (event.type == MotionNotify) {
    PostInputLocked(target, WM_MOUSEMOVE, keys, MakePointParam(x, y));
    return;
  }
  // Button 4 scrolls up (+WHEEL_DELTA) and button 5 scrolls down, only on press, with the point in
  // screen coordinates.
  if (button == Button4 || button == Button5) {
    if (event.type == ButtonPress) {
      PostInputLocked(target, WM_MOUSEWHEEL,
                      MakeWheelParam(button == Button4 ? WHEEL_DELTA : -WHEEL_DELTA, keys),
                      MakePointParam(x_root, y_root));
    }
    return;
  }
  // Other buttons, such as 6 and up, are dropped.
  if (!button_flag) return;
  const MouseButton which = button == Button1   ? MouseButton::Left
                            : button == Button3 ? MouseButton::Right
                                                : MouseButton::Middle;
  if (event.type == ButtonRelease) {
    ReleaseLocked(target, which, {x, y}, keys);
  } else {
    // The press carries the X server timestamp in milliseconds.
    PressLocked(target, which, {x, y}, std::chrono::milliseconds(event.xbutton.time), keys);
  }
}

void X11Windows::HandleKey(XEvent& event) {
  XKeyEvent& key = event.xkey;
  XIC input_context = nullptr;
  {
    std::lock_guard lock(mutex_);
    if (Native* native = NativeOf(key.window)) input_context = native->input_context;
  }
  // Starts with 64 bytes; a longer commit is handled by the overflow branch.
  std::string text(64, '\0');
  KeySym keysym = NoSymbol;
  Status status = XLookupKeySym;
  if (input_context && event.type == KeyPress) {
    int length = Xutf8LookupString(input_context, &key, text.data(), static_cast<int>(text.size()),
                                   &keysym, &status);
    if (status == XBufferOverflow) {
      // Committed text longer than the buffer: ask again with room for all of it.
      text.resize(static_cast<size_t>(length));
      length = Xutf8LookupString(input_context, &key, text.data(), static_cast<int>(text.size()),
                                 &keysym, &status);
    }
    // A negative length counts as no text.
    text.resize(static_cast<size_t>(std::max(length, 0)));
  } else {
    char plain[16];
    // With no input context, or on a key release, only the keysym is wanted, and any text is
    // dropped.
    XLookupString(&key, plain, sizeof plain, &keysym, nullptr);
    text.clear();
  }
  // The key's own code ignores Shift: "A" and "a" are one key.
  const KeySym base = XLookupKeysym(&key, 0);
  const uint32_t vk = VirtualKeyFromKeysym(base != NoSymbol ? base : keysym);
  // What the key types: the input method's committed text, else the keysym's character; with
  // Ctrl held a letter types its control character and nothing else types.
  std::wstring typed;
  if (status == XLookupChars) {
    typed = FromUtf8(text);
  } else if (uint32_t character = CharacterFromKeysym(keysym)) {
    if (key.state & ControlMask) {
      // Clearing bit 0x20 folds lower case to upper: 'c' (0x63) becomes 'C' (0x43), and & 0x1F
      // gives 3. Ctrl+'1' folds to 0x11, which is no letter, so nothing is typed.
      const uint32_t upper = character & ~0x20u;
      character = upper >= 'A' && upper <= 'Z' ? upper & 0x1F : 0;
    }
    if (character) typed.push_back(static_cast<wchar_t>(character));
  }
  // Keys with neither a virtual key nor any text are dropped.
  if (!vk && typed.empty()) return;
  // The low bits carry a repeat count of 1, and the held modifiers are ORed in.
  LParam param = 1;
  if (key.state & ShiftMask) param |= KEY_SHIFT_HELD;
  if (key.state & ControlMask) param |= KEY_CONTROL_HELD;
  // Alt counts as held from Mod1 or when the key itself maps to VK_MENU.
  const bool alt = (key.state & Mod1Mask) != 0 || vk == VK_MENU;
  std::lock_guard lock(mutex_);
  KeyLocked(key.window, event.type == KeyPress, vk, param, alt, typed);
}

// --- text input and clipboard ---

void X11Windows::OpenInputMethod() {
  // Input methods speak the locale's encoding; a program left in the "C" locale takes the
  // user's, as long as Xlib supports it.
  const char* current = std::setlocale(LC_CTYPE, nullptr);
  // Only a program still in the "C" locale tries the user's locale, and it returns to "C" when
  // Xlib cannot support that locale.
  if (current && std::strcmp(current, "C") == 0 && std::setlocale(LC_CTYPE, "") &&
      !XSupportsLocale()) {
    std::setlocale(LC_CTYPE, "C");
  }
  XSetLocaleModifiers("");  // XMODIFIERS names the input method, if any
  input_method_ = XOpenIM(display_, nullptr, nullptr, nullptr);
  if (!input_method_) {
    // The built-in method still composes and looks up text when no server answers.
    XSetLocaleModifiers("@im=none");
    input_method_ = XOpenIM(display_, nullptr, nullptr, nullptr);
  }
}

bool X11Windows::SetClipboardText(const std::wstring& text) {
  {
    std::lock_guard lock(mutex_);
    // The text is stored before ownership is claimed, so a request right after gets the new text.
    clipboard_utf8_ = ToUtf8(text);
  }
  XSetSelectionOwner(display_, atoms_->clipboard, clipboard_window_, CurrentTime);
  // XSetSelectionOwner reports no failure, so ownership is checked by asking back.
  const bool owned = XGetSelectionOwner(display_, atoms_->clipboard) == clipboard_window_;
  XFlush(display_);
  return owned;
}

std::wstring X11Windows::GetClipboardText() {
  const ::Window owner = XGetSelectionOwner(display_, atoms_->clipboard);
  if (owner == None) return {};
  // When the clipboard is ours, the text comes from memory without a round trip.
  if (owner == clipboard_window_) {
    std::lock_guard lock(mutex_);
    return FromUtf8(clipboard_utf8_);
  }
  // Deleting the property first keeps a stale answer from being read.
  XDeleteProperty(display_, clipboard_window_, atoms_->clipboard_property);
  XConvertSelection(display_, atoms_->clipboard, atoms_->utf8_string, atoms_->clipboard_property,
                    clipboard_window_, CurrentTime);
  XFlush(display_);
  // The owner answers with a SelectionNotify; other events wait in Xlib's queue meanwhile.
  XEvent answer;
  // Waits at most one second; only SelectionNotify for the clipboard window is taken, and other
  // events stay queued.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(1);
  bool answered = false;
  while (
      !(answered = XCheckTypedWindowEvent(display_, clipboard_window_, SelectionNotify, &answer))) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) break;
    pollfd connection{ConnectionNumber(display_), POLLIN, 0};
    poll(&connection, 1, static_cast<int>(left.count()));
  }
  // A property of None means the owner refused the conversion.
  if (!answered || answer.xselection.property == None) return {};
  ::Atom type = None;
  int format = 0;
  unsigned long count = 0, remaining = 0;
  unsigned char* data = nullptr;
  std::wstring text;
  // Reads up to 1 << 20 longs (4 MiB) and deletes the property once it is read.
  if (XGetWindowProperty(display_, clipboard_window_, atoms_->clipboard_property, 0, 1 << 20, True,
                         AnyPropertyType, &type, &format, &count, &remaining, &data) == Success &&
      data && format == 8) {
    text = FromUtf8(std::string_view(reinterpret_cast<const char*>(data), count));
  }
  if (data) XFree(data);
  return text;
}

void X11Windows::HandleSelectionRequest(XEvent& event) {
  const XSelectionRequestEvent& request = event.xselectionrequest;
  XEvent reply{};
  reply.xselection.type = SelectionNotify;
  reply.xselection.requestor = request.requestor;
  reply.xselection.selection = request.selection;
  reply.xselection.target = request.target;
  reply.xselection.time = request.time;
  reply.xselection.property = None;
  // Old clients name no property: the target's name serves.
  const ::Atom property = request.property != None ? request.property : request.target;
  std::string text;
  {
    std::lock_guard lock(mutex_);
    text = clipboard_utf8_;
  }
  // Anything other than CLIPBOARD on our window is refused, with a property of None in the reply.
  if (request.owner == clipboard_window_ && request.selection == atoms_->clipboard) {
    if (request.target == atoms_->targets) {
      // The TARGETS answer lists TARGETS itself, UTF8_STRING and STRING.
      const ::Atom offered[] = {atoms_->targets, atoms_->utf8_string, XA_STRING};
      XChangeProperty(display_, request.requestor, property, XA_ATOM, 32, PropModeReplace,
                      reinterpret_cast<const unsigned char*>(offered), 3);
      reply.xselection.property = property;
    } else if (request.target == atoms_->utf8_string || request.target == XA_STRING) {
      // The stored UTF-8 bytes go out typed as the requested target.
      XChangeProperty(display_, request.requestor, property, request.target, 8, PropModeReplace,
                      reinterpret_cast<const unsigned char*>(text.data()),
                      static_cast<int>(text.size()));
      reply.xselection.property = property;
    }
  }
  // A reply is always sent, refusals included.
  XSendEvent(display_, request.requestor, False, NoEventMask, &reply);
  XFlush(display_);
}

}  // namespace platform
