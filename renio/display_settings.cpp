/*
 * Sets the dither and block-size defaults and leaves the other fields untouched.
 */
#include "renio/display_settings.h"

void SetDisplayDefaults(DisplaySettings* display) {
  display->DitherMode = kDefaultDitherMode;
  display->DitherAmplitude = kDefaultDitherAmplitude;
  display->BlockWidth = 1;
  display->BlockHeight = 1;
}
