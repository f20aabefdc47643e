#pragma once

#include "ui/core/ControlFactory.h"

// The constructor shapes of the widget classes: each makes a class from the factory's arguments
// the way that class takes them (which of title, visible and enabled it uses).
namespace LumoUI::ControlShape {

template <typename T>
MControl* TitleVisibleEnabled(MObject* p, unsigned id, CRect r, const wchar_t* t, int v, int e) {
  return new T(p, id, r, t, v, e);
}
template <typename T>
MControl* TitleVisibleAlwaysEnabled(MObject* p, unsigned id, CRect r, const wchar_t* t, int v,
                                    int) {
  return new T(p, id, r, t, v, 1);
}
template <typename T>
MControl* TitleVisible(MObject* p, unsigned id, CRect r, const wchar_t* t, int v, int) {
  return new T(p, id, r, t, v);
}
template <typename T>
MControl* VisibleEnabled(MObject* p, unsigned id, CRect r, const wchar_t*, int v, int e) {
  return new T(p, id, r, v, e);
}
template <typename T>
MControl* VisibleAlwaysEnabled(MObject* p, unsigned id, CRect r, const wchar_t*, int v, int) {
  return new T(p, id, r, v, 1);
}
template <typename T>
MControl* Visible(MObject* p, unsigned id, CRect r, const wchar_t*, int v, int) {
  return new T(p, id, r, v);
}

}  // namespace LumoUI::ControlShape
