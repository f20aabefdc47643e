/*
 * Serves GET requests from a table of scripted status and body pairs keyed by exact address,
 * recording every address asked for. The receiver's callbacks then run in order: keep_going,
 * on_answer, then on_data once per piece of the body.
 */
#include "platform/fake/FakeHttp.h"

#include <algorithm>

namespace platform {

void FakeHttp::SetResponse(const std::string& url, int status, std::string body) {
  std::lock_guard lock(mutex_);
  responses_[url] = {status, std::move(body)};
}

std::vector<std::string> FakeHttp::Requests() {
  std::lock_guard lock(mutex_);
  return requests_;
}

Http::Result FakeHttp::Get(const std::string& url, const Receiver& receiver, Answer& answer) {
  // Reset first so a caller reusing an Answer sees no status or failure left from an earlier call.
  answer = Answer();
  std::pair<int, std::string> response;
  {
    std::lock_guard lock(mutex_);
    requests_.push_back(url);
    const auto found = responses_.find(url);
    if (found == responses_.end()) {
      answer.failure = "could not connect";
      return Result::ConnectFailed;
    }
    // The pair is copied out so the receiver callbacks below run without the mutex held.
    response = found->second;
  }
  answer.status = response.first;
  answer.content_length = static_cast<int64_t>(response.second.size());
  if (receiver.keep_going && !receiver.keep_going()) return Result::Cancelled;
  if (receiver.on_answer && !receiver.on_answer(answer)) return Result::Cancelled;
  // Hand the body over in pieces, as a network read would.
  constexpr size_t kPiece = 10240;
  // A 25000-byte body arrives as pieces of 10240, 10240 and 4520 bytes; an empty body calls
  // on_data never and still returns Ok.
  for (size_t offset = 0; offset < response.second.size(); offset += kPiece) {
    const size_t size = std::min(kPiece, response.second.size() - offset);
    if (receiver.on_data &&
        !receiver.on_data(std::span<const char>(response.second.data() + offset, size))) {
      return Result::Cancelled;
    }
  }
  return Result::Ok;
}

}  // namespace platform
