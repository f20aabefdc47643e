#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>

namespace platform {

// Plain HTTP(S) downloads.
class Http {
 public:
  enum class Result { Ok, ConnectFailed, RequestFailed, Cancelled };

  // What the server answered.
  struct Answer {
    int status = 0;               // HTTP status code of the final answer; 0 when none came
    int64_t content_length = -1;  // the body length the server announced; -1 when it named none
    std::string failure;          // why the transfer failed, in a few words; empty when it did not
  };

  // Where a fetch hands what arrives. Every callback may be empty; each returns false to stop the
  // transfer, which then ends with Result::Cancelled.
  struct Receiver {
    // Once, when the final answer (after redirects) starts, before any body data.
    std::function<bool(const Answer&)> on_answer;
    // The body, piece by piece.
    std::function<bool(std::span<const char>)> on_data;
    // Asked now and then, also while waiting for the server, so a stop request is not held up.
    std::function<bool()> keep_going;
  };

  virtual ~Http() = default;

  // Fetches `url`; `answer` receives what the server said.
  virtual Result Get(const std::string& url, const Receiver& receiver, Answer& answer) = 0;
};

}  // namespace platform
