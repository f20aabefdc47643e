/*
 * Asks the desktop portal's file chooser over a private session-bus connection and turns its
 * asynchronous answer into a FileDialogAnswer. AskPortal opens the connection and predicts the
 * request's object path from the connection's unique name and a per-call token. It subscribes to
 * Response signals on that path before BuildCall's OpenFile or SaveFile call goes out. The call's
 * reply only names the request; the choice arrives later in a Response signal, which
 * WaitForResponse reads and FirstUri and PathOfFileUri turn into a local path. Any failure on the
 * way yields the default-constructed answer.
 */
#include "platform/linux/PortalFileChooser.h"

#include <dbus/dbus.h>

#include <atomic>
#include <cctype>
#include <cstdlib>
#include <memory>

#include "platform/Text.h"

namespace platform {
namespace {

constexpr const char* kPortalName = "org.freedesktop.portal.Desktop";
constexpr const char* kPortalPath = "/org/freedesktop/portal/desktop";
constexpr const char* kChooserInterface = "org.freedesktop.portal.FileChooser";
constexpr const char* kRequestInterface = "org.freedesktop.portal.Request";
// How long the portal may take to put its dialog up (not how long the user may take).
constexpr int kCallTimeoutMs = 10000;

// A private connection is closed by its owner before its last reference goes, so the deleter does
// both, in that order.
struct ConnectionCloser {
  void operator()(DBusConnection* connection) const {
    dbus_connection_close(connection);
    dbus_connection_unref(connection);
  }
};
using Connection = std::unique_ptr<DBusConnection, ConnectionCloser>;

struct MessageUnref {
  void operator()(DBusMessage* message) const { dbus_message_unref(message); }
};
using Message = std::unique_ptr<DBusMessage, MessageUnref>;

// Appends {key: variant} to an open a{sv}.
template <typename Fill>
void AppendOption(DBusMessageIter& dict, const char* key, const char* signature, Fill fill) {
  // The variant's signature must match what `fill` appends, such as "b" for a boolean, and
  // containers are closed innermost first.
  DBusMessageIter entry, variant;
  dbus_message_iter_open_container(&dict, DBUS_TYPE_DICT_ENTRY, nullptr, &entry);
  dbus_message_iter_append_basic(&entry, DBUS_TYPE_STRING, &key);
  dbus_message_iter_open_container(&entry, DBUS_TYPE_VARIANT, signature, &variant);
  fill(variant);
  dbus_message_iter_close_container(&entry, &variant);
  dbus_message_iter_close_container(&dict, &entry);
}

void AppendString(DBusMessageIter& iter, const std::string& text) {
  const char* value = text.c_str();
  dbus_message_iter_append_basic(&iter, DBUS_TYPE_STRING, &value);
}

// filters a(sa(us)): one filter, its pattern as a glob (kind 0).
void AppendFilters(DBusMessageIter& variant, const std::string& name, const std::string& glob) {
  DBusMessageIter filters, filter, patterns, pattern;
  dbus_message_iter_open_container(&variant, DBUS_TYPE_ARRAY, "(sa(us))", &filters);
  dbus_message_iter_open_container(&filters, DBUS_TYPE_STRUCT, nullptr, &filter);
  AppendString(filter, name);
  dbus_message_iter_open_container(&filter, DBUS_TYPE_ARRAY, "(us)", &patterns);
  dbus_message_iter_open_container(&patterns, DBUS_TYPE_STRUCT, nullptr, &pattern);
  const dbus_uint32_t kind = 0;
  dbus_message_iter_append_basic(&pattern, DBUS_TYPE_UINT32, &kind);
  AppendString(pattern, glob);
  // Containers close in the reverse order of opening: pattern, patterns, filter, then filters.
  dbus_message_iter_close_container(&patterns, &pattern);
  dbus_message_iter_close_container(&filter, &patterns);
  dbus_message_iter_close_container(&filters, &filter);
  dbus_message_iter_close_container(&variant, &filters);
}

// current_folder ay: the folder's bytes with a closing NUL.
void AppendFolder(DBusMessageIter& variant, const std::string& folder) {
  DBusMessageIter bytes;
  dbus_message_iter_open_container(&variant, DBUS_TYPE_ARRAY, "y", &bytes);
  const char* data = folder.c_str();
  // The length counts the NUL that c_str guarantees, so "/home/u" is sent as 8 bytes.
  dbus_message_iter_append_fixed_array(&bytes, DBUS_TYPE_BYTE, &data,
                                       static_cast<int>(folder.size() + 1));
  dbus_message_iter_close_container(&variant, &bytes);
}

// Only options the request has a value for are added, so an empty pattern sends no filters. A null
// message comes back when the call cannot be allocated.
Message BuildCall(const FileDialogRequest& request, const std::string& token) {
  const bool save = request.purpose == FileDialogRequest::Purpose::Save;
  Message call(dbus_message_new_method_call(kPortalName, kPortalPath, kChooserInterface,
                                            save ? "SaveFile" : "OpenFile"));
  if (!call) return nullptr;
  DBusMessageIter args, options;
  dbus_message_iter_init_append(call.get(), &args);
  AppendString(args, "");  // no parent window handle across processes on X11 without a handle
  AppendString(args, ToUtf8(request.title));
  dbus_message_iter_open_container(&args, DBUS_TYPE_ARRAY, "{sv}", &options);
  // The token becomes the last part of the request path, which AskPortal computed and subscribed
  // to beforehand.
  AppendOption(options, "handle_token", "s", [&](DBusMessageIter& v) { AppendString(v, token); });
  AppendOption(options, "modal", "b", [](DBusMessageIter& v) {
    const dbus_bool_t modal = TRUE;
    dbus_message_iter_append_basic(&v, DBUS_TYPE_BOOLEAN, &modal);
  });
  if (!request.pattern.empty()) {
    AppendOption(options, "filters", "a(sa(us))", [&](DBusMessageIter& v) {
      AppendFilters(v, ToUtf8(request.filter_name), ToUtf8(request.pattern));
    });
  }
  // A suggested name is only offered when saving; open dialogs ignore it.
  if (save && !request.suggested_name.empty()) {
    AppendOption(options, "current_name", "s",
                 [&](DBusMessageIter& v) { AppendString(v, ToUtf8(request.suggested_name)); });
  }
  if (!request.folder.empty()) {
    AppendOption(options, "current_folder", "ay",
                 [&](DBusMessageIter& v) { AppendFolder(v, request.folder.string()); });
  }
  dbus_message_iter_close_container(&args, &options);
  return call;
}

// The first of results["uris"] of a Response signal; empty when there is none.
std::string FirstUri(DBusMessageIter& results) {
  if (dbus_message_iter_get_arg_type(&results) != DBUS_TYPE_ARRAY) return {};
  DBusMessageIter entries;
  dbus_message_iter_recurse(&results, &entries);
  // Walks the a{sv} entries for the key "uris" whose variant holds an array of strings; entries of
  // any other shape are skipped, not treated as errors.
  for (; dbus_message_iter_get_arg_type(&entries) == DBUS_TYPE_DICT_ENTRY;
       dbus_message_iter_next(&entries)) {
    DBusMessageIter entry, variant, uris;
    dbus_message_iter_recurse(&entries, &entry);
    if (dbus_message_iter_get_arg_type(&entry) != DBUS_TYPE_STRING) continue;
    const char* key = nullptr;
    dbus_message_iter_get_basic(&entry, &key);
    // Advancing moves from the key to its variant; false means the entry has no value.
    if (std::string(key) != "uris" || !dbus_message_iter_next(&entry)) continue;
    dbus_message_iter_recurse(&entry, &variant);
    if (dbus_message_iter_get_arg_type(&variant) != DBUS_TYPE_ARRAY) continue;
    dbus_message_iter_recurse(&variant, &uris);
    if (dbus_message_iter_get_arg_type(&uris) != DBUS_TYPE_STRING) continue;
    const char* uri = nullptr;
    dbus_message_iter_get_basic(&uris, &uri);
    // Only the first URI is taken, so a multiple selection still yields one file.
    return uri ? uri : "";
  }
  return {};
}

// Reads the Response of the request at `path`: 0 chosen, 1 cancelled, 2 ended otherwise.
FileDialogAnswer WaitForResponse(DBusConnection* connection, const std::string& path) {
  // The answer may have come in with the call's reply already: the queue is read first.
  do {
    // pop_message hands over a reference, so each message is wrapped in Message and released at
    // every continue or return.
    while (DBusMessage* raw = dbus_connection_pop_message(connection)) {
      Message message(raw);
      // Other signals, and Responses for other request paths, are dropped.
      if (!dbus_message_is_signal(raw, kRequestInterface, "Response") ||
          path != (dbus_message_get_path(raw) ? dbus_message_get_path(raw) : ""))
        continue;
      DBusMessageIter args;
      if (!dbus_message_iter_init(raw, &args) ||
          dbus_message_iter_get_arg_type(&args) != DBUS_TYPE_UINT32)
        return {};
      dbus_uint32_t response = 2;
      dbus_message_iter_get_basic(&args, &response);
      if (response == 1) return {FileDialogAnswer::Outcome::Cancelled, {}};
      // Codes other than 0 and 1, or a Response carrying no results, give the default answer.
      if (response != 0 || !dbus_message_iter_next(&args)) return {};
      const std::string file = PathOfFileUri(FirstUri(args));
      if (file.empty()) return {FileDialogAnswer::Outcome::Cancelled, {}};
      return {FileDialogAnswer::Outcome::Chosen, std::filesystem::path(file)};
    }
  } while (dbus_connection_read_write(connection, -1));
  return {};  // the bus went away
}

// Restricts delivery to Response signals of one request path, so other requests' answers are not
// routed here.
std::string MatchRule(const std::string& path) {
  return "type='signal',interface='" + std::string(kRequestInterface) +
         "',member='Response',path='" + path + "'";
}

}  // namespace

std::string PathOfFileUri(const std::string& uri) {
  constexpr std::string_view kScheme = "file://";
  if (uri.compare(0, kScheme.size(), kScheme) != 0) return {};
  std::string path;
  for (size_t i = kScheme.size(); i < uri.size(); ++i) {
    if (uri[i] == '%' && i + 2 < uri.size() &&
        std::isxdigit(static_cast<unsigned char>(uri[i + 1])) &&
        std::isxdigit(static_cast<unsigned char>(uri[i + 2]))) {
      path += static_cast<char>(std::stoi(uri.substr(i + 1, 2), nullptr, 16));
      i += 2;
    } else {
      path += uri[i];
    }
  }
  // "file://host/path": only the local host's files are usable.
  if (!path.empty() && path[0] != '/') {
    const size_t slash = path.find('/');
    // "localhost/tmp/x" becomes "/tmp/x"; any other host, or a host with no path after it, gives
    // an empty result.
    if (slash == std::string::npos || path.compare(0, slash, "localhost") != 0) return {};
    path.erase(0, slash);
  }
  return path;
}

FileDialogAnswer AskPortal(const FileDialogRequest& request) {
  // The bus named now (libdbus would keep the first address it saw for the process).
  const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  // Without a session bus address there is nothing to connect to.
  if (!address || !*address) return {};
  DBusError error;
  dbus_error_init(&error);
  Connection connection(dbus_connection_open_private(address, &error));
  // A private connection is not registered by itself; registering assigns the unique name the
  // request path is built from.
  if (connection && !dbus_bus_register(connection.get(), &error)) connection.reset();
  dbus_error_free(&error);
  if (!connection) return {};
  // Keeps a bus disconnect from ending the whole process.
  dbus_connection_set_exit_on_disconnect(connection.get(), FALSE);

  // The request's object path is known before the call, so its answer cannot be missed.
  static std::atomic<int> counter{0};
  // The counter gives each call in the process its own token, so successive or concurrent dialogs
  // never share a request path.
  const std::string token = "keyvane" + std::to_string(++counter);
  const char* unique_name = dbus_bus_get_unique_name(connection.get());
  if (!unique_name) return {};
  std::string sender = unique_name;
  // A unique name such as ":1.42" becomes "1_42": the colon is dropped and dots turn into
  // underscores.
  if (!sender.empty() && sender[0] == ':') sender.erase(0, 1);
  for (char& c : sender)
    if (c == '.') c = '_';
  std::string path = std::string(kPortalPath) + "/request/" + sender + "/" + token;
  dbus_bus_add_match(connection.get(), MatchRule(path).c_str(), nullptr);

  Message call = BuildCall(request, token);
  if (!call) return {};
  // Blocks up to kCallTimeoutMs for the reply, which only confirms the request; the user's choice
  // comes later.
  Message reply(dbus_connection_send_with_reply_and_block(connection.get(), call.get(),
                                                          kCallTimeoutMs, &error));
  const bool failed = dbus_error_is_set(&error);
  dbus_error_free(&error);
  if (failed || !reply) return {};
  const char* handle = nullptr;
  // The reply's single argument is the request's object path.
  if (!dbus_message_get_args(reply.get(), nullptr, DBUS_TYPE_OBJECT_PATH, &handle,
                             DBUS_TYPE_INVALID))
    return {};
  // A null handle keeps the predicted path.
  if (handle && path != handle) {
    // An older portal chose its own path.
    path = handle;
    // The earlier match stays in place, but WaitForResponse compares paths, so only signals for
    // the handle's path are read.
    dbus_bus_add_match(connection.get(), MatchRule(path).c_str(), nullptr);
  }
  return WaitForResponse(connection.get(), path);
}

}  // namespace platform
