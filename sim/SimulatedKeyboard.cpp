/*
 * Builds the simulated keyboard out of fake HID interfaces on a fake bus. PlugMode creates one
 * SimulatedInterface for each entry of kInterfaces in a connection mode, and all of them share the
 * keyboard's one firmware, so state written through any mode is seen through every other.
 * UnplugMode removes the interfaces by the same paths InterfacePath builds, so a path must depend
 * only on identity, mode and interface number. plugged_ records which modes are in and guards
 * against plugging a mode twice. PlugSimulatedKeyboard keeps one keyboard for the whole process,
 * and ParseSimulatedModes turns the --simulate text into modes.
 */
#include "sim/SimulatedKeyboard.h"

#include <cstdio>
#include <sstream>

#include "platform/Backend.h"

namespace sim {
namespace {

struct InterfaceShape {
  int number;
  uint16_t usage_page;
  uint16_t usage;
};

// Every plugged connection mode gets all three of these interfaces, each with its own path.
constexpr InterfaceShape kInterfaces[] = {
    {0, 0x0001, 0x0006},  // the standard keyboard
    {1, 0xFF01, 0x0001},  // vendor commands
    {3, 0xFF01, 0x0001},  // side channel
};

// One interface of the simulated keyboard: hands every transfer to the firmware, saying which
// connection mode and interface it came through.
class SimulatedInterface final : public platform::FakeHidEndpoint {
 public:
  // Holding the firmware by shared_ptr lets it outlive the SimulatedKeyboard for as long as this
  // interface is still referenced.
  SimulatedInterface(platform::HidInterfaceInfo info, int connection_mode,
                     std::shared_ptr<SimulatedFirmware> firmware)
      : info_(std::move(info)), connection_mode_(connection_mode), firmware_(std::move(firmware)) {}

  platform::HidInterfaceInfo Info() const override { return info_; }
  int OnWrite(std::span<const uint8_t> report) override {
    return firmware_->OnWrite(connection_mode_, info_.interface_number, report);
  }
  int OnSetFeature(std::span<const uint8_t> report) override {
    return firmware_->OnSetFeature(connection_mode_, info_.interface_number, report);
  }
  int OnGetFeature(std::span<uint8_t> report) override {
    return firmware_->OnGetFeature(connection_mode_, info_.interface_number, report);
  }

 private:
  platform::HidInterfaceInfo info_;
  int connection_mode_;
  std::shared_ptr<SimulatedFirmware> firmware_;
};

}  // namespace

SimulatedKeyboard::SimulatedKeyboard(std::shared_ptr<platform::FakeHidBus> bus,
                                     SimulatedIdentity identity)
    : bus_(std::move(bus)), identity_(identity) {}

SimulatedKeyboard::~SimulatedKeyboard() {
  // Handles may outlive the keyboard; its firmware must not call back into it.
  firmware_->UnplugAfterTransfers(0, {});
  // Iterates over a copy because UnplugMode erases from plugged_ while the loop runs.
  for (int mode : std::set<int>(plugged_))
    UnplugMode(mode);
}

std::wstring SimulatedKeyboard::InterfacePath(int connection_mode, int interface_number) {
  return InterfacePath(SimulatedIdentity{}, connection_mode, interface_number);
}

std::wstring SimulatedKeyboard::InterfacePath(const SimulatedIdentity& identity,
                                              int connection_mode, int interface_number) {
  wchar_t path[96];
  // For the default identity, mode 1 and interface 3 this gives
  // \\?\HID#VID_1209&PID_0006&MI_03#SIM&1&0003. The mode in the tail keeps paths distinct even
  // when two modes share a product id.
  std::swprintf(path, 96, L"\\\\?\\HID#VID_%04X&PID_%04X&MI_%02X#SIM&%d&%04X", identity.vendor_id,
                identity.product_ids[connection_mode], interface_number, connection_mode,
                interface_number);
  return path;
}

void SimulatedKeyboard::PlugMode(int connection_mode) {
  // Modes outside 0 to 2 would index past product_ids, so they are ignored. A mode already plugged
  // is also ignored, so no duplicate paths reach the bus.
  if (connection_mode < 0 || connection_mode > 2 || plugged_.contains(connection_mode)) return;
  // A product id of 0 means the identity has no such mode: nothing is plugged and the mode is not
  // recorded.
  if (identity_.product_ids[connection_mode] == 0) return;
  for (const auto& shape : kInterfaces) {
    platform::HidInterfaceInfo info;
    info.path = InterfacePath(identity_, connection_mode, shape.number);
    info.vendor_id = identity_.vendor_id;
    info.product_id = identity_.product_ids[connection_mode];
    info.release_number = 0x0100;
    info.usage_page = shape.usage_page;
    info.usage = shape.usage;
    info.interface_number = shape.number;
    bus_->Plug(std::make_shared<SimulatedInterface>(info, connection_mode, firmware_));
  }
  plugged_.insert(connection_mode);
}

void SimulatedKeyboard::UnplugMode(int connection_mode) {
  // erase returns 0 for a mode that is not plugged, which makes the call a no-op then.
  if (!plugged_.erase(connection_mode)) return;
  for (const auto& shape : kInterfaces)
    bus_->Unplug(InterfacePath(identity_, connection_mode, shape.number));
}

bool SimulatedKeyboard::IsPlugged(int connection_mode) const {
  return plugged_.contains(connection_mode);
}

void SimulatedKeyboard::RemoveSideChannel(int connection_mode) {
  // The mode stays in plugged_, so PlugMode will not restore the side channel until the mode is
  // unplugged and plugged again.
  if (plugged_.contains(connection_mode))
    bus_->Unplug(InterfacePath(identity_, connection_mode, SimulatedFirmware::kSideInterface));
}

void SimulatedKeyboard::UnplugAfterTransfers(int nth) {
  // The callback captures this, which is why the destructor replaces it with an empty one. It
  // iterates a copy of plugged_ for the same reason as the destructor.
  firmware_->UnplugAfterTransfers(nth, [this] {
    for (int mode : std::set<int>(plugged_))
      UnplugMode(mode);
  });
}

namespace {
// Deleted only when a later PlugSimulatedKeyboard call replaces it, so otherwise it lasts for the
// process.
SimulatedKeyboard* plugged_keyboard = nullptr;
}  // namespace

SimulatedKeyboard& PlugSimulatedKeyboard(const std::vector<int>& connection_modes,
                                         const SimulatedIdentity& identity) {
  auto bus = std::make_shared<platform::FakeHidBus>();
  platform::Install<platform::Hid>(bus);
  // Deleting the previous keyboard unplugs its modes from its own, older bus before the new
  // keyboard plugs into the fresh one.
  delete plugged_keyboard;
  plugged_keyboard = new SimulatedKeyboard(bus, identity);
  for (int mode : connection_modes)
    plugged_keyboard->PlugMode(mode);
  return *plugged_keyboard;
}

SimulatedKeyboard* PluggedSimulatedKeyboard() {
  return plugged_keyboard;
}

// "1,2" gives {1, 2}; "1, 2", "3" and ",1" return false. getline yields no empty item after a
// trailing comma, so "1," gives {1}. Duplicates such as "1,1" pass, and PlugMode then ignores the
// second. On false, modes may hold the items read so far.
bool ParseSimulatedModes(const std::string& text, std::vector<int>& modes) {
  modes.clear();
  if (text.empty()) {
    modes = {0, 1, 2};
    return true;
  }
  std::stringstream list(text);
  std::string item;
  while (std::getline(list, item, ',')) {
    if (item != "0" && item != "1" && item != "2") return false;
    modes.push_back(item[0] - '0');
  }
  return !modes.empty();
}

}  // namespace sim
