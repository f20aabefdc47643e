#include "app/macros/RecordedKeys.h"

namespace {

struct FixedName {
  uint32_t code;
  uint32_t recorded;
  const wchar_t* name;
};

// Keys whose names do not come from the keyboard layout; generic modifiers become left-hand ones.
constexpr FixedName kFixedNames[] = {
    {16, 160, L"Shift"},   {17, 162, L"Ctrl"},        {18, 164, L"Alt"},
    {19, 19, L"Pause"},    {44, 44, L"Print Screen"}, {91, 91, L"Windows"},
    {92, 92, L"RWindows"}, {93, 93, L"Application"},  {144, 144, L"Num Lock"},
    {160, 160, L"Shift"},  {161, 161, L"RShift"},     {162, 162, L"Ctrl"},
    {163, 163, L"RCtrl"},  {164, 164, L"Alt"},        {165, 165, L"RAlt"},
};

// Keypad scan codes and the keypad code each records, whatever the Num Lock state.
struct KeypadKey {
  uint32_t scan_code;
  uint32_t code;
};
constexpr KeypadKey kKeypad[] = {{71, 103}, {72, 104}, {73, 105}, {75, 100}, {76, 101}, {77, 102},
                                 {79, 97},  {80, 98},  {81, 99},  {82, 96},  {83, 110}};
constexpr uint32_t kKeypadEnterScan = 28;
constexpr uint32_t kKeypadEnter = 108;

}  // namespace

HookMessage HookMessage::FromHookEvent(const platform::KeyHookEvent& event, uint64_t tick_ms) {
  HookMessage message;
  if (event.system_key) {
    message.message = event.pressed ? kSysKeyDown : kSysKeyUp;
  } else {
    message.message = event.pressed ? kKeyDown : kKeyUp;
  }
  message.virtual_key = event.virtual_key;
  message.scan_code = event.scan_code;
  message.flags = (event.extended ? kFlagExtended : 0) | (event.pressed ? 0 : kFlagUp);
  message.time_ms = static_cast<uint32_t>(tick_ms);
  return message;
}

platform::WParam HookMessage::WParam() const {
  return static_cast<platform::WParam>(message) | (static_cast<platform::WParam>(time_ms) << 32);
}

platform::LParam HookMessage::LParam() const {
  return static_cast<platform::LParam>((virtual_key & 0xFFFF) | ((scan_code & 0xFFFF) << 16) |
                                       (static_cast<uint64_t>(flags & 0xFF) << 32));
}

HookMessage HookMessage::Unpack(platform::WParam wparam, platform::LParam lparam) {
  const auto bits = static_cast<uint64_t>(lparam);
  HookMessage message;
  message.message = static_cast<uint32_t>(wparam & 0xFFFFFFFF);
  message.time_ms = static_cast<uint32_t>(wparam >> 32);
  message.virtual_key = static_cast<uint32_t>(bits & 0xFFFF);
  message.scan_code = static_cast<uint32_t>((bits >> 16) & 0xFFFF);
  message.flags = static_cast<uint32_t>((bits >> 32) & 0xFF);
  return message;
}

std::optional<RecordedKey> RecordedKeys::Translate(const HookMessage& event) {
  RecordedKey key;
  if (event.message == HookMessage::kKeyDown || event.message == HookMessage::kSysKeyDown) {
    key.up = false;
  } else if (event.message == HookMessage::kKeyUp || event.message == HookMessage::kSysKeyUp) {
    key.up = true;
  } else {
    return std::nullopt;
  }
  uint32_t code = event.virtual_key;
  const bool extended = (event.flags & HookMessage::kFlagExtended) != 0;
  // Keypad keys are told from the navigation keys by their scan code and the missing extended bit.
  if (!extended) {
    for (const KeypadKey& keypad : kKeypad)
      if (keypad.scan_code == event.scan_code) code = keypad.code;
  } else if (event.scan_code == kKeypadEnterScan) {
    code = kKeypadEnter;
  }
  if (code == 0) return std::nullopt;

  key.name.clear();
  for (const FixedName& fixed : kFixedNames) {
    if (fixed.code == code) {
      code = fixed.recorded;
      key.name = fixed.name;
      break;
    }
  }
  if (key.name.empty()) key.name = NameOf(code, event.scan_code);
  if (IsExcluded(code)) return std::nullopt;

  if (key.up) {
    held_.erase(code);
  } else {
    key.repeat = !held_.insert(code).second;
  }
  key.virtual_key = code;
  return key;
}

std::wstring RecordedKeys::NameOf(uint32_t virtual_key, uint32_t scan_code) const {
  // Page Up to Delete (less Select, Print, Execute and Print Screen) and keypad Enter sit on the
  // extended scan codes; without the flag keypad Enter would be named as the main Enter.
  const bool extended =
      (virtual_key >= 33 && virtual_key <= 46 && !(virtual_key >= 41 && virtual_key <= 44)) ||
      virtual_key == kKeypadEnter;
  std::wstring name = names_ ? names_->KeyName(scan_code, extended) : std::wstring();
  if (!name.empty()) return name;
  // What the desktop does not name: letters and digits as themselves, function keys by number.
  if ((virtual_key >= '0' && virtual_key <= '9') || (virtual_key >= 'A' && virtual_key <= 'Z'))
    return std::wstring(1, static_cast<wchar_t>(virtual_key));
  if (virtual_key >= 112 && virtual_key <= 135) return L"F" + std::to_wstring(virtual_key - 111);
  if (virtual_key >= 96 && virtual_key <= 105) return L"Num " + std::to_wstring(virtual_key - 96);
  if (virtual_key == kKeypadEnter) return L"Num Enter";
  return L"Key " + std::to_wstring(virtual_key);
}
