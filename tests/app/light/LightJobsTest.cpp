// Jobs 7 and 8 as the worker runs them: the queue rule for light writes, the per-key set stored in
// one piece and sent in eight reports by the layout's light positions.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include "app/light/KeyColours.h"
#include "app/shell/JobCodes.h"
#include "app/shell/MainWindowWorker.h"
#include "app/store/SQLiteDB.h"
#include "tests/app/light/LightFixture.h"

namespace {

using namespace std::chrono_literals;

// Builds a layout from (key code, light position) pairs, one key per pair, with the position held
// in key_index.
KeyLayout LayoutOf(std::initializer_list<std::pair<int, int>> code_positions) {
  KeyLayout layout;
  for (const auto& [code, position] : code_positions) {
    LayoutKey key;
    key.code = code;
    key.key_index = position;
    layout.AddKey(key);
  }
  return layout;
}

// Runs the light jobs as the main window does.
class LightRunner : public JobRunner {
 public:
  explicit LightRunner(LightJobs& jobs) : jobs_(jobs) {}
  void RunJobWithoutKeyboard(int) override {}
  bool KeyboardReady() const override { return true; }
  // Records each code before dispatching it, so tests can check which jobs the worker ran and in
  // what order; only the two light codes reach the light jobs.
  void RunKeyboardJob(int code) override {
    ran.push_back(code);
    if (code == kJobWriteLight) jobs_.RunWriteLight();
    if (code == kJobWriteKeyColours) jobs_.RunWriteKeyColours();
  }
  void SetBusy(bool) override {}

  std::vector<int> ran;

 private:
  LightJobs& jobs_;
};

class LightJobsTest : public LightFixture {
 protected:
  // Declared before worker_, so the runner exists when the worker is built around it.
  LightRunner runner_{jobs_};
  MainWindowWorker worker_{runner_};
};

// The second release finds the first light job still waiting, so QueueLightWrite adds nothing. The
// single job reads the model when it runs, so it sends brightness 4 in one report.
TEST_F(LightJobsTest, TwoSliderReleasesBeforeTheSendMakeOneJobWithTheSecondValue) {
  LightModel& model = Load(kFamilyB, 0);
  ASSERT_TRUE(model.SelectMode(2).NeedsSend());
  ASSERT_TRUE(model.SetBrightness(2).NeedsSend());
  EXPECT_TRUE(QueueLightWrite(worker_));
  ASSERT_TRUE(model.SetBrightness(4).NeedsSend());
  EXPECT_FALSE(QueueLightWrite(worker_));
  worker_.Cycle();
  worker_.Cycle();
  EXPECT_EQ(runner_.ran, (std::vector<int>{kJobWriteLight}));
  ASSERT_EQ(Firmware().Reports().size(), 1u);
  EXPECT_EQ(Firmware().FeatureLight()[1], 3);  // brightness 4, counted from 1
}

// A waiting job with another code does not hold back a light write. The write is appended behind
// the key-colour job, and both run in queue order.
TEST_F(LightJobsTest, AChangeWhileAnotherJobWaitsIsStillSent) {
  LightModel& model = Load(kFamilyB, 0);
  ASSERT_TRUE(model.SelectMode(2).NeedsSend());
  worker_.Queue(kJobWriteKeyColours);
  ASSERT_TRUE(model.SetBrightness(1).NeedsSend());
  EXPECT_TRUE(QueueLightWrite(worker_));
  worker_.Cycle();
  worker_.Cycle();
  EXPECT_EQ(runner_.ran, (std::vector<int>{kJobWriteKeyColours, kJobWriteLight}));
}

// After StartFront marks the front job as started, that job no longer counts as waiting, so a
// second light job is appended. A further append is then held back by this new waiting job.
TEST(LightQueueRule, AStartedLightJobDoesNotHoldBackTheNextChange) {
  JobQueue queue;
  EXPECT_TRUE(queue.AppendUnlessWaiting(kJobWriteLight));
  EXPECT_FALSE(queue.AppendUnlessWaiting(kJobWriteLight));
  ASSERT_TRUE(queue.StartFront());  // the worker read the row: a later change needs a job
  EXPECT_TRUE(queue.AppendUnlessWaiting(kJobWriteLight));
  EXPECT_FALSE(queue.AppendUnlessWaiting(kJobWriteLight));
  EXPECT_EQ(queue.Codes(), (std::vector<int>{kJobWriteLight, kJobWriteLight}));
}

// The table covers positions 0 to 109 at four bytes each, 440 bytes in all. These go out as seven
// 60-byte reports and a last one of 20. Bytes 3 and 4 hold each report's offset, low byte first,
// so report 7 starts at 420. Each report comes at least 1 ms after the previous one, or after the
// test's start for the first.
TEST_F(LightJobsTest, KeyColoursAreSentInEightReportsOneMillisecondApart) {
  Connect(kFamilyB, {0});
  const KeyLayout layout = LayoutOf({{0x29, 0}, {0x3A, 1}, {0x04, 109}});
  jobs_.SetLayout(layout);
  ASSERT_TRUE(SaveKeyColours(store_, 1,
                             {{0x29, 0x0000FF},
                              {0x3A, 0x00FF00},
                              {0x04, 0xFF0000},
                              {0x99, 0x123456}}));  // 0x99 is not in the layout
  ASSERT_TRUE(jobs_.RunWriteKeyColours());

  const auto reports = Firmware().Reports();
  ASSERT_EQ(reports.size(), 8u);
  size_t bytes = 0;
  for (size_t k = 0; k < reports.size(); ++k) {
    SCOPED_TRACE(k);
    const auto& report = reports[k].bytes;
    EXPECT_EQ(report[1], 0x8B);
    EXPECT_EQ(report[2], k == 7 ? 20 : 60);
    EXPECT_EQ(report[3] | (report[4] << 8), static_cast<int>(60 * k));
    bytes += report[2];
    const auto since = reports[k].time - (k == 0 ? start_ : reports[k - 1].time);
    EXPECT_GE(since, 1ms);
  }
  EXPECT_EQ(bytes, 440u);
  EXPECT_EQ(Firmware().KeyColour(0), 0x0000FF);
  EXPECT_EQ(Firmware().KeyColour(1), 0x00FF00);
  EXPECT_EQ(Firmware().KeyColour(109), 0xFF0000);
  for (int position = 2; position < 109; ++position)
    EXPECT_EQ(Firmware().KeyColour(position), -1) << position;
  // The key the layout lacks is stored all the same.
  EXPECT_EQ(LoadKeyColours(store_).size(), 4u);
}

// With no SetLayout call, the job returns false and writes nothing, even though colours are
// stored.
TEST_F(LightJobsTest, WithoutALayoutNoKeyColoursAreSent) {
  Connect(kFamilyB, {0});
  ASSERT_TRUE(SaveKeyColours(store_, 1, {{0x29, 0x0000FF}}));
  EXPECT_FALSE(jobs_.RunWriteKeyColours());
  EXPECT_TRUE(Firmware().Reports().empty());
}

// The colours form one set: saving for profile 2 drops profile 1's three keys, and the one row
// left carries profile 2.
TEST_F(LightJobsTest, ASavedSetReplacesTheWholeSetWhateverItsProfile) {
  ASSERT_TRUE(SaveKeyColours(store_, 1, {{0x29, 1}, {0x3A, 2}, {0x04, 3}}));
  ASSERT_TRUE(SaveKeyColours(store_, 2, {{0x05, 4}}));
  const auto keys = LoadKeyColours(store_);
  ASSERT_EQ(keys.size(), 1u);
  EXPECT_EQ(keys[0].key_code, 0x05);
  std::vector<KeyLightRecord> rows;
  ASSERT_EQ(store_.GetKeyLights(kKeyColourLightId, rows), 1);
  EXPECT_EQ(rows[0].profile, 2);
}

// The trigger aborts the insert of key 0x05, so the save fails and the two keys stored before
// remain; a half-written set never replaces the old one.
TEST_F(LightJobsTest, ASaveThatFailsPartWayKeepsTheOldSet) {
  ASSERT_TRUE(SaveKeyColours(store_, 1, {{0x29, 1}, {0x3A, 2}}));
  {
    // Another connection makes the database refuse key 0x05.
    SQLiteDB other;
    ASSERT_EQ(other.Open(store_.Path().string(), SQLITE_OPEN_READWRITE), SQLITE_OK);
    ASSERT_EQ(other.Execute("CREATE TRIGGER refuse_key BEFORE INSERT ON t_key_light_data "
                            "WHEN NEW.key_code = 5 BEGIN SELECT RAISE(ABORT, 'refused'); END"),
              SQLITE_OK);
  }
  EXPECT_FALSE(SaveKeyColours(store_, 1, {{0x04, 3}, {0x05, 4}}));
  const auto keys = LoadKeyColours(store_);
  ASSERT_EQ(keys.size(), 2u);
  EXPECT_EQ(keys[0].key_code, 0x29);
}

// Both keys map to position 5, so the later pair wins. Bytes 20 to 23 (5 × 4) hold 0x040506 low
// byte first, then 0xFF.
TEST_F(LightJobsTest, TheLaterOfTwoKeysAtOnePositionWins) {
  const auto table =
      KeyColourTable({{0x29, 0x010203}, {0x3A, 0x040506}}, LayoutOf({{0x29, 5}, {0x3A, 5}}));
  ASSERT_EQ(table.size(), 440u);
  EXPECT_EQ(std::vector<uint8_t>(table.begin() + 20, table.begin() + 24),
            (std::vector<uint8_t>{0x06, 0x05, 0x04, 0xFF}));
}

}  // namespace
