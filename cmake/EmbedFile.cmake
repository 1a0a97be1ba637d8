file(READ "${IN}" hex HEX)
string(LENGTH "${hex}" hexlen)
math(EXPR size "${hexlen} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
string(REGEX REPLACE "(0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,)" "\\1\n" bytes "${bytes}")
file(WRITE "${OUT}.tmp"
"#include <string_view>\n"
"namespace kesr {\n"
"namespace { const unsigned char kData[] = {\n${bytes}0};\n}\n"
"std::string_view ${SYMBOL}() { return {reinterpret_cast<const char*>(kData), ${size}}; }\n"
"}\n")
file(RENAME "${OUT}.tmp" "${OUT}")
