#pragma once

#include <optional>
#include <span>
#include <string>

namespace platform {

// One device event as the kernel announces it on its uevent netlink group.
struct KernelUevent {
  std::string action;     // "add", "remove", "change", ...
  std::string subsystem;  // "hidraw", "input", ...
  std::string devname;    // the node below /dev ("hidraw0"); empty when the device has none
};

// Reads one kernel uevent message: a header "action@devpath", then KEY=value fields, each ending in
// a zero byte. Messages of any other form (udevd's own start with "libudev") give nothing.
std::optional<KernelUevent> ParseKernelUevent(std::span<const char> message);

}  // namespace platform
