#include "platform/linux/EvdevNodes.h"

#include <dirent.h>
#include <fcntl.h>
#include <linux/input.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace platform {
namespace {

bool HasKeyboardKeys(int fd) {
  uint8_t bits[KEY_MAX / 8 + 1] = {};
  if (ioctl(fd, EVIOCGBIT(EV_KEY, sizeof bits), bits) < 0) return false;
  // Codes from BTN_MISC on are buttons of mice, pads and pens.
  for (int byte = 0; byte < BTN_MISC / 8; ++byte) {
    if (bits[byte] != 0) return true;
  }
  return false;
}

}  // namespace

std::vector<EvdevNode> ListEvdevNodes(std::vector<std::string>& problems) {
  std::vector<std::string> paths;
  if (DIR* dir = opendir("/dev/input")) {
    while (const dirent* entry = readdir(dir)) {
      if (std::strncmp(entry->d_name, "event", 5) == 0)
        paths.push_back(std::string("/dev/input/") + entry->d_name);
    }
    closedir(dir);
  }
  std::sort(paths.begin(), paths.end());
  std::vector<EvdevNode> nodes;
  for (const auto& path : paths) {
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
      problems.push_back(path + ": " + std::strerror(errno));
      continue;
    }
    EvdevNode node;
    node.path = path;
    input_id id{};
    if (ioctl(fd, EVIOCGID, &id) == 0) {
      node.vendor_id = id.vendor;
      node.product_id = id.product;
    }
    char name[256] = {};
    if (ioctl(fd, EVIOCGNAME(sizeof name - 1), name) >= 0) node.name = name;
    node.has_keys = HasKeyboardKeys(fd);
    close(fd);
    nodes.push_back(std::move(node));
  }
  return nodes;
}

}  // namespace platform
