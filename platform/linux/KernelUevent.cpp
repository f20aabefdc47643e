/*
 * Splits a kernel uevent message at its zero bytes: the first piece is the "action@devpath"
 * header, and each later KEY=value piece may set the action, subsystem or device name.
 */
#include "platform/linux/KernelUevent.h"

#include <string_view>

namespace platform {

std::optional<KernelUevent> ParseKernelUevent(std::span<const char> message) {
  const std::string_view text(message.data(), message.size());
  size_t end = text.find('\0');
  const std::string_view header = text.substr(0, end);
  const size_t at = header.find('@');
  // Without '@', with an empty action, or with an '=', the first piece is no header, and nothing
  // is returned.
  if (at == std::string_view::npos || at == 0 || header.find('=') != std::string_view::npos)
    return std::nullopt;
  KernelUevent event;
  // The header names the action too; the ACTION field below says the same and wins.
  event.action = header.substr(0, at);
  // A last piece with no closing zero byte is still read.
  while (end != std::string_view::npos && end + 1 < text.size()) {
    const size_t start = end + 1;
    end = text.find('\0', start);
    const std::string_view field =
        text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    const size_t equals = field.find('=');
    if (equals == std::string_view::npos) continue;
    const std::string_view key = field.substr(0, equals);
    const std::string_view value = field.substr(equals + 1);
    if (key == "ACTION") event.action = value;
    if (key == "SUBSYSTEM") event.subsystem = value;
    if (key == "DEVNAME") event.devname = value;
  }
  return event;
}

}  // namespace platform
