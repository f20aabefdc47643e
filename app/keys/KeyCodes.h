#pragma once

// Recorded macro items keep the key's virtual-key code; the keyboard and the virtual devices take
// HID usages. Codes 232 to 249 are the program's own numbers for media and browser functions, and
// 175 stands for the Fn key.

// The HID usage of a stored virtual-key code; 0 for a code the table does not list.
int HidUsageOfVirtualKey(int virtual_key);
