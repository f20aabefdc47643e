// The real HTTP back end against a web server on 127.0.0.1: what it sends, what it reports, and
// that it stops when asked even while the server keeps silent.
#include <arpa/inet.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <iterator>

#include "platform/Backend.h"
#include "platform/Http.h"
#include "tests/support/LocalHttpServer.h"
#include "tests/support/RunProgram.h"
#include "tests/support/ScratchFolder.h"

namespace {

using platform::Http;

// Everything one Fetch observed: the outcome, the answer the back end filled in, the bytes
// delivered, and the order of the callbacks.
struct Fetched {
  Http::Result result = Http::Result::Ok;
  Http::Answer answer;
  std::string body;
  int answers = 0;  // how often on_answer was called
  bool data_before_answer = false;
};

// With accept_only_200, on_answer refuses any other status. The tests below expect that to end the
// request as Cancelled with no body delivered.
Fetched Fetch(const std::string& url, bool accept_only_200 = false) {
  Fetched fetched;
  Http::Receiver receiver;
  // Both callbacks capture fetched by reference. They are only called inside Get, which returns
  // before Fetch does.
  receiver.on_answer = [&](const Http::Answer& answer) {
    ++fetched.answers;
    return !accept_only_200 || answer.status == 200;
  };
  receiver.on_data = [&](std::span<const char> bytes) {
    // Notes any body bytes that arrive before the status and length were reported.
    if (fetched.answers == 0) fetched.data_before_answer = true;
    fetched.body.append(bytes.data(), bytes.size());
    return true;
  };
  auto http = platform::MakeRealBackend<Http>();
  fetched.result = http->Get(url, receiver, fetched.answer);
  return fetched;
}

class CurlHttpTest : public ::testing::Test {
 protected:
  // Each test's server serves files from its own scratch folder. If it fails to start, the test
  // stops with the server's reason.
  void SetUp() override { ASSERT_TRUE(server_.Started()) << server_.Failure(); }
  void Publish(const std::string& name, const std::string& content) {
    WriteTestFile(scratch_ / "server" / name, content);
  }

  ScratchFolder scratch_;
  // Declared after scratch_, so the folder is made before the server and outlives it.
  LocalHttpServer server_{scratch_ / "server"};
};

TEST_F(CurlHttpTest, ReportsStatusAndLengthBeforeTheBodyAndSendsTheAgent) {
  // 70000 bytes checks that the reported content length and the joined body both match a body far
  // larger than the empty one below.
  const std::string body(70000, 'k');
  Publish("file.bin", body);
  const auto fetched = Fetch(server_.Url("file.bin"));
  EXPECT_EQ(fetched.result, Http::Result::Ok) << fetched.answer.failure;
  EXPECT_EQ(fetched.answer.status, 200);
  EXPECT_EQ(fetched.answer.content_length, 70000);
  EXPECT_EQ(fetched.body, body);
  EXPECT_EQ(fetched.answers, 1);
  EXPECT_FALSE(fetched.data_before_answer);
  // Exactly one request reached the server, and it carried this User-Agent.
  EXPECT_THAT(server_.UserAgents(), ::testing::ElementsAre("IIC2.0/PC 5.5.0000"));

  // An empty body is answered too.
  Publish("empty", "");
  const auto empty = Fetch(server_.Url("empty"));
  EXPECT_EQ(empty.result, Http::Result::Ok);
  EXPECT_EQ(empty.answer.status, 200);
  EXPECT_EQ(empty.answer.content_length, 0);
  EXPECT_EQ(empty.answers, 1);
}

TEST_F(CurlHttpTest, ErrorPagesCarryTheirStatusAndCanBeRefusedBeforeTheirBody) {
  const auto page = Fetch(server_.Url("missing"));
  // A 404 is still a completed request. The status tells the caller the body is an error page.
  EXPECT_EQ(page.result, Http::Result::Ok);
  EXPECT_EQ(page.answer.status, 404);
  EXPECT_FALSE(page.body.empty());  // the server's "Not Found" page: no content to trust
  // Refusing in on_answer stops the request before any of the error page is delivered.
  const auto refused = Fetch(server_.Url("missing"), true);
  EXPECT_EQ(refused.result, Http::Result::Cancelled);
  EXPECT_EQ(refused.answer.status, 404);
  EXPECT_EQ(refused.body, "");
}

TEST_F(CurlHttpTest, FollowsRedirectsWithinTheWebOnly) {
  Publish("new.txt", "moved here");
  // The ".redirect" file makes old.txt answer with a redirect to /new.txt, as the fetch below
  // relies on.
  Publish("old.txt.redirect", "/new.txt");
  const auto moved = Fetch(server_.Url("old.txt"));
  EXPECT_EQ(moved.result, Http::Result::Ok) << moved.answer.failure;
  EXPECT_EQ(moved.answer.status, 200);
  EXPECT_EQ(moved.body, "moved here");
  EXPECT_EQ(moved.answers, 1);  // only the final answer
  // A redirect to a local file is not followed, nor is such an address fetched directly.
  Publish("secret.txt", "local");
  Publish("sneaky.redirect", "file://" + (scratch_ / "server" / "secret.txt").string());
  const auto sneaky = Fetch(server_.Url("sneaky"));
  EXPECT_NE(sneaky.result, Http::Result::Ok);
  EXPECT_EQ(sneaky.body, "");
  const auto direct = Fetch("file://" + (scratch_ / "server" / "secret.txt").string());
  EXPECT_EQ(direct.result, Http::Result::ConnectFailed);
  EXPECT_EQ(direct.body, "");
}

TEST(CurlHttpsTest, RefusesAServerWhoseCertificateIsNotTrusted) {
  ScratchFolder scratch;
  const auto pem = scratch / "server.pem";
  const auto made =
      RunProgram("/usr/bin/openssl",
                 {"req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1",
                  "-nodes", "-days", "1", "-subj", "/CN=127.0.0.1", "-keyout", pem.string(), "-out",
                  pem.string() + ".crt"});
  ASSERT_EQ(made.exit_code, 0) << made.output;
  std::string key, certificate;
  {
    std::ifstream key_in(pem), certificate_in(pem.string() + ".crt");
    key.assign(std::istreambuf_iterator<char>(key_in), {});
    certificate.assign(std::istreambuf_iterator<char>(certificate_in), {});
  }
  // The server is given one PEM file holding the certificate followed by the key.
  WriteTestFile(pem, certificate + key);
  WriteTestFile(scratch / "server" / "version", "9.9");
  LocalHttpServer server(scratch / "server", pem);
  ASSERT_TRUE(server.Started()) << server.Failure();
  const auto fetched = Fetch(server.Url("version"));
  EXPECT_EQ(fetched.result, Http::Result::RequestFailed);
  EXPECT_EQ(fetched.body, "");
  // The refusal happens before any HTTP answer, so on_answer is never called and the failure text
  // names the certificate.
  EXPECT_EQ(fetched.answers, 0);
  EXPECT_THAT(fetched.answer.failure, ::testing::HasSubstr("certificate"))
      << fetched.answer.failure;
}

TEST_F(CurlHttpTest, StopsWhenAskedWhileTheServerKeepsSilent) {
  // A socket that accepts connections (the kernel completes them) and never answers.
  const int silent = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  ASSERT_GE(silent, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  ASSERT_EQ(bind(silent, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  ASSERT_EQ(listen(silent, 4), 0);
  // bind used port 0 from the zeroed address, so the kernel chose a free port; getsockname reads
  // it back for the URL.
  ASSERT_EQ(getsockname(silent, reinterpret_cast<sockaddr*>(&address), &length), 0);
  const std::string url = "http://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + "/";

  const auto start = std::chrono::steady_clock::now();
  Http::Receiver receiver;
  // keep_going turns false after 300 ms, which must be what ends the request.
  receiver.keep_going = [&] {
    return std::chrono::steady_clock::now() - start < std::chrono::milliseconds(300);
  };
  Http::Answer answer;
  const auto result = platform::MakeRealBackend<Http>()->Get(url, receiver, answer);
  const auto took = std::chrono::steady_clock::now() - start;
  close(silent);
  EXPECT_EQ(result, Http::Result::Cancelled);
  // Status 0 means no answer ever arrived before the request was given up.
  EXPECT_EQ(answer.status, 0);
  // Far below the stall limit of 30 s: the request was given up because it was asked to.
  EXPECT_LT(took, std::chrono::seconds(10));
}

}  // namespace
