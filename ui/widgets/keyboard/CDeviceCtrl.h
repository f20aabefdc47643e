#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "ui/core/Api.h"
#include "ui/core/MControlFont.h"

namespace LumoUI {

// The device selector: the keyboard models the configuration knows, of which the connected ones
// are listed one row each (then those marked unavailable, greyed). Pressing a row makes its
// model the current one and sends code 1 with the row's index.
class LUMOUI_API CDeviceCtrl : public MControlFont {
 public:
  enum DeviceState : int { kAbsent = 0, kConnected = 1, kUnavailable = 2 };
  static constexpr int kRowHeight = 38;
  static constexpr int kRowPitch = 50;
  static constexpr int kFrameBorder = 12;
  static constexpr uint32_t kUnavailableText = 0xFF808080;

  CDeviceCtrl(MObject* parent, unsigned id, CRect rect, int visible, int enabled);

  // Appends a model; `value_a` and `value_b` are kept for the caller. No repaint.
  void AddDevice(const std::wstring& name, int value_a, int value_b, int type, bool unavailable);
  // Sets the state of the first entry of that type; a nonzero state also makes it the current
  // entry. Recounts the connected entries and repaints.
  void SetDeviceState(int type, int state);
  // Marks every entry absent and repaints; the current entry and the count stay until the next
  // SetDeviceState.
  void ResetAllState();
  // The type of the current entry; 0 without a current or any connected entry.
  int GetCurDeviceType() const;
  int GetConnectCount() const;
  int GetDeviceCount() const;
  void ClearList();
  // The row of entry `index` in window coordinates when it is drawn; empty otherwise.
  CRect GetDeviceRect(int index) const;

  void DrawControl(platform::Painter& painter, CRect clip) override;
  int OnControlMouseMove(unsigned flags, CPoint point) override;
  int OnControlLButtonDown(unsigned flags, CPoint point) override;

 private:
  struct DeviceEntry {
    std::wstring name;
    int value_a = 0;
    int value_b = 0;
    int type = 0;
    int state = kAbsent;
    bool unavailable = false;
    CRect rect;  // relative to the control; empty while the entry is not drawn
  };

  // Places the rows: the connected entries first, then the unavailable ones. Under lock_.
  void LayOutRows();
  // The drawn entry whose row holds the window point; -1 for none. Under lock_.
  int EntryAt(CPoint point) const;

  mutable std::mutex lock_;
  std::vector<DeviceEntry> entries_;
  int connected_ = 0;
  int hover_ = -1;
  int current_ = -1;
};

}  // namespace LumoUI
