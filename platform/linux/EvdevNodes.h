#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// The identity of the program's own input devices: the virtual device, and the pass-through
// devices that carry on what a grab lets through.
constexpr uint16_t kOwnVendorId = 0xDEED;
constexpr uint16_t kVirtualDeviceProductId = 0xFEED;
constexpr uint16_t kPassThroughProductId = 0xFEEF;

// One /dev/input/event* node.
struct EvdevNode {
  std::string path;
  std::string name;
  uint16_t vendor_id = 0;
  uint16_t product_id = 0;
  bool has_keys = false;  // reports keyboard keys (codes below the button range)
};

// The event nodes this process can read, in name order; every node it cannot open is named in
// `problems` ("/dev/input/event3: Permission denied").
std::vector<EvdevNode> ListEvdevNodes(std::vector<std::string>& problems);

}  // namespace platform
