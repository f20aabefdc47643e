/*
 * Downloads through the platform HTTP client, either into a size-bounded string (FetchText) or
 * into a newly created file while computing a running SHA-256 (FetchFile). Both give the client a
 * Receiver whose callbacks accept or refuse the answer, take each chunk of the body and poll the
 * stop flag. A failure that a callback records itself takes precedence over JudgeTransfer's
 * reading of the client's result, so the reason names the real cause.
 */
#include "app/update/PackageFetch.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/Backend.h"
#include "platform/Http.h"
#include "platform/Sha256.h"

namespace {

// A null flag means the caller never asks to stop.
bool Stopped(const StopFlag* stop) {
  return stop && stop->load();
}

// Why a transfer did not end with a complete "200 OK"; empty when it did.
std::string JudgeTransfer(const std::string& url, platform::Http::Result result,
                          const platform::Http::Answer& answer) {
  // A refused answer (404 ...) is stopped by the receiver; its status says why.
  if (answer.status != 0 && answer.status != 200)
    return "the server answered " + std::to_string(answer.status) + " for " + url;
  // With no refusing status, the client's result decides. An Ok result without a 200 means no
  // answer arrived.
  switch (result) {
    case platform::Http::Result::Ok:
      return answer.status == 200 ? "" : "no answer from " + url;
    case platform::Http::Result::ConnectFailed:
      return "cannot reach " + url + ": " + answer.failure;
    case platform::Http::Result::RequestFailed:
      return "the download of " + url + " failed: " + answer.failure;
    case platform::Http::Result::Cancelled:
      break;
  }
  // Cancelled, and any result not listed, are reported as "stopped".
  return "stopped";
}

// Loops because write may store fewer bytes than asked. EINTR is retried, and a zero-byte write
// counts as failure so the loop cannot spin forever.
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

}  // namespace

FetchOutcome FetchText(const std::string& url, size_t max_size, std::string& text,
                       const StopFlag* stop) {
  text.clear();
  FetchOutcome outcome;
  bool too_long = false;
  platform::Http::Receiver receiver;
  receiver.on_answer = [](const platform::Http::Answer& answer) { return answer.status == 200; };
  receiver.on_data = [&](std::span<const char> bytes) {
    // Checked before appending, so text never exceeds max_size: with a maximum of 100, 90 bytes
    // held and 20 arriving, the chunk is refused.
    if (text.size() + bytes.size() > max_size) {
      too_long = true;
      return false;
    }
    text.append(bytes.data(), bytes.size());
    return true;
  };
  receiver.keep_going = [stop] { return !Stopped(stop); };
  platform::Http::Answer answer;
  const auto result = platform::Get<platform::Http>().Get(url, receiver, answer);
  outcome.status = answer.status;
  // The size reason replaces whatever the client reported for the cut-off transfer.
  if (too_long) {
    outcome.reason = url + " is longer than " + std::to_string(max_size) + " bytes";
  } else {
    outcome.reason = JudgeTransfer(url, result, answer);
    outcome.ok = outcome.reason.empty();
  }
  // On failure the caller gets an empty string, never a partial body.
  if (!outcome.ok) text.clear();
  return outcome;
}

FetchOutcome FetchFile(const std::string& url, const std::filesystem::path& target,
                       DownloadProgress& progress, std::string& sha256, const StopFlag* stop) {
  sha256.clear();
  FetchOutcome outcome;
  std::error_code error;
  // Removing first lets the O_EXCL open succeed. A file that is already missing is not an error
  // here.
  std::filesystem::remove(target, error);
  if (error) {
    outcome.reason = "cannot replace " + target.string() + ": " + error.message();
    return outcome;
  }
  // O_EXCL and O_NOFOLLOW: the file is ours alone, never something put there meanwhile.
  const int fd = open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) {
    outcome.reason = "cannot create " + target.string() + ": " + std::strerror(errno);
    return outcome;
  }

  platform::Sha256 digest;
  uint64_t received = 0;
  // Stays -1 until a 200 answer is accepted. A negative announced length is kept as is, and it
  // turns off both length checks.
  int64_t announced = -1;
  std::string local_failure;
  platform::Http::Receiver receiver;
  receiver.on_answer = [&](const platform::Http::Answer& answer) {
    if (answer.status != 200) return false;
    // An unknown (negative) length passes this check. The running total in on_data still enforces
    // the cap.
    if (answer.content_length > static_cast<int64_t>(kMaxPackageSize)) {
      local_failure = url + " is larger than " + std::to_string(kMaxPackageSize) + " bytes";
      return false;
    }
    announced = answer.content_length;
    progress.Answered(announced);
    return true;
  };
  receiver.on_data = [&](std::span<const char> bytes) {
    // The total is counted before the checks, so a chunk that would cross the cap or the announced
    // length is never written.
    received += bytes.size();
    if (received > kMaxPackageSize ||
        (announced >= 0 && received > static_cast<uint64_t>(announced))) {
      local_failure = url + " sent more than it announced";
      return false;
    }
    if (!WriteAll(fd, bytes.data(), bytes.size())) {
      local_failure = "cannot write " + target.string() + ": " + std::strerror(errno);
      return false;
    }
    digest.Add(bytes);
    progress.Received(received);
    return true;
  };
  receiver.keep_going = [stop] { return !Stopped(stop); };

  progress.Connecting();
  platform::Http::Answer answer;
  const auto result = platform::Get<platform::Http>().Get(url, receiver, answer);
  outcome.status = answer.status;
  outcome.reason = !local_failure.empty() ? local_failure : JudgeTransfer(url, result, answer);
  // A transfer that ended without error but short of the announced length still fails, for example
  // 4096 of 10240 bytes.
  if (outcome.reason.empty() && announced >= 0 && received != static_cast<uint64_t>(announced)) {
    outcome.reason = url + " ended after " + std::to_string(received) + " of " +
                     std::to_string(announced) + " bytes";
  }
  bool ok = outcome.reason.empty();
  // fsync runs only after a successful transfer, so the contents are on disk before ok is
  // reported.
  if (ok && fsync(fd) != 0) {
    outcome.reason = "cannot write " + target.string() + ": " + std::strerror(errno);
    ok = false;
  }
  // The descriptor is closed on every path. A close error replaces the reason only when nothing
  // failed earlier.
  if (close(fd) != 0 && ok) {
    outcome.reason = "cannot write " + target.string() + ": " + std::strerror(errno);
    ok = false;
  }
  // The partial file is removed. Its removal error is ignored because the outcome already gives a
  // reason.
  if (!ok) {
    std::filesystem::remove(target, error);
    return outcome;
  }
  // The digest matches the file exactly, because Add runs only after each successful WriteAll.
  sha256 = digest.HexDigest();
  outcome.ok = true;
  return outcome;
}
