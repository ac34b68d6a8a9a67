// The stb code the SDL backend calls. On the desktop Debian's libstb carries it; the web build
// compiles it from the same package's headers.
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>
