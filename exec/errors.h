// Error codes raised through the error channel and handed back by the
// picture-reader dispatch.
#pragma once

constexpr int ErrUnsupported = 2026;   // kind or variant not supported
constexpr int ErrBadStructure = 2044;  // container parse did not end cleanly
constexpr int ErrNoMemory = 2058;      // out of memory, or a reader returned nothing
constexpr int ErrShortData = 2060;     // image data shorter than the picture needs
constexpr int ErrCannotOpen = 2066;    // file cannot be opened (detail: its name)
