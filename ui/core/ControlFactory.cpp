#include "ui/core/ControlFactory.h"

#include <map>
#include <mutex>
#include <string>

namespace LumoUI {
namespace {

struct Entry {
  unsigned owners;
  ControlMaker make;
};

// Filled while the libraries load, read afterwards from any thread.
struct Registry {
  std::mutex lock;
  std::map<std::wstring, Entry, std::less<>> entries;
};

// Built on first use, so registrations from any file's static objects find it ready.
Registry& TheRegistry() {
  static Registry registry;
  return registry;
}

unsigned OwnerBit(ControlFactory::Owner owner) {
  return owner == ControlFactory::Owner::Window ? ControlFactory::kWindow
                                                : ControlFactory::kContainer;
}

ControlMaker FindMaker(ControlFactory::Owner owner, const wchar_t* class_name) {
  if (!class_name || !*class_name) return nullptr;
  Registry& registry = TheRegistry();
  std::lock_guard lock(registry.lock);
  auto it = registry.entries.find(std::wstring_view(class_name));
  if (it == registry.entries.end() || !(it->second.owners & OwnerBit(owner))) return nullptr;
  return it->second.make;
}

}  // namespace

bool ControlFactory::Register(const wchar_t* class_name, unsigned owners, ControlMaker make) {
  if (!class_name || !*class_name || !make || !(owners & kWindowAndContainer)) return false;
  Registry& registry = TheRegistry();
  std::lock_guard lock(registry.lock);
  return registry.entries.emplace(class_name, Entry{owners & kWindowAndContainer, make}).second;
}

MControl* ControlFactory::Make(Owner owner, const wchar_t* class_name, MObject* parent, unsigned id,
                               CRect rect, const wchar_t* title, int visible, int enabled) {
  const ControlMaker make = FindMaker(owner, class_name);
  if (!make) return nullptr;
  return make(parent, id, rect, title ? title : L"", visible, enabled);
}

bool ControlFactory::IsRegisteredControl(const wchar_t* class_name, Owner owner) {
  return FindMaker(owner, class_name) != nullptr;
}

}  // namespace LumoUI
