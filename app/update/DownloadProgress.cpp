/*
 * Turns the server's announced length and the running byte count into the percentages the header
 * describes, passing each one to the callback only when it changes.
 */
#include "app/update/DownloadProgress.h"

#include <algorithm>

namespace {
constexpr int64_t kPiece = 10240;
}

void DownloadProgress::Answered(int64_t content_length) {
  Report(8);
  if (content_length < 0) return;
  pieces_expected_ = content_length / kPiece;
  Report(10);
}

void DownloadProgress::Received(uint64_t total_bytes) {
  // A missing length, or one under 10240 bytes, leaves no pieces to count, so progress stays at 8
  // or 10 until Finished.
  if (pieces_expected_ == 0) return;
  const int64_t pieces = static_cast<int64_t>(total_bytes / kPiece);
  // For example, a length of 102400 gives 10 expected pieces, and 51200 bytes received give 10 +
  // 90 × 5 ÷ 10 = 55.
  const int64_t percent = 10 + 90 * std::min(pieces, pieces_expected_) / pieces_expected_;
  Report(static_cast<int>(std::min<int64_t>(percent, 99)));
}

void DownloadProgress::Report(int percent) {
  if (percent == last_) return;
  last_ = percent;
  if (report_) report_(percent);
}
