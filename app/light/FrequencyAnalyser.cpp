#include "app/light/FrequencyAnalyser.h"

#include <kiss_fftr.h>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr float kFallPercent = 80.0f;
constexpr int kSmoothWidth = 8;
constexpr float kFollowFactor = 1.0f;

}  // namespace

FrequencyAnalyser::FrequencyAnalyser() : fft_(kiss_fftr_alloc(kHistory, 0, nullptr, nullptr)) {
  for (int k = 0; k < kBands; ++k) {
    // Hann window over the newest half; a rising weight so high notes show as well as low ones.
    window_[k] = static_cast<float>((1 - std::cos(2 * std::numbers::pi * k / kBands)) / 2);
    weight_[k] = 0.04f + 0.5f * static_cast<float>(k) / kBands;
  }
}

FrequencyAnalyser::~FrequencyAnalyser() {
  kiss_fftr_free(fft_);
}

void FrequencyAnalyser::Fall() {
  for (float& level : levels_)
    level *= kFallPercent / 100;
}

void FrequencyAnalyser::Take(const platform::AudioPacket& packet) {
  const size_t channels = static_cast<size_t>(std::max(packet.channels, 1));
  const size_t frames = packet.samples.size() / channels;  // whole frames inside the packet only
  // Each pair of frames gives one mixed sample that fills two places of the history. Only the
  // newest samples that fit are kept, and the history moves once per packet.
  const size_t pairs = (frames + 1) / 2;
  const size_t kept_pairs = std::min(pairs, static_cast<size_t>(kHistory / 2));
  const size_t shift = 2 * kept_pairs;
  std::move(history_.begin() + shift, history_.end(), history_.begin());
  float* out = history_.data() + kHistory - shift;
  for (size_t pair = pairs - kept_pairs; pair < pairs; ++pair) {
    const size_t first = 2 * pair;
    const size_t count = std::min<size_t>(2, frames - first);
    float sum = 0;
    for (size_t i = first * channels; i < (first + count) * channels; ++i)
      sum += packet.samples[i];
    const float sample = sum / static_cast<float>(count * channels) * 2 * static_cast<float>(gain_);
    *out++ = sample;
    *out++ = sample;
  }
}

void FrequencyAnalyser::Analyse() {
  if (fft_ == nullptr) return;
  std::array<kiss_fft_scalar, kHistory> input{};
  for (int i = 0; i < kHistory; ++i)
    input[i] = history_[i] * (i < kBands ? window_[i] : 1.0f);
  std::array<kiss_fft_cpx, kHistory / 2 + 1> bins{};
  kiss_fftr(fft_, input.data(), bins.data());
  // The lowest 128 bins, interleaved, scaled by 1/512; the DC part is replaced by the first bin's.
  std::array<float, kBands> spectrum{};
  for (int b = 0; b < kBands / 2; ++b) {
    spectrum[2 * b] = bins[b].r / kHistory;
    spectrum[2 * b + 1] = bins[b].i / kHistory;
  }
  spectrum[0] = spectrum[2];
  for (int k = 0; k < kBands; ++k)
    spectrum[k] *= weight_[k];
  for (int b = 0; b < kBands / 4; ++b) {
    const float magnitude = std::hypot(spectrum[2 * b], spectrum[2 * b + 1]);
    float value = 0;
    if (magnitude > 0) {
      value = std::min(0.5f * std::log10(1.1f * magnitude) + 0.9f * magnitude, 1.0f);
    }
    for (int i = 4 * b; i < 4 * b + 4; ++i)
      levels_[i] = std::max({levels_[i], value, 0.0f});
  }
  Smooth();
  for (int i = 0; i < kBands; ++i)
    display_[i] += (levels_[i] - display_[i]) * kFollowFactor;
}

// Centred running mean: the edges average what they have, the middle 2w + 1 values in place.
void FrequencyAnalyser::Smooth() {
  constexpr int w = kSmoothWidth;
  for (int i = 0; i < w; ++i) {
    float low = 0;
    for (int k = 0; k <= i + w; ++k)
      low += levels_[k];
    levels_[i] = low / static_cast<float>(i + w + 1);
    float high = 0;
    for (int k = kBands - 1 - i - w; k < kBands; ++k)
      high += levels_[k];
    levels_[kBands - 1 - i] = high / static_cast<float>(i + w + 1);
  }
  for (int i = w; i <= kBands - 1 - w; ++i) {
    float sum = 0;
    for (int k = i - w; k <= i + w; ++k)
      sum += levels_[k];
    levels_[i] = sum / (2 * w + 1);
  }
}
