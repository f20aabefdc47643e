/*
 * Exports a profile with its macros into an exchange document, and imports such a document as a
 * new profile. An import first runs ReadProfileExchangeFile, CheckProfileExchangeFile and the name
 * check, then hands an ImportWrites to DataStore::RunInOneTransaction. ImportWrites adds the
 * file's macros, filling a map from the file's macro ids to local ones, and then adds the keys,
 * rewriting their macro ids through that map. The ExchangeResult is shared with the caller, which
 * clears its lists when the transaction rolls back.
 */
#include "app/keys/ProfileExchange.h"

#include <algorithm>
#include <map>

#include "app/keys/ProfileBook.h"
#include "app/keys/ProfileExchangeFile.h"
#include "app/keys/ProfileKeys.h"
#include "app/shell/DefaultNames.h"
#include "platform/Files.h"
#include "platform/Text.h"

namespace {

using Status = ExchangeResult::Status;

// Exchange files carry the assignments of Fn layer 0, the one the program works on.
constexpr int kExchangedLayer = 0;

// Builds a result carrying only a status and a detail; the profile and the lists stay at their
// defaults.
ExchangeResult Refused(Status status, std::string detail) {
  ExchangeResult result;
  result.status = status;
  result.detail = std::move(detail);
  return result;
}

// Maps ProfileBook's refusals to exchange statuses whose details speak of the file name, because
// the profile name is taken from it.
ExchangeResult CheckProfileName(const std::wstring& name) {
  const ChangeResult checked = ProfileBook::CheckName(name);
  if (checked.status == ChangeResult::Status::NameTooLong)
    return Refused(Status::NameTooLong,
                   "the file's name up to its first \".\" names the profile, "
                   "and a profile name has at most " +
                       std::to_string(kMaxProfileNameLength) + " characters");
  if (!checked.Done())
    return Refused(Status::NameRefused,
                   "the file's name up to its first \".\" names the "
                   "profile, and that name is empty or blocked");
  return {};
}

// Writes the checked file under a new profile. False rolls the whole import back.
class ImportWrites {
 public:
  ImportWrites(const ProfileExchangeFile& file, const std::wstring& name, ExchangeResult& result)
      : file_(file), name_(name), result_(result) {}

  bool operator()(StoreTransaction& store) {
    std::vector<ProfileRecord> profiles;
    // The count is read through the transaction itself. Refusing returns false, which rolls back
    // the transaction.
    if (store.GetAllProfiles(profiles) >= kMaxProfiles) {
      result_ = Refused(Status::TooManyProfiles,
                        "there are " + std::to_string(kMaxProfiles) + " profiles already");
      return false;
    }
    // Macros go first so that local_id_ is filled before any macro key is rewritten.
    if (!AddMacros(store)) return false;
    ProfileRecord record;
    record.name = name_;
    result_.profile = store.AddProfile(record);
    if (result_.profile <= 0) return Failed("the profile could not be added");
    // Each key is a copy: its file key_id is cleared and it is bound to the new profile, leaving
    // the document unchanged.
    for (KeyAssignment key : file_.keys) {
      key.key_id = 0;
      key.profile = result_.profile;
      if (key.macro_type == kKindMacro && !PointAtLocalMacro(key)) continue;
      // An assignment of kind 0 with value 0 is not stored at all.
      if (key.macro_type == 0 && key.macro_value == 0) continue;  // the key's own function
      // A save that returns 0 fails the whole import and rolls it back.
      if (store.SaveKeyAssignment(key) == 0)
        return Failed("the key " + std::to_string(key.key_code) + " could not be saved");
    }
    return true;
  }

 private:
  // False when a step of a macro could not be written: the macro would be incomplete.
  bool AddMacros(StoreTransaction& store) {
    std::vector<MacroInfo> existing;
    store.GetAllMacros(existing);
    for (const ExchangeMacro& macro : file_.macros) {
      const MacroInfo& info = macro.info;
      // A local macro with both the same id and the same name is reused under that id. Any other
      // case gets a new macro.
      const bool same = std::any_of(existing.begin(), existing.end(), [&](const MacroInfo& m) {
        return m.macro_id == info.macro_id && m.name == info.name;
      });
      if (same) {
        local_id_[info.macro_id] = info.macro_id;
        continue;
      }
      MacroInfo added = info;
      added.link_count = 0;
      added.loop_type = 0;
      const int id = store.AddMacroFull(added);
      // A macro that cannot be added is only reported. Keys that play it are later dropped by
      // PointAtLocalMacro, since local_id_ has no entry for it.
      if (id <= 0) {
        // Its steps would belong to no macro: they are left out with it.
        result_.macros_not_imported.push_back(info.name);
        continue;
      }
      result_.created_macros.push_back(id);
      local_id_[info.macro_id] = id;
      for (MacroItem item : macro.items) {
        item.macro_id = id;
        // A missing step would leave a half macro, so this fails the whole transaction instead of
        // skipping the step.
        if (store.AddMacroItem(item) == 0)
          return Failed("a step of macro \"" + platform::ToUtf8(info.name) +
                        "\" could not be saved");
      }
    }
    return true;
  }

  // Points a macro key at the macro that stands for the file's; false when there is none (the
  // file lacks it, or it could not be added), and the key stays unassigned.
  bool PointAtLocalMacro(KeyAssignment& key) {
    const auto local = local_id_.find(key.macro_value);
    if (local == local_id_.end()) {
      result_.keys_without_macro.push_back(key.key_code);
      return false;
    }
    key.macro_value = local->second;
    return true;
  }

  // Returns false so that a caller can record the reason and abort in one statement, as return
  // Failed(...).
  bool Failed(std::string detail) {
    result_.status = Status::StoreFailed;
    result_.detail = std::move(detail);
    return false;
  }

  const ProfileExchangeFile& file_;
  // Held by reference, so the name and the result must outlive this object; ImportProfileDocument
  // keeps all three in one scope.
  const std::wstring& name_;
  ExchangeResult& result_;
  std::map<int, int> local_id_;  // the file's macro_id → the local one
};

}  // namespace

ExchangeResult ExportProfileFile(DataStore& store, int profile, int language,
                                 const std::filesystem::path& file) {
  ProfileExchangeFile document;
  std::wstring name;
  if (profile <= 0 || !store.GetProfileName(profile, name))
    return Refused(Status::NoSuchProfile, "there is no profile " + std::to_string(profile));
  document.name = LocalizedProfileName(name, language);
  const ProfileKeys keys = ReadProfileKeys(store, profile, kExchangedLayer);
  document.keys = keys.rows;
  // Each macro key whose macro is in keys.macros adds that macro's info and steps. Other keys are
  // written without one.
  for (const KeyAssignment& key : keys.rows) {
    if (key.macro_type != kKindMacro) continue;
    const auto macro = keys.macros.find(key.macro_value);
    if (macro == keys.macros.end()) continue;
    document.macros.push_back({macro->second.info, macro->second.items});
  }
  if (!platform::WriteFileAtomically(file, WriteProfileExchangeFile(document)))
    return Refused(Status::FileNotWritten, "cannot write " + file.string());
  ExchangeResult result;
  result.profile = profile;
  return result;
}

ExchangeResult ImportProfileDocument(DataStore& store, std::string_view bytes,
                                     const std::wstring& profile_name,
                                     const std::string& system_code_page) {
  ProfileExchangeFile document;
  ExchangeResult read = ReadProfileExchangeFile(bytes, document, system_code_page);
  if (!read.Done()) return read;
  ExchangeResult checked = CheckProfileExchangeFile(document);
  if (!checked.Done()) return checked;
  ExchangeResult named = CheckProfileName(profile_name);
  if (!named.Done()) return named;

  ExchangeResult result;
  ImportWrites writes(document, profile_name, result);
  if (store.RunInOneTransaction(writes)) return result;
  // Rolled back: nothing of it stays.
  if (result.Done()) result = Refused(Status::StoreFailed, "the database did not take the import");
  // Nothing written survives the rollback, so the ids and lists gathered during it are cleared.
  result.profile = 0;
  result.created_macros.clear();
  result.macros_not_imported.clear();
  result.keys_without_macro.clear();
  return result;
}

ExchangeResult ImportProfileFile(DataStore& store, const std::filesystem::path& file) {
  std::error_code error;
  const auto size = std::filesystem::file_size(file, error);
  // The size is checked before reading when it can be found. When file_size fails, ReadWholeFile
  // reports the problem instead.
  if (!error && size > kMaxProfileFileBytes)
    return Refused(Status::FileUnreadable, "the file is larger than a profile file can be");
  std::string bytes;
  switch (platform::ReadWholeFile(file, bytes)) {
    case platform::ReadFileResult::Ok:
      break;
    case platform::ReadFileResult::Missing:
      return Refused(Status::FileUnreadable, "no such file " + file.string());
    case platform::ReadFileResult::Unreadable:
      return Refused(Status::FileUnreadable, "cannot read " + file.string());
  }
  // Example: "Gaming.v2.xml" gives the profile name "Gaming". The system code page is left at its
  // default.
  return ImportProfileDocument(store, bytes, ProfileNameOfFile(file.filename().wstring()));
}
