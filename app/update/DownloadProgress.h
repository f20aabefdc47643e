#pragma once

#include <cstdint>
#include <functional>

// The percentage a download reports, for the download button: 0 at the start, 2 once the
// connection is being made, 8 once the server answered, 10 once it named the length, then
// 10 + 90 × (10240-byte pieces received) ÷ (length ÷ 10240) as the body arrives, and 100 at the
// end. Each value is reported only when it differs from the last; before the end it never
// passes 99, however much the server sends.
class DownloadProgress {
 public:
  explicit DownloadProgress(std::function<void(int)> report) : report_(std::move(report)) {}

  void Started() { Report(0); }
  void Connecting() { Report(2); }
  void Answered(int64_t content_length);
  void Received(uint64_t total_bytes);
  void Finished() { Report(100); }

 private:
  void Report(int percent);

  std::function<void(int)> report_;
  int64_t pieces_expected_ = 0;
  int last_ = -1;
};
