#pragma once

#include <string>

#include "app/shell/IniFile.h"

// The texts of one language file, read once. Text() reads the file at every lookup, which is
// right for a label but too slow for the tips of a whole keyboard; this gives the same texts.
class LanguageTexts {
 public:
  // Reads <program folder>/language/<language>.lan; without it every text is empty.
  explicit LanguageTexts(int language);

  int Language() const { return language_; }
  std::wstring Get(int number) const;

 private:
  int language_;
  IniFile file_;
  bool loaded_ = false;
};
