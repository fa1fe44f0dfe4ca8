// vistrel --help and --version.
#include <cstdio>

#include "viewer/cli/commands.h"

int RunHelpCommand(int /*argc*/, char** /*argv*/) {
  std::printf(
      "Usage: vistrel [option...] [picture | pattern | @listfile ...]\n"
      "       vistrel --info FILE...\n"
      "       vistrel --export FILE OUT.png|OUT.ppm\n"
      "\n"
      "Shows IFF ILBM, BMP, PCX and TGA pictures and plays lists of them as a slide show.\n"
      "\n"
      "  --info FILE...      print type, size, bits/pixel, bit planes and palette of each picture\n"
      "  --export FILE OUT   write the picture as read to OUT (.png or .ppm)\n"
      "  --display=KIND      emulate a display: truecolor, hicolor, palette256 or palette16\n"
      "  --headless          run without a display\n"
      "  --help              show this summary\n"
      "  --version           show the version\n"
      "\n"
      "Pictures not found under their name are looked for along the TexturesPaths directories\n"
      "of orvo.ini (section Paths; default ./textures).\n");
  return kExitSuccess;
}

int RunVersionCommand(int /*argc*/, char** /*argv*/) {
  std::printf("vistrel %s\n", VISTREL_VERSION);
  return kExitSuccess;
}
