#pragma once

#include <map>
#include <string>
#include <vector>

#include "app/keys/LanguageTexts.h"
#include "app/store/StoreRecords.h"

// How an assigned key is shown on the keyboard view: marked as assigned, with a tip naming the
// kind (caption) and the function (text).
struct KeyMark {
  int key_code = 0;
  bool has_tip = false;  // kinds without a caption are marked but get no tip
  int caption_text = 0;  // the text number of the caption
  std::wstring caption;
  std::wstring text;
};

// Where the tips' texts come from: the language file and the names of the macros by id.
struct TipSources {
  const LanguageTexts& texts;
  const std::map<int, std::wstring>& macro_names;
};

// The mark of one assignment. A mouse button or shortcut number outside its table gives its
// caption with an empty text.
KeyMark MarkOf(const KeyAssignment& assignment, const TipSources& sources);

// The marks of a profile's assignments, in the order given.
std::vector<KeyMark> MarksOf(const std::vector<KeyAssignment>& assignments,
                             const TipSources& sources);
