#pragma once

#include "platform/Geometry.h"

// A key's or a view's rectangle in pixels; right and bottom are exclusive. The same rectangle as
// the rest of the program uses (LumoUI's CRect converts from it).
using KeyRect = platform::Rect;

// The rectangle at (x, y) of size w x h. Sums beyond the int range are clamped, so absurd numbers
// in a file give an absurd rectangle rather than an overflow.
KeyRect MakeKeyRect(int x, int y, int w, int h);
