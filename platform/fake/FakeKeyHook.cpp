/*
 * Stands in for the keyboard hook: tests inject events, or HID usages turned into events by a
 * translator, and they reach the installed handler on the calling thread. An optional desktop hook
 * is installed and uninstalled alongside, and answers names and access questions the fake has no
 * local setting for. One mutex guards the handler, names, refusals and translator.
 */
#include "platform/fake/FakeKeyHook.h"

#include "platform/linux/KeyCodeTables.h"
#include "platform/linux/KeyHookTranslator.h"

namespace platform {

FakeKeyHook::FakeKeyHook(std::shared_ptr<KeyHook> desktop)
    : desktop_(std::move(desktop)), translator_(std::make_unique<KeyHookTranslator>()) {}

FakeKeyHook::~FakeKeyHook() = default;

bool FakeKeyHook::Inject(const KeyHookEvent& event) {
  std::function<bool(const KeyHookEvent&)> handler;
  {
    std::lock_guard lock(mutex_);
    // The handler is copied out and called unlocked, so it may call back into this hook without
    // deadlocking on the mutex.
    handler = handler_;
  }
  return handler && handler(event);
}

bool FakeKeyHook::PressKey(int usage, bool pressed, bool num_lock) {
  KeyHookEvent event;
  {
    std::lock_guard lock(mutex_);
    // The translator keeps state between calls and is guarded by the mutex; a usage it cannot
    // translate returns false without calling the handler.
    if (!translator_->Translate(LinuxKeyOfHidUsage(usage), pressed, num_lock, event)) return false;
  }
  return Inject(event);
}

bool FakeKeyHook::IsInstalled() {
  std::lock_guard lock(mutex_);
  return static_cast<bool>(handler_);
}

void FakeKeyHook::SetKeyName(uint32_t scan_code, bool extended, std::wstring name) {
  std::lock_guard lock(mutex_);
  names_[{scan_code, extended}] = std::move(name);
}

void FakeKeyHook::SetHoldsKeysBack(bool holds) {
  std::lock_guard lock(mutex_);
  holds_keys_back_ = holds;
}

void FakeKeyHook::RefuseInstall(std::vector<std::string> problems) {
  std::lock_guard lock(mutex_);
  refusals_ = std::move(problems);
}

bool FakeKeyHook::Install(std::function<bool(const KeyHookEvent&)> handler) {
  {
    std::lock_guard lock(mutex_);
    // Scripted refusals win over everything: the handler is cleared and the desktop hook is left
    // untouched.
    if (!refusals_.empty()) {
      handler_ = nullptr;
      return false;
    }
  }
  if (desktop_) {
    // Called unlocked; any earlier desktop installation is removed before the new handler goes in.
    desktop_->Uninstall();
    if (handler) desktop_->Install(handler);  // the injected keys work without it
  }
  std::lock_guard lock(mutex_);
  handler_ = std::move(handler);
  // A fresh install starts translation from a clean state.
  translator_->Reset();
  // Installing an empty handler reports false, as nothing is then installed.
  return static_cast<bool>(handler_);
}

void FakeKeyHook::Uninstall() {
  if (desktop_) desktop_->Uninstall();
  std::lock_guard lock(mutex_);
  handler_ = nullptr;
}

std::vector<std::string> FakeKeyHook::AccessProblems() {
  {
    std::lock_guard lock(mutex_);
    // Scripted refusals are reported instead of the desktop hook's own problems.
    if (!refusals_.empty()) return refusals_;
  }
  return desktop_ ? desktop_->AccessProblems() : std::vector<std::string>();
}

bool FakeKeyHook::HoldsKeysBack() {
  // With a desktop hook its answer wins; the value set by SetHoldsKeysBack only applies without
  // one.
  if (desktop_) return desktop_->HoldsKeysBack();
  std::lock_guard lock(mutex_);
  return holds_keys_back_;
}

std::wstring FakeKeyHook::KeyName(uint32_t scan_code, bool extended) {
  {
    std::lock_guard lock(mutex_);
    const auto found = names_.find({scan_code, extended});
    // A name set by SetKeyName overrides the desktop hook's name for the same scan code and
    // extended flag.
    if (found != names_.end()) return found->second;
  }
  return desktop_ ? desktop_->KeyName(scan_code, extended) : std::wstring();
}

std::wstring FakeKeyHook::VirtualKeyName(uint32_t virtual_key) {
  return desktop_ ? desktop_->VirtualKeyName(virtual_key) : std::wstring();
}

}  // namespace platform
