// The peer: Debian's stb_image, built here with the same optimisation as our
// readers.
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_BMP
#define STBI_ONLY_TGA
#include <stb/stb_image.h>
