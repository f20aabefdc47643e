#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/ChildProcess.h"
#include "tests/support/ScratchFolder.h"

// A web server on 127.0.0.1 at a free port, serving a folder for the life of the object
// (python3's http.server; see http_server.py for its extra behaviour).
class LocalHttpServer {
 public:
  // With `certificate` (a PEM file with the certificate and its key) it speaks HTTPS.
  explicit LocalHttpServer(const std::filesystem::path& folder,
                           const std::filesystem::path& certificate = {});

  // Whether it listens; when not, `Failure()` says why.
  bool Started() const { return port_ > 0; }
  const std::string& Failure() const { return failure_; }
  // "http://127.0.0.1:<port>/" (or https) followed by `path`.
  std::string Url(const std::string& path) const;
  // One "GET /path 200" line per request so far.
  std::vector<std::string> Requests() const;
  // The User-Agent of each request so far.
  std::vector<std::string> UserAgents() const;

 private:
  ScratchFolder state_;  // the port and log files
  std::unique_ptr<ChildProcess> process_;
  std::string scheme_ = "http";
  int port_ = 0;
  std::string failure_;
};

// Writes a zip archive with python3's zipfile module. Entries are stored under exactly the names
// given; a link entry's data is its target.
struct ZipTestEntry {
  std::string name;
  std::string data;
  bool link = false;
  bool stored = false;  // uncompressed, so the archive is as large as its content
};
bool MakeTestZip(const std::filesystem::path& file, const std::vector<ZipTestEntry>& entries);
