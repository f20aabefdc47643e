#pragma once

#include <memory>
#include <string>

namespace platform {

// Where hidraw nodes coming and going are heard: udevd's announcements when udevd runs (they come
// once the node is ready for use), otherwise the kernel's own uevents, as in a bare system
// without udevd.
class HidNodeEvents {
 public:
  virtual ~HidNodeEvents() = default;
  // Readable when an event waits.
  virtual int Fd() const = 0;
  // Takes one waiting message; true with the action ("add", "remove", ...) and the device node
  // (/dev/hidrawN) when it was about a hidraw node.
  virtual bool Receive(std::string& action, std::string& node) = 0;
};

// Listens to udevd when it runs, else to the kernel; null when neither can be listened to.
std::unique_ptr<HidNodeEvents> OpenNodeEvents();
// Listens to the kernel's uevents; null when the socket cannot be had.
std::unique_ptr<HidNodeEvents> OpenKernelNodeEvents();

}  // namespace platform
