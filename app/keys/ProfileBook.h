#pragma once

#include <string>
#include <vector>

#include "app/keys/AssignmentObserver.h"
#include "app/keys/ChangeResult.h"
#include "app/store/DataStore.h"

// One row of the profile list.
struct ProfileRow {
  int profile = 0;
  std::wstring name;   // as stored
  std::wstring shown;  // as shown in the current language (see LocalizedProfileName)
  bool active = false;
};

// The profiles of the open database, in the database's order, and the current one. The current
// profile is always the active one as well, so a restart shows the profile the user left: a
// profile added, selected or left current by a deletion is made active in the database too.
// Every change re-reads the rows, so after a refused or failed change Rows() shows the stored
// names again.
class ProfileBook {
 public:
  ProfileBook(DataStore& store, AssignmentObserver& observer, int language);

  // Reads the profiles. An empty database first gets three ("Profile 1" to "Profile 3" in the
  // current language) and its configuration rows; without an active profile the first row is
  // made active. The active profile becomes the current one and the observer gets its
  // assignments. False when the database gives no profile.
  bool Load();

  const std::vector<ProfileRow>& Rows() const { return rows_; }
  int Current() const { return current_; }
  // The row of a profile; -1 when there is none.
  int RowOf(int profile) const;

  // Makes the profile current and active.
  ChangeResult Select(int profile);
  // Adds a profile with the first free default name ("Profile 3" when 1, 2 and 4 exist), or with
  // the given name, and makes it current and active. At most 200 profiles.
  ChangeResult Add();
  ChangeResult Add(const std::wstring& name);
  ChangeResult Rename(int profile, const std::wstring& name);
  // Deletes the profile with its assignments and lights. The last profile stays. When the deleted
  // profile was the current one, the row before it (the first row when it was the first) becomes
  // current and active, its assignments are applied and written into the keyboard.
  ChangeResult Delete(int profile);

  // Whether a name may be given to a profile: not empty, at most 10 characters, no blocked word.
  static ChangeResult CheckName(const std::wstring& name);

 private:
  void ReadRows();
  ChangeResult AddNamed(const std::wstring& name);
  ChangeResult MakeCurrent(int profile);
  void ApplyCurrent();

  DataStore& store_;
  AssignmentObserver& observer_;
  int language_;
  std::vector<ProfileRow> rows_;
  int current_ = 0;
};

// "<word> <n>" with the smallest n from 1 that differs from every taken name; after 1000 tries
// the last one is kept.
std::wstring FirstFreeProfileName(const std::wstring& word, const std::vector<std::wstring>& taken);
