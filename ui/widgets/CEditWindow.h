#pragma once

#include <functional>
#include <memory>

#include "ui/core/TextField.h"
#include "ui/widgets/InPlaceEditor.h"

namespace LumoUI {

class PaintManager;

// The in-place editor of lists: a text field (TextField) over a row, in the list's colours and
// font. Enter and the loss of the keyboard focus ask the list to end the edit.
class CEditWindow final : public InPlaceEditor, private TextFieldListener {
 public:
  // `changed`, when given, is called after every change of the text.
  CEditWindow(PaintManager* manager, std::function<void()> end_edit,
              std::function<void()> changed = {});
  ~CEditWindow() override;

  void Open(const CRect& rect, const std::wstring& text, const Look& look) override;
  std::wstring GetText() override;
  void Close() override;
  TextField* GetField() { return field_.get(); }

 private:
  void OnTextFieldChanged() override;
  void OnTextFieldEnter() override;
  void OnTextFieldFocusLost() override;

  PaintManager* manager_;
  std::function<void()> end_edit_;
  std::function<void()> changed_;
  std::unique_ptr<TextField> field_;
};

}  // namespace LumoUI
