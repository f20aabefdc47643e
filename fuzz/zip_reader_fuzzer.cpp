// Feeds arbitrary bytes to the zip reader as a package file: lists every entry and unpacks the
// first file with a plain name, as an update does, into a private scratch folder.
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/ZipArchive.h"

namespace {

// A fresh folder for one run's unpacked file, removed with it afterwards. Unpacked files are
// flushed to disk, so the folder is made in memory where that costs nothing.
class RunFolder {
 public:
  RunFolder() {
    std::error_code error;
    const auto base = std::filesystem::is_directory("/dev/shm", error)
                          ? std::filesystem::path("/dev/shm")
                          : std::filesystem::temp_directory_path();
    std::string pattern = (base / "zip-fuzz-XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    path_ = pattern;
  }
  ~RunFolder() {
    std::error_code error;
    std::filesystem::remove_all(path_, error);
  }
  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The archive lives in memory; the reader opens it by name like any file.
  const int fd = memfd_create("zip", MFD_CLOEXEC);
  if (fd < 0) return 0;
  size_t written = 0;
  while (written < size) {
    const ssize_t n = write(fd, data + written, size - written);
    if (n <= 0) break;
    written += static_cast<size_t>(n);
  }
  const std::string name = "/proc/self/fd/" + std::to_string(fd);
  if (auto zip = platform::ZipArchive::Open(name)) {
    std::vector<platform::ZipEntry> entries;
    if (zip->List(entries)) {
      for (const auto& entry : entries) {
        if (entry.kind != platform::ZipEntry::Kind::File ||
            !platform::IsPlainRelativeName(entry.name))
          continue;
        const RunFolder folder;
        const auto target = folder.Path() / "unpacked";
        const auto result = zip->Extract(entry.name, target, 1 << 20, 0600);
        // Whatever happened, a failed unpack leaves nothing behind.
        if (result != platform::ZipArchive::ExtractResult::Ok && std::filesystem::exists(target))
          std::abort();
        break;
      }
    }
  }
  close(fd);
  return 0;
}
