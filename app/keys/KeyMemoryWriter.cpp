/*
 * Carries out a KeyMemoryPlan over KeyboardCommands and records in a KeyMemoryResult what the
 * keyboard took. WriteKeyMemory checks the family, the refusal and the link before anything is
 * sent, then hands off to WriteFamilyA or WriteFamilyB. Those pause before transfers and report
 * each failure through NoteFailure. WriteProfileToKeyboard chains reading, planning and writing,
 * and DescribeKeyMemoryResult turns the result into one line.
 */
#include "app/keys/KeyMemoryWriter.h"

#include <chrono>
#include <map>

#include "app/device/KeyboardCommands.h"
#include "app/device/PositionBlock.h"
#include "app/keys/FamilyAFormat.h"

namespace {

using std::chrono::milliseconds;
using SlotWrite = KeyMemoryPlan::SlotWrite;

constexpr milliseconds kBeforeKeyMap{20};
constexpr milliseconds kBeforeSlotWrite{16};

// Any failure changes the outcome to PartlyWritten. Messages pile up joined by "; ", so every
// failure is reported, not just the last.
void NoteFailure(KeyMemoryResult& result, const std::string& what) {
  result.outcome = KeyMemoryOutcome::PartlyWritten;
  if (!result.message.empty()) result.message += "; ";
  result.message += what;
}

void WriteFamilyA(KeyboardCommands& commands, const KeyMemoryPlan& plan, KeyMemoryResult& result) {
  std::map<int, int> slot_of_key;
  // Slots count from 0 in download order, as in ExpectedImage. Only the slots actually taken enter
  // slot_of_key.
  int slot = 0;
  for (const auto& download : plan.downloads) {
    // A macro or shortcut the keyboard did not take ends the downloads: its key and the keys
    // after it keep their factory function rather than play a slot that was never filled.
    const bool taken = download.shortcut ? commands.SendShortcutMacro(slot, download.bytes)
                                         : commands.UploadMacro(slot, download.bytes);
    if (!taken) {
      NoteFailure(result, "the keyboard did not take the macro for key " +
                              KeyCodeText(download.key_code) + "; no further macros were sent");
      break;
    }
    slot_of_key[download.key_code] = slot++;
  }
  commands.Protocol().Pause(kBeforeKeyMap);
  PositionBlock key_map = PositionBlock::KeyMap();
  for (const auto& entry : plan.key_map) {
    uint8_t code = entry.code;
    if (entry.flag == family_a::kMacroEntry) {
      const auto found = slot_of_key.find(entry.key_code);
      // Macro entries whose download was not taken are left out of the block, so their positions
      // keep whatever PositionBlock::KeyMap() starts with.
      if (found == slot_of_key.end()) continue;
      code = static_cast<uint8_t>(found->second);
    }
    const uint8_t bytes[2] = {code, entry.flag};
    key_map.Set(entry.position, bytes);
  }
  // The whole key map goes in one transfer, after every download, so no key points at a slot
  // before that slot is filled.
  if (!commands.WriteKeyMap(key_map.Bytes()))
    NoteFailure(result, "the keyboard did not take the whole key map");
}

void WriteFamilyB(KeyboardCommands& commands, const KeyMemoryPlan& plan, KeyMemoryResult& result) {
  SlotTable table;
  // An unread table says nothing about the slots: free them all rather than trust its bytes.
  result.slot_table_read = commands.ReadSlotTable(table);
  // Failed frees are only counted and reported once at the end; they do not stop the plan's own
  // writes.
  int failed = 0;
  for (size_t i = 0; i < table.macro_keys.size(); ++i) {
    // With a table that was read, a slot already holding key 0 is left alone. Otherwise each slot
    // gets a free block or a zero remap.
    if (result.slot_table_read && table.macro_keys[i] == 0) continue;
    commands.Protocol().Pause(kBeforeSlotWrite);
    if (!commands.WriteMacroSlot(family_b::FreeSlotBlock(static_cast<int>(i + 1)))) ++failed;
  }
  for (size_t i = 0; i < table.remap_keys.size(); ++i) {
    if (result.slot_table_read && table.remap_keys[i] == 0) continue;
    commands.Protocol().Pause(kBeforeSlotWrite);
    if (!commands.WriteRemapSlot(static_cast<int>(i + 1), 0, 0)) ++failed;
  }
  // Freeing first means every slot the plan does not write ends up free, which is what
  // ExpectedImage predicts.
  for (const SlotWrite& write : plan.slot_writes) {
    commands.Protocol().Pause(kBeforeSlotWrite);
    const bool taken = write.target == SlotWrite::Target::Macro
                           ? commands.WriteMacroSlot(write.block)
                           : commands.WriteRemapSlot(write.slot, write.key, write.value);
    if (!taken) {
      NoteFailure(result, std::string("the keyboard did not take all of the ") +
                              (write.target == SlotWrite::Target::Macro ? "macro" : "remap") +
                              " slot " + std::to_string(write.slot) + " for key " +
                              KeyCodeText(write.key_code));
    }
  }
  if (failed > 0) {
    NoteFailure(result, std::to_string(failed) + " of the slots to be freed may still hold a key");
  }
}

const char* OutcomeText(KeyMemoryOutcome outcome) {
  switch (outcome) {
    case KeyMemoryOutcome::Written:
      return "written";
    case KeyMemoryOutcome::PartlyWritten:
      return "partly written";
    case KeyMemoryOutcome::Refused:
      return "refused";
    case KeyMemoryOutcome::NoKeyboard:
      return "no keyboard";
    case KeyMemoryOutcome::NotSupported:
      return "not supported";
  }
  return "";
}

}  // namespace

KeyMemoryResult WriteKeyMemory(KeyboardCommands& commands, const KeyMemoryPlan& plan) {
  KeyMemoryResult result;
  result.left_out = plan.left_out;
  // The checks run in this order, so a keyboard with no family reports NotSupported, and a refused
  // plan reports Refused even when no keyboard is connected. left_out is copied first, so every
  // outcome carries it.
  if (plan.family == CommandFamily::None) {
    result.outcome = KeyMemoryOutcome::NotSupported;
    result.message = "this keyboard keeps no key assignments of its own";
    return result;
  }
  if (plan.Refused()) {
    result.outcome = KeyMemoryOutcome::Refused;
    result.message = plan.refusal;
    return result;
  }
  if (!commands.Protocol().Link().CanTransfer()) {
    result.outcome = KeyMemoryOutcome::NoKeyboard;
    result.message = "no keyboard is connected";
    return result;
  }
  if (plan.family == CommandFamily::A) WriteFamilyA(commands, plan, result);
  if (plan.family == CommandFamily::B) WriteFamilyB(commands, plan, result);
  return result;
}

KeyMemoryResult WriteProfileToKeyboard(KeyboardCommands& commands, DataStore& store,
                                       const KeyLayout& layout, int profile, int fn_layer) {
  const ProfileKeys keys = ReadProfileKeys(store, profile, fn_layer);
  // The family comes from the device type. Planning finishes before the first transfer, so a
  // refused profile sends nothing.
  return WriteKeyMemory(commands, PlanKeyMemory(FamilyOf(commands.DeviceType()), keys, layout));
}

std::string DescribeKeyMemoryResult(const KeyMemoryResult& result) {
  std::string text = OutcomeText(result.outcome);
  if (!result.message.empty()) text += ": " + result.message;
  // slot_table_read stays true for family A and for the early returns, so this note appears only
  // after a family B write whose table read failed.
  if (!result.slot_table_read) text += " (the slot table could not be read: every slot was freed)";
  for (const auto& left_out : result.left_out) {
    text += "; key " + KeyCodeText(left_out.key_code) + " (kind " +
            std::to_string(left_out.macro_type) + ") left out: " + left_out.reason;
  }
  return text;
}
