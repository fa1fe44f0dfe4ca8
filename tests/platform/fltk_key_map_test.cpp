// FLTK keys as the programs get them: the virtual key of each key, and the
// character it types. Punctuation must never pass for a navigation key.
#include <FL/Enumerations.H>
#include <gtest/gtest.h>

#include "platform/fltk/key_map.h"
#include "platform/user.h"

namespace {

using platform::detail::fltk::VirtualKeyOf;

TEST(FltkKeyMapTest, KeysBecomeTheirVirtualKeysAndCharacters) {
  struct Case {
    int key;
    const char* text;
    UINT virtualKey;
    char character;
  } cases[] = {
      {FL_Left, "", VK_LEFT, 0},        {FL_Right, "", VK_RIGHT, 0},    {FL_Up, "", VK_UP, 0},
      {FL_Down, "", VK_DOWN, 0},        {FL_Page_Up, "", VK_PRIOR, 0},  {FL_Page_Down, "", VK_NEXT, 0},
      {FL_Home, "", VK_HOME, 0},        {FL_End, "", VK_END, 0},        {FL_BackSpace, "\b", VK_BACK, '\b'},
      {FL_Escape, "\x1b", VK_ESCAPE, 27}, {FL_F + 11, "", VK_F11, 0},   {FL_F + 1, "", VK_F1, 0},
      {FL_Insert, "", VK_INSERT, 0},    {FL_Delete, "", VK_DELETE, 0},  {' ', " ", VK_SPACE, ' '},
      {'n', "n", 'N', 'n'},             {'n', "N", 'N', 'N'},           {'q', "q", 'Q', 'q'},
      {'7', "7", '7', '7'},             {'=', "+", VK_OEM_PLUS, '+'},   {'-', "-", VK_OEM_MINUS, '-'},
      {'.', ".", VK_OEM_PERIOD, '.'},   {',', ",", VK_OEM_COMMA, ','},  {'\'', "'", VK_OEM_7, '\''},
      {FL_KP + '+', "+", VK_ADD, '+'},  {FL_KP + '-', "-", VK_SUBTRACT, '-'}, {FL_KP + '5', "5", VK_NUMPAD0 + 5, '5'},
      {FL_KP_Enter, "\r", VK_RETURN, '\r'},
      // Keys of other layouts that type characters whose codes are navigation keys' ('(' is VK_DOWN's).
      {'(', "(", VK_PACKET, '('},       {'!', "!", VK_PACKET, '!'},     {0xe9, "\xc3\xa9", 0, 0},
      {FL_Shift_L, "", VK_SHIFT, 0},    {0xfe03, "", 0, 0},
  };
  for (const Case& c : cases) {
    char character = 1;
    EXPECT_EQ(VirtualKeyOf(c.key, c.text, &character), c.virtualKey) << "key 0x" << std::hex << c.key;
    EXPECT_EQ(character, c.character) << "key 0x" << std::hex << c.key;
  }
}

}  // namespace
