// Loopback capture through the PulseAudio client library (also served by PipeWire desktops): the
// monitor source of the server's default sink, read as float samples.
#include <pulse/pulseaudio.h>

#include <condition_variable>
#include <cstring>
#include <deque>
#include <mutex>
#include <string>
#include <thread>

#include "platform/AudioCapture.h"
#include "platform/Backend.h"

namespace platform {
namespace {

using std::chrono::milliseconds;

// How long Open waits for the server to answer.
constexpr milliseconds kConnectLimit{2000};
// Short fragments keep the time from sound to light low (the server buffers seconds otherwise).
constexpr pa_usec_t kFragmentUsec = 10'000;
// Packets kept when nobody reads; older ones are dropped so a stalled reader never grows memory.
constexpr size_t kQueueLimit = 64;

// Converts `bytes` of interleaved samples in `format` to floats; false for a format it cannot read.
bool ToFloats(const uint8_t* data, size_t bytes, pa_sample_format_t format,
              std::vector<float>& out) {
  out.clear();
  switch (format) {
    case PA_SAMPLE_FLOAT32LE: {
      out.resize(bytes / sizeof(float));
      std::memcpy(out.data(), data, out.size() * sizeof(float));
      return true;
    }
    case PA_SAMPLE_S16LE: {
      out.resize(bytes / 2);
      for (size_t i = 0; i < out.size(); ++i) {
        int16_t value = 0;
        std::memcpy(&value, data + 2 * i, 2);
        out[i] = static_cast<float>(value) / 32768.0f;
      }
      return true;
    }
    case PA_SAMPLE_S32LE: {
      out.resize(bytes / 4);
      for (size_t i = 0; i < out.size(); ++i) {
        int32_t value = 0;
        std::memcpy(&value, data + 4 * i, 4);
        out[i] = static_cast<float>(value) / 2147483648.0f;
      }
      return true;
    }
    default:
      return false;
  }
}

class PulseAudioCapture final : public AudioCapture {
 public:
  ~PulseAudioCapture() override { Disconnect(); }

  bool Open() override {
    Close();
    if (!Connect()) return false;
    pa_threaded_mainloop_lock(mainloop_);
    const std::string sink = DefaultSinkLocked();
    bool opened = false;
    if (!sink.empty()) opened = ConnectStreamLocked(sink + ".monitor");
    pa_threaded_mainloop_unlock(mainloop_);
    return opened;
  }

  void Close() override {
    if (mainloop_ == nullptr) return;
    pa_threaded_mainloop_lock(mainloop_);
    if (stream_ != nullptr) {
      pa_stream_set_read_callback(stream_, nullptr, nullptr);
      pa_stream_set_state_callback(stream_, nullptr, nullptr);
      pa_stream_disconnect(stream_);
      pa_stream_unref(stream_);
      stream_ = nullptr;
    }
    pa_threaded_mainloop_unlock(mainloop_);
    std::lock_guard lock(mutex_);
    packets_.clear();
    streaming_ = false;
    available_.notify_all();
  }

  bool Read(AudioPacket& packet, milliseconds timeout) override {
    std::unique_lock lock(mutex_);
    available_.wait_for(lock, timeout, [&] { return !packets_.empty() || !streaming_; });
    if (packets_.empty()) return false;
    packet = std::move(packets_.front());
    packets_.pop_front();
    return true;
  }

  void SetDefaultDeviceListener(std::function<void()> listener) override {
    const bool listener_set = static_cast<bool>(listener);
    {
      // Once this returns, the previous listener is not running and will not be called again.
      std::lock_guard lock(listener_mutex_);
      listener_ = std::move(listener);
    }
    // Changes are only heard on a connected context; connect now so they are heard before Open.
    if (listener_set) Connect();
  }

 private:
  // Starts the client thread and connects to the server, once; true when connected.
  bool Connect() {
    std::lock_guard connect_lock(connect_mutex_);
    if (context_ != nullptr) {
      pa_threaded_mainloop_lock(mainloop_);
      const bool good = PA_CONTEXT_IS_GOOD(pa_context_get_state(context_));
      pa_threaded_mainloop_unlock(mainloop_);
      if (good) return true;
      // The server went away (or restarted): start over with a new connection.
      Disconnect();
    }
    mainloop_ = pa_threaded_mainloop_new();
    if (mainloop_ == nullptr) return false;
    context_ = pa_context_new(pa_threaded_mainloop_get_api(mainloop_), "Keyvane");
    if (context_ == nullptr || pa_threaded_mainloop_start(mainloop_) < 0) {
      Disconnect();
      return false;
    }
    pa_threaded_mainloop_lock(mainloop_);
    pa_context_set_state_callback(context_, &OnContextState, this);
    bool ready = pa_context_connect(context_, nullptr, PA_CONTEXT_NOFLAGS, nullptr) >= 0 &&
                 WaitLocked([&] {
                   const pa_context_state_t state = pa_context_get_state(context_);
                   return state == PA_CONTEXT_READY || !PA_CONTEXT_IS_GOOD(state);
                 }) &&
                 pa_context_get_state(context_) == PA_CONTEXT_READY;
    if (ready) {
      pa_context_set_subscribe_callback(context_, &OnServerEvent, this);
      pa_operation* op =
          pa_context_subscribe(context_, PA_SUBSCRIPTION_MASK_SERVER, nullptr, nullptr);
      if (op != nullptr) pa_operation_unref(op);
      known_sink_ = DefaultSinkLocked();
    }
    pa_threaded_mainloop_unlock(mainloop_);
    if (!ready) Disconnect();
    return ready;
  }

  void Disconnect() {
    Close();
    if (mainloop_ != nullptr) pa_threaded_mainloop_stop(mainloop_);
    if (context_ != nullptr) {
      pa_context_set_state_callback(context_, nullptr, nullptr);
      pa_context_set_subscribe_callback(context_, nullptr, nullptr);
      pa_context_disconnect(context_);
      pa_context_unref(context_);
      context_ = nullptr;
    }
    if (mainloop_ != nullptr) pa_threaded_mainloop_free(mainloop_);
    mainloop_ = nullptr;
  }

  // Waits (mainloop lock held) for `done`, woken by the callbacks' signals; false on time-out.
  template <class Condition>
  bool WaitLocked(Condition done) {
    const pa_usec_t deadline = pa_rtclock_now() + kConnectLimit.count() * PA_USEC_PER_MSEC;
    while (!done()) {
      if (pa_rtclock_now() >= deadline) return false;
      // The signals wake this wait; the poll bounds it in case a signal came before it.
      pa_threaded_mainloop_unlock(mainloop_);
      std::this_thread::sleep_for(milliseconds(1));
      pa_threaded_mainloop_lock(mainloop_);
    }
    return true;
  }

  // The server's default sink name; empty when it has none or did not answer.
  std::string DefaultSinkLocked() {
    struct Answer {
      bool done = false;
      std::string sink;
    } answer;
    pa_operation* op = pa_context_get_server_info(
        context_,
        [](pa_context*, const pa_server_info* info, void* data) {
          auto* out = static_cast<Answer*>(data);
          if (info != nullptr && info->default_sink_name != nullptr)
            out->sink = info->default_sink_name;
          out->done = true;
        },
        &answer);
    if (op == nullptr) return {};
    const bool answered = WaitLocked([&] { return answer.done; });
    if (!answered) pa_operation_cancel(op);
    pa_operation_unref(op);
    return answered ? answer.sink : std::string();
  }

  bool ConnectStreamLocked(const std::string& source) {
    // Float is asked for and the server converts; the format the stream got is checked per packet.
    const pa_sample_spec sample_format{PA_SAMPLE_FLOAT32LE, 48000, 2};
    stream_ = pa_stream_new(context_, "Music visualizer", &sample_format, nullptr);
    if (stream_ == nullptr) return false;
    pa_stream_set_state_callback(stream_, &OnStreamState, this);
    pa_stream_set_read_callback(stream_, &OnStreamRead, this);
    pa_buffer_attr attr{};
    attr.maxlength = static_cast<uint32_t>(-1);
    attr.tlength = attr.prebuf = attr.minreq = static_cast<uint32_t>(-1);
    attr.fragsize = static_cast<uint32_t>(pa_usec_to_bytes(kFragmentUsec, &sample_format));
    {
      std::lock_guard lock(mutex_);
      streaming_ = true;
    }
    const bool ready =
        pa_stream_connect_record(stream_, source.c_str(), &attr, PA_STREAM_ADJUST_LATENCY) >= 0 &&
        WaitLocked([&] {
          const pa_stream_state_t state = pa_stream_get_state(stream_);
          return state == PA_STREAM_READY || !PA_STREAM_IS_GOOD(state);
        }) &&
        pa_stream_get_state(stream_) == PA_STREAM_READY;
    if (!ready) {
      pa_stream_set_read_callback(stream_, nullptr, nullptr);
      pa_stream_set_state_callback(stream_, nullptr, nullptr);
      pa_stream_disconnect(stream_);
      pa_stream_unref(stream_);
      stream_ = nullptr;
      std::lock_guard lock(mutex_);
      streaming_ = false;
    }
    return ready;
  }

  static void OnContextState(pa_context*, void* self) {
    pa_threaded_mainloop_signal(static_cast<PulseAudioCapture*>(self)->mainloop_, 0);
  }

  static void OnStreamState(pa_stream* stream, void* data) {
    auto* self = static_cast<PulseAudioCapture*>(data);
    if (!PA_STREAM_IS_GOOD(pa_stream_get_state(stream))) {
      // The source is gone: readers are told at once; capture resumes on the next Open.
      std::lock_guard lock(self->mutex_);
      self->streaming_ = false;
      self->available_.notify_all();
    }
    pa_threaded_mainloop_signal(self->mainloop_, 0);
  }

  // Runs on the client thread: copies each fragment out, bounded by the fragment's own size.
  static void OnStreamRead(pa_stream* stream, size_t, void* data) {
    auto* self = static_cast<PulseAudioCapture*>(data);
    const pa_sample_spec* sample_format = pa_stream_get_sample_spec(stream);
    const void* bytes = nullptr;
    size_t size = 0;
    while (pa_stream_readable_size(stream) > 0 && pa_stream_peek(stream, &bytes, &size) == 0) {
      if (size == 0) break;  // nothing more
      AudioPacket packet;
      packet.channels = sample_format->channels;
      packet.sample_rate = static_cast<int>(sample_format->rate);
      bool usable = true;
      if (bytes == nullptr) {
        // A hole in the stream: that much silence.
        packet.silent = true;
        packet.samples.assign(size / pa_sample_size(sample_format), 0.0f);
      } else {
        usable = ToFloats(static_cast<const uint8_t*>(bytes), size, sample_format->format,
                          packet.samples);
      }
      pa_stream_drop(stream);
      // Whole frames only.
      if (packet.channels > 0)
        packet.samples.resize(packet.samples.size() / packet.channels * packet.channels);
      if (!usable || packet.samples.empty()) continue;
      std::lock_guard lock(self->mutex_);
      if (self->packets_.size() >= kQueueLimit) self->packets_.pop_front();
      self->packets_.push_back(std::move(packet));
      self->available_.notify_all();
    }
  }

  // Runs on the client thread: a server change may be a new default sink. Only the listener is
  // told; the reader reopens on its own thread.
  static void OnServerEvent(pa_context* context, pa_subscription_event_type_t, uint32_t,
                            void* data) {
    pa_operation* op = pa_context_get_server_info(
        context,
        [](pa_context*, const pa_server_info* info, void* data) {
          auto* self = static_cast<PulseAudioCapture*>(data);
          if (info == nullptr) return;
          const std::string sink = info->default_sink_name ? info->default_sink_name : "";
          if (sink == self->known_sink_) return;
          self->known_sink_ = sink;
          std::lock_guard lock(self->listener_mutex_);
          if (self->listener_) self->listener_();
        },
        data);
    if (op != nullptr) pa_operation_unref(op);
  }

  std::mutex connect_mutex_;
  pa_threaded_mainloop* mainloop_ = nullptr;
  pa_context* context_ = nullptr;
  pa_stream* stream_ = nullptr;  // guarded by the mainloop lock
  std::string known_sink_;       // guarded by the mainloop lock

  std::mutex mutex_;
  std::condition_variable available_;
  std::deque<AudioPacket> packets_;
  bool streaming_ = false;

  std::mutex listener_mutex_;
  std::function<void()> listener_;  // guarded by listener_mutex_
};

}  // namespace

template <>
std::shared_ptr<AudioCapture> MakeRealBackend<AudioCapture>() {
  return std::make_shared<PulseAudioCapture>();
}

}  // namespace platform
