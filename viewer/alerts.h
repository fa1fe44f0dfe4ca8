// The message boxes the user sees: caption "Vistrel", and their texts.
#pragma once

#include "platform/types.h"

constexpr const char* kInvalidOption = "Invalid option";
constexpr const char* kCannotOpenScript = "Cannot open script file";
constexpr const char* kOutOfMemory = "Out of memory";
constexpr const char* kCannotLoadFile = "Cannot load file";
constexpr const char* kCannotOpenForWriting = "Cannot open file for writing";
constexpr const char* kFileWriteError = "File write error";
constexpr const char* kNameTooLong = "File name too long (a name holds at most 255 characters)";
constexpr const char* kClearQuestion = "Are you sure you want to clear all\nfiles from the file list";
constexpr const char* kRegisterClassFailed = "RegisterClass failed";
constexpr const char* kWindowCreationFailed = "Window creation failed";

// An error box with an OK button.
void ShowError(HWND owner, const char* text);
// An error box with Retry and Cancel; true for Retry.
bool AskRetry(const char* text);
// The question box with Yes and No; true for Yes.
bool AskYes(HWND owner, const char* text);
