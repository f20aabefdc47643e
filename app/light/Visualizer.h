#pragma once

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

#include "app/light/ColourSchemes.h"
#include "app/light/FrequencyAnalyser.h"
#include "app/light/MusicSettings.h"
#include "platform/AudioCapture.h"

// The music visualizer: captures what the computer plays, paints it as bars into a 256 x 64
// picture about every 15 ms on its own thread, and keeps the loudness the keyboards that animate
// themselves are sent. The capture is opened, closed and reopened on the visualizer's thread only:
// other threads ask for it (RequestReopen) and the thread does it before its next frame.
class Visualizer {
 public:
  explicit Visualizer(platform::AudioCapture& capture);
  ~Visualizer();
  Visualizer(const Visualizer&) = delete;
  Visualizer& operator=(const Visualizer&) = delete;

  // Starts the thread (idle until enabled); the capture opens on it and follows the default output.
  void Start();
  void Stop();

  // Set while the lighting page shows a music mode; the thread sleeps otherwise.
  void SetEnabled(bool enabled);
  bool Enabled() const { return enabled_; }
  // New settings, taken by the thread between two frames.
  void ApplySettings(const MusicSettings& settings);
  MusicSettings Settings() const;
  // Closes and reopens the capture on the visualizer's thread before its next frame.
  void RequestReopen();

  // A copy of the last finished picture.
  Picture FrontPicture() const;
  // The loudness of the last packet for the family B level report: 0 to 127; 0 without sound.
  int Loudness() const { return loudness_; }

  // One frame: settings, capture reopen, analysis and the new picture. The thread runs this; tests
  // call it directly without Start.
  void Frame();

  const FrequencyAnalyser& Analyser() const { return analyser_; }
  float Hue() const { return hue_; }

 private:
  void Run();
  void Compose();

  platform::AudioCapture& capture_;
  FrequencyAnalyser analyser_;

  std::atomic<bool> enabled_{false};
  std::atomic<bool> reopen_requested_{true};
  std::atomic<int> loudness_{0};

  mutable std::mutex settings_mutex_;
  MusicSettings settings_;        // guarded by settings_mutex_
  bool settings_changed_ = true;  // guarded by settings_mutex_
  MusicSettings applied_;         // the visualizer thread's own copy

  float hue_ = 0;
  std::unique_ptr<Picture> bars_ = std::make_unique<Picture>();
  std::unique_ptr<Picture> background_ = std::make_unique<Picture>();
  std::unique_ptr<Picture> back_ = std::make_unique<Picture>();
  mutable std::mutex front_mutex_;
  std::unique_ptr<Picture> front_ = std::make_unique<Picture>();  // guarded by front_mutex_

  std::mutex run_mutex_;
  std::condition_variable wake_;
  bool running_ = false;  // guarded by run_mutex_
  std::thread thread_;
};
