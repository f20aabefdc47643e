#pragma once

// The program's own codes 232 to 249 for media and browser functions, and the HID consumer usages
// the virtual device sends for them: media player, volume down, volume up, mute, stop, previous
// track, play/pause, next track, mail, home, calculator, back, forward, stop, refresh, search,
// bookmarks, my computer.
constexpr int kFirstConsumerCode = 232;
constexpr int kLastConsumerCode = 249;

constexpr bool IsConsumerCode(int code) {
  return code >= kFirstConsumerCode && code <= kLastConsumerCode;
}

// The consumer usage of a code from 232 to 249; 0 for any other.
constexpr int ConsumerUsageOfCode(int code) {
  constexpr int kUsages[] = {0x0183, 0x00EA, 0x00E9, 0x00E2, 0x00B7, 0x00B6,
                             0x00CD, 0x00B5, 0x018A, 0x0223, 0x0192, 0x0224,
                             0x0225, 0x0226, 0x0227, 0x0221, 0x022A, 0x0194};
  return IsConsumerCode(code) ? kUsages[code - kFirstConsumerCode] : 0;
}

// The mouse button bit of a stored button value: 1 left, 3 right, 2 middle, 8 back, 7 forward
// give bits 0 to 4; -1 for any other value.
constexpr int MouseButtonBit(int value) {
  switch (value) {
    case 1:
      return 0;
    case 3:
      return 1;
    case 2:
      return 2;
    case 8:
      return 3;
    case 7:
      return 4;
    default:
      return -1;
  }
}
