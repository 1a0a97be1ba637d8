#include <cstdio>
#include <string_view>

int main(int argc, char* argv[])
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: kesr-cli COMMAND ...\n");
        return 2;
    }
    std::fprintf(stderr, "kesr-cli: unknown command %s\n", argv[1]);
    return 2;
}
