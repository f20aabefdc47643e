/*
 * Turns a profile's rows into a KeyMemoryPlan without touching the keyboard, then predicts from
 * that plan the bytes the keyboard should hold. Each row is judged on its own. A row the keyboard
 * cannot hold goes into left_out and is skipped, while a macro too long for its block adds to
 * refusal, which refuses the whole plan. PlanFamilyA fills downloads and key_map, and PlanFamilyB
 * fills slot_writes. ExpectedImage replays either kind with the same slot numbering that
 * WriteFamilyA uses.
 */
#include "app/keys/KeyMemoryPlan.h"

#include <algorithm>
#include <cstdio>
#include <map>

#include "app/keys/FamilyAFormat.h"
#include "app/keys/Shortcuts.h"
#include "app/model/KeyLayout.h"
#include "platform/Text.h"

namespace {

using Download = KeyMemoryPlan::Download;
using KeyMapEntry = KeyMemoryPlan::KeyMapEntry;
using SlotWrite = KeyMemoryPlan::SlotWrite;

std::string MacroName(const RecordedMacro& macro) {
  return "\"" + platform::ToUtf8(macro.info.name) + "\"";
}

void LeaveOut(KeyMemoryPlan& plan, const KeyAssignment& row, const std::string& reason) {
  plan.left_out.push_back({row.key_code, row.macro_type, reason});
}

// Reasons accumulate, joined by "; ", so two oversized macros give one refusal naming both. Any
// text at all makes Refused() true.
void Refuse(KeyMemoryPlan& plan, const std::string& reason) {
  if (!plan.refusal.empty()) plan.refusal += "; ";
  plan.refusal += reason;
}

const RecordedMacro* FindMacro(const ProfileKeys& keys, int macro_id) {
  const auto found = keys.macros.find(macro_id);
  return found == keys.macros.end() ? nullptr : &found->second;
}

std::string MissingMacro(const KeyAssignment& row) {
  return "its macro (id " + std::to_string(row.macro_value) + ") no longer exists";
}

std::string UnknownShortcut(const KeyAssignment& row) {
  return "there is no shortcut number " + std::to_string(row.macro_value);
}

void PlanFamilyA(KeyMemoryPlan& plan, const ProfileKeys& keys, const KeyLayout& layout) {
  std::vector<Download> shortcuts;
  for (const KeyAssignment& row : keys.rows) {
    const int kind = row.macro_type;
    // Factory rows add nothing, so their position stays zero in the expected key map, which the
    // decoder reads as the factory function.
    if (kind == kKindFactory) continue;
    if (kind != kKindDisabled && kind != kKindKey && kind != kKindMacro && kind != kKindShortcut) {
      LeaveOut(plan, row, "this keyboard keeps no assignment of kind " + std::to_string(kind));
      continue;
    }
    // A key the layout does not place (or places beyond the key map) would remap another key.
    const int position = layout.KeyPosition(row.key_code);
    if (position < 0) {
      LeaveOut(plan, row,
               "the layout gives key " + KeyCodeText(row.key_code) + " no key map position");
      continue;
    }
    if (kind == kKindDisabled || kind == kKindKey) {
      // Only the low byte of the value is kept, so 0x104 becomes 0x04. A disabled key gets code 0,
      // which DecodeFamilyA reads back as Disabled.
      const auto code = static_cast<uint8_t>(kind == kKindKey ? row.macro_value & 0xFF : 0);
      plan.key_map.push_back({row.key_code, position, code, family_a::kKeyEntry});
      continue;
    }
    if (kind == kKindMacro) {
      const RecordedMacro* macro = FindMacro(keys, row.macro_value);
      if (!macro) {
        LeaveOut(plan, row, MissingMacro(row));
        continue;
      }
      const auto events = MacroKeyEvents(macro->items);
      const int item_count = static_cast<int>(macro->items.size());
      if (!family_a::MacroFits(item_count, events.size())) {
        Refuse(plan, "the macro " + MacroName(*macro) + " on key " + KeyCodeText(row.key_code) +
                         " has " + std::to_string(item_count) +
                         " items, more than the keyboard holds (" +
                         std::to_string(family_a::kMaxMacroItems) + ")");
        // The rejected row gets neither a download nor a key map entry. The loop still goes on, so
        // every oversized macro is named in the refusal.
        continue;
      }
      plan.downloads.push_back(
          {row.key_code, false, family_a::MacroBody(macro->info.play_times, item_count, events)});
    } else {
      const auto events = ShortcutEvents(row.macro_value, family_a::kShortcutDelayMs);
      if (events.empty()) {
        LeaveOut(plan, row, UnknownShortcut(row));
        continue;
      }
      // Shortcuts wait in their own list so that they can be appended after every recorded macro.
      shortcuts.push_back({row.key_code, true, family_a::EventBytes(events)});
    }
    // Code 0 is a placeholder, because the slot is known only once the downloads are ordered;
    // ExpectedImage and the writer fill it in by matching key_code. Example: a macro on 0x04, a
    // shortcut on 0x05 and a macro on 0x06 get slots 0, 2 and 1.
    plan.key_map.push_back({row.key_code, position, 0, family_a::kMacroEntry});
  }
  // Recorded macros take the first slots, shortcuts the ones after them.
  plan.downloads.insert(plan.downloads.end(), shortcuts.begin(), shortcuts.end());
}

void PlanFamilyB(KeyMemoryPlan& plan, const ProfileKeys& keys) {
  int macro_slot = 1;
  int remap_slot = 1;
  for (const KeyAssignment& row : keys.rows) {
    const int kind = row.macro_type;
    if (kind == kKindFactory) continue;
    const auto key = static_cast<uint8_t>(row.key_code & 0xFF);
    if (kind == kKindMacro || kind == kKindShortcut) {
      // The slot check comes first, and macro_slot rises only after a write is pushed. A row that
      // is left out or refused therefore uses no slot.
      if (macro_slot > static_cast<int>(KeyMemoryImage::kMacroSlots)) {
        LeaveOut(plan, row, "all 13 macro slots are taken");
        continue;
      }
      SlotWrite write;
      write.target = SlotWrite::Target::Macro;
      write.key_code = row.key_code;
      write.slot = macro_slot;
      if (kind == kKindMacro) {
        const RecordedMacro* macro = FindMacro(keys, row.macro_value);
        if (!macro) {
          LeaveOut(plan, row, MissingMacro(row));
          continue;
        }
        const auto events = MacroKeyEvents(macro->items);
        if (events.size() > family_b::kMaxEvents) {
          Refuse(plan, "the macro " + MacroName(*macro) + " on key " + KeyCodeText(row.key_code) +
                           " has " + std::to_string(events.size()) +
                           " key events, more than a macro slot holds (" +
                           std::to_string(family_b::kMaxEvents) + ")");
          continue;
        }
        write.block =
            family_b::MacroBlock(macro_slot, key, family_b::Loops(macro->info.play_times), events);
      } else {
        const auto events = ShortcutEvents(row.macro_value, family_b::kShortcutDelayMs);
        if (events.empty()) {
          LeaveOut(plan, row, UnknownShortcut(row));
          continue;
        }
        // A shortcut plays once, so loops is fixed at 1.
        write.block = family_b::MacroBlock(macro_slot, key, 1, events);
      }
      plan.slot_writes.push_back(write);
      ++macro_slot;
      continue;
    }
    // Every kind other than factory, macro and shortcut takes a remap slot from here on.
    if (remap_slot > static_cast<int>(KeyMemoryImage::kRemapSlots)) {
      LeaveOut(plan, row, "all 10 remap slots are taken");
      continue;
    }
    SlotWrite write;
    write.target = SlotWrite::Target::Remap;
    write.key_code = row.key_code;
    // The counter rises even when the row has no value, so such a row still uses up one of the
    // remap slots.
    write.slot = remap_slot++;
    // A row without a value leaves its slot free.
    if (row.macro_value > 0) {
      write.key = key;
      write.value = static_cast<uint8_t>(row.macro_value & 0xFF);
    }
    plan.slot_writes.push_back(write);
  }
}

}  // namespace

std::string KeyCodeText(int key_code) {
  char text[16];
  // Prints at least two digits and more when needed: 58 gives "0x3A" and 300 gives "0x12C".
  std::snprintf(text, sizeof text, "0x%02X", key_code);
  return text;
}

KeyMemoryPlan PlanKeyMemory(CommandFamily family, const ProfileKeys& keys,
                            const KeyLayout& layout) {
  KeyMemoryPlan plan;
  plan.family = family;
  if (family == CommandFamily::A) PlanFamilyA(plan, keys, layout);
  if (family == CommandFamily::B) PlanFamilyB(plan, keys);
  return plan;
}

KeyMemoryImage ExpectedImage(const KeyMemoryPlan& plan) {
  KeyMemoryImage image;
  std::map<int, int> slot_of_key;
  // Slots count from 0 in download order, the same numbering WriteFamilyA uses, so predicted and
  // written slots agree.
  int slot = 0;
  for (const Download& download : plan.downloads) {
    std::vector<uint8_t> kept;
    if (download.shortcut) {
      // A shortcut's bytes are bare events, so the header the keyboard keeps is added here: loops
      // 1 and the event count. For example, 12 bytes give the header {1, 4} and a 14-byte upload.
      kept = {1, static_cast<uint8_t>(download.bytes.size() / 3)};
      kept.insert(kept.end(), download.bytes.begin(), download.bytes.end());
    } else {
      // The keyboard keeps 3 bytes for every item; items that are not key events leave zeros.
      kept = download.bytes;
      // Example: a body declaring 5 items, of which 3 are key events, has 2 + 9 = 11 bytes and
      // grows to 2 + 15 = 17, the last 6 being zero. The body must have at least its two header
      // bytes for kept[1] to be read.
      kept.resize(std::max(kept.size(), 2 + 3 * static_cast<size_t>(kept[1])));
    }
    image.uploads[slot] = std::move(kept);
    slot_of_key[download.key_code] = slot++;
  }
  for (const KeyMapEntry& entry : plan.key_map) {
    uint8_t code = entry.code;
    if (entry.flag == family_a::kMacroEntry) {
      const auto found = slot_of_key.find(entry.key_code);
      // A macro entry whose key has no download is skipped, leaving both of its bytes zero, as for
      // an unassigned position.
      if (found == slot_of_key.end()) continue;
      code = static_cast<uint8_t>(found->second);
    }
    image.key_map[2 * entry.position] = code;
    image.key_map[2 * entry.position + 1] = entry.flag;
  }
  for (const SlotWrite& write : plan.slot_writes) {
    if (write.target == SlotWrite::Target::Macro) {
      // The block's first two bytes are not kept; the rest lands in the slot from its key on.
      // Slots the plan never writes stay zero, that is, free.
      std::copy(write.block.begin() + 2, write.block.end(),
                image.macro_slots[write.slot - 1].begin());
    } else {
      image.remap_slots[write.slot - 1] = {write.key, write.value};
    }
  }
  return image;
}
