#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/KeyHook.h"

namespace platform {

class KeyHookTranslator;

// Key events are injected by the test (or typed on the simulated keyboard) and reach the installed
// handler on the injecting thread. Given a desktop hook, it also installs that one, so the
// desktop's own keys are recorded beside the injected ones, and names keys as that hook does.
class FakeKeyHook final : public KeyHook {
 public:
  explicit FakeKeyHook(std::shared_ptr<KeyHook> desktop = nullptr);
  ~FakeKeyHook() override;

  // Returns whether the handler swallowed the event (false when no hook is installed).
  bool Inject(const KeyHookEvent& event);
  // Types the key of a HID keyboard usage as the real hook would report it from a keyboard with
  // Num Lock on or off. False when nothing swallowed it, or no key has the usage.
  bool PressKey(int usage, bool pressed, bool num_lock);
  bool IsInstalled();
  void SetKeyName(uint32_t scan_code, bool extended, std::wstring name);
  void SetHoldsKeysBack(bool holds);
  // Makes Install fail for these reasons, as where no keyboard can be read; empty lets it work.
  void RefuseInstall(std::vector<std::string> problems);

  bool Install(std::function<bool(const KeyHookEvent&)> handler) override;
  void Uninstall() override;
  std::vector<std::string> AccessProblems() override;
  bool HoldsKeysBack() override;
  std::wstring KeyName(uint32_t scan_code, bool extended) override;
  std::wstring VirtualKeyName(uint32_t virtual_key) override;

 private:
  std::mutex mutex_;
  std::shared_ptr<KeyHook> desktop_;
  std::function<bool(const KeyHookEvent&)> handler_;
  std::map<std::pair<uint32_t, bool>, std::wstring> names_;
  bool holds_keys_back_ = true;
  std::vector<std::string> refusals_;
  std::unique_ptr<KeyHookTranslator> translator_;  // guarded by mutex_
};

}  // namespace platform
