#include "app/light/Visualizer.h"

#include <algorithm>
#include <cmath>

namespace {

using std::chrono::milliseconds;

constexpr milliseconds kFramePause{15};
constexpr milliseconds kIdlePause{500};
// Hue degrees added per frame.
constexpr float kHueStep = 5.0f;
// Packets taken per frame at most, so a flood of small packets cannot hold a frame up.
constexpr int kPacketsPerFrame = 256;
// The loudness is read this many samples before the end of a packet.
constexpr size_t kLoudnessOffset = 10;

// The 16-bit sample `kLoudnessOffset` before the end of the packet, in 256ths: 0 to 128.
int LoudnessOf(const platform::AudioPacket& packet) {
  if (packet.samples.size() < kLoudnessOffset) return 0;
  const float sample =
      std::clamp(packet.samples[packet.samples.size() - kLoudnessOffset], -1.0f, 1.0f);
  return std::abs(static_cast<int>(sample * 32767.0f)) / 256;
}

}  // namespace

Visualizer::Visualizer(platform::AudioCapture& capture) : capture_(capture) {}

Visualizer::~Visualizer() {
  Stop();
  capture_.SetDefaultDeviceListener(nullptr);
  capture_.Close();
}

void Visualizer::Start() {
  std::lock_guard lock(run_mutex_);
  if (running_) return;
  running_ = true;
  // The listener runs on the capture's own thread: it only asks.
  capture_.SetDefaultDeviceListener([this] { RequestReopen(); });
  thread_ = std::thread([this] { Run(); });
}

void Visualizer::Stop() {
  {
    std::lock_guard lock(run_mutex_);
    if (!running_) return;
    running_ = false;
  }
  wake_.notify_all();
  thread_.join();
}

void Visualizer::SetEnabled(bool enabled) {
  enabled_ = enabled;
  wake_.notify_all();
}

void Visualizer::ApplySettings(const MusicSettings& settings) {
  std::lock_guard lock(settings_mutex_);
  settings_ = settings;
  settings_changed_ = true;
}

MusicSettings Visualizer::Settings() const {
  std::lock_guard lock(settings_mutex_);
  return settings_;
}

void Visualizer::RequestReopen() {
  reopen_requested_ = true;
}

Picture Visualizer::FrontPicture() const {
  std::lock_guard lock(front_mutex_);
  return *front_;
}

void Visualizer::Run() {
  std::unique_lock lock(run_mutex_);
  while (running_) {
    if (!enabled_) {
      wake_.wait_for(lock, kIdlePause, [&] { return !running_ || enabled_; });
      continue;
    }
    lock.unlock();
    Frame();
    lock.lock();
    wake_.wait_for(lock, kFramePause, [&] { return !running_; });
  }
}

void Visualizer::Frame() {
  {
    std::lock_guard lock(settings_mutex_);
    if (settings_changed_) {
      applied_ = settings_;
      analyser_.SetGain(applied_.gain);
      settings_changed_ = false;
    }
  }
  if (reopen_requested_.exchange(false)) {
    // A failed open leaves the capture closed: the frame then analyses silence.
    capture_.Close();
    capture_.Open();
  }

  analyser_.Fall();
  platform::AudioPacket packet;
  bool heard = false;
  int loudness = 0;
  for (int i = 0; i < kPacketsPerFrame && capture_.Read(packet, milliseconds(0)); ++i) {
    analyser_.Take(packet);
    loudness = LoudnessOf(packet);
    heard = true;
  }
  loudness_ = heard ? loudness : 0;
  analyser_.Analyse();

  if (hue_ >= 360 || hue_ < 0) hue_ = hue_ >= 360 ? 0 : 360;
  FillColourScheme(applied_.bar_scheme, 100, hue_, *bars_);
  FillColourScheme(applied_.background_scheme, applied_.background_brightness, hue_, *background_);
  Compose();
  {
    std::lock_guard lock(front_mutex_);
    std::swap(front_, back_);
  }
  hue_ += kHueStep;
}

// Bars where the column's level reaches the row, the background elsewhere; the top row also
// carries a meter growing from the middle.
void Visualizer::Compose() {
  const auto& levels = analyser_.DisplayLevels();
  Picture& picture = *back_;
  for (int y = 0; y < kPictureHeight; ++y) {
    const float threshold = static_cast<float>(kPictureHeight - y) / kPictureHeight;
    for (int x = 0; x < kPictureWidth; ++x) {
      const int entry = y * kPictureWidth + x;
      picture[entry] = levels[x] > threshold ? (*bars_)[entry] : (*background_)[entry];
    }
  }
  const float meter = levels[5] - 0.05f;
  for (int x = 0; x < kPictureWidth; ++x) {
    const float reach = x <= 127 ? (127 - x) / 128.0f : (x - 128) / 128.0f;
    if (meter > reach) picture[x] = (*bars_)[x];
  }
}
