#pragma once

// What a key assignment does, as stored in macro_type. Kinds 5, 6 and 8 to 11 only come from
// imported profile files: they are kept and shown, and 6 and 8 to 11 have no action.
enum AssignmentKind : int {
  kKindFactory = 0,      // the key's own function; never stored as a row
  kKindDisabled = 1,     // macro_value 1
  kKindKey = 2,          // macro_value: a key or function code below 500
  kKindMacro = 3,        // macro_value: macro_id of t_macro_data
  kKindMouseButton = 5,  // macro_value: button 1 left, 2 middle, 3 right, 8 back, 7 forward
  kKindImported6 = 6,
  kKindShortcut = 7,  // macro_value: shortcut 1 to 15
  kKindImported8 = 8,
  kKindImported9 = 9,
  kKindImported10 = 10,
  kKindImported11 = 11,
  kKindWideKey = 12,  // macro_value: a key or function code of 500 or above
};

// Codes from this one on are stored as kind 12: they do not fit the keyboard's one-byte entry.
constexpr int kFirstWideCode = 500;

// A profile holds at most this many assignments of the kinds that count (see CountsTowardLimit).
constexpr int kMaxCountedAssignments = 64;

// The kinds that take a place in the keyboard's key map count toward the limit.
constexpr bool CountsTowardLimit(int kind) {
  return kind == kKindDisabled || kind == kKindKey || kind == kKindMacro || kind == kKindShortcut ||
         kind == kKindWideKey;
}

// The program works on Fn layer 0 only.
constexpr int kKeyLayer = 0;
