/*
 * Maps a virtual-key code to its HID usage. It tries the runs of consecutive codes first and then
 * the single pairs, and gives 0 for a code found in neither.
 */
#include "app/keys/KeyCodes.h"

namespace {

// A run maps first_key to first_usage and each following key to the next usage, up to last_key.
struct Span {
  int first_key;
  int last_key;
  int first_usage;
};

// Runs of consecutive virtual-key codes with consecutive usages.
constexpr Span kRuns[] = {
    {65, 90, 4},      // A to Z
    {49, 57, 30},     // 1 to 9
    {112, 123, 58},   // F1 to F12
    {124, 135, 104},  // F13 to F24
    {97, 105, 89},    // keypad 1 to 9
    {136, 139, 136},
};

struct Single {
  int key;
  int usage;
};

constexpr Single kSingles[] = {
    {48, 39},   {13, 40},   {27, 41},   {8, 42},    {9, 43},    {32, 44},   {189, 45},  {187, 46},
    {219, 47},  {221, 48},  {220, 49},  {666, 50},  {186, 51},  {222, 52},  {192, 53},  {188, 54},
    {190, 55},  {191, 56},  {20, 57},   {44, 70},   {145, 71},  {19, 72},   {45, 73},   {36, 74},
    {33, 75},   {46, 76},   {35, 77},   {34, 78},   {39, 79},   {37, 80},   {40, 81},   {38, 82},
    {144, 83},  {111, 84},  {106, 85},  {109, 86},  {107, 87},  {108, 88},  {96, 98},   {110, 99},
    {162, 224}, {160, 225}, {164, 226}, {91, 227},  {163, 228}, {161, 229}, {165, 230}, {92, 231},
    {93, 101},  {226, 100}, {254, 175}, {173, 235}, {174, 233}, {175, 234}, {176, 239}, {177, 237},
    {178, 236}, {179, 238}, {166, 243}, {167, 244}, {168, 246}, {169, 245}, {170, 247}, {171, 248},
    {172, 241}, {180, 240}, {181, 232}, {182, 249}, {183, 242},
};

}  // namespace

int HidUsageOfVirtualKey(int virtual_key) {
  for (const Span& run : kRuns) {
    if (virtual_key >= run.first_key && virtual_key <= run.last_key)
      return run.first_usage + (virtual_key - run.first_key);
  }
  for (const Single& single : kSingles) {
    if (single.key == virtual_key) return single.usage;
  }
  // No entry in either table has usage 0, so 0 marks a code without a mapping.
  return 0;
}
