// The portal's file chooser against a stand-in portal on a private session bus (a dbus-daemon of
// the test's own): the request it makes, and each answer the portal can give.
#include <dbus/dbus.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <thread>

#include "platform/linux/PortalFileChooser.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/ScratchFolder.h"

namespace {

using namespace std::chrono_literals;
using platform::FileDialogAnswer;
using platform::FileDialogRequest;
using Outcome = FileDialogAnswer::Outcome;

// What the stand-in portal was asked.
struct Asked {
  std::string method;
  std::string title;
  std::string handle_token;
  std::string current_name;
  bool has_filters = false;
};

// Owns org.freedesktop.portal.Desktop and answers FileChooser calls: a request path, then a
// Response signal with the scripted code and address.
class StandInPortal {
 public:
  StandInPortal(const std::string& address, uint32_t response, std::string uri)
      : response_(response), uri_(std::move(uri)) {
    DBusError error;
    dbus_error_init(&error);
    connection_ = dbus_connection_open_private(address.c_str(), &error);
    if (connection_ && dbus_bus_register(connection_, &error))
      owned_ = dbus_bus_request_name(connection_, "org.freedesktop.portal.Desktop",
                                     DBUS_NAME_FLAG_DO_NOT_QUEUE,
                                     &error) == DBUS_REQUEST_NAME_REPLY_PRIMARY_OWNER;
    dbus_error_free(&error);
    if (owned_) thread_ = std::thread([this] { Serve(); });
  }
  ~StandInPortal() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    if (connection_) {
      dbus_connection_close(connection_);
      dbus_connection_unref(connection_);
    }
  }
  bool Owned() const { return owned_; }
  std::vector<Asked> Calls() {
    std::lock_guard lock(mutex_);
    return calls_;
  }

 private:
  void Serve() {
    while (!stop_ && dbus_connection_read_write(connection_, 50)) {
      while (DBusMessage* message = dbus_connection_pop_message(connection_)) {
        if (dbus_message_is_method_call(message, "org.freedesktop.portal.FileChooser",
                                        "OpenFile") ||
            dbus_message_is_method_call(message, "org.freedesktop.portal.FileChooser", "SaveFile"))
          Answer(message);
        dbus_message_unref(message);
      }
    }
  }

  void Answer(DBusMessage* call) {
    Asked asked;
    asked.method = dbus_message_get_member(call);
    DBusMessageIter args, options;
    dbus_message_iter_init(call, &args);
    dbus_message_iter_next(&args);  // the parent window
    const char* title = nullptr;
    dbus_message_iter_get_basic(&args, &title);
    asked.title = title;
    dbus_message_iter_next(&args);
    dbus_message_iter_recurse(&args, &options);
    for (; dbus_message_iter_get_arg_type(&options) == DBUS_TYPE_DICT_ENTRY;
         dbus_message_iter_next(&options)) {
      DBusMessageIter entry, value;
      dbus_message_iter_recurse(&options, &entry);
      const char* key = nullptr;
      dbus_message_iter_get_basic(&entry, &key);
      dbus_message_iter_next(&entry);
      dbus_message_iter_recurse(&entry, &value);
      const std::string name = key;
      if (name == "filters") asked.has_filters = true;
      if ((name == "handle_token" || name == "current_name") &&
          dbus_message_iter_get_arg_type(&value) == DBUS_TYPE_STRING) {
        const char* text = nullptr;
        dbus_message_iter_get_basic(&value, &text);
        (name == "handle_token" ? asked.handle_token : asked.current_name) = text;
      }
    }
    {
      std::lock_guard lock(mutex_);
      calls_.push_back(asked);
    }
    std::string sender = dbus_message_get_sender(call) + 1;  // without the ':'
    for (char& c : sender)
      if (c == '.') c = '_';
    const std::string path =
        "/org/freedesktop/portal/desktop/request/" + sender + "/" + asked.handle_token;
    DBusMessage* reply = dbus_message_new_method_return(call);
    const char* handle = path.c_str();
    dbus_message_append_args(reply, DBUS_TYPE_OBJECT_PATH, &handle, DBUS_TYPE_INVALID);
    dbus_connection_send(connection_, reply, nullptr);
    dbus_message_unref(reply);

    DBusMessage* signal =
        dbus_message_new_signal(path.c_str(), "org.freedesktop.portal.Request", "Response");
    DBusMessageIter out, results, entry, variant, uris;
    dbus_message_iter_init_append(signal, &out);
    dbus_message_iter_append_basic(&out, DBUS_TYPE_UINT32, &response_);
    dbus_message_iter_open_container(&out, DBUS_TYPE_ARRAY, "{sv}", &results);
    if (!uri_.empty()) {
      const char* key = "uris";
      const char* uri = uri_.c_str();
      dbus_message_iter_open_container(&results, DBUS_TYPE_DICT_ENTRY, nullptr, &entry);
      dbus_message_iter_append_basic(&entry, DBUS_TYPE_STRING, &key);
      dbus_message_iter_open_container(&entry, DBUS_TYPE_VARIANT, "as", &variant);
      dbus_message_iter_open_container(&variant, DBUS_TYPE_ARRAY, "s", &uris);
      dbus_message_iter_append_basic(&uris, DBUS_TYPE_STRING, &uri);
      dbus_message_iter_close_container(&variant, &uris);
      dbus_message_iter_close_container(&entry, &variant);
      dbus_message_iter_close_container(&results, &entry);
    }
    dbus_message_iter_close_container(&out, &results);
    dbus_connection_send(connection_, signal, nullptr);
    dbus_connection_flush(connection_);
    dbus_message_unref(signal);
  }

  DBusConnection* connection_ = nullptr;
  bool owned_ = false;
  dbus_uint32_t response_;
  std::string uri_;
  std::atomic<bool> stop_{false};
  std::thread thread_;
  std::mutex mutex_;
  std::vector<Asked> calls_;
};

// A session bus of the test's own, with no services to start.
class PortalFileChooserBusTest : public testing::Test {
 protected:
  void SetUp() override {
    if (!std::filesystem::exists("/usr/bin/dbus-daemon")) GTEST_SKIP() << "no dbus-daemon";
    const auto socket = scratch_.Path() / "bus";
    const auto config = scratch_.Path() / "bus.conf";
    std::ofstream(config)
        << "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
           " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
           "<busconfig><type>session</type><listen>unix:path="
        << socket.string()
        << "</listen><auth>EXTERNAL</auth><policy context=\"default\"><allow send_destination=\"*\""
           " eavesdrop=\"true\"/><allow eavesdrop=\"true\"/><allow own=\"*\"/></policy>"
           "</busconfig>\n";
    daemon_ = std::make_unique<ChildProcess>(
        "/usr/bin/dbus-daemon",
        std::vector<std::string>{"--nofork", "--config-file=" + config.string()});
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (!std::filesystem::exists(socket) && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(20ms);
    ASSERT_TRUE(std::filesystem::exists(socket)) << "the bus did not start";
    address_ = "unix:path=" + socket.string();
    const char* old = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    old_address_ = old ? std::optional<std::string>(old) : std::nullopt;
    setenv("DBUS_SESSION_BUS_ADDRESS", address_.c_str(), 1);
  }
  void TearDown() override {
    if (old_address_) {
      setenv("DBUS_SESSION_BUS_ADDRESS", old_address_->c_str(), 1);
    } else {
      unsetenv("DBUS_SESSION_BUS_ADDRESS");
    }
  }

  ScratchFolder scratch_;
  std::unique_ptr<ChildProcess> daemon_;
  std::string address_;
  std::optional<std::string> old_address_;
};

TEST_F(PortalFileChooserBusTest, TheChosenFileComesBackAsALocalPath) {
  StandInPortal portal(address_, 0, "file:///home/ann/My%20Game.xml");
  ASSERT_TRUE(portal.Owned());
  FileDialogRequest request;
  request.purpose = FileDialogRequest::Purpose::Save;
  request.title = L"Export Profile";
  request.filter_name = L"Profile (*.xml)";
  request.suggested_name = L"Game.xml";
  const FileDialogAnswer answer = platform::AskPortal(request);
  EXPECT_EQ(answer.outcome, Outcome::Chosen);
  EXPECT_EQ(answer.path, std::filesystem::path("/home/ann/My Game.xml"));
  const auto calls = portal.Calls();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].method, "SaveFile");
  EXPECT_EQ(calls[0].title, "Export Profile");
  EXPECT_EQ(calls[0].current_name, "Game.xml");
  EXPECT_FALSE(calls[0].handle_token.empty());
  EXPECT_TRUE(calls[0].has_filters);
}

TEST_F(PortalFileChooserBusTest, EachResponseCodeGivesItsAnswer) {
  struct Case {
    uint32_t response;
    std::string uri;
    Outcome outcome;
  };
  const Case cases[] = {{1, "", Outcome::Cancelled},
                        {2, "", Outcome::NoChooser},
                        {0, "", Outcome::Cancelled},
                        {0, "https://example.com/a.xml", Outcome::Cancelled}};
  for (const Case& c : cases) {
    StandInPortal portal(address_, c.response, c.uri);
    ASSERT_TRUE(portal.Owned());
    EXPECT_EQ(platform::AskPortal({}).outcome, c.outcome) << c.response << " " << c.uri;
    ASSERT_EQ(portal.Calls().size(), 1u);
    EXPECT_EQ(portal.Calls()[0].method, "OpenFile");
  }
}

TEST_F(PortalFileChooserBusTest, NoPortalOnTheBusIsNoChooser) {
  EXPECT_EQ(platform::AskPortal({}).outcome, Outcome::NoChooser);
  unsetenv("DBUS_SESSION_BUS_ADDRESS");
  EXPECT_EQ(platform::AskPortal({}).outcome, Outcome::NoChooser);
}

}  // namespace
