// The converter dialog's resource name and control ids.
#pragma once

namespace converter {

inline constexpr const char* kConverterDialogName = "DLG_TESSARY";

inline constexpr int kExitButton = 200;
inline constexpr int kConvertButton = 201;
inline constexpr int kSourceField = 202;
inline constexpr int kSourceFindButton = 203;
inline constexpr int kOutputField = 204;
inline constexpr int kOutputFindButton = 205;
inline constexpr int kScaleField = 206;
inline constexpr int kStatusLine = 207;    // status line 1: messages
inline constexpr int kProgressLine = 208;  // status line 2: count and result
inline constexpr int kCancelButton = 209;

}  // namespace converter
