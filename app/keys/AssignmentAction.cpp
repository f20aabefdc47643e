/*
 * Turns a stored key assignment into the action the virtual device carries out. ActionOf
 * dispatches on macro_type and checks macro_value against the table for its kind; a value found in
 * no table gives the None action.
 */
#include "app/keys/AssignmentAction.h"

#include "app/keys/AssignmentKind.h"
#include "app/keys/KeyFunctions.h"

namespace {

// A code inside the keyboard usage range is sent as that usage itself; any other code acts only if
// it is a multimedia function, which sends its consumer usage.
AssignmentAction KeyAction(int code) {
  if (code >= kFirstKeyboardUsage && code <= kLastKeyboardUsage)
    return {AssignmentAction::Type::KeyboardUsage, code, {}};
  if (const MediaFunction* media = FindMediaFunction(code))
    return {AssignmentAction::Type::ConsumerUsage, media->consumer_usage, {}};
  return {};
}

}  // namespace

AssignmentAction ActionOf(const KeyAssignment& assignment) {
  const int value = assignment.macro_value;
  switch (assignment.macro_type) {
    case kKindKey:
      return KeyAction(value);
    case kKindMouseButton:
      if (!FindMouseButton(value)) return {};
      return {AssignmentAction::Type::MouseButton, value, {}};
    case kKindShortcut: {
      const auto keys = ShortcutKeys(value);
      if (keys.empty()) return {};
      return {AssignmentAction::Type::Shortcut, value, {keys.begin(), keys.end()}};
    }
    case kKindMacro:
      if (value <= 0) return {};
      return {AssignmentAction::Type::Macro, value, {}};
    default:
      // Disabled, the imported kinds without an action and codes of 500 or above.
      return {};
  }
}
