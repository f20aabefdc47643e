// Zip archives with minizip.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <unzip.h>

#include <cerrno>
#include <vector>

#include "platform/ZipArchive.h"

namespace platform {
namespace {

// Archives with more entries than this are not update packages; listing them would only cost.
constexpr size_t kMaxEntries = 65536;
// Longest entry name read; a longer one is refused as damaged.
constexpr size_t kMaxNameLength = 4096;
// "Version made by" says which system's attributes the entry carries.
constexpr unsigned kMadeOnUnix = 3;

// handle_ keeps the unzFile as an untyped pointer, and each member casts it back here.
unzFile Handle(void* handle) {
  return static_cast<unzFile>(handle);
}

// For entries made on Unix, the upper 16 bits of the external attributes hold the st_mode type,
// and a link, a folder or any non-regular type is decided there: 0xA1FF0000, for example, gives
// S_IFLNK. A zero type, a regular file or another system's entry falls through to the name, where
// a trailing slash or backslash means Folder.
ZipEntry::Kind KindOf(const unz_file_info64& info, std::string_view name) {
  if ((info.version >> 8) == kMadeOnUnix) {
    const unsigned type = (info.external_fa >> 16) & S_IFMT;
    if (type == S_IFLNK) return ZipEntry::Kind::Link;
    if (type == S_IFDIR) return ZipEntry::Kind::Folder;
    if (type != 0 && type != S_IFREG) return ZipEntry::Kind::Other;
  }
  if (!name.empty() && (name.back() == '/' || name.back() == '\\')) return ZipEntry::Kind::Folder;
  return ZipEntry::Kind::File;
}

// The entry the archive is positioned at; false when its header cannot be read.
bool ReadCurrent(unzFile zip, ZipEntry& entry) {
  unz_file_info64 info{};
  std::vector<char> name(kMaxNameLength + 1);
  if (unzGetCurrentFileInfo64(zip, &info, name.data(), name.size(), nullptr, 0, nullptr, 0) !=
      UNZ_OK)
    return false;
  // size_filename is the length in the header, not what was copied; a longer name would be cut
  // short, so it is refused, and the assign below takes exactly that many bytes.
  if (info.size_filename > kMaxNameLength) return false;
  entry.name.assign(name.data(), info.size_filename);
  entry.kind = KindOf(info, entry.name);
  entry.size = info.uncompressed_size;
  // Bit 0 of the general purpose flag marks encryption, and Extract refuses such entries.
  entry.encrypted = (info.flag & 1) != 0;
  return true;
}

// Loops because write may take only part of the data; EINTR is retried, and a zero-byte write
// counts as failure rather than looping forever.
bool WriteAll(int fd, const char* data, size_t size) {
  while (size > 0) {
    const ssize_t written = write(fd, data, size);
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (written == 0) return false;
    data += written;
    size -= static_cast<size_t>(written);
  }
  return true;
}

// Copies the open entry into `fd`.
ZipArchive::ExtractResult CopyCurrent(unzFile zip, const ZipEntry& entry, int fd,
                                      uint64_t max_size) {
  std::vector<char> buffer(65536);
  uint64_t total = 0;
  for (;;) {
    const int got = unzReadCurrentFile(zip, buffer.data(), static_cast<unsigned>(buffer.size()));
    if (got < 0) return ZipArchive::ExtractResult::Damaged;
    if (got == 0) break;
    total += static_cast<uint64_t>(got);
    // Both limits are checked on the bytes actually inflated, before they are written, since the
    // header size may be false; when both are passed, TooLarge wins.
    if (total > max_size) return ZipArchive::ExtractResult::TooLarge;
    if (total > entry.size) return ZipArchive::ExtractResult::Damaged;
    if (!WriteAll(fd, buffer.data(), static_cast<size_t>(got)))
      return ZipArchive::ExtractResult::WriteFailed;
  }
  // Fewer bytes than the header promised is Damaged too.
  if (total != entry.size) return ZipArchive::ExtractResult::Damaged;
  return ZipArchive::ExtractResult::Ok;
}

}  // namespace

// Parts are split at '/'. Examples: "bin/app" and "docs/" pass; "a//b", "../x", "/x", "C:x" and
// "a\b" fail, as does an empty name.
bool IsPlainRelativeName(std::string_view name) {
  if (name.empty() || name.front() == '/') return false;
  if (name.size() >= 2 && name[1] == ':') return false;  // a drive letter
  for (const char c : name) {
    if (c == '\\' || static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return false;
  }
  size_t start = 0;
  for (;;) {
    const size_t end = name.find('/', start);
    const std::string_view part =
        name.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    if (part == "." || part == "..") return false;
    // An empty part is fine only as the closing '/' of a folder entry.
    if (part.empty() && end != std::string_view::npos) return false;
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return true;
}

std::unique_ptr<ZipArchive> ZipArchive::Open(const std::filesystem::path& file) {
  unzFile zip = unzOpen64(file.c_str());
  if (!zip) return nullptr;
  return std::unique_ptr<ZipArchive>(new ZipArchive(zip));
}

ZipArchive::~ZipArchive() {
  unzClose(Handle(handle_));
}

bool ZipArchive::List(std::vector<ZipEntry>& entries) {
  entries.clear();
  unzFile zip = Handle(handle_);
  int status = unzGoToFirstFile(zip);
  while (status == UNZ_OK) {
    // Stopping here or on an unreadable header leaves status at UNZ_OK, so the check below clears
    // the list: an archive over the limit fails as a whole instead of being listed in part.
    if (entries.size() >= kMaxEntries) break;
    ZipEntry entry;
    if (!ReadCurrent(zip, entry)) break;
    entries.push_back(std::move(entry));
    status = unzGoToNextFile(zip);
  }
  if (status != UNZ_END_OF_LIST_OF_FILE) {
    entries.clear();
    return false;
  }
  return true;
}

ZipArchive::ExtractResult ZipArchive::Extract(std::string_view name,
                                              const std::filesystem::path& target,
                                              uint64_t max_size, unsigned mode) {
  unzFile zip = Handle(handle_);
  ZipEntry entry;
  bool found = false;
  // The first File entry whose name matches exactly wins, so folders or links of that name and any
  // later duplicates are passed over; an unreadable header ends the search as Damaged, and an
  // error moving to the next entry ends it as NotFound.
  for (int status = unzGoToFirstFile(zip); status == UNZ_OK; status = unzGoToNextFile(zip)) {
    if (!ReadCurrent(zip, entry)) return ExtractResult::Damaged;
    if (entry.name == name && entry.kind == ZipEntry::Kind::File) {
      found = true;
      break;
    }
  }
  if (!found) return ExtractResult::NotFound;
  if (entry.encrypted) return ExtractResult::Damaged;
  // The header's size allows an early refusal, and CopyCurrent checks the real bytes again.
  if (entry.size > max_size) return ExtractResult::TooLarge;
  if (unzOpenCurrentFile(zip) != UNZ_OK) return ExtractResult::Damaged;

  // O_EXCL and O_NOFOLLOW: never write through a file or link that was already there.
  const int fd = open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
  // This branch is also taken when the target already exists; the opened entry is closed first.
  if (fd < 0) {
    unzCloseCurrentFile(zip);
    return ExtractResult::WriteFailed;
  }
  ExtractResult result = CopyCurrent(zip, entry, fd, max_size);
  // Closing the entry after reading all of it compares the checksum.
  const int closed = unzCloseCurrentFile(zip);
  // Only an Ok result is replaced, here and in the two steps below, so the first failure is the
  // one reported.
  if (result == ExtractResult::Ok && closed != UNZ_OK) result = ExtractResult::Damaged;
  if (fsync(fd) != 0 && result == ExtractResult::Ok) result = ExtractResult::WriteFailed;
  if (close(fd) != 0 && result == ExtractResult::Ok) result = ExtractResult::WriteFailed;
  // With O_EXCL the file was created by this call, so removing it leaves no partial output.
  if (result != ExtractResult::Ok) unlink(target.c_str());
  return result;
}

}  // namespace platform
