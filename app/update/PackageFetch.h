#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <string>

#include "app/update/DownloadProgress.h"

// Set by another thread to stop a check or download early.
using StopFlag = std::atomic<bool>;

// How a fetch ended. Only an answer "200 OK" with its whole body counts as success.
struct FetchOutcome {
  bool ok = false;
  int status = 0;      // the server's HTTP status; 0 when it did not answer
  std::string reason;  // why it failed, for the user; empty on success
};

// The largest package accepted; a server that announces or sends more is refused.
constexpr uint64_t kMaxPackageSize = 1ULL << 30;

// Fetches a small text file, at most `max_size` bytes.
FetchOutcome FetchText(const std::string& url, size_t max_size, std::string& text,
                       const StopFlag* stop);

// Fetches `url` into the new file `target` (an old file there is deleted first) and gives the
// SHA-256 of what was written. Every write is checked and the body must be as long as the server
// announced; on any failure the partial file is deleted.
FetchOutcome FetchFile(const std::string& url, const std::filesystem::path& target,
                       DownloadProgress& progress, std::string& sha256, const StopFlag* stop);
