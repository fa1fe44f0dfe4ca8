// Basic types of the platform layer, shaped like the ones the programs were
// written against so their code reads the same here.
#pragma once

#include <cstddef>
#include <cstdint>

using BOOL = int;
using BYTE = std::uint8_t;
using WORD = std::uint16_t;
using DWORD = std::uint32_t;
using LONG = std::int32_t;
using UINT = unsigned int;
using INT_PTR = std::intptr_t;
using UINT_PTR = std::uintptr_t;
using ULONG_PTR = std::uintptr_t;
using LONG_PTR = std::intptr_t;
using WPARAM = UINT_PTR;
using LPARAM = LONG_PTR;
using LRESULT = LONG_PTR;
using SIZE_T = std::size_t;
using LPSTR = char*;
using LPCSTR = const char*;
using LPVOID = void*;
using HANDLE = void*;

#ifndef TRUE
#define TRUE 1
#endif
#ifndef FALSE
#define FALSE 0
#endif

// Opaque handle types: each is a distinct pointer type so they cannot be mixed up.
#define ORVO_DECLARE_HANDLE(name) \
  struct name##__;                \
  using name = name##__*
ORVO_DECLARE_HANDLE(HWND);
ORVO_DECLARE_HANDLE(HINSTANCE);
ORVO_DECLARE_HANDLE(HMENU);
ORVO_DECLARE_HANDLE(HICON);
ORVO_DECLARE_HANDLE(HCURSOR);
ORVO_DECLARE_HANDLE(HDC);
ORVO_DECLARE_HANDLE(HGDIOBJ);
ORVO_DECLARE_HANDLE(HDROP);
#undef ORVO_DECLARE_HANDLE

using HLOCAL = void*;
using HGLOBAL = void*;

struct RECT {
  LONG left;
  LONG top;
  LONG right;
  LONG bottom;
};

struct POINT {
  LONG x;
  LONG y;
};

constexpr int MAX_PATH = 260;
