// ByteRun1 (PackBits) rows of IFF pictures.
#pragma once

#include <cstdint>

// Decodes one row of rowBytes bytes from at most `available` bytes; both
// positions advance. 0 when the row was decoded, 1 on malformed data (a run
// or copy that needs more input than there is, or crosses the row's end).
int UnpackRow(const std::uint8_t** from, std::uint8_t** to, int available, int rowBytes);
