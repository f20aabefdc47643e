#pragma once

#include <atomic>
#include <cstdint>
#include <functional>

#include "app/light/LiveColourFrame.h"
#include "app/light/ScreenLight.h"
#include "app/light/Visualizer.h"

class KeyLayout;

// The two light effects computed on the computer and streamed to the keyboard: the music
// visualizer and the screen colours. Both engines run on threads of their own from the first
// Start until Stop; only the chosen effect's engine works, the other sleeps.
//
// Threads: Start, Stop and Choose come from the UI thread; Paint from the worker. The engines guard
// their own pictures.
class LiveEffects {
 public:
  enum class Effect { None, Music, Screen };

  LiveEffects(platform::AudioCapture& audio, platform::ScreenCapture& screen);
  // Stops and joins both engines.
  ~LiveEffects();
  LiveEffects(const LiveEffects&) = delete;
  LiveEffects& operator=(const LiveEffects&) = delete;

  // Starts both engines for a key grid of `columns` x `rows` (held to 32 x 8); later calls only
  // change the grid. False when the grid has no row or no column (the screen is not read then).
  bool Start(int columns, int rows);
  // Ends both threads (the program exits); Start may start them again.
  void Stop();
  bool Running() const { return running_; }

  // Only the chosen effect's engine works.
  void Choose(Effect effect);
  Effect Chosen() const { return chosen_; }

  // Worker: paints one frame of the chosen effect over the layout's key grid (each key told to
  // `painted`). False when no effect is chosen.
  bool Paint(const KeyLayout& layout, LiveColourFrame& frame,
             const LiveColourFrame::KeyPainted& painted = {}) const;

  Visualizer& Music() { return music_; }
  ScreenLight& Screen() { return screen_; }

 private:
  Visualizer music_;
  ScreenLight screen_;
  std::atomic<Effect> chosen_{Effect::None};
  std::atomic<bool> running_{false};
};
