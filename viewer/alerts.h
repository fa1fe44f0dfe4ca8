// The message boxes the user sees: caption "Vistrel", and their texts.
//
//   texts       every text a box of the viewer shows
//   ShowError   an error box with OK
//   AskRetry    an error box with Retry and Cancel
//   AskYes      the question box with Yes and No
//   ShowCannotLoad  "Cannot load file" with the file's name
#pragma once

#include <string>

#include "platform/types.h"
#include "platform/user.h"
#include "resio/pixel_budget.h"
#include "viewer/identifiers.h"

constexpr const char* kInvalidOption = "Invalid option";
constexpr const char* kCannotOpenScript = "Cannot open script file";
constexpr const char* kOutOfMemory = "Out of memory";
constexpr const char* kCannotLoadFile = "Cannot load file";
constexpr const char* kCannotOpenForWriting = "Cannot open file for writing";
constexpr const char* kFileWriteError = "File write error";
constexpr const char* kUnsavableNames =
    "The list is not saved: these names would not read back from a list file\n"
    "(they end in white space or hold a line feed):";
constexpr const char* kSettingsUnreadable =
    "The settings file cannot be read, so it is not rewritten: the directory is not remembered";
constexpr const char* kSettingsNotWritten = "The settings file cannot be written: the directory is not remembered";
constexpr const char* kDirectoryNotStorable = "A directory whose name holds a line break cannot be remembered";
constexpr const char* kNameTooLong = "File name too long (a name holds at most 255 characters)";
constexpr const char* kClearQuestion = "Are you sure you want to clear all\nfiles from the file list";
constexpr const char* kRegisterClassFailed = "RegisterClass failed";
constexpr const char* kWindowCreationFailed = "Window creation failed";
constexpr const char* kCannotAllocateBitmap = "Cannot allocate bitmap";

inline void ShowError(HWND owner, const char* text) { MessageBoxA(owner, text, kCaption, MB_OK | MB_ICONERROR); }

// True for Retry.
inline bool AskRetry(const char* text) {
  return MessageBoxA(nullptr, text, kCaption, MB_RETRYCANCEL | MB_ICONERROR) == IDRETRY;
}

// True for Yes.
inline bool AskYes(HWND owner, const char* text) {
  return MessageBoxA(owner, text, kCaption, MB_YESNO | MB_ICONQUESTION) == IDYES;
}

// What follows "Cannot load file" when the picture was refused for its size
// (no pixels, or more than MaxPixels allows); empty otherwise.
inline std::string LoadRefusalText() {
  const LoadRefusal& refusal = LastLoadRefusal();
  return refusal.reason == SizeRefusal::None ? std::string() : DescribeLoadRefusal(refusal);
}

// The name on a line of its own under the text, so the person knows which
// file of a list failed, and the reason when the picture's size was it.
inline void ShowCannotLoad(HWND owner, const char* name) {
  std::string text = std::string(kCannotLoadFile) + "\n" + name;
  std::string reason = LoadRefusalText();
  if (!reason.empty()) {
    reason[0] = static_cast<char>(reason[0] - 'a' + 'A');
    text += "\n" + reason;
  }
  ShowError(owner, text.c_str());
}
