// vistrel --help and --version.
#include <cstdio>

#include "viewer/cli/commands.h"

int RunHelpCommand(int /*argc*/, char** /*argv*/) {
  std::printf(
      "Usage: vistrel [option...] [picture | pattern | directory | @listfile ...]\n"
      "       vistrel --info FILE...\n"
      "       vistrel --export FILE OUT.png|OUT.ppm\n"
      "       vistrel --render FILE OUT.png [-1|-2|-3|-4] [--display=KIND]\n"
      "\n"
      "Shows IFF ILBM, BMP, PCX and TGA pictures and plays lists of them as a slide show.\n"
      "Names are added to the file list in order: a picture as it is (also one the readers\n"
      "refuse: a file that is not text), any other file is read as a list file (one name per\n"
      "line), a pattern with * or ? adds every match, and a directory adds its pictures.\n"
      "\n"
      "  -1 -2 -3 -4         show pictures at full, half, third or quarter size\n"
      "  -dSECONDS           wait this long after each picture is drawn (default 5)\n"
      "  -rCOUNT             play the list COUNT times (default 1; -r-1 until Stop)\n"
      "  -R                  directories named after it add the pictures below them too\n"
      "  @LISTFILE           read a list file\n"
      "  --info FILE...      print type, size, bits/pixel, bit planes and palette of each picture\n"
      "  --export FILE OUT   write the picture as read to OUT (.png or .ppm)\n"
      "  --render FILE OUT   draw the picture as the window shows it and save it as PNG\n"
      "  --display=KIND      emulate a display: truecolor, hicolor, palette256 or palette16\n"
      "  --headless          run without a display\n"
      "  --help              show this summary\n"
      "  --version           show the version\n"
      "\n"
      "Keys of the window:\n"
      "  Right, Page Down, n       next picture now (also when the show is stopped or ended)\n"
      "  Left, Page Up, p, BackSpace  previous picture\n"
      "  Home, End                 first, last picture of the list\n"
      "  + -                       next larger, smaller size (full, 1/2, 1/3, 1/4)\n"
      "  f, F11                    full screen on and off\n"
      "  q, Escape                 quit (Escape leaves full screen first)\n"
      "  space                     stop drawing the picture\n"
      "The mouse wheel turned down shows the next picture, turned up the previous one. In a\n"
      "running show the left mouse button goes backward, the right one forward.\n"
      "\n"
      "Settings live in ~/.config/orvo/vistrel.ini;\n"
      "pictures not found under their name are looked for along the TexturesPaths\n"
      "directories of orvo.ini (section Paths; default ./textures).\n");
  return kExitSuccess;
}

int RunVersionCommand(int /*argc*/, char** /*argv*/) {
  std::printf("vistrel %s\n", VISTREL_VERSION);
  return kExitSuccess;
}
