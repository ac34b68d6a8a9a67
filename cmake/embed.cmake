# Turns a file into a C++ source holding its bytes: EmbeddedLevelsJson().
file(READ ${IN} hex HEX)
string(LENGTH "${hex}" len)
math(EXPR size "${len} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
file(WRITE ${OUT} "// Generated from assets/levels.json; do not edit.\n#include <string_view>\nnamespace {\nconst unsigned char kData[] = {${bytes}0};\n}\nstd::string_view EmbeddedLevelsJson() { return {reinterpret_cast<const char*>(kData), ${size}}; }\n")
