// A 100 MB package downloaded from a web server on this machine, as the update download fetches
// it: the time from the request to the file on disk with its SHA-256, and how much the process's
// resident memory grows during the download (the kernel's peak, reset before each run), which
// shows whether the body is streamed to disk or held in memory.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <fstream>
#include <string>

#include "app/update/PackageFetch.h"
#include "tests/support/LocalHttpServer.h"
#include "tests/support/ScratchFolder.h"

namespace {

constexpr size_t kMegabyte = 1 << 20;
constexpr size_t kPackageMegabytes = 100;

// A status line of /proc/self/status ("VmHWM", "VmRSS") in kilobytes.
long StatusKb(const std::string& field) {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind(field + ":", 0) == 0) return std::stol(line.substr(field.size() + 1));
  }
  return 0;
}

void WritePackage(const std::filesystem::path& file) {
  std::ofstream out(file, std::ios::binary);
  std::string block(kMegabyte, '\0');
  for (size_t megabyte = 0; megabyte < kPackageMegabytes; ++megabyte) {
    for (size_t k = 0; k < block.size(); ++k)
      block[k] = static_cast<char>((k * 31 + megabyte) & 0xFF);
    out.write(block.data(), static_cast<std::streamsize>(block.size()));
  }
}

void BM_DownloadPackage(benchmark::State& state) {
  ScratchFolder served;
  ScratchFolder downloads;
  WritePackage(served / "package.zip");
  LocalHttpServer server(served.Path());
  if (!server.Started()) {
    state.SkipWithError(("no web server: " + server.Failure()).c_str());
    return;
  }
  double growth_mb = 0;
  for (auto _ : state) {
    // Writing 5 resets the peak resident size to the current one.
    std::ofstream("/proc/self/clear_refs") << "5";
    const long before_kb = StatusKb("VmRSS");
    DownloadProgress progress([](int) {});
    std::string sha256;
    const FetchOutcome outcome =
        FetchFile(server.Url("package.zip"), downloads / "package.zip", progress, sha256, nullptr);
    if (!outcome.ok) {
      state.SkipWithError(("download failed: " + outcome.reason).c_str());
      return;
    }
    growth_mb = std::max(growth_mb, (StatusKb("VmHWM") - before_kb) / 1024.0);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kPackageMegabytes * kMegabyte));
  state.counters["peak_growth_MB"] = growth_mb;
}
BENCHMARK(BM_DownloadPackage)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

}  // namespace
