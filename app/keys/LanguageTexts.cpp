/*
 * Loads one language file once and hands out its KB.DIALOG texts by number.
 */
#include "app/keys/LanguageTexts.h"

#include "app/shell/LanguageText.h"

LanguageTexts::LanguageTexts(int language) : language_(language) {
  loaded_ = file_.Load(LanguageFile(language)) == IniFile::LoadResult::Ok;
}

std::wstring LanguageTexts::Get(int number) const {
  if (!loaded_) return {};
  auto text = file_.Value(L"KB.DIALOG", std::to_wstring(number)).value_or(std::wstring());
  // Longer texts are cut to kMaxTextLength characters.
  if (text.size() > kMaxTextLength) text.resize(kMaxTextLength);
  return text;
}
