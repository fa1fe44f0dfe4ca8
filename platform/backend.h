// Choosing the backend and the emulated display at start-up.
#pragma once

namespace platform {

enum class Backend { Headless, Desktop };
enum class DisplayKind { TrueColor, HiColor, Palette256, Palette16 };

// Takes the layer's own options (--display=KIND, --headless) out of the
// argument vector and chooses the backend. Returns false, with a message in
// *error, when an option is malformed. A program linked with the desktop
// backend (platform_fltk) gets it when a display can be opened, unless
// --headless was given; one linked with the test backend is always headless.
bool Start(int* argc, char** argv, const char** error);
// For commands that never open a window: Start then chooses the headless
// backend even when a display could be opened, and never opens one.
void PreferHeadless();

Backend CurrentBackend();
DisplayKind CurrentDisplayKind();
void SetDisplayKind(DisplayKind kind);
bool ParseDisplayKind(const char* text, DisplayKind* kind);
const char* DisplayKindName(DisplayKind kind);

}  // namespace platform
