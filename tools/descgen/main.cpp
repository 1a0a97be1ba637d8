// kesr-descgen: writes the description files Kesr_DescGer.lng and Kesr_DescEng.lng
// from the editor's tables, the names of resources/Kesr.lng and the notes beside this file.
#include <cstdio>
#include <string>

#include "DescriptionFiles.h"

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fputs("usage: kesr-descgen <source-folder> <out-folder>\n", stderr);
        return 2;
    }
    const std::string error = kesr::descgen::writeDescriptionFiles(argv[1], argv[2]);
    if (!error.empty()) {
        std::fprintf(stderr, "kesr-descgen: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
