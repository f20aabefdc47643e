#pragma once

#include <string>
#include <vector>

#include "app/store/DataStore.h"

// What the custom key dialog offers and saves, without its window: the macros (kind 3) or the
// fifteen fixed shortcuts (kind 7) for one key of one profile. The assignment always goes to
// layer 0 and replaces whatever the key had.
class CustomKeyChoice {
 public:
  static constexpr int kKindMacro = 3;
  static constexpr int kKindShortcut = 7;
  // Texts of the language file.
  static constexpr int kTextMacro = 206;
  static constexpr int kTextShortcut = 209;
  static constexpr int kTextNoSteps = 293;
  static constexpr int kFirstShortcutText = 701;
  static constexpr int kShortcuts = 15;

  struct Item {
    std::wstring text;
    int data = 0;
  };

  enum class Result {
    Saved,
    NoSteps,     // no macro chosen, or one without a key action: text 293, the dialog stays
    SaveFailed,  // the key keeps its old assignment
  };

  CustomKeyChoice(DataStore& store, int language);

  // The choice list for a kind: the macros in database order by their shown names, or the
  // shortcuts 1 to 15 by texts 701 to 715.
  std::vector<Item> Items(int kind) const;
  // Saves the chosen item (`chosen` null when the list has none) for the key.
  Result Apply(int profile, int key_code, int kind, const Item* chosen);

  // The key's caption in the dialog ("A", "ENTER", "F5"); empty for codes without one.
  static std::wstring KeyLabel(int key_code);

 private:
  DataStore& store_;
  int language_;
};
