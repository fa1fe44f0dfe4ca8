#include "platform/fltk/key_map.h"

#include <FL/Enumerations.H>
#include <FL/Fl.H>

#include "platform/user.h"

namespace platform::detail::fltk {
namespace {

struct KeyEntry {
  int key;
  UINT virtualKey;
  char character;  // what the key types whatever the text says; 0: the text decides
};

constexpr KeyEntry kKeys[] = {
    {FL_BackSpace, VK_BACK, '\b'},    {FL_Tab, VK_TAB, '\t'},         {FL_Enter, VK_RETURN, '\r'},
    {FL_KP_Enter, VK_RETURN, '\r'},   {FL_Escape, VK_ESCAPE, 27},     {' ', VK_SPACE, ' '},
    {FL_Left, VK_LEFT, 0},            {FL_Up, VK_UP, 0},              {FL_Right, VK_RIGHT, 0},
    {FL_Down, VK_DOWN, 0},            {FL_Home, VK_HOME, 0},          {FL_End, VK_END, 0},
    {FL_Page_Up, VK_PRIOR, 0},        {FL_Page_Down, VK_NEXT, 0},     {FL_Insert, VK_INSERT, 0},
    {FL_Delete, VK_DELETE, 0},        {FL_Shift_L, VK_SHIFT, 0},      {FL_Shift_R, VK_SHIFT, 0},
    {FL_Control_L, VK_CONTROL, 0},    {FL_Control_R, VK_CONTROL, 0},  {FL_Alt_L, VK_MENU, 0},
    {FL_Alt_R, VK_MENU, 0},
};

// Punctuation has keys of its own, which must not be taken for the navigation
// keys whose codes its ASCII values share ('-' is VK_INSERT's 0x2D, '.' VK_DELETE's).
struct PunctuationKey {
  char key;
  UINT virtualKey;
};

constexpr PunctuationKey kPunctuation[] = {
    {';', VK_OEM_1},      {'=', VK_OEM_PLUS}, {',', VK_OEM_COMMA}, {'-', VK_OEM_MINUS},
    {'.', VK_OEM_PERIOD}, {'/', VK_OEM_2},    {'`', VK_OEM_3},     {'[', VK_OEM_4},
    {'\\', VK_OEM_5},     {']', VK_OEM_6},    {'\'', VK_OEM_7},
};

struct KeypadKey {
  char key;
  UINT virtualKey;
};

constexpr KeypadKey kKeypad[] = {
    {'*', VK_MULTIPLY}, {'+', VK_ADD}, {'-', VK_SUBTRACT}, {'.', VK_DECIMAL}, {'/', VK_DIVIDE},
};

char TypedCharacter(std::string_view text) {
  return text.size() == 1 && static_cast<unsigned char>(text[0]) >= 32 && text[0] != 127 ? text[0] : 0;
}

}  // namespace

UINT VirtualKeyOf(int key, std::string_view text, char* character) {
  *character = 0;
  for (const KeyEntry& entry : kKeys) {
    if (entry.key == key) {
      *character = entry.character;
      return entry.virtualKey;
    }
  }
  if (key > FL_F && key <= FL_F_Last && key - FL_F <= 24) return VK_F1 + static_cast<UINT>(key - FL_F - 1);
  *character = TypedCharacter(text);
  if (key >= FL_KP && key <= FL_KP_Last) {
    int typed = key - FL_KP;
    if (typed >= '0' && typed <= '9') return VK_NUMPAD0 + static_cast<UINT>(typed - '0');
    for (const KeypadKey& entry : kKeypad)
      if (entry.key == typed) return entry.virtualKey;
    return 0;
  }
  if (key >= 'a' && key <= 'z') return static_cast<UINT>(key - 'a' + 'A');
  if (key >= '0' && key <= '9') return static_cast<UINT>(key);
  for (const PunctuationKey& entry : kPunctuation)
    if (entry.key == key) return entry.virtualKey;
  // A key of another layout that types a character: the character, under a
  // key code of no navigation key ('(' would otherwise be VK_DOWN's 0x28).
  return *character != 0 ? VK_PACKET : 0;
}

UINT VirtualKeyOfEvent(char* character) {
  const char* text = Fl::event_text();
  std::string_view typed = text != nullptr ? std::string_view(text, static_cast<std::size_t>(std::max(0, Fl::event_length())))
                                           : std::string_view{};
  return VirtualKeyOf(Fl::event_key(), typed, character);
}

}  // namespace platform::detail::fltk
