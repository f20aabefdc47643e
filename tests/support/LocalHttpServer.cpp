#include "tests/support/LocalHttpServer.h"

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include "app/ctl/Json.h"
#include "tests/support/RunProgram.h"

namespace {
const std::string kScripts = std::string(KEYVANE_SOURCE_DIR) + "/tests/support/";
}

LocalHttpServer::LocalHttpServer(const std::filesystem::path& folder,
                                 const std::filesystem::path& certificate) {
  std::filesystem::create_directories(folder);
  const auto port_file = state_ / "port";
  std::vector<std::string> arguments{kScripts + "http_server.py", folder.string(),
                                     port_file.string(), (state_ / "log").string()};
  if (!certificate.empty()) {
    arguments.push_back(certificate.string());
    scheme_ = "https";
  }
  process_ = std::make_unique<ChildProcess>("/usr/bin/python3", arguments);
  if (!process_->Started()) {
    failure_ = "python3 could not be started";
    return;
  }
  // python3 starts in well under a second; the bound only keeps a broken machine from hanging.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (std::chrono::steady_clock::now() < deadline) {
    std::ifstream in(port_file);
    if (in >> port_) return;
    port_ = 0;
    if (process_->Wait(std::chrono::milliseconds(20)) != -1) {
      failure_ = "the web server ended at once";
      return;
    }
  }
  failure_ = "the web server did not start listening within 20 s";
}

std::string LocalHttpServer::Url(const std::string& path) const {
  return scheme_ + "://127.0.0.1:" + std::to_string(port_) + "/" + path;
}

namespace {
std::vector<std::string> Lines(const std::filesystem::path& file) {
  std::vector<std::string> lines;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);)
    lines.push_back(line);
  return lines;
}
}  // namespace

std::vector<std::string> LocalHttpServer::Requests() const {
  return Lines(state_ / "log");
}

std::vector<std::string> LocalHttpServer::UserAgents() const {
  return Lines(state_ / "log.agents");
}

bool MakeTestZip(const std::filesystem::path& file, const std::vector<ZipTestEntry>& entries) {
  JsonWriter json;
  json.BeginArray();
  for (const auto& entry : entries) {
    json.BeginObject();
    json.Key("name");
    json.String(entry.name);
    json.Key("data");
    json.String(entry.data);
    json.Key("link");
    json.Bool(entry.link);
    json.Key("stored");
    json.Bool(entry.stored);
    json.EndObject();
  }
  json.EndArray();
  // The entries go through a file: a program argument cannot be longer than 128 KiB.
  ScratchFolder scratch;
  WriteTestFile(scratch / "entries.json", json.Text());
  std::filesystem::create_directories(file.parent_path());
  const auto result = RunProgram("/usr/bin/python3", {kScripts + "make_zip.py", file.string(),
                                                      (scratch / "entries.json").string()});
  return result.exit_code == 0;
}
