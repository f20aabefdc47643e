/*
 * Tests for the LumoUI control factory and control tree: which names can be built for which owner,
 * how notifications climb to the window, how ids are looked up, who deletes what, and when changes
 * ask for a repaint. Each test builds a uitest::TestWindow and hangs Panels and Boxes on its
 * manager or on other panels. Controls are made with new and handed to the manager or to a parent,
 * which then owns and deletes them, as the CountedBox test checks.
 */
#include <gtest/gtest.h>

#include "tests/ui/support/TestWindow.h"
#include "ui/core/ControlFactory.h"

namespace {

using LumoUI::ControlFactory;
using LumoUI::CRect;
using uitest::Box;
using uitest::Notice;
using uitest::Panel;

// Counts destructions, to check who deletes what.
class CountedBox : public Box {
 public:
  // `deleted` points to a counter owned by the test, which must outlive the box.
  CountedBox(LumoUI::MObject* parent, unsigned id, CRect rect, int* deleted)
      : Box(parent, id, rect, 0xFF000000), deleted_(deleted) {}
  // Adds one to the test's counter on every destruction, so the counter equals the number of boxes
  // deleted so far.
  ~CountedBox() override { ++*deleted_; }

 private:
  int* deleted_;
};

TEST(ControlFactoryTest, UnknownNamesGiveNoObjectAndAddNothing) {
  uitest::TestWindow window;
  // Lookups are exact: a missing last letter, another case, a trailing space or an empty name must
  // all fail for both owners, and creating through the manager must give null.
  for (const wchar_t* name : {L"MPalett", L"Nonsense", L"mbutton", L"MButton ", L""}) {
    EXPECT_FALSE(ControlFactory::IsRegisteredControl(name, ControlFactory::Owner::Window)) << name;
    EXPECT_FALSE(ControlFactory::IsRegisteredControl(name, ControlFactory::Owner::Container))
        << name;
    EXPECT_EQ(window.manager.CreateControl(name, 5, {0, 0, 10, 10}, L"t", 1, 1), nullptr) << name;
    EXPECT_EQ(window.manager.CreateArea(name, 5, {0, 0, 10, 10}, L"t", 1, 1), nullptr) << name;
  }
  // A null name is expected to be refused too. The final check confirms that no failed creation
  // left anything in the manager.
  EXPECT_FALSE(ControlFactory::IsRegisteredControl(nullptr, ControlFactory::Owner::Window));
  EXPECT_EQ(window.manager.CreateControl(nullptr, 5, {0, 0, 10, 10}, nullptr, 1, 1), nullptr);
  EXPECT_TRUE(window.manager.GetControls().empty());
}

// Every widget of the library registers itself while the library loads; a registration lost on
// the way (a file left out of the build, a registration dropped) shows up here.
TEST(ControlFactoryTest, EveryWidgetIsRegisteredForTheOwnersThatKnowIt) {
  // `window` and `container` are the expected answers of IsRegisteredControl for Owner::Window and
  // Owner::Container.
  struct Case {
    const wchar_t* name;
    bool window;
    bool container;
  };
  const Case cases[] = {
      {L"CArea", true, true},           {L"MText", true, true},
      {L"MPicture", true, true},        {L"CPhotoFrame", true, true},
      {L"CSliderPicture", true, true},  {L"CGifPicture", true, true},
      {L"MProgress", true, true},       {L"MSlider", true, true},
      {L"MLevelCtrl", true, true},      {L"MButton", true, true},
      {L"CImageButton", true, true},    {L"CTextButton", true, true},
      {L"CCheckButton", true, true},    {L"CRadioButton", true, true},
      {L"MSpinButton", true, true},     {L"CSpinButton", true, true},
      {L"CSwitchButton", true, true},   {L"CIconButton", true, true},
      {L"CTimerButton", true, true},    {L"CHelpButton", true, true},
      {L"MEdit", true, true},           {L"MRichEdit", true, true},
      {L"MEditEx", true, true},         {L"MComboBox", true, true},
      {L"MTabCtrl", true, true},        {L"MTabLayout", true, true},
      {L"MListBox", true, true},        {L"MenuItem", true, true},
      {L"CComboBoxList", true, false},  {L"DListBox", false, true},
      {L"CDeviceCtrl", true, true},     {L"KeyboardCtrl", true, true},
      {L"BatteryCtrl", true, false},    {L"UpgradeButton", false, true},
      {L"DownloadButton", false, true}, {L"CColorButton", true, true},
      {L"CirclePalette", true, true},   {L"MPalette", true, true},
      {L"CColorSelect", true, true},    {L"CColorPalette", true, true},
      {L"KeyFuncControl", true, true},
  };
  // Both owners are checked for every name, so a widget meant for one owner only (CComboBoxList
  // for windows, DListBox for containers) fails if it also shows up for the other.
  for (const Case& c : cases) {
    EXPECT_EQ(ControlFactory::IsRegisteredControl(c.name, ControlFactory::Owner::Window), c.window)
        << c.name;
    EXPECT_EQ(ControlFactory::IsRegisteredControl(c.name, ControlFactory::Owner::Container),
              c.container)
        << c.name;
  }
}

// Has the maker signature, ignores the text and the two ints, and returns a new Box that the
// caller owns.
LumoUI::MControl* MakeBox(LumoUI::MObject* parent, unsigned id, CRect rect, const wchar_t*, int,
                          int) {
  return new Box(parent, id, rect, 0xFF000000);
}

TEST(ControlFactoryTest, ANameIsRegisteredOnceAndOnlyWithAMaker) {
  // Each call is expected to be refused for one reason: the name is taken (MButton), the name is
  // empty, the maker is null, or the owner mask is 0.
  EXPECT_FALSE(ControlFactory::Register(L"MButton", ControlFactory::kWindow, &MakeBox));
  EXPECT_FALSE(ControlFactory::Register(L"", ControlFactory::kWindow, &MakeBox));
  EXPECT_FALSE(ControlFactory::Register(L"TestBoxWithoutMaker", ControlFactory::kWindow, nullptr));
  EXPECT_FALSE(ControlFactory::Register(L"TestBoxWithoutOwner", 0, &MakeBox));

  // Registered once per test program (a repeated run finds it there already).
  ControlFactory::Register(L"TestBox", ControlFactory::kContainer, &MakeBox);
  // The Register result above is deliberately not checked; this assertion confirms the name exists
  // either way.
  ASSERT_TRUE(ControlFactory::IsRegisteredControl(L"TestBox", ControlFactory::Owner::Container));
  EXPECT_FALSE(ControlFactory::Register(L"TestBox", ControlFactory::kContainer, &MakeBox));
  uitest::TestWindow window;
  // TestBox was registered for containers only, so the window's manager refuses it while a Panel's
  // CreateChild builds it.
  EXPECT_EQ(window.manager.CreateControl(L"TestBox", 5, {0, 0, 10, 10}, L"", 1, 1), nullptr);
  auto* panel = new Panel(&window, 1, {0, 0, 100, 100}, 0);
  window.manager.AddControl(panel);
  EXPECT_NE(panel->CreateChild(LumoUI::MControl::kControls, L"TestBox", 6, {0, 0, 10, 10}, L"", 1,
                               1, nullptr),
            nullptr);
}

TEST(ControlTreeTest, NotificationsBubbleUnchangedToTheWindow) {
  uitest::TestWindow window;
  auto* outer = new Panel(&window, 10, {0, 0, 200, 200}, 0xFF000000);
  window.manager.AddControl(outer);
  // AddChild returns the control it was given, which is why the result can be cast back to the
  // type that was made.
  auto* inner = static_cast<Panel*>(outer->AddChild(
      LumoUI::MControl::kControls, new Panel(outer, 11, {10, 10, 100, 100}, 0xFF000000)));
  auto* leaf = static_cast<Box*>(
      inner->AddChild(LumoUI::MControl::kControls, new Box(inner, 12, {20, 20, 40, 40}, 0)));

  // The leaf's id 12, message 27 and arguments 3 and 0x123456 must reach each Panel on the way and
  // then the window, recorded identically at every level.
  EXPECT_EQ(leaf->SendMessageW(27, 3, 0x123456), 0);
  const Notice expected{12, 27, 3, 0x123456};
  EXPECT_EQ(inner->notices, std::vector<Notice>{expected});
  EXPECT_EQ(outer->notices, std::vector<Notice>{expected});
  EXPECT_EQ(window.notices, std::vector<Notice>{expected});
  // The leaf is never told its manager directly; it is expected to reach it through its parents.
  EXPECT_EQ(leaf->GetManager(), &window.manager);
}

// Two controls share id 7: `area` sits in the panel's areas, and `deep` sits two levels down in
// the controls. Finding `deep` first shows that children are searched, including their
// descendants, before areas.
TEST(ControlTreeTest, GetControlSearchesDepthFirstChildrenBeforeAreas) {
  uitest::TestWindow window;
  auto* panel = new Panel(&window, 1, {0, 0, 100, 100}, 0);
  window.manager.AddControl(panel);
  auto* area = panel->AddChild(LumoUI::MControl::kAreas, new Box(panel, 7, {0, 0, 5, 5}, 0));
  auto* nested = new Panel(panel, 3, {0, 0, 50, 50}, 0);
  panel->AddChild(LumoUI::MControl::kControls, nested);
  auto* deep = nested->AddChild(LumoUI::MControl::kControls, new Box(nested, 7, {0, 0, 5, 5}, 0));

  EXPECT_EQ(window.manager.GetControl(7), deep);
  EXPECT_EQ(panel->GetControl(3), nested);
  // Once `deep` is removed, the same search falls back to the area.
  nested->RemoveControl(deep);
  EXPECT_EQ(window.manager.GetControl(7), area);
  EXPECT_EQ(window.manager.GetControl(99), nullptr);
}

TEST(ControlTreeTest, AControlDeletesItsAreasAndChildrenAndTheManagerForgetsThem) {
  uitest::TestWindow window;
  int deleted = 0;
  auto* panel = new Panel(&window, 1, {0, 0, 100, 100}, 0);
  window.manager.AddControl(panel);
  panel->AddChild(LumoUI::MControl::kAreas, new CountedBox(panel, 2, {0, 0, 5, 5}, &deleted));
  auto* child = panel->AddChild(LumoUI::MControl::kControls,
                                new CountedBox(panel, 3, {10, 10, 50, 50}, &deleted));
  // Focus and a timer point at the child, so deleting it must also clear both references in the
  // manager.
  window.manager.SetFocusControl(child);
  window.manager.AddMTimer(child);
  ASSERT_TRUE(window.manager.SetTimer(child, 1, 100));

  // Removing the panel deletes its area and its child, which accounts for the count of 2. The
  // Panel itself is not counted.
  window.manager.RemoveControl(panel);
  EXPECT_EQ(deleted, 2);
  EXPECT_EQ(window.manager.GetFocusControl(), nullptr);
  EXPECT_TRUE(window.manager.GetControls().empty());
  // The timer of the deleted child is gone, so its id can never reach freed memory.
  EXPECT_EQ(window.manager.GetControlTimers().ControlFor(17), nullptr);
  // 200 ms is past the 100 ms timer interval, so a timer left behind would fire here for the
  // deleted child.
  window.Advance(std::chrono::milliseconds(200));

  // Removing something a control does not own deletes nothing.
  Box stranger(nullptr, 9, {0, 0, 1, 1}, 0);
  // The stranger lives on the stack and belongs to no control, so deleting it here would be fatal.
  window.manager.RemoveControl(&stranger);
}

TEST(ControlTreeTest, VisibilityAndMovesRequestRepaintsOnlyWhenTheyShow) {
  uitest::TestWindow window;
  auto* box =
      static_cast<Box*>(window.manager.AddControl(new Box(&window, 1, {10, 10, 20, 20}, 0)));
  // Clears the repaint requested by adding the box, so later checks see only what each step asks
  // for.
  window.Settle();

  box->SetVisible(1);  // unchanged: nothing to do
  EXPECT_TRUE(window.Headless().PendingUpdate(window.id).IsEmpty());

  box->SetVisible(0);
  // Hiding invalidates the rectangle the box covered.
  EXPECT_EQ(window.Headless().PendingUpdate(window.id), (platform::Rect{10, 10, 20, 20}));
  window.Settle();

  box->SetRect(50, 50, 10, 10);  // hidden: moves without a repaint
  EXPECT_TRUE(window.Headless().PendingUpdate(window.id).IsEmpty());
  box->SetVisible(1);
  window.Settle();
  // SetRect takes x, y, width and height. The move from (50,50)-(60,60) to (60,50)-(70,60) must
  // invalidate the union of old and new, {50, 50, 70, 60}.
  box->SetRect(60, 50, 10, 10);
  EXPECT_EQ(window.Headless().PendingUpdate(window.id), (platform::Rect{50, 50, 70, 60}));
}

TEST(ControlTreeTest, IsParentVisibleFollowsEveryParentUpToTheWindow) {
  uitest::TestWindow window;
  auto* outer = new Panel(&window, 1, {0, 0, 100, 100}, 0);
  window.manager.AddControl(outer);
  auto* leaf = outer->AddChild(LumoUI::MControl::kControls, new Box(outer, 2, {0, 0, 5, 5}, 0));
  // IsParentVisible walks every parent: hiding `outer` hides the leaf, and a control without a
  // parent counts as not visible.
  EXPECT_TRUE(leaf->IsParentVisible());
  outer->SetVisible(0);
  EXPECT_FALSE(leaf->IsParentVisible());
  Box orphan(nullptr, 3, {0, 0, 1, 1}, 0);
  EXPECT_FALSE(orphan.IsParentVisible());
  // IsClass compares names exactly and case-sensitively, and a null name never matches.
  EXPECT_TRUE(window.IsClass(L"MDialog"));
  EXPECT_FALSE(window.IsClass(L"mdialog"));
  EXPECT_FALSE(leaf->IsClass(nullptr));
}

}  // namespace
