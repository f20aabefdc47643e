// A profile switch as the key assignment page makes it: the profile is made active, its
// assignments are read from the database and the marks and tips of the keyboard view are built,
// here for 104 assigned keys of every kind. BM_ProfileSwitchToView goes on to the view: the
// marks and tips set on a 104-key K104 view in a headless 1280 x 720 window, and the window's
// next frame drawn.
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
#include "app/pages/KeyMarksOnView.h"
#include "app/shell/CurrentLanguage.h"
#include "app/store/DataStore.h"
#include "platform/Backend.h"
#include "platform/fake/FakeClock.h"
#include "platform/fake/FakeFolders.h"
#include "platform/fake/HeadlessWindows.h"
#include "ui/core/PaintManager.h"
#include "ui/widgets/keyboard/KeyboardCtrl.h"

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

// The key page's view in a headless window: the K104 picture and the picker's 104 keys.
class KeyView : public platform::WindowHandler, public LumoUI::MObject {
 public:
  KeyView() {
    platform::WindowParams params;
    params.style = platform::WS_VISIBLE;
    params.rect = {0, 0, 1280, 720};
    params.handler = this;
    id_ = windows_->Create(params);
    manager_.Init(id_, this);
    view_ = static_cast<LumoUI::KeyboardCtrl*>(
        manager_.CreateControl(L"KeyboardCtrl", 67, {334, 100, 1274, 400}, L"", 1, 1));
    view_->SetKeyboardImage(L"keyboard\\K104.png");
    view_->SetWidthAndHeight(940, 300);
    view_->SetKeyboardCtrlMode(LumoUI::KeyboardCtrl::kModeAssignment);
    for (int i = 0; i < kKeys; ++i) {
      const int x = 20 + (i % 21) * 42, y = 20 + (i / 21) * 45;
      view_->AddKeyItem(L"K", L"Key", static_cast<uint32_t>(KeyCaps()[static_cast<size_t>(i)].code),
                        {x, y, x + 40, y + 40}, L"");
    }
    Pump();
  }
  ~KeyView() override { windows_->Destroy(id_); }

  long OnControlUpdate(LumoUI::CRect rect, int stale, LumoUI::MControl* control) override {
    return manager_.OnControlUpdate(rect, stale, control);
  }
  platform::LParam OnWindowMessage(platform::WindowId, uint32_t message, platform::WParam wparam,
                                   platform::LParam lparam) override {
    return manager_.OnWindowMessage(message, wparam, lparam);
  }
  // The marks go on the view and the window draws its next frame.
  void Show(const std::vector<KeyMark>& marks) {
    ShowKeyMarks(*view_, marks);
    Pump();
  }

 private:
  void Pump() {
    clock_->Advance(LumoUI::PaintManager::kFrameInterval);
    static_cast<platform::HeadlessWindows&>(*windows_).PumpUntilIdle();
  }

  platform::ScopedBackend<platform::Clock> clock_backend_{std::make_shared<platform::FakeClock>()};
  platform::FakeClock* clock_ = static_cast<platform::FakeClock*>(&*clock_backend_);
  platform::ScopedBackend<platform::Windows> windows_{
      std::make_shared<platform::HeadlessWindows>()};
  LumoUI::PaintManager manager_;
  platform::WindowId id_ = 0;
  LumoUI::KeyboardCtrl* view_ = nullptr;
};

// With `activate`, the profile is also made active in the database (one committed write), as a
// click on the list does; without, only the read and the tips are measured.
void ProfileSwitch(benchmark::State& state, bool activate, bool to_view = false) {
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
    std::unique_ptr<KeyView> view;
    if (to_view) view = std::make_unique<KeyView>();
    size_t next = 0;
    for (auto _ : state) {
      const int profile = book.Rows()[next++ % book.Rows().size()].profile;
      if (activate) book.Select(profile);
      const LanguageTexts language(kLanguageChinese);
      const std::vector<KeyMark> marks = keys.Marks(profile, language);
      if (marks.size() != static_cast<size_t>(kKeys)) state.SkipWithError("keys were lost");
      if (view) view->Show(marks);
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
void BM_ProfileSwitchToView(benchmark::State& state) {
  ProfileSwitch(state, true, true);
}
BENCHMARK(BM_ProfileSwitch)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProfileSwitchToView)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProfileReadAndTips)->Unit(benchmark::kMillisecond);

}  // namespace
