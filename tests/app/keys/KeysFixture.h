#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "app/keys/AssignmentObserver.h"
#include "app/store/DataStore.h"
#include "platform/Backend.h"
#include "platform/fake/FakeFolders.h"
#include "tests/support/ScratchFolder.h"

// Records what the hooks for the virtual device and the key-map job were told.
class RecordingObserver final : public AssignmentObserver {
 public:
  struct Sync {
    int profile;
    size_t rows;
  };
  void SyncFilterTable(int profile, const std::vector<KeyAssignment>& assignments) override {
    syncs.push_back({profile, assignments.size()});
  }
  void WriteKeyMap(int profile) override { key_maps.push_back(profile); }

  std::vector<Sync> syncs;
  std::vector<int> key_maps;
};

inline std::shared_ptr<platform::Folders> ShippedFolders(const std::filesystem::path& root) {
  auto folders = std::make_shared<platform::FakeFolders>(root);
  folders->SetProgramFolder(std::filesystem::path(KEYVANE_SOURCE_DIR) / "data");
  return folders;
}

// A database of its own in a scratch folder, with the shipped language files.
class KeysFixture : public testing::Test {
 protected:
  KeysFixture() : folders_(ShippedFolders(scratch_.Path())) {}
  void SetUp() override { ASSERT_TRUE(store_.OpenStore(scratch_.Path(), L"Test K1")); }

  std::filesystem::path File() const { return DataStore::StoreFile(scratch_.Path(), L"Test K1"); }

  ScratchFolder scratch_;
  platform::ScopedBackend<platform::Folders> folders_;
  DataStore store_;
  RecordingObserver observer_;
};
