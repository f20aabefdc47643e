#include "platform/linux/PanicChord.h"

#include <gtest/gtest.h>
#include <linux/input-event-codes.h>

#include <vector>

namespace {

struct KeyStep {
  uint16_t code;
  int32_t value;
};

struct ChordCase {
  const char* name;
  std::vector<KeyStep> steps;
  bool completes;  // on the last step
};

class PanicChordTest : public testing::TestWithParam<ChordCase> {};

TEST_P(PanicChordTest, CompletesOnlyOnEscHeldThenBackspaceThenEnter) {
  platform::PanicChord chord;
  const auto& steps = GetParam().steps;
  for (size_t i = 0; i + 1 < steps.size(); ++i)
    EXPECT_FALSE(chord.Feed(steps[i].code, steps[i].value)) << "step " << i;
  EXPECT_EQ(chord.Feed(steps.back().code, steps.back().value), GetParam().completes);
}

INSTANTIATE_TEST_SUITE_P(
    Sequences, PanicChordTest,
    testing::Values(
        ChordCase{
            "Chord", {{KEY_ESC, 1}, {KEY_BACKSPACE, 1}, {KEY_BACKSPACE, 0}, {KEY_ENTER, 1}}, true},
        ChordCase{
            "WithRepeats",
            {{KEY_ESC, 1}, {KEY_ESC, 2}, {KEY_BACKSPACE, 1}, {KEY_BACKSPACE, 2}, {KEY_KPENTER, 1}},
            true},
        ChordCase{
            "EscLetGo", {{KEY_ESC, 1}, {KEY_BACKSPACE, 1}, {KEY_ESC, 0}, {KEY_ENTER, 1}}, false},
        ChordCase{"OtherKeyBetween",
                  {{KEY_ESC, 1}, {KEY_BACKSPACE, 1}, {KEY_A, 1}, {KEY_ENTER, 1}},
                  false},
        ChordCase{"WrongOrder", {{KEY_ESC, 1}, {KEY_ENTER, 1}, {KEY_BACKSPACE, 1}}, false},
        ChordCase{"WithoutEsc", {{KEY_BACKSPACE, 1}, {KEY_ENTER, 1}}, false},
        ChordCase{
            "AgainAfterAFalseStart",
            {{KEY_ESC, 1}, {KEY_BACKSPACE, 1}, {KEY_A, 1}, {KEY_BACKSPACE, 1}, {KEY_ENTER, 1}},
            true}),
    [](const testing::TestParamInfo<ChordCase>& info) { return info.param.name; });

}  // namespace
