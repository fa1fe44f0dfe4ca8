// How coarse the colours of a display without a palette are: 8 on displays
// reporting a 16-bit brush count, else 1; 0 until such a display was seen.
#pragma once

extern int DeviceColourStep;
