#pragma once

#include <array>

#include "platform/AudioCapture.h"

struct kiss_fftr_state;

// Turns captured sound into 256 bar levels (0 to 1, low notes on the left) that rise with the sound
// at once and fall by a fixed share each frame.
class FrequencyAnalyser {
 public:
  static constexpr int kBands = 256;
  static constexpr int kHistory = 512;
  static constexpr int kStartGain = 270;

  FrequencyAnalyser();
  ~FrequencyAnalyser();
  FrequencyAnalyser(const FrequencyAnalyser&) = delete;
  FrequencyAnalyser& operator=(const FrequencyAnalyser&) = delete;

  void SetGain(int gain) { gain_ = gain; }
  int Gain() const { return gain_; }

  // The start of a frame: every level keeps 80 % of its value.
  void Fall();
  // Adds a packet's samples to the history, mixed to one channel, two frames at a time.
  void Take(const platform::AudioPacket& packet);
  // The spectrum of the history raises the levels; the display levels follow them.
  void Analyse();

  const std::array<float, kBands>& Levels() const { return levels_; }
  const std::array<float, kBands>& DisplayLevels() const { return display_; }

 private:
  void Smooth();

  kiss_fftr_state* fft_ = nullptr;
  int gain_ = kStartGain;
  std::array<float, kHistory> history_{};
  std::array<float, kBands> window_{};
  std::array<float, kBands> weight_{};
  std::array<float, kBands> levels_{};
  std::array<float, kBands> display_{};
};
