/*
 * Keeps the profile list and the current profile in step with the DataStore. Load, Select, Add,
 * Rename and Delete each re-read the rows, check against them, write through the store and then
 * re-read them again. Whenever the current profile changes, the change goes through MakeCurrent,
 * which makes that profile active in the store and has ApplyCurrent hand its assignments to the
 * observer. rows_ is only a copy of the store, refreshed rather than patched.
 */
#include "app/keys/ProfileBook.h"

#include <algorithm>

#include "app/keys/AssignmentKind.h"
#include "app/keys/BlockedWords.h"
#include "app/shell/DefaultNames.h"
#include "app/shell/LanguageText.h"

namespace {

using Status = ChangeResult::Status;

constexpr int kDefaultProfiles = 3;
constexpr int kNameTries = 1000;

}  // namespace

std::wstring FirstFreeProfileName(const std::wstring& word,
                                  const std::vector<std::wstring>& taken) {
  std::wstring candidate;
  // Example: with "Profile 1", "Profile 2" and "Profile 4" taken, 1 and 2 are found and 3 ends the
  // loop. When all 1000 are taken, the loop ends holding "<word> 1000".
  for (int number = 1; number <= kNameTries; ++number) {
    candidate = word + L" " + std::to_wstring(number);
    if (std::find(taken.begin(), taken.end(), candidate) == taken.end()) break;
  }
  return candidate;
}

ProfileBook::ProfileBook(DataStore& store, AssignmentObserver& observer, int language)
    : store_(store), observer_(observer), language_(language) {}

void ProfileBook::ReadRows() {
  std::vector<ProfileRecord> records;
  store_.GetAllProfiles(records);
  rows_.clear();
  for (const ProfileRecord& record : records) {
    rows_.push_back({record.profile, record.name, LocalizedProfileName(record.name, language_),
                     record.status == 1});
  }
}

int ProfileBook::RowOf(int profile) const {
  const auto row = std::find_if(rows_.begin(), rows_.end(),
                                [&](const ProfileRow& r) { return r.profile == profile; });
  return row == rows_.end() ? -1 : static_cast<int>(row - rows_.begin());
}

bool ProfileBook::Load() {
  ReadRows();
  if (rows_.empty()) {
    const std::wstring word = TextIn(language_, kTextProfileWord);
    int first = 0;
    for (int number = 1; number <= kDefaultProfiles; ++number) {
      ProfileRecord record;
      record.name = word + L" " + std::to_wstring(number);
      const int id = store_.AddProfile(record);
      // Configuration rows are seeded once, after the first default profile. Only that profile's
      // id is kept to become active, and it stays 0 when that add failed.
      if (number == 1) {
        first = id;
        store_.SeedConfig();
      }
    }
    if (first > 0) store_.SetActiveProfile(first);
    ReadRows();
  }
  if (rows_.empty()) {
    current_ = 0;
    return false;
  }
  int active = store_.GetActiveProfile();
  // An active id of 0, or one without a row, falls back to the first row. The rows are then read
  // again so their active flags show the change.
  if (active == 0 || RowOf(active) < 0) {
    active = rows_.front().profile;
    store_.SetActiveProfile(active);
    ReadRows();
  }
  current_ = active;
  ApplyCurrent();
  return true;
}

ChangeResult ProfileBook::MakeCurrent(int profile) {
  // On a refused change current_ stays as it was, and the re-read rows show the store's state.
  if (!store_.SetActiveProfile(profile)) {
    ReadRows();
    return {Status::StoreFailed};
  }
  current_ = profile;
  ReadRows();
  ApplyCurrent();
  return {Status::Done, profile};
}

void ProfileBook::ApplyCurrent() {
  std::vector<KeyAssignment> assignments;
  store_.GetKeyAssignments(current_, kKeyLayer, assignments);
  observer_.SyncFilterTable(current_, assignments);
}

ChangeResult ProfileBook::Select(int profile) {
  ReadRows();
  if (RowOf(profile) < 0) return {Status::NoSuchProfile};
  return MakeCurrent(profile);
}

ChangeResult ProfileBook::Add() {
  // The free name is sought among the shown names, the same language the default word is in.
  ReadRows();
  std::vector<std::wstring> shown;
  for (const ProfileRow& row : rows_)
    shown.push_back(row.shown);
  return AddNamed(FirstFreeProfileName(TextIn(language_, kTextProfileWord), shown));
}

ChangeResult ProfileBook::Add(const std::wstring& name) {
  ReadRows();
  const ChangeResult checked = CheckName(name);
  if (!checked.Done()) return checked;
  return AddNamed(name);
}

ChangeResult ProfileBook::AddNamed(const std::wstring& name) {
  if (static_cast<int>(rows_.size()) >= kMaxProfiles) return {Status::TooManyProfiles};
  ProfileRecord record;
  record.name = name;
  const int profile = store_.AddProfile(record);
  if (profile <= 0) {
    ReadRows();
    return {Status::StoreFailed};
  }
  return MakeCurrent(profile);
}

ChangeResult ProfileBook::CheckName(const std::wstring& name) {
  if (name.empty() || ContainsBlockedWord(name)) return {Status::NameRefused};
  if (name.size() > static_cast<size_t>(kMaxProfileNameLength)) return {Status::NameTooLong};
  return {};
}

ChangeResult ProfileBook::Rename(int profile, const std::wstring& name) {
  ReadRows();
  if (RowOf(profile) < 0) return {Status::NoSuchProfile};
  const ChangeResult checked = CheckName(name);
  if (!checked.Done()) return checked;
  const bool renamed = store_.RenameProfile(profile, name);
  // Read back even on failure, so Rows() holds the stored name rather than the refused one.
  ReadRows();
  if (!renamed) return {Status::StoreFailed};
  return {Status::Done, profile};
}

ChangeResult ProfileBook::Delete(int profile) {
  ReadRows();
  const int row = RowOf(profile);
  if (row < 0) return {Status::NoSuchProfile};
  // A single remaining row is kept, so Delete never empties the book.
  if (rows_.size() <= 1) return {Status::LastProfile};
  if (!store_.DeleteProfileAndData(profile)) {
    ReadRows();
    return {Status::StoreFailed};
  }
  ReadRows();
  // Deleting another profile leaves the current one as it is and reports it.
  if (profile != current_ && RowOf(current_) >= 0) return {Status::Done, current_};

  // row indexes the list as it was before the deletion, so in the re-read list row - 1 is the
  // neighbour before it. Example: with rows A, B, C, deleting B (row 1) makes A current, and
  // deleting A (row 0) makes B current.
  const int next = rows_[static_cast<size_t>(std::max(row - 1, 0))].profile;
  ChangeResult result = MakeCurrent(next);
  if (result.Done()) observer_.WriteKeyMap(next);
  return result;
}
