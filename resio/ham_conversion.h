// Hold-and-modify pictures turned at load time into planar true colour, so
// that showing them needs only the true-colour pixel function.
#pragma once

#include "resio/picture.h"

// Depths whose control bits the conversion knows.
constexpr bool IsHoldAndModifyDepth(int depth) { return depth >= 3 && depth <= 8; }

// Replaces the file's planes and colour table by three groups of Depth - 2
// planes. 1, or 0 after releasing the planes and the colour table.
int ConvertHoldAndModify(Picture* picture);
