// Runs inside a virtual machine with a real Linux kernel (see run-in-qemu): a uinput keyboard
// types, the recording hook and the key filter grab it, and the virtual device's reports read back
// through evdev.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/input.h>
#include <linux/uinput.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <dirent.h>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/Backend.h"
#include "platform/KeyHook.h"
#include "platform/VirtualInput.h"

namespace {

using namespace std::chrono_literals;

// Vendor of every uinput test keyboard; each test gives its keyboard its own product, so FindNodes
// picks out that keyboard's node and no other test's.
constexpr uint16_t kTestVendor = 0x1209;

// Every /dev/input node whose name begins with event; empty when the directory cannot be opened.
std::vector<std::string> AllNodes() {
  std::vector<std::string> nodes;
  if (DIR* dir = opendir("/dev/input")) {
    while (const dirent* entry = readdir(dir)) {
      if (std::strncmp(entry->d_name, "event", 5) == 0)
        nodes.push_back(std::string("/dev/input/") + entry->d_name);
    }
    closedir(dir);
  }
  return nodes;
}

// The event nodes of the devices with this identity.
std::vector<std::string> FindNodes(uint16_t vendor, uint16_t product) {
  std::vector<std::string> found;
  for (const auto& path : AllNodes()) {
    // Nodes that cannot be opened or do not answer EVIOCGID are left out rather than failing the
    // search.
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    input_id id{};
    if (fd >= 0 && ioctl(fd, EVIOCGID, &id) == 0 && id.vendor == vendor && id.product == product)
      found.push_back(path);
    if (fd >= 0) close(fd);
  }
  return found;
}

// How many keys are down on all event nodes together.
int KeysDownAnywhere() {
  int down = 0;
  for (const auto& path : AllNodes()) {
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    // One bit per key code from 0 to KEY_MAX, rounded up to whole bytes; EVIOCGKEY sets the bit of
    // each key held down and popcount adds them up.
    uint8_t keys[KEY_MAX / 8 + 1] = {};
    if (fd >= 0 && ioctl(fd, EVIOCGKEY(sizeof keys), keys) >= 0) {
      for (uint8_t byte : keys)
        down += __builtin_popcount(byte);
    }
    if (fd >= 0) close(fd);
  }
  return down;
}

// The event nodes of the devices with this identity, waited for up to two seconds.
std::vector<std::string> WaitForNodes(uint16_t vendor, uint16_t product) {
  // 100 tries 20 ms apart give the two seconds.
  for (int attempt = 0; attempt < 100; ++attempt) {
    auto found = FindNodes(vendor, product);
    if (!found.empty()) return found;
    std::this_thread::sleep_for(20ms);
  }
  return {};
}

// A keyboard made through uinput: what it types comes out of its own event node.
class TestKeyboard {
 public:
  explicit TestKeyboard(uint16_t product) {
    // On any failure fd_ stays -1 and node_ empty, which the tests check through Node().empty();
    // the destructor then has nothing to tear down.
    fd_ = open("/dev/uinput", O_WRONLY | O_CLOEXEC);
    if (fd_ < 0) return;
    ioctl(fd_, UI_SET_EVBIT, EV_KEY);
    ioctl(fd_, UI_SET_EVBIT, EV_MSC);
    ioctl(fd_, UI_SET_MSCBIT, MSC_SCAN);
    // Enables every key code from KEY_ESC to KEY_MICMUTE, which covers all the keys the tests
    // type.
    for (int key = KEY_ESC; key <= KEY_MICMUTE; ++key)
      ioctl(fd_, UI_SET_KEYBIT, key);
    uinput_setup setup{};
    setup.id.bustype = BUS_USB;
    setup.id.vendor = kTestVendor;
    setup.id.product = product;
    std::strcpy(setup.name, "Test keyboard");
    if (ioctl(fd_, UI_DEV_SETUP, &setup) < 0 || ioctl(fd_, UI_DEV_CREATE) < 0) {
      close(fd_);
      fd_ = -1;
      return;
    }
    // The node is found by identity after UI_DEV_CREATE, waiting up to two seconds for it to
    // appear.
    const auto nodes = WaitForNodes(kTestVendor, product);
    if (!nodes.empty()) node_ = nodes.front();
  }
  ~TestKeyboard() {
    if (fd_ < 0) return;
    ioctl(fd_, UI_DEV_DESTROY);
    close(fd_);
  }

  const std::string& Node() const { return node_; }

  // One key step as a keyboard sends it: a scan code, the key with value 1 for down, 0 for up or 2
  // for repeat, then SYN_REPORT so readers take the three as one report.
  void Type(int key, int value) {
    Emit(EV_MSC, MSC_SCAN, 0x70000 + key);
    Emit(EV_KEY, key, value);
    Emit(EV_SYN, SYN_REPORT, 0);
  }

 private:
  void Emit(int type, int code, int value) {
    input_event event{};
    event.type = static_cast<uint16_t>(type);
    event.code = static_cast<uint16_t>(code);
    event.value = value;
    ASSERT_EQ(write(fd_, &event, sizeof event), static_cast<ssize_t>(sizeof event));
  }

  int fd_ = -1;
  std::string node_;
};

// Reads key events from event nodes.
class KeyReader {
 public:
  explicit KeyReader(const std::vector<std::string>& nodes) {
    for (const auto& node : nodes)
      fds_.push_back(open(node.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
  }
  ~KeyReader() {
    for (int fd : fds_) {
      if (fd >= 0) close(fd);
    }
  }
  int Fd(size_t i) const { return fds_[i]; }

  // The next key event within `timeout`, or {code 0} when none came. Repeats are skipped.
  input_event NextKey(std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < deadline) {
      std::vector<pollfd> polled;
      for (int fd : fds_)
        polled.push_back({fd, POLLIN, 0});
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
          deadline - std::chrono::steady_clock::now());
      // duration_cast truncates, so 0.4 ms left becomes 0; the +1 keeps poll waiting at least 1 ms
      // instead of spinning. A timeout or error from poll ends the wait with the empty event.
      if (poll(polled.data(), polled.size(), static_cast<int>(left.count()) + 1) <= 0) break;
      for (const auto& p : polled) {
        input_event event{};
        if (!(p.revents & POLLIN)) continue;
        if (read(p.fd, &event, sizeof event) != static_cast<ssize_t>(sizeof event)) continue;
        // In evdev a value of 2 is an autorepeat; EV_MSC and EV_SYN events are read and dropped,
        // and each pass reads at most one event per ready node.
        if (event.type == EV_KEY && event.value != 2) return event;
      }
    }
    return {};
  }

 private:
  std::vector<int> fds_;
};

bool GrabbedByOthers(const std::string& node) {
  const int fd = open(node.c_str(), O_RDONLY | O_CLOEXEC);
  // EVIOCGRAB fails while another open file holds the grab; when it succeeds this probe holds it
  // itself and lets go at once, so asking leaves no grab behind.
  const bool grabbed = ioctl(fd, EVIOCGRAB, 1) != 0;
  if (!grabbed) ioctl(fd, EVIOCGRAB, 0);
  close(fd);
  return grabbed;
}

// A 64-byte report with byte 0 always 5, byte 1 the report id, and each (index, value) pair
// written at 2 + index; Report(1, {{1, 32}}) is 5, 1, 0, 32 followed by zeros.
std::vector<uint8_t> Report(uint8_t id, std::initializer_list<std::pair<size_t, uint8_t>> bytes) {
  std::vector<uint8_t> report(64, 0);
  report[0] = 5;
  report[1] = id;
  for (const auto& [index, value] : bytes)
    report[2 + index] = value;
  return report;
}

TEST(InputKernelTest, RecordingHookSeesKeysAndKeepsThemFromOtherReaders) {
  TestKeyboard keyboard(0x0101);
  ASSERT_FALSE(keyboard.Node().empty()) << "no uinput keyboard";
  KeyReader other({keyboard.Node()});

  std::mutex mutex;
  std::vector<platform::KeyHookEvent> seen;
  auto hook = platform::MakeRealBackend<platform::KeyHook>();
  // The handler runs on the recording thread, so seen is guarded; returning true holds a key back,
  // false passes it on.
  ASSERT_TRUE(hook->Install([&](const platform::KeyHookEvent& event) {
    std::lock_guard lock(mutex);
    seen.push_back(event);
    return event.virtual_key != 'C';  // C is passed on
  }));
  // Installing grabs the keyboard, so the probe's own grab fails.
  EXPECT_TRUE(GrabbedByOthers(keyboard.Node()));
  const auto pass_through = WaitForNodes(0xDEED, 0xFEEF);
  ASSERT_FALSE(pass_through.empty());
  KeyReader passed(pass_through);

  keyboard.Type(KEY_A, 1);
  keyboard.Type(KEY_A, 0);
  keyboard.Type(KEY_RIGHTSHIFT, 1);
  keyboard.Type(KEY_RIGHTSHIFT, 0);
  keyboard.Type(KEY_C, 1);
  keyboard.Type(KEY_C, 0);
  // What the hook passes on comes out of the pass-through device, and nothing else does.
  EXPECT_EQ(passed.NextKey(2s).code, KEY_C);
  EXPECT_EQ(passed.NextKey(2s).code, KEY_C);
  // Code 0 means NextKey waited 100 ms and saw no key.
  EXPECT_EQ(passed.NextKey(100ms).code, 0);
  EXPECT_EQ(other.NextKey(100ms).code, 0) << "a grabbed key reached another reader";
  hook->Uninstall();
  EXPECT_FALSE(GrabbedByOthers(keyboard.Node()));

  std::lock_guard lock(mutex);
  // All six events reach the handler whether held back or not: A, right shift and C, each down
  // then up.
  ASSERT_EQ(seen.size(), 6u);
  EXPECT_EQ(seen[0].virtual_key, uint32_t{'A'});
  EXPECT_EQ(seen[0].scan_code, 0x1Eu);
  EXPECT_TRUE(seen[0].pressed);
  EXPECT_FALSE(seen[1].pressed);
  EXPECT_EQ(seen[2].virtual_key, 161u);
  EXPECT_EQ(seen[2].scan_code, 0x36u);

  // Outside recording, keys go straight to every reader.
  keyboard.Type(KEY_D, 1);
  EXPECT_EQ(other.NextKey(2s).code, KEY_D);
  // Releasing D leaves nothing down on the keyboard.
  keyboard.Type(KEY_D, 0);
}

// Ctrl held while Record is clicked (and still held after the hook's wait): its release reaches
// the desktop through the pass-through device and is not recorded; later keys are.
TEST(InputKernelTest, RecordingHookPassesOnTheReleaseOfAKeyHeldBeforeItStarted) {
  TestKeyboard keyboard(0x0104);
  ASSERT_FALSE(keyboard.Node().empty()) << "no uinput keyboard";
  // Ctrl goes down before the hook exists, so it is already held when the hook starts.
  keyboard.Type(KEY_LEFTCTRL, 1);
  std::mutex mutex;
  std::vector<platform::KeyHookEvent> seen;
  auto hook = platform::MakeRealBackend<platform::KeyHook>();
  ASSERT_TRUE(hook->Install([&](const platform::KeyHookEvent& event) {
    std::lock_guard lock(mutex);
    seen.push_back(event);
    return true;
  }));
  EXPECT_TRUE(hook->HoldsKeysBack());
  const auto pass_through = WaitForNodes(0xDEED, 0xFEEF);
  ASSERT_FALSE(pass_through.empty());
  KeyReader passed(pass_through);
  uint8_t keys[KEY_MAX / 8 + 1] = {};
  ASSERT_GE(ioctl(passed.Fd(0), EVIOCGKEY(sizeof keys), keys), 0);
  // With KEY_LEFTCTRL at 29 this reads keys[3] & (1 << 5), the bit of Ctrl in the pass-through
  // device's key state.
  EXPECT_TRUE(keys[KEY_LEFTCTRL / 8] & (1 << (KEY_LEFTCTRL % 8)))
      << "the pass-through device did not take the held key over";

  // This handler holds back whatever it sees, so a Ctrl release on the pass-through device shows
  // the hook sent it on without asking the handler.
  keyboard.Type(KEY_LEFTCTRL, 0);
  input_event event = passed.NextKey(2s);
  EXPECT_EQ(event.code, KEY_LEFTCTRL);
  EXPECT_EQ(event.value, 0);
  keyboard.Type(KEY_B, 1);
  keyboard.Type(KEY_B, 0);
  // B reached the handler, which returned true, so nothing may come out of the pass-through
  // device.
  EXPECT_EQ(passed.NextKey(200ms).code, 0) << "a recorded key was passed on";
  hook->Uninstall();
  std::lock_guard lock(mutex);
  ASSERT_EQ(seen.size(), 2u) << "the release of the held key was recorded";
  EXPECT_EQ(seen[0].virtual_key, uint32_t{'B'});
}

// A handler that throws ends the recording thread: the keyboard must not stay grabbed.
TEST(InputKernelTest, RecordingThreadThatEndsReleasesTheGrab) {
  TestKeyboard keyboard(0x0105);
  ASSERT_FALSE(keyboard.Node().empty()) << "no uinput keyboard";
  KeyReader other({keyboard.Node()});
  auto hook = platform::MakeRealBackend<platform::KeyHook>();
  // The first key event makes the handler throw, which ends the recording thread.
  ASSERT_TRUE(hook->Install([](const platform::KeyHookEvent&) -> bool { throw 1; }));
  EXPECT_TRUE(GrabbedByOthers(keyboard.Node()));
  keyboard.Type(KEY_A, 1);
  keyboard.Type(KEY_A, 0);
  const auto deadline = std::chrono::steady_clock::now() + 2s;
  // Polled every 10 ms for up to 2 s until the grab is gone.
  while (GrabbedByOthers(keyboard.Node())) {
    ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "the grab outlived its thread";
    std::this_thread::sleep_for(10ms);
  }
  keyboard.Type(KEY_D, 1);
  // With the grab gone, D reaches an ordinary reader of the node.
  EXPECT_EQ(other.NextKey(2s).code, KEY_D);
  keyboard.Type(KEY_D, 0);
  hook->Uninstall();
}

TEST(InputKernelTest, VirtualDeviceReportsReadBackAsKeyEvents) {
  auto input = platform::MakeRealBackend<platform::VirtualInput>();
  // On failure the message is the first access problem, or ? when none is given.
  ASSERT_TRUE(input->Install()) << (input->AccessProblems().empty() ? std::string("?")
                                                                    : input->AccessProblems()[0]);
  const auto nodes = WaitForNodes(0xDEED, 0xFEED);
  ASSERT_FALSE(nodes.empty());
  std::this_thread::sleep_for(200ms);  // the input devices of every collection come up
  // The first wait only shows the device exists; after the pause this second one collects every
  // node it has by then, so the reader watches them all.
  KeyReader reader(WaitForNodes(0xDEED, 0xFEED));

  // Usage 5 (B) is bit 5 of byte 1 + 5 / 8.
  ASSERT_TRUE(input->WriteReport(Report(1, {{1, 1 << 5}})));
  input_event event = reader.NextKey(2s);
  EXPECT_EQ(event.code, KEY_B);
  EXPECT_EQ(event.value, 1);
  // A report of id 1 with no bits set releases B.
  ASSERT_TRUE(input->WriteReport(Report(1, {})));
  event = reader.NextKey(2s);
  EXPECT_EQ(event.code, KEY_B);
  EXPECT_EQ(event.value, 0);

  // The bytes 0xE9, 0x00 in a report of id 3 are expected back as KEY_VOLUMEUP.
  ASSERT_TRUE(input->WriteReport(Report(3, {{0, 0xE9}, {1, 0x00}})));
  event = reader.NextKey(2s);
  EXPECT_EQ(event.code, KEY_VOLUMEUP);
  EXPECT_EQ(event.value, 1);
  // ReleaseAll lifts the held volume key without a report written by hand.
  ASSERT_TRUE(input->ReleaseAll());
  event = reader.NextKey(2s);
  EXPECT_EQ(event.code, KEY_VOLUMEUP);
  EXPECT_EQ(event.value, 0);

  // A report of an unknown id is refused rather than sent.
  EXPECT_FALSE(input->WriteReport(Report(9, {})));
}

TEST(InputKernelTest, FilterHoldsBackAssignedKeysAndPassesTheRestOnUnchanged) {
  TestKeyboard keyboard(0x0102);
  ASSERT_FALSE(keyboard.Node().empty());
  KeyReader other({keyboard.Node()});
  auto input = platform::MakeRealBackend<platform::VirtualInput>();
  // Usage codes the filter holds back; every other key passes on unchanged.
  const uint16_t table[] = {0x04};  // A
  ASSERT_TRUE(input->SetFilterTable(table));
  // The filter grabs the keyboard of this identity; what it does not hold back comes out of the
  // pass-through device.
  ASSERT_TRUE(input->StartFilter({kTestVendor, 0x0102}));
  const auto pass_through = WaitForNodes(0xDEED, 0xFEEF);
  ASSERT_FALSE(pass_through.empty());
  KeyReader passed(pass_through);

  keyboard.Type(KEY_A, 1);
  // Value 2 is an autorepeat of A, which the checks below expect not to be reported.
  keyboard.Type(KEY_A, 2);
  keyboard.Type(KEY_A, 0);
  keyboard.Type(KEY_C, 1);
  keyboard.Type(KEY_C, 0);
  // A comes back as filter events in its usage code, down then up.
  const auto down = input->WaitFilterEvent(2s);
  ASSERT_TRUE(down.has_value());
  EXPECT_EQ(down->key_code, 0x04);
  EXPECT_TRUE(down->pressed);
  const auto up = input->WaitFilterEvent(2s);
  ASSERT_TRUE(up.has_value());
  EXPECT_FALSE(up->pressed);
  EXPECT_FALSE(input->WaitFilterEvent(100ms).has_value()) << "the repeat was reported";

  input_event event = passed.NextKey(2s);
  EXPECT_EQ(event.code, KEY_C);
  EXPECT_EQ(event.value, 1);
  event = passed.NextKey(2s);
  EXPECT_EQ(event.code, KEY_C);
  EXPECT_EQ(event.value, 0);
  EXPECT_EQ(passed.NextKey(100ms).code, 0) << "a held-back key was passed on";
  // The grab also keeps A and C from an ordinary reader of the keyboard's node.
  EXPECT_EQ(other.NextKey(100ms).code, 0) << "a grabbed key reached another reader";

  input->StopFilter();
  // After StopFilter the grab is gone and no filter event is left to wait for.
  EXPECT_FALSE(GrabbedByOthers(keyboard.Node()));
  EXPECT_FALSE(input->WaitFilterEvent(10ms).has_value());
}

TEST(InputKernelTest, KilledProgramLeavesNoKeyDownAndNoGrab) {
  TestKeyboard keyboard(0x0103);
  ASSERT_FALSE(keyboard.Node().empty());
  // ready carries one byte from child to parent, y when its setup worked and n when not; go
  // carries one byte back that tells the child to press B.
  int ready[2];
  int go[2];
  ASSERT_EQ(pipe(ready), 0);
  ASSERT_EQ(pipe(go), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  // The child reports through the pipe rather than through test assertions, so a failed setup
  // shows in the parent as n or as no answer.
  if (child == 0) {
    // The program: creates the virtual device and grabs the keyboard; once the test listens, it
    // holds B down, then waits to be killed.
    auto input = platform::MakeRealBackend<platform::VirtualInput>();
    const uint16_t table[] = {0x04};
    const bool started = input->Install() && input->SetFilterTable(table) &&
                         input->StartFilter({kTestVendor, 0x0103});
    const auto nodes = WaitForNodes(0xDEED, 0xFEED);
    std::this_thread::sleep_for(200ms);  // the input devices of every collection come up
    const char answer = started && !nodes.empty() ? 'y' : 'n';
    (void)!write(ready[1], &answer, 1);
    char listening;
    if (read(go[0], &listening, 1) == 1) input->WriteReport(Report(1, {{1, 1 << 5}}));
    // pause keeps the process, its devices and its grab alive until SIGKILL arrives.
    pause();
    _exit(0);
  }
  // Each side closes the pipe ends it does not use.
  close(ready[1]);
  close(go[0]);
  pollfd wait{ready[0], POLLIN, 0};
  char answer = 'n';
  // The parent waits at most 10 s for the child's answer.
  const bool answered = poll(&wait, 1, 10000) == 1 && read(ready[0], &answer, 1) == 1;
  close(ready[0]);
  // The child is killed and reaped first so a failed setup does not leave it paused with the
  // keyboard grabbed.
  if (!answered || answer != 'y') {
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    FAIL() << "the program did not get its device and grab";
  }
  EXPECT_TRUE(GrabbedByOthers(keyboard.Node()));
  KeyReader reader(WaitForNodes(0xDEED, 0xFEED));
  (void)!write(go[1], "g", 1);
  close(go[1]);
  input_event event = reader.NextKey(2s);
  EXPECT_EQ(event.code, KEY_B);
  EXPECT_EQ(event.value, 1);
  // B held on the virtual device is the only key down on any node.
  EXPECT_EQ(KeysDownAnywhere(), 1);

  kill(child, SIGKILL);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  // The devices go away with the process, and with them the pressed key: no node is left with a
  // key down.
  const auto deadline = std::chrono::steady_clock::now() + 5s;
  // Both identities of the program's devices must vanish, checked every 20 ms for up to 5 s.
  while (!FindNodes(0xDEED, 0xFEED).empty() || !FindNodes(0xDEED, 0xFEEF).empty()) {
    ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "the devices outlived the program";
    std::this_thread::sleep_for(20ms);
  }
  EXPECT_EQ(KeysDownAnywhere(), 0);
  input_event gone{};
  // The reader still holds the removed node open; reading it now fails with ENODEV.
  EXPECT_EQ(read(reader.Fd(0), &gone, sizeof gone), -1);
  EXPECT_EQ(errno, ENODEV);
  EXPECT_FALSE(GrabbedByOthers(keyboard.Node()));
}

}  // namespace
