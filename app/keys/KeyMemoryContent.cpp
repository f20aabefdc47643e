/*
 * Reads a key memory image, whether built from a plan or reported by the keyboard, back into
 * StoredKey records. Family A walks the layout's keys, reads the two-byte key map entry at each
 * key's position, and takes macro events from the upload of the slot that entry names. Family B
 * reads its macro and remap slots directly and needs no layout. Both paths append to one vector,
 * which DecodeKeyMemory then orders by key code.
 */
#include "app/keys/KeyMemoryContent.h"

#include <algorithm>
#include <set>

#include "app/keys/FamilyAFormat.h"
#include "app/keys/FamilyBFormat.h"
#include "app/model/KeyLayout.h"

namespace {

// Family B keeps a disabled key as a remap to value 1.
constexpr uint8_t kDisabledRemapValue = 1;

void DecodeFamilyA(const KeyMemoryImage& image, const KeyLayout& layout,
                   std::vector<StoredKey>& keys) {
  std::set<int> seen;
  for (const LayoutKey& layout_key : layout.Keys()) {
    const int position = layout.KeyPosition(layout_key.code);
    // A negative position means the layout does not place the key. The set stops a code the layout
    // lists twice from producing two records.
    if (position < 0 || !seen.insert(layout_key.code).second) continue;
    const uint8_t first = image.key_map[2 * position];
    const uint8_t flag = image.key_map[2 * position + 1];
    StoredKey key;
    key.key_code = layout_key.code;
    if (flag == family_a::kKeyEntry) {
      // A key entry naming code 0 is how the planner stores a disabled key.
      key.action = first == 0 ? StoredKey::Action::Disabled : StoredKey::Action::Key;
      key.code = first;
    } else if (flag == family_a::kMacroEntry) {
      key.action = StoredKey::Action::Macro;
      key.slot = first;
      const auto upload = image.uploads.find(first);
      // An upload needs its loops byte and item-count byte before any events can be read. A
      // shorter or missing upload leaves loops at 0 and no events, but the key still reports as a
      // macro.
      if (upload != image.uploads.end() && upload->second.size() >= 2) {
        key.loops = upload->second[0];
        key.events = family_a::DecodeEvents(std::span(upload->second).subspan(2));
      }
    } else {
      continue;  // zero: the factory function
    }
    keys.push_back(std::move(key));
  }
}

void DecodeFamilyB(const KeyMemoryImage& image, std::vector<StoredKey>& keys) {
  for (size_t i = 0; i < image.macro_slots.size(); ++i) {
    const auto& slot = image.macro_slots[i];
    if (slot[0] == 0) continue;
    StoredKey key;
    key.key_code = slot[0];
    key.action = StoredKey::Action::Macro;
    // Slots are numbered from 1, so index 0 is slot 1, matching the numbering of the planner's
    // SlotWrite.
    key.slot = static_cast<int>(i + 1);
    key.loops = slot[1];
    key.events = family_b::DecodeEvents(std::span(slot).subspan(2));
    keys.push_back(std::move(key));
  }
  for (size_t i = 0; i < image.remap_slots.size(); ++i) {
    const auto& slot = image.remap_slots[i];
    if (slot[0] == 0) continue;
    StoredKey key;
    key.key_code = slot[0];
    key.action =
        slot[1] == kDisabledRemapValue ? StoredKey::Action::Disabled : StoredKey::Action::Key;
    // code keeps the raw value even for a disabled key, so it reads 1 in that case.
    key.code = slot[1];
    key.slot = static_cast<int>(i + 1);
    keys.push_back(std::move(key));
  }
}

}  // namespace

const char* ActionName(StoredKey::Action action) {
  switch (action) {
    case StoredKey::Action::Disabled:
      return "disabled";
    case StoredKey::Action::Key:
      return "key";
    case StoredKey::Action::Macro:
      return "macro";
  }
  return "";
}

std::vector<StoredKey> DecodeKeyMemory(CommandFamily family, const KeyMemoryImage& image,
                                       const KeyLayout& layout) {
  std::vector<StoredKey> keys;
  if (family == CommandFamily::A) DecodeFamilyA(image, layout, keys);
  if (family == CommandFamily::B) DecodeFamilyB(image, keys);
  // stable_sort keeps records with equal key codes in push order. In family B, a key held in both
  // a macro slot and a remap slot therefore lists the macro first.
  std::stable_sort(keys.begin(), keys.end(),
                   [](const StoredKey& a, const StoredKey& b) { return a.key_code < b.key_code; });
  return keys;
}
