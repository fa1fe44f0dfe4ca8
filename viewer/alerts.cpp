/*
 * Modal boxes under one caption; the questions return true only for Retry or Yes, so a box that
 * fails counts as refusal.
 */
#include "viewer/alerts.h"

#include "platform/user.h"
#include "viewer/identifiers.h"

void ShowError(HWND owner, const char* text) { MessageBoxA(owner, text, kCaption, MB_OK | MB_ICONERROR); }

bool AskRetry(const char* text) {
  return MessageBoxA(nullptr, text, kCaption, MB_RETRYCANCEL | MB_ICONERROR) == IDRETRY;
}

bool AskYes(HWND owner, const char* text) {
  return MessageBoxA(owner, text, kCaption, MB_YESNO | MB_ICONQUESTION) == IDYES;
}
