// Writes the program's built-in texts as a C++ source: the table a start would
// otherwise parse from the built-in source, in Windows-1252.
//
//   kesr-textgen BUILTIN_SOURCE OUTPUT_CPP

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <string_view>

#include "core/LanguageTable.h"

namespace {

// A C++ string literal of the bytes as they stand; octal escapes take at most three
// digits, so no byte after one can be read as part of it.
std::string literal(std::string_view bytes)
{
    std::string out = "\"";
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte == '"' || byte == '\\' || byte == '?') {
            out += '\\';
            out += c;
        } else if (byte >= 0x20 && byte < 0x7F) {
            out += c;
        } else {
            char escaped[5];
            std::snprintf(escaped, sizeof escaped, "\\%03o", byte);
            out += escaped;
        }
    }
    out += '"';
    return out;
}

// A list as its texts laid end to end (`<name>Chars`) and where each ends
// (`<name>Ends`): plain bytes and numbers, which the loader need not relocate.
void writeList(std::ostream& out, const std::string& name, const kesr::LanguageTable& table, int first, int end)
{
    out << "constexpr char " << name << "Chars[] =\n";
    std::size_t length = 0;
    std::ostringstream ends;
    for (int n = first; n < end; ++n) {
        out << "    " << literal(table.text(n)) << "\n";
        length += table.text(n).size();
        ends << "    " << length << ",\n";
    }
    out << "    \"\";\n";
    out << "constexpr std::uint32_t " << name << "Ends[] = {\n" << ends.str() << "    0};\n";
    out << "constexpr std::size_t " << name << "Count = " << (end - first) << ";\n";
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::cerr << "usage: kesr-textgen BUILTIN_SOURCE OUTPUT_CPP\n";
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::cerr << "kesr-textgen: cannot read " << argv[1] << "\n";
        return 1;
    }
    std::stringstream source;
    source << in.rdbuf();
    kesr::LanguageTable table;
    table.build(source.str(), 1);
    int addedEnd = kesr::LanguageTable::kFirstAdded;
    while (table.has(addedEnd))
        ++addedEnd;

    std::ostringstream out;
    out << "// Made by kesr-textgen from " << std::filesystem::path(argv[1]).filename().string() << "; do not edit.\n"
        << "#include \"core/BuiltinTexts.h\"\n\n#include <cstddef>\n#include <cstdint>\n\n"
        << "namespace kesr {\n\nnamespace {\n\n";
    // Each list of ends closes with an unused 0, so that an empty list is still an array.
    writeList(out, "kInterface", table, 0, table.size());
    writeList(out, "kAdded", table, kesr::LanguageTable::kFirstAdded, addedEnd);
    const kesr::LanguageTraits& traits = table.traits();
    out << "\n} // namespace\n\n"
        << "BuiltinTextList builtinInterfaceTexts()\n{\n"
        << "    return {std::string_view(kInterfaceChars, sizeof kInterfaceChars - 1), {kInterfaceEnds, "
           "kInterfaceCount}};\n}\n"
        << "BuiltinTextList builtinAddedTexts()\n{\n"
        << "    return {std::string_view(kAddedChars, sizeof kAddedChars - 1), {kAddedEnds, kAddedCount}};\n}\n\n"
        << "LanguageTraits builtinTraits()\n{\n    LanguageTraits traits;\n"
        << "    traits.code = " << literal(traits.code) << ";\n"
        << "    traits.thousandsSeparator = std::string_view(" << literal(traits.thousandsSeparator) << ", "
        << traits.thousandsSeparator.size() << ");\n"
        << "    traits.descriptionFile = " << literal(traits.descriptionFile) << ";\n"
        << "    return traits;\n}\n\n} // namespace kesr\n";

    const std::string text = out.str();
    std::ofstream file(argv[2], std::ios::binary | std::ios::trunc);
    file << text;
    file.close();
    if (!file) {
        std::cerr << "kesr-textgen: cannot write " << argv[2] << "\n";
        return 1;
    }
    return 0;
}
