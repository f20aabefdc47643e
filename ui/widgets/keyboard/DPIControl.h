#pragma once

#include <string>

#include "ui/core/Api.h"
#include "ui/core/Color.h"
#include "ui/widgets/MPanel.h"

namespace LumoUI {

class CCheckButton;
class DPISwatchButton;

// One DPI stage of a mouse-style device: a check box (id 30) that selects the stage, a colour
// button (id 31) showing the stage's colour, and the DPI value beside them. Stages sharing a
// group name under one parent are exclusive through ResetGroupCheck. A notification of either
// child is first sent as the stage's own (same code, wParam 0, lParam 1 for the check box and 2
// for the colour button), then passed on unchanged.
class LUMOUI_API DPIControl : public MPanel {
 public:
  static constexpr unsigned kCheckBoxId = 30;
  static constexpr unsigned kColorButtonId = 31;
  static constexpr long kFromCheckBox = 1;
  static constexpr long kFromColorButton = 2;
  static constexpr int kChildSize = 20;
  static constexpr int kChildGap = 6;

  DPIControl(MObject* parent, unsigned id, CRect rect, int visible);

  const wchar_t* GetClassNameW() override { return L"DPIControl"; }

  void SetDPIValue(int value);
  int GetDPIValue() const { return dpi_; }
  // Also shows the colour on the colour button.
  void SetColor(COLORREF colour);
  COLORREF GetColor() const { return colour_; }
  void SetCheck(int check);
  int GetCheck() const;
  void SetGroupName(const std::wstring& name) { group_ = name; }
  const std::wstring& GetGroupName() const { return group_; }
  // Unchecks every other stage of the same group under the same parent.
  void ResetGroupCheck();

  CCheckButton* GetCheckBox() const { return check_box_; }

  void InitControl(PaintManager* manager) override;
  void SetControlRect(CRect rect) override;
  long OnBaseMessage(unsigned id, unsigned code, unsigned wparam, long lparam) override;

 protected:
  void DrawContent(platform::Painter& painter, CRect content_clip) override;

 private:
  void PlaceChildren();

  int dpi_ = 500;
  COLORREF colour_ = 255;
  std::wstring group_ = L"DPIControl";
  CCheckButton* check_box_;
  DPISwatchButton* colour_button_;
};

}  // namespace LumoUI
