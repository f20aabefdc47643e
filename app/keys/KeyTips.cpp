/*
 * Turns a profile's key assignments into the marks the keyboard view draws. MarksOf maps each
 * assignment through MarkOf, in order. MarkOf asks CaptionText whether the assignment's kind has a
 * caption, and only then fetches that caption and asks TipText for the function's name. All texts
 * come through the TipSources, so one LanguageTexts and one macro-name map serve a whole keyboard.
 */
#include "app/keys/KeyTips.h"

#include "app/keys/AssignmentKind.h"
#include "app/keys/KeyFunctions.h"
#include "app/shell/DefaultNames.h"

namespace {

// The caption of each kind that has a tip; 0 for the kinds without one.
int CaptionText(int kind) {
  // Both key kinds share one caption. A kind that maps to 0 here is still marked but gets no tip.
  switch (kind) {
    case kKindDisabled:
      return 202;
    case kKindKey:
    case kKindWideKey:
      return 205;
    case kKindMacro:
      return 206;
    case kKindMouseButton:
      return 207;
    case kKindImported6:
      return 208;
    case kKindShortcut:
      return 209;
    case kKindImported8:
      return 210;
    case kKindImported9:
      return 211;
    case kKindImported10:
      return 212;
    default:
      return 0;
  }
}

std::wstring TipText(const KeyAssignment& assignment, const TipSources& sources) {
  const int value = assignment.macro_value;
  switch (assignment.macro_type) {
    case kKindDisabled:
      return {};
    case kKindMacro: {
      // A macro id missing from the map falls back to the description stored with the assignment.
      const auto name = sources.macro_names.find(value);
      if (name == sources.macro_names.end()) return assignment.macro_desc;
      return LocalizedMacroName(name->second, sources.texts.Language());
    }
    case kKindMouseButton: {
      const MouseButton* button = FindMouseButton(value);
      return button ? sources.texts.Get(button->text) : std::wstring();
    }
    case kKindShortcut:
      return IsShortcut(value) ? sources.texts.Get(kFirstShortcutText + value) : std::wstring();
    default:
      return assignment.macro_desc;
  }
}

}  // namespace

KeyMark MarkOf(const KeyAssignment& assignment, const TipSources& sources) {
  KeyMark mark;
  mark.key_code = assignment.key_code;
  mark.caption_text = CaptionText(assignment.macro_type);
  mark.has_tip = mark.caption_text != 0;
  // Without a caption, both texts stay empty and no language text is looked up.
  if (!mark.has_tip) return mark;
  mark.caption = sources.texts.Get(mark.caption_text);
  mark.text = TipText(assignment, sources);
  return mark;
}

std::vector<KeyMark> MarksOf(const std::vector<KeyAssignment>& assignments,
                             const TipSources& sources) {
  std::vector<KeyMark> marks;
  marks.reserve(assignments.size());
  for (const KeyAssignment& assignment : assignments)
    marks.push_back(MarkOf(assignment, sources));
  return marks;
}
