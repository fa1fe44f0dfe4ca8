#include "tests/renio/view_window.h"

#include <stdexcept>

#include "platform/gdi.h"
#include "platform/testing.h"
#include "renio/device_colour_step.h"
#include "renio/noise.h"
#include "renio/offscreen.h"
#include "renio/packed_dib.h"
#include "renio/window_palette.h"

namespace renio_test {
namespace {

constexpr char kClassName[] = "RenioTestWindow";
ViewWindow* current = nullptr;

std::vector<Rgb> ToRgb(const std::vector<unsigned char>& bytes) {
  std::vector<Rgb> out(bytes.size() / 3);
  for (std::size_t i = 0; i < out.size(); ++i) out[i] = Rgb{bytes[3 * i], bytes[3 * i + 1], bytes[3 * i + 2]};
  return out;
}

}  // namespace

void ResetDrawingState(platform::DisplayKind kind) {
  platform::testing::Reset();
  platform::SetDisplayKind(kind);
  CurrentPicture = nullptr;
  Scale = 1;
  PaletteDevice = 0;
  OutputAbort = 0;
  InfoWindow = nullptr;
  FreeDib(CurrentDib);
  CurrentDib = nullptr;
  DeviceColourStep = 0;
  NoiseCounter = 0;
  NoiseStep = 0;
}

ViewWindow::ViewWindow(int width, int height) {
  if (current != nullptr) throw std::logic_error("one ViewWindow at a time");
  current = this;
  WNDCLASSA windowClass = {};
  windowClass.style = CS_OWNDC;
  windowClass.lpfnWndProc = Procedure;
  windowClass.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<UINT_PTR>(COLOR_WINDOW + 1));
  windowClass.lpszClassName = kClassName;
  RegisterClassA(&windowClass);
  window_ = CreateWindowExA(0, kClassName, "Vistrel", WS_POPUP, 0, 0, width, height, nullptr, nullptr, nullptr,
                            nullptr);
  if (window_ == nullptr) {
    current = nullptr;
    throw std::runtime_error("test window not created");
  }
  view_.Settings = &settings_;
  view_.Window = window_;
  SetDisplayDefaults(&settings_.Display);
  ClassifyPaletteDevice(window_);
  WindowPaletteState = &paletteState_;
  CreateWindowPalette(window_);
  RECT client = {0, 0, 0, 0};
  GetClientRect(window_, &client);
  settings_.ClientWidth = settings_.Display.Columns = static_cast<std::int16_t>(client.right);
  settings_.ClientHeight = settings_.Display.Rows = static_cast<std::int16_t>(client.bottom);
  CreateOffscreen(&view_);
  ShowWindow(window_, SW_SHOWNORMAL);
  SetForegroundWindow(window_);
  Pump();
}

ViewWindow::~ViewWindow() {
  FreeDib(CurrentDib);
  CurrentDib = nullptr;
  DestroyOffscreen(&view_);
  ReleaseWindowPalette(window_);
  WindowPaletteState = nullptr;
  DestroyWindow(window_);
  UnregisterClassA(kClassName, nullptr);
  CurrentPicture = nullptr;
  current = nullptr;
}

std::vector<Rgb> ViewWindow::WindowPixels() const {
  int w = 0, h = 0;
  std::vector<unsigned char> rgb;
  platform::testing::ReadWindowPixels(window_, &w, &h, &rgb);
  return ToRgb(rgb);
}

std::vector<Rgb> ViewWindow::OffscreenPixels() const {
  int w = 0, h = 0;
  std::vector<unsigned char> rgb;
  if (view_.OffscreenBitmap != nullptr) platform::testing::ReadBitmapPixels(view_.OffscreenBitmap, &w, &h, &rgb);
  return ToRgb(rgb);
}

void ViewWindow::Pump() {
  MSG message;
  while (PeekMessageA(&message, window_, 0, 0, PM_REMOVE)) {
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
}

LRESULT ViewWindow::Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  ViewWindow* self = current;
  if (self != nullptr && self->window_ == window) {
    if (self->onMessage && self->onMessage(message, wParam, lParam)) return 0;
    switch (message) {
      case WM_PAINT: {
        PAINTSTRUCT paint;
        self->view_.WindowDC = BeginPaint(window, &paint);
        CopyOffscreenToWindow(&self->view_);
        EndPaint(window, &paint);
        return 0;
      }
      case WM_CHAR:
        if (wParam == ' ') OutputAbort = 1;
        return 0;
      default: break;
    }
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

}  // namespace renio_test
