// Runs inside the virtual machine with the other kernel cases (see run-in-qemu): the program's
// answering of assigned keys over the real virtual device and key filter. A uinput keyboard
// types; what the computer receives is read back through evdev.
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <atomic>
#include <filesystem>

#include "app/keys/AssignmentKind.h"
#include "app/store/DataStore.h"
#include "app/vhid/AssignedKeys.h"
#include "app/vhid/ExitSignals.h"
#include "app/vhid/VHidev.h"
#include "platform/Backend.h"
#include "platform/VirtualInput.h"
#include "tests/kernel/KernelInput.h"
#include "tests/support/BoundedWait.h"

namespace {

using namespace kernel_input;

constexpr int kProfile = 1;
constexpr uint16_t kVirtualProduct = 0xFEED;
constexpr uint16_t kPassThroughProduct = 0xFEEF;

long Millis(const input_event& later, const input_event& earlier) {
  return (later.time.tv_sec - earlier.time.tv_sec) * 1000 +
         (later.time.tv_usec - earlier.time.tv_usec) / 1000;
}

// A profile in a fresh store: A types B, C is volume up, D plays X (40 ms) then Y (30 ms).
class AssignedKeysKernelTest : public testing::Test {
 protected:
  AssignedKeysKernelTest() {
    char folder[] = "/tmp/keyvane-kernel-XXXXXX";
    folder_ = mkdtemp(folder);
    EXPECT_TRUE(store_.OpenStore(folder_, L"Kernel K1"));
    Assign(KEY_A, kKindKey, 0x05);
    Assign(KEY_C, kKindKey, 234);
    MacroInfo macro;
    macro.name = L"xy";
    macro.loop_type = kRunCounted;
    macro.play_times = 1;
    const int macro_id = store_.AddMacroFull(macro);
    const struct {
      int virtual_key, type, delay;
    } items[] = {{'X', 2, 40}, {'X', 3, 0}, {'Y', 2, 30}, {'Y', 3, 0}};
    int index = 0;
    for (const auto& step : items) {
      MacroItem item;
      item.macro_id = macro_id;
      item.type = step.type;
      item.record_index = index++;
      item.value = step.virtual_key;
      item.delay_time = step.delay;
      EXPECT_GT(store_.AddMacroItem(item), 0);
    }
    Assign(KEY_D, kKindMacro, macro_id);
  }
  ~AssignedKeysKernelTest() override {
    store_.Close();
    std::filesystem::remove_all(folder_);
  }

  // The Linux key's HID usage is what the filter reports and the assignment is stored under.
  void Assign(int linux_key, int kind, int value) {
    static const std::pair<int, int> kUsages[] = {{KEY_A, 0x04}, {KEY_C, 0x06}, {KEY_D, 0x07}};
    KeyAssignment row;
    row.profile = kProfile;
    for (const auto& [key, usage] : kUsages)
      if (key == linux_key) row.key_code = usage;
    row.macro_type = kind;
    row.macro_value = value;
    ASSERT_GT(store_.SaveKeyAssignment(row), 0);
  }

  std::filesystem::path folder_;
  DataStore store_;
  std::shared_ptr<platform::VirtualInput> device_ =
      platform::MakeRealBackend<platform::VirtualInput>();
  VHidev vhidev_{device_.get()};
};

TEST_F(AssignedKeysKernelTest, AssignedKeysReachTheComputerThroughTheVirtualDevice) {
  TestKeyboard keyboard(0x0201);
  ASSERT_FALSE(keyboard.Node().empty()) << "no uinput keyboard";
  KeyReader own({keyboard.Node()});
  AssignedKeys keys(vhidev_, store_);
  ASSERT_TRUE(keys.Start({kTestVendor, 0x0201}, kProfile))
      << (device_->AccessProblems().empty() ? std::string("?") : device_->AccessProblems()[0]);
  ASSERT_FALSE(WaitForNodes(0xDEED, kVirtualProduct).empty());
  std::this_thread::sleep_for(200ms);  // the input devices of every collection come up
  KeyReader computer(WaitForNodes(0xDEED, kVirtualProduct));
  const auto pass_through = WaitForNodes(0xDEED, kPassThroughProduct);
  ASSERT_FALSE(pass_through.empty());
  KeyReader passed(pass_through);

  // A key assigned to B types B.
  keyboard.Type(KEY_A, 1);
  keyboard.Type(KEY_A, 0);
  input_event event = computer.NextKey(2s);
  EXPECT_EQ(event.code, KEY_B);
  EXPECT_EQ(event.value, 1);
  event = computer.NextKey(2s);
  EXPECT_EQ(event.code, KEY_B);
  EXPECT_EQ(event.value, 0);
  EXPECT_EQ(passed.NextKey(50ms).code, 0) << "the assigned key was passed on as well";

  // A key assigned to volume up gives the consumer key while held.
  keyboard.Type(KEY_C, 1);
  event = computer.NextKey(2s);
  EXPECT_EQ(event.code, KEY_VOLUMEUP);
  EXPECT_EQ(event.value, 1);
  keyboard.Type(KEY_C, 0);
  event = computer.NextKey(2s);
  EXPECT_EQ(event.code, KEY_VOLUMEUP);
  EXPECT_EQ(event.value, 0);

  // An unassigned key types itself through the grab, and only there.
  keyboard.Type(KEY_E, 1);
  keyboard.Type(KEY_E, 0);
  event = passed.NextKey(2s);
  EXPECT_EQ(event.code, KEY_E);
  EXPECT_EQ(event.value, 1);
  EXPECT_EQ(passed.NextKey(2s).code, KEY_E);
  EXPECT_EQ(computer.NextKey(50ms).code, 0);
  EXPECT_EQ(own.NextKey(50ms).code, 0) << "a grabbed key reached another reader";

  // The macro plays its keys in order, with its delays between them.
  keyboard.Type(KEY_D, 1);
  keyboard.Type(KEY_D, 0);
  const input_event x_down = computer.NextKey(2s);
  const input_event x_up = computer.NextKey(2s);
  const input_event y_down = computer.NextKey(2s);
  const input_event y_up = computer.NextKey(2s);
  EXPECT_EQ(x_down.code, KEY_X);
  EXPECT_EQ(x_down.value, 1);
  EXPECT_EQ(x_up.code, KEY_X);
  EXPECT_EQ(x_up.value, 0);
  EXPECT_EQ(y_down.code, KEY_Y);
  EXPECT_EQ(y_down.value, 1);
  EXPECT_EQ(y_up.code, KEY_Y);
  EXPECT_EQ(y_up.value, 0);
  EXPECT_GE(Millis(x_up, x_down), 39);
  EXPECT_GE(Millis(y_down, x_up), 4) << "a 0 ms delay must still pause 5 ms";
  EXPECT_GE(Millis(y_up, y_down), 29);

  keys.Stop();
  EXPECT_FALSE(GrabbedByOthers(keyboard.Node()));
}

TEST_F(AssignedKeysKernelTest, PanicChordReleasesEveryKeyAndLetsTheKeyboardGo) {
  TestKeyboard keyboard(0x0202);
  ASSERT_FALSE(keyboard.Node().empty());
  AssignedKeys keys(vhidev_, store_);
  ASSERT_TRUE(keys.Start({kTestVendor, 0x0202}, kProfile));
  ASSERT_FALSE(WaitForNodes(0xDEED, kVirtualProduct).empty());
  std::this_thread::sleep_for(200ms);
  KeyReader computer(WaitForNodes(0xDEED, kVirtualProduct));
  keyboard.Type(KEY_A, 1);  // B held down on the computer
  ASSERT_EQ(computer.NextKey(2s).code, KEY_B);
  ASSERT_TRUE(GrabbedByOthers(keyboard.Node()));

  keyboard.Type(KEY_ESC, 1);
  keyboard.Type(KEY_BACKSPACE, 1);
  keyboard.Type(KEY_BACKSPACE, 0);
  keyboard.Type(KEY_ENTER, 1);
  const input_event released = computer.NextKey(2s);
  EXPECT_EQ(released.code, KEY_B);
  EXPECT_EQ(released.value, 0) << "the panic chord left B down";
  const auto deadline = std::chrono::steady_clock::now() + 2s;
  while (GrabbedByOthers(keyboard.Node()) && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(10ms);
  EXPECT_FALSE(GrabbedByOthers(keyboard.Node())) << "the panic chord did not end the grab";
  EXPECT_TRUE(WaitUntil([&] { return !keys.FilterRunning(); }, 2s));

  // The keyboard types as itself again: A is A on its own node.
  KeyReader own({keyboard.Node()});
  keyboard.Type(KEY_ENTER, 0);
  keyboard.Type(KEY_ESC, 0);
  keyboard.Type(KEY_A, 0);
  keyboard.Type(KEY_A, 1);
  input_event event{};
  do {
    event = own.NextKey(2s);
  } while (event.code != 0 && event.code != KEY_A);
  EXPECT_EQ(event.code, KEY_A);
  keyboard.Type(KEY_A, 0);
  keys.Stop();
}

TEST_F(AssignedKeysKernelTest, TerminatedProgramReleasesItsKeysAndTheKeyboard) {
  TestKeyboard keyboard(0x0203);
  ASSERT_FALSE(keyboard.Node().empty());
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The program: blocks the exit signals, answers the keys, and ends as the main window would
    // once the watcher has released everything.
    BlockExitSignals();
    AssignedKeys keys(vhidev_, store_);
    std::atomic<int> ended{0};
    WatchExitSignals([&] { keys.ReleaseEverything(); }, [&](int signal) { ended = signal; });
    const bool started = keys.Start({kTestVendor, 0x0203}, kProfile);
    const char answer = started ? 'y' : 'n';
    (void)!write(ready[1], &answer, 1);
    while (ended == 0)
      std::this_thread::sleep_for(5ms);
    _exit(128 + ended);
  }
  close(ready[1]);
  pollfd wait{ready[0], POLLIN, 0};
  char answer = 'n';
  const bool answered = poll(&wait, 1, 10000) == 1 && read(ready[0], &answer, 1) == 1;
  close(ready[0]);
  if (!answered || answer != 'y') {
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    FAIL() << "the program did not start answering keys";
  }
  ASSERT_FALSE(WaitForNodes(0xDEED, kVirtualProduct).empty());
  std::this_thread::sleep_for(200ms);
  KeyReader computer(WaitForNodes(0xDEED, kVirtualProduct));
  keyboard.Type(KEY_A, 1);  // held: B is down on the computer
  input_event event = computer.NextKey(2s);
  ASSERT_EQ(event.code, KEY_B);
  ASSERT_EQ(event.value, 1);

  kill(child, SIGTERM);
  event = computer.NextKey(2s);
  EXPECT_EQ(event.code, KEY_B);
  EXPECT_EQ(event.value, 0) << "SIGTERM left B down";
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 128 + SIGTERM);
  EXPECT_FALSE(GrabbedByOthers(keyboard.Node()));
  keyboard.Type(KEY_A, 0);
}

}  // namespace
