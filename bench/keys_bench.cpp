// A profile switch as the key assignment page makes it: the profile is made active, its
// assignments are read from the database and the marks and tips of the keyboard view are built,
// here for 104 assigned keys of every kind.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <map>
#include <memory>

#include "app/keys/AssignmentFunctions.h"
#include "app/keys/AssignmentKind.h"
#include "app/keys/KeyAssignments.h"
#include "app/keys/KeyFunctions.h"
#include "app/keys/KeyTips.h"
#include "app/keys/ProfileBook.h"
#include "app/shell/CurrentLanguage.h"
#include "app/store/DataStore.h"
#include "platform/Backend.h"
#include "platform/fake/FakeFolders.h"

namespace {

constexpr int kKeys = 104;

// One of every kind the page shows, round the keyboard.
KeyAssignment AssignmentFor(int index, int macro, const LanguageTexts& texts) {
  switch (index % 6) {
    case 0:
      return PickerFunction(KeyCaps()[static_cast<size_t>(index)].code, texts);
    case 1:
      return PickerFunction(MediaFunctions()[static_cast<size_t>(index % 18)].code, texts);
    case 2:
      return ShortcutFunction(1 + index % kShortcutCount, texts);
    case 3:
      return MacroFunction(macro, L"Macro 1");
    case 4:
      return MouseButtonFunction(1, texts);
    default:
      return DisabledFunction(texts);
  }
}

// With `activate`, the profile is also made active in the database (one committed write), as a
// click on the list does; without, only the read and the tips are measured.
void ProfileSwitch(benchmark::State& state, bool activate) {
  const auto folder =
      std::filesystem::temp_directory_path() / ("keyvane-keys-bench-" + std::to_string(getpid()));
  auto fake = std::make_shared<platform::FakeFolders>(folder);
  fake->SetProgramFolder(std::filesystem::path(KEYVANE_SOURCE_DIR) / "data");
  platform::ScopedBackend<platform::Folders> folders(fake);
  {
    DataStore store;
    if (!store.OpenStore(folder, L"Bench K1")) {
      state.SkipWithError("cannot open a database");
      return;
    }
    AssignmentObserver observer;
    ProfileBook book(store, observer, kLanguageChinese);
    book.Load();
    const int macro = store.AddMacro(L"Macro 1");
    const LanguageTexts texts(kLanguageChinese);
    // Stored directly: the page itself stops at 64 counted keys.
    for (const ProfileRow& row : book.Rows()) {
      for (int index = 0; index < kKeys; ++index) {
        KeyAssignment record = AssignmentFor(index, macro, texts);
        record.profile = row.profile;
        record.key_code = KeyCaps()[static_cast<size_t>(index)].code;
        store.SaveKeyAssignment(record);
      }
    }

    KeyAssignments keys(store, observer);
    size_t next = 0;
    for (auto _ : state) {
      const int profile = book.Rows()[next++ % book.Rows().size()].profile;
      if (activate) book.Select(profile);
      const LanguageTexts language(kLanguageChinese);
      const std::vector<KeyMark> marks = keys.Marks(profile, language);
      if (marks.size() != static_cast<size_t>(kKeys)) state.SkipWithError("keys were lost");
      benchmark::DoNotOptimize(marks.data());
    }
  }
  std::filesystem::remove_all(folder);
}
void BM_ProfileSwitch(benchmark::State& state) {
  ProfileSwitch(state, true);
}
void BM_ProfileReadAndTips(benchmark::State& state) {
  ProfileSwitch(state, false);
}
BENCHMARK(BM_ProfileSwitch)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProfileReadAndTips)->Unit(benchmark::kMillisecond);

}  // namespace
