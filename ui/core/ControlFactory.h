#pragma once

#include "ui/core/Api.h"
#include "ui/core/Geometry.h"

namespace LumoUI {

class MControl;
class MObject;

// Makes a control from the factory's arguments; see ControlShapes.h for the usual shapes.
using ControlMaker = MControl* (*)(MObject* parent, unsigned id, CRect rect, const wchar_t* title,
                                   int visible, int enabled);

// Makes controls from their creation names ("MButton", "CArea" ...). The core knows no widget:
// each widget registers its name where it lives (see ControlRegistration). Windows and
// containers know slightly different sets of names, so each name says which owners know it.
class LUMOUI_API ControlFactory {
 public:
  enum class Owner { Window, Container };
  // Which owners know a name.
  enum Owners : unsigned {
    kWindow = 1,
    kContainer = 2,
    kWindowAndContainer = kWindow | kContainer
  };

  // Adds a creation name. False, and nothing changes, when the name is empty, the maker is null
  // or the name is already registered.
  static bool Register(const wchar_t* class_name, unsigned owners, ControlMaker make);
  // A new control, not yet attached to any manager or list; null when the name is empty or not
  // registered for that kind of owner.
  static MControl* Make(Owner owner, const wchar_t* class_name, MObject* parent, unsigned id,
                        CRect rect, const wchar_t* title, int visible, int enabled);
  // Whether Make would make something for that name and owner.
  static bool IsRegisteredControl(const wchar_t* class_name, Owner owner);
};

// Registers a creation name while the library loads. Define one at namespace scope in the
// widget's own source file:
//   const ControlRegistration kRegistration{L"MButton", ControlFactory::kWindowAndContainer,
//                                           &ControlShape::TitleVisibleEnabled<MButton>};
// LumoUI is a shared library, so every such object is kept and runs before main. Code linked
// from a static library can be dropped by the linker: register from there with an explicit call
// to ControlFactory::Register instead.
struct ControlRegistration {
  ControlRegistration(const wchar_t* class_name, unsigned owners, ControlMaker make) {
    ControlFactory::Register(class_name, owners, make);
  }
};

}  // namespace LumoUI
