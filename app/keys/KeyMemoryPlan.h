#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app/device/CommandFamily.h"
#include "app/keys/FamilyBFormat.h"
#include "app/keys/KeyMemoryImage.h"
#include "app/keys/ProfileKeys.h"

class KeyLayout;

// How messages name a key: its code in hexadecimal, "0x3A".
std::string KeyCodeText(int key_code);

// An assignment the keyboard will not hold, and why.
struct LeftOutAssignment {
  int key_code = 0;
  int macro_type = 0;
  std::string reason;
};

// Everything one write of a profile's key memory sends, built before anything is sent, so that a
// profile the keyboard cannot hold is refused whole rather than written in part.
struct KeyMemoryPlan {
  // Family A: a recorded macro's body [loops, item count, events] or a shortcut's events, to be
  // uploaded into the next macro slot (counting from 0); recorded macros come first, each group in
  // row order.
  struct Download {
    int key_code = 0;
    bool shortcut = false;
    std::vector<uint8_t> bytes;
  };
  // Family A: one key position of the key map. A macro entry takes the slot its key's download
  // was given.
  struct KeyMapEntry {
    int key_code = 0;
    int position = 0;
    uint8_t code = 0;
    uint8_t flag = 0;  // family_a::kKeyEntry or family_a::kMacroEntry
  };
  // Family B: one slot write, in row order.
  struct SlotWrite {
    enum class Target { Macro, Remap };
    Target target = Target::Remap;
    int key_code = 0;
    int slot = 0;                 // 1 to 13 for macros, 1 to 10 for remaps
    family_b::SlotBlock block{};  // Macro
    uint8_t key = 0;              // Remap: the key, 0 to leave the slot free
    uint8_t value = 0;            // Remap
  };

  CommandFamily family = CommandFamily::None;
  // Why nothing may be written; empty when the profile can be written.
  std::string refusal;
  std::vector<LeftOutAssignment> left_out;

  std::vector<Download> downloads;
  std::vector<KeyMapEntry> key_map;
  std::vector<SlotWrite> slot_writes;

  bool Refused() const { return !refusal.empty(); }
};

// Turns a profile's assignments into what a keyboard of `family` keeps. Family A places keys by
// their position in `layout`; a key without one (not in the layout, or beyond the 110 positions of
// the key map) is left out. Family B fills the 13 macro slots and 10 remap slots in row order and
// leaves out what does not fit. A macro too long for the keyboard's block refuses the plan.
KeyMemoryPlan PlanKeyMemory(CommandFamily family, const ProfileKeys& keys, const KeyLayout& layout);

// What the keyboard holds after every transfer of the plan was taken (family B: with every slot
// the plan does not use free).
KeyMemoryImage ExpectedImage(const KeyMemoryPlan& plan);
