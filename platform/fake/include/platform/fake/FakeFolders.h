/*
 * Fake folder locations under one root given at construction: data, config and runtime are fixed
 * subfolders of it, and the program folder can be overridden.
 */
#pragma once

#include "platform/Folders.h"

namespace platform {

// Folders under one scratch root: <root>/program, <root>/data, <root>/config, <root>/runtime.
class FakeFolders final : public Folders {
 public:
  explicit FakeFolders(std::filesystem::path root) : root_(std::move(root)) {}

  // An empty path restores the default under the root.
  void SetProgramFolder(std::filesystem::path folder) { program_ = std::move(folder); }

  std::filesystem::path ProgramFolder() override {
    // Uses the override when one is set, else root/program.
    return program_.empty() ? root_ / "program" : program_;
  }
  std::filesystem::path LocalDataFolder() override { return root_ / "data"; }
  std::filesystem::path ConfigFolder() override { return root_ / "config"; }
  std::filesystem::path RuntimeFolder() override { return root_ / "runtime"; }

 private:
  std::filesystem::path root_;
  std::filesystem::path program_;
};

}  // namespace platform
