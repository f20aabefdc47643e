/*
 * Turns one key press or typed character into an edit of a TextEditBuffer and reports the outcome.
 * Navigation, Backspace, Delete and Enter are handled whatever the Control state, and only the
 * keys left over reach the Ctrl+letter shortcuts. Copy and cut go through the desktop's clipboard
 * and are refused for password fields. A read-only field still moves, selects, copies and reports
 * Enter, but its text never changes.
 */
#include "ui/core/TextEditKeys.h"

#include "platform/Backend.h"
#include "platform/WindowMessages.h"
#include "platform/Windows.h"

namespace LumoUI {
namespace {

// Letter keys are matched against their uppercase character codes.
constexpr uint32_t kCtrlA = 'A', kCtrlC = 'C', kCtrlV = 'V', kCtrlX = 'X';

TextEditOutcome ChangedIf(bool changed) {
  return changed ? TextEditOutcome::Changed : TextEditOutcome::Ignored;
}

void Copy(const TextEditBuffer& buffer, const TextFieldOptions& options) {
  if (options.password || !buffer.HasSelection()) return;
  platform::Get<platform::Windows>().SetClipboardText(buffer.SelectedText());
}

}  // namespace

TextEditOutcome ApplyTextEditKey(TextEditBuffer& buffer, const TextFieldOptions& options,
                                 uint32_t key, bool shift, bool control) {
  const bool editable = !options.read_only;
  switch (key) {
    case platform::VK_LEFT:
    case platform::VK_RIGHT: {
      const bool left = key == platform::VK_LEFT;
      if (!shift && buffer.HasSelection()) {
        // An arrow without Shift drops the selection at its edge on that side.
        buffer.MoveTo(left ? buffer.SelectionStart() : buffer.SelectionEnd(), false);
      } else {
        // With Shift the anchor stays put, so repeated presses grow or shrink the selection one
        // character at a time. At either end of the text, MoveTo's clamp leaves the caret where it
        // is, yet Moved is still returned.
        buffer.MoveBy(left ? -1 : 1, shift);
      }
      return TextEditOutcome::Moved;
    }
    case platform::VK_HOME:
      buffer.MoveTo(0, shift);
      return TextEditOutcome::Moved;
    case platform::VK_END:
      buffer.MoveTo(static_cast<int>(buffer.Text().size()), shift);
      return TextEditOutcome::Moved;
    case platform::VK_BACK:
      return ChangedIf(editable && buffer.DeleteBackward());
    case platform::VK_DELETE:
      return ChangedIf(editable && buffer.DeleteForward());
    case platform::VK_RETURN:
      return TextEditOutcome::Enter;
    default:
      break;
  }
  if (!control) return TextEditOutcome::Ignored;
  switch (key) {
    case kCtrlA:
      buffer.SelectAll();
      return TextEditOutcome::Moved;
    case kCtrlC:
      Copy(buffer, options);
      return TextEditOutcome::Ignored;
    case kCtrlX:
      // These checks come before copying, so a refused cut leaves the clipboard untouched as well
      // as the text.
      if (options.password || !editable || !buffer.HasSelection()) return TextEditOutcome::Ignored;
      Copy(buffer, options);
      return ChangedIf(buffer.DeleteSelection());
    case kCtrlV:
      return ChangedIf(editable &&
                       buffer.Insert(platform::Get<platform::Windows>().GetClipboardText()));
    default:
      return TextEditOutcome::Ignored;
  }
}

TextEditOutcome ApplyTextEditChar(TextEditBuffer& buffer, const TextFieldOptions& options,
                                  wchar_t character) {
  // Codes below space, and DEL, are dropped here because their effects arrive as key presses.
  if (character < 0x20 || character == 0x7F) return TextEditOutcome::Ignored;
  if (!options.accept_chars || options.read_only) return TextEditOutcome::Ignored;
  return ChangedIf(buffer.Insert(std::wstring(1, character)));
}

}  // namespace LumoUI
