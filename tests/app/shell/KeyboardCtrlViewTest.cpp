// The shipped models' device files drawn by the keyboard view: every key of the file lands in the
// view at its own rectangle, over the model's picture, and the mouse finds it there.
#include <gtest/gtest.h>

#include "app/model/DeviceFile.h"
#include "app/shell/KeyboardCtrlView.h"
#include "platform/Backend.h"
#include "platform/Painter.h"
#include "platform/fake/FakeFolders.h"
#include "tests/support/ScratchFolder.h"
#include "ui/widgets/keyboard/KeyboardCtrl.h"

namespace {

const std::filesystem::path kData = std::filesystem::path(KEYVANE_SOURCE_DIR) / "data";

class KeyboardCtrlViewTest : public testing::TestWithParam<const wchar_t*> {
 protected:
  void SetUp() override { folders_->SetProgramFolder(kData); }

  ScratchFolder scratch_;
  std::shared_ptr<platform::FakeFolders> folders_ =
      std::make_shared<platform::FakeFolders>(scratch_.Path());
  platform::ScopedBackend<platform::Folders> installed_{folders_};
  LumoUI::KeyboardCtrl control_{nullptr, 67, {}, 1};
  KeyboardCtrlView view_{control_};
};

TEST_P(KeyboardCtrlViewTest, EveryKeyOfTheFileLandsAtItsRectangle) {
  DeviceFile device;
  KeyboardViews views;
  views.key_assignment = &view_;
  ASSERT_EQ(device.Load(DeviceFilePath(GetParam()), views), XmlDocument::LoadResult::Ok);
  const KeyLayout& layout = device.Layout();
  const KeyRect area = layout.Keyboard().ViewRect();
  ASSERT_EQ(control_.GetRect(), LumoUI::CRect(area.left, area.top, area.right, area.bottom));

  const auto keys = control_.GetKeyItems();
  ASSERT_EQ(keys.size(), layout.Keys().size());
  ASSERT_FALSE(keys.empty());
  for (size_t i = 0; i < keys.size(); ++i) {
    const LayoutKey& expected = layout.Keys()[i];
    const LumoUI::KEY_INFO& key = *keys[i];
    SCOPED_TRACE(expected.name);
    EXPECT_EQ(key.index, static_cast<int>(i));
    EXPECT_EQ(key.code, static_cast<uint32_t>(expected.code));
    EXPECT_EQ(key.name, expected.name);
    EXPECT_EQ(key.desc, expected.desc);
    // The picture fills the view, so a key's place in the window is the view's corner plus
    // its rectangle in the picture.
    const LumoUI::CRect on_screen(area.left + expected.rect.left, area.top + expected.rect.top,
                                  area.left + expected.rect.right, area.top + expected.rect.bottom);
    EXPECT_EQ(control_.GetKeyScreenRect(key), on_screen);
    const LumoUI::CPoint centre{(on_screen.left + on_screen.right) / 2,
                                (on_screen.top + on_screen.bottom) / 2};
    control_.OnControlMouseMove(0, centre);
    EXPECT_EQ(control_.GetHoverItem(), static_cast<int>(i));
  }

  // Drawn: the model's picture under the keys, each key outlined in its colour.
  control_.SetKeyboardCtrlMode(LumoUI::KeyboardCtrl::kModeKeyColors);
  control_.ResetAllItemsColor(LumoUI::RGB(255, 0, 255));
  platform::Image window(area.right + 10, area.bottom + 10);
  {
    platform::Painter painter(window);
    control_.DrawControl(painter, control_.GetRect());
  }
  for (const LumoUI::KEY_INFO* key : keys) {
    const LumoUI::CRect r = control_.GetKeyScreenRect(*key);
    EXPECT_EQ(window.Pixel(r.left, (r.top + r.bottom) / 2), 0xFFFF00FFu) << key->code;
  }
}

// The file places the view on its page: the page's corner in the window comes first or later,
// and the keys move with the view.
TEST(KeyboardCtrlViewPlaceTest, TheViewSitsOnItsPageWhereverThePageStarts) {
  LumoUI::KeyboardCtrl control{nullptr, 67, {}, 1};
  KeyboardCtrlView view{control};
  view.SetPageOrigin({80, 50});
  EXPECT_EQ(control.GetRect(), LumoUI::CRect()) << "no place before the file gives one";
  view.SetViewRect({40, 150, 980, 450});
  view.SetWidthAndHeight(940, 300);
  const int key = view.AddKeyItem(L"Esc", L"Escape", 0x29, {20, 20, 60, 60}, L"");
  EXPECT_EQ(control.GetRect(), LumoUI::CRect(120, 200, 1060, 500));
  EXPECT_EQ(control.GetKeyScreenRect(*control.GetKeyItems()[key]),
            LumoUI::CRect(140, 220, 180, 260));
  view.SetPageOrigin({100, 60});
  EXPECT_EQ(control.GetRect(), LumoUI::CRect(140, 210, 1080, 510));
  EXPECT_EQ(control.GetKeyScreenRect(*control.GetKeyItems()[key]),
            LumoUI::CRect(160, 230, 200, 270));
}

INSTANTIATE_TEST_SUITE_P(ShippedModels, KeyboardCtrlViewTest, testing::Values(L"K104", L"T87"));

}  // namespace
