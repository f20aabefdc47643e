#pragma once

#include <string>

#include "app/ctl/CtlCommand.h"
#include "app/ctl/commands/CtlModelStore.h"
#include "app/keys/ExchangeResult.h"
#include "app/shell/LanguageText.h"
#include "platform/Text.h"

// Prints why an export or import was refused, as the program words it, followed by what exactly
// was wrong, and returns 1.
inline int CtlRefuseExchange(const ExchangeResult& result) {
  const int number = result.MessageText();
  const std::string text = number ? platform::ToUtf8(TextIn(CtlLanguage(), number)) : "";
  if (result.detail.empty()) return CtlFail(text.empty() ? "refused" : text);
  if (text.empty()) return CtlFail(result.detail);
  return CtlFail(text + " (" + result.detail + ")");
}
