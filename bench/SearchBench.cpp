// Searching a galaxy with every table full (1257 records) for one letter, which
// matches most names, next to one checksum pass over the same image in the same run.
#include <benchmark/benchmark.h>

#include "DemoGame.h"
#include "core/CharTables.h"
#include "records/ImageOps.h"
#include "core/LanguageTable.h"
#include "hub/Search.h"

namespace {

using namespace kesr;

const SaveImage& fullGalaxy()
{
    static const SaveImage image = demo::makeFullGalaxy();
    return image;
}

void searchFullGalaxyForOneLetter(benchmark::State& state)
{
    LanguageTable texts;
    texts.build(1);
    const CharTables chars;
    std::size_t hits = 0;
    for (auto _ : state) {
        const auto found = search::find(fullGalaxy(), texts, chars, "e");
        hits = found.size();
        benchmark::DoNotOptimize(found.data());
    }
    state.counters["hits"] = static_cast<double>(hits);
}
BENCHMARK(searchFullGalaxyForOneLetter)->Unit(benchmark::kMicrosecond);

void checksumPassBesideSearch(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(checksum(fullGalaxy()));
}
BENCHMARK(checksumPassBesideSearch)->Unit(benchmark::kMicrosecond);

} // namespace
