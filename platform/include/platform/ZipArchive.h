#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// One entry of a zip archive, as its central directory describes it.
struct ZipEntry {
  enum class Kind { File, Folder, Link, Other };  // Other: devices, pipes and the like

  std::string name;  // as stored, '/' between folders; may hold anything, even NUL bytes
  Kind kind = Kind::File;
  uint64_t size = 0;  // unpacked size
  bool encrypted = false;
};

// True for a name that stays inside the folder it is unpacked into: not empty, relative (no
// leading '/' or '\\', no drive letter), no "." or ".." part, no backslash, NUL or control
// character.
bool IsPlainRelativeName(std::string_view name);

// Reads a zip archive. Only lists and unpacks single entries; it never creates folders or links.
class ZipArchive {
 public:
  enum class ExtractResult { Ok, NotFound, Damaged, TooLarge, WriteFailed };

  // Null when the file is not a readable zip archive.
  static std::unique_ptr<ZipArchive> Open(const std::filesystem::path& file);
  ~ZipArchive();
  ZipArchive(const ZipArchive&) = delete;
  ZipArchive& operator=(const ZipArchive&) = delete;

  // Every entry in archive order; false (with `entries` empty) when the directory is damaged.
  bool List(std::vector<ZipEntry>& entries);

  // Unpacks the first file entry named exactly `name` into `target`, a new file made with
  // `mode` (an existing file or link there makes it fail). The unpacked bytes must match the
  // entry's size and checksum and stay within `max_size`; every write is checked. On any
  // failure nothing is left at `target`.
  ExtractResult Extract(std::string_view name, const std::filesystem::path& target,
                        uint64_t max_size, unsigned mode);

 private:
  explicit ZipArchive(void* handle) : handle_(handle) {}
  void* handle_;
};

}  // namespace platform
