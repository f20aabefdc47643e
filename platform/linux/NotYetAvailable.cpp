// Facilities whose Linux back end is not part of this build yet. Each behaves like a machine that
// lacks the facility (no audio device ...), which every caller already
// handles, rather than failing in some new way.
#include "platform/AudioCapture.h"
#include "platform/Backend.h"

namespace platform {
namespace {

class NoAudioCapture final : public AudioCapture {
 public:
  bool Open() override { return false; }
  void Close() override {}
  bool Read(AudioPacket&, std::chrono::milliseconds) override { return false; }
  void SetDefaultDeviceListener(std::function<void()>) override {}
};

}  // namespace

template <>
std::shared_ptr<AudioCapture> MakeRealBackend<AudioCapture>() {
  return std::make_shared<NoAudioCapture>();
}

}  // namespace platform
