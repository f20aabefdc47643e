#pragma once

#include <string>
#include <vector>

#include "app/store/DataStore.h"

// Why a macro name is refused: the text number of the message the program shows, 0 when it is
// taken.
constexpr int kMacroNameEmpty = 330;
constexpr int kMacroNameBlocked = 621;

// One row of the macro list.
struct MacroRow {
  int macro_id = 0;
  std::wstring name;   // as stored
  std::wstring shown;  // as shown in the current language (LocalizedMacroName)
};

// The macros of the open database, in the database's order, and the changes the macro page and
// keyvanectl make to them. Every change re-reads the rows. Items and delays are kept within the
// limits of MacroRules whatever the caller hands in.
class MacroBook {
 public:
  MacroBook(DataStore& store, int language);

  void Load();
  const std::vector<MacroRow>& Rows() const { return rows_; }
  // The row of a macro; -1 when there is none.
  int RowOf(int macro_id) const;

  // Adds "Macro N" (the language's word, the smallest free N) with the default settings; the new
  // id, or 0 when the database did not take it.
  int Add();
  // Copies the macro with its items under "<name> - N", all in one transaction; 0 (and nothing
  // added) when the source cannot be read or the copy cannot be stored.
  int Copy(int source_id);
  // 0 when renamed; the refusal's text (CheckName), or -1 when the database did not take it.
  int Rename(int macro_id, const std::wstring& name);
  // Removes the macro, its items and every key assignment that plays it.
  bool Delete(int macro_id);
  // Stores play times, delay mode, fixed delay and play mode, within their limits.
  bool SaveSettings(MacroInfo settings);
  // Replaces the macro's items with `items` (record_index = position) in one transaction: on
  // failure the old items stay, and a reader never sees the macro without items in between.
  bool SaveItems(int macro_id, std::vector<MacroItem> items);

  // 0 when a name may be given to a macro, else kMacroNameEmpty or kMacroNameBlocked.
  static int CheckName(const std::wstring& name);

 private:
  std::vector<std::wstring> ShownNames() const;

  DataStore& store_;
  int language_;
  std::vector<MacroRow> rows_;
};

// "<base> <n>" with the smallest n from 1 that differs from every taken name; after 1000 tries the
// last one is kept.
std::wstring FirstFreeMacroName(const std::wstring& base, const std::vector<std::wstring>& taken);
