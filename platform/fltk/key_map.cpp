#include "platform/fltk/key_map.h"

#include <FL/Enumerations.H>
#include <FL/Fl.H>

#include "platform/user.h"

namespace platform::detail::fltk {
namespace {

struct KeyEntry {
  int key;
  UINT virtualKey;
  char character;
};

constexpr KeyEntry kKeys[] = {
    {FL_BackSpace, VK_BACK, '\b'}, {FL_Tab, VK_TAB, '\t'},     {FL_Enter, VK_RETURN, '\r'},
    {FL_KP_Enter, VK_RETURN, '\r'}, {FL_Escape, VK_ESCAPE, 27}, {' ', VK_SPACE, ' '},
    {FL_Left, VK_LEFT, 0},          {FL_Up, VK_UP, 0},          {FL_Right, VK_RIGHT, 0},
    {FL_Down, VK_DOWN, 0},          {FL_Home, VK_HOME, 0},      {FL_End, VK_END, 0},
    {FL_Delete, VK_DELETE, 0},      {FL_Shift_L, VK_SHIFT, 0},  {FL_Shift_R, VK_SHIFT, 0},
    {FL_Control_L, VK_CONTROL, 0},  {FL_Control_R, VK_CONTROL, 0}, {FL_Alt_L, VK_MENU, 0},
    {FL_Alt_R, VK_MENU, 0},
};

}  // namespace

UINT VirtualKeyOfEvent(char* character) {
  int key = Fl::event_key();
  *character = 0;
  for (const KeyEntry& entry : kKeys) {
    if (entry.key == key) {
      *character = entry.character;
      return entry.virtualKey;
    }
  }
  if (key > FL_F && key <= FL_F_Last && key - FL_F <= 24) return VK_F1 + static_cast<UINT>(key - FL_F - 1);
  const char* text = Fl::event_text();
  if (Fl::event_length() == 1 && text != nullptr && static_cast<unsigned char>(text[0]) >= 32) *character = text[0];
  if (key >= 'a' && key <= 'z') return static_cast<UINT>(key - 'a' + 'A');
  if (key >= '0' && key <= '9') return static_cast<UINT>(key);
  if (key > 32 && key < 127) return static_cast<UINT>(key);
  return *character != 0 ? static_cast<UINT>(static_cast<unsigned char>(*character)) : 0;
}

}  // namespace platform::detail::fltk
