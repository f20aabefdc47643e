#pragma once

#include <string>
#include <vector>

#include "ui/core/Api.h"
#include "ui/core/Color.h"
#include "ui/core/MControlFont.h"

namespace LumoUI {

// A colour swatch that behaves like a radio button within a named group of its siblings: a
// press checks it and unchecks the group's other visible, enabled buttons (code 1); a release
// inside after the press sends code 2. A release outside takes the press back: the group is
// checked as it was before it. Drawn as its colour (or its image strip: normal, hover, pressed,
// disabled) with a light frame while hovered or pressed.
class LUMOUI_API CColorButton : public MControlFont {
 public:
  enum State : int { StateNormal = 0, StateHover = 1, StatePressed = 2, StateDisabled = 3 };
  static constexpr uint32_t kFrameArgb = 0xFFF5F5F5;
  static constexpr uint32_t kDisabledFrameArgb = 0xFF808080;

  CColorButton(MObject* parent, unsigned id, CRect rect, int visible, int enabled);

  const wchar_t* GetClassNameW() override { return L"ColorButton"; }

  // Repaints only when the colour changes.
  void SetColor(COLORREF colour);
  COLORREF GetColor() const { return colour_; }
  // Only while enabled: the check, state pressed or normal, and when the check changed the rest
  // of the group is cleared. Returns the check in force.
  int SetCheck(int check);
  int GetCheck() const { return check_; }
  // As SetCheck, leaving the rest of the group alone.
  int SetControlCheck(int check);
  // Unchecks the group's other visible, enabled buttons under the same parent.
  void ResetGroupCheck();
  void SetGroupName(const wchar_t* name) { group_ = name ? name : L""; }
  const std::wstring& GetGroupName() const { return group_; }
  // The frame style: a light border, a dark ring, then the colour.
  void SetBorderStyle(int on);
  int GetState() const { return state_; }

  void SetControlEnabled(int enabled) override;
  void DrawControl(platform::Painter& painter, CRect clip) override;
  int OnControlMouseMove(unsigned flags, CPoint point) override;
  int OnControlLButtonDown(unsigned flags, CPoint point) override;
  int OnControlLButtonUp(unsigned flags, CPoint point) override;

 private:
  void SetState(int state);
  std::vector<CColorButton*> GroupMembers();

  int state_;
  COLORREF colour_ = 0xFFFFFF;
  int check_ = 0;
  int border_style_ = 0;
  std::wstring group_;
  // Taken at a press, so a release outside can put the group back.
  int check_before_press_ = 0;
  std::vector<unsigned> group_checked_before_press_;
};

}  // namespace LumoUI
