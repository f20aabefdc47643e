// HTTP(S) downloads with libcurl.
#include <curl/curl.h>

#include <memory>
#include <mutex>

#include "platform/Backend.h"
#include "platform/Http.h"

namespace platform {
namespace {

// The update server knows the program by this agent text.
constexpr const char* kUserAgent = "IIC2.0/PC 5.5.0000";
// A server that does not accept the connection within this time is taken as unreachable.
constexpr long kConnectTimeoutSeconds = 15;
// A transfer that moves less than one byte per second for this long has stalled.
constexpr long kStallSeconds = 30;
constexpr long kMaxRedirects = 5;

struct Transfer {
  CURL* curl = nullptr;
  const Http::Receiver* receiver = nullptr;
  Http::Answer* answer = nullptr;
  bool answered = false;
  bool stopped = false;  // a callback asked to stop
};

// Fills in the final answer's status and length and tells the receiver, once.
bool Answered(Transfer& transfer) {
  if (transfer.answered) return true;
  transfer.answered = true;
  long status = 0;
  curl_easy_getinfo(transfer.curl, CURLINFO_RESPONSE_CODE, &status);
  curl_off_t length = -1;
  curl_easy_getinfo(transfer.curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
  transfer.answer->status = static_cast<int>(status);
  transfer.answer->content_length = length;
  const auto& on_answer = transfer.receiver->on_answer;
  if (on_answer && !on_answer(*transfer.answer)) transfer.stopped = true;
  return !transfer.stopped;
}

size_t OnBody(char* data, size_t size, size_t count, void* user) {
  auto& transfer = *static_cast<Transfer*>(user);
  const size_t bytes = size * count;
  if (!Answered(transfer)) return CURL_WRITEFUNC_ERROR;
  const auto& on_data = transfer.receiver->on_data;
  if (on_data && !on_data(std::span<const char>(data, bytes))) {
    transfer.stopped = true;
    return CURL_WRITEFUNC_ERROR;
  }
  return bytes;
}

int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  auto& transfer = *static_cast<Transfer*>(user);
  const auto& keep_going = transfer.receiver->keep_going;
  if (keep_going && !keep_going()) {
    transfer.stopped = true;
    return 1;
  }
  return 0;
}

Http::Result ResultOf(CURLcode code) {
  switch (code) {
    case CURLE_OK:
      return Http::Result::Ok;
    case CURLE_COULDNT_RESOLVE_PROXY:
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_CONNECT:
    case CURLE_UNSUPPORTED_PROTOCOL:
    case CURLE_URL_MALFORMAT:
      return Http::Result::ConnectFailed;
    default:
      return Http::Result::RequestFailed;
  }
}

struct CurlDeleter {
  void operator()(CURL* curl) const { curl_easy_cleanup(curl); }
};
struct HeaderListDeleter {
  void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};

class CurlHttp final : public Http {
 public:
  CurlHttp() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
  }

  Result Get(const std::string& url, const Receiver& receiver, Answer& answer) override {
    answer = Answer();
    std::unique_ptr<CURL, CurlDeleter> curl(curl_easy_init());
    if (!curl) {
      answer.failure = "no HTTP session could be made";
      return Result::ConnectFailed;
    }
    // Every fetch asks the server itself, never a cache, and takes the body as it is sent.
    curl_slist* list = curl_slist_append(nullptr, "Accept: */*");
    if (list) list = curl_slist_append(list, "Cache-Control: no-cache");
    if (list) list = curl_slist_append(list, "Pragma: no-cache");
    std::unique_ptr<curl_slist, HeaderListDeleter> headers(list);
    if (!headers) {
      answer.failure = "out of memory";
      return Result::ConnectFailed;
    }

    Transfer transfer{curl.get(), &receiver, &answer};
    char error[CURL_ERROR_SIZE] = {};
    CURL* c = curl.get();
    curl_easy_setopt(c, CURLOPT_URL, url.c_str());
    curl_easy_setopt(c, CURLOPT_USERAGENT, kUserAgent);
    curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers.get());
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, error);
    // Only web addresses: no file://, no other protocol reached through a redirect.
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(c, CURLOPT_MAXREDIRS, kMaxRedirects);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, kConnectTimeoutSeconds);
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, kStallSeconds);
    // Worker threads fetch; signals must not be used for timeouts there.
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, &OnBody);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, &OnProgress);
    curl_easy_setopt(c, CURLOPT_XFERINFODATA, &transfer);
    curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);

    const CURLcode code = curl_easy_perform(c);
    if (transfer.stopped) return Result::Cancelled;
    if (code != CURLE_OK) {
      long status = 0;
      curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &status);
      answer.status = static_cast<int>(status);
      answer.failure = error[0] ? error : curl_easy_strerror(code);
      return ResultOf(code);
    }
    // An answer without a body reaches the receiver too.
    if (!Answered(transfer)) return Result::Cancelled;
    return Result::Ok;
  }
};

}  // namespace

template <>
std::shared_ptr<Http> MakeRealBackend<Http>() {
  return std::make_shared<CurlHttp>();
}

}  // namespace platform
