// The hub's open pipeline on a demo save, next to the costs it is measured against:
// one checksum pass over the image and one copy of the image.
#include <benchmark/benchmark.h>

#include "DemoGame.h"
#include "core/CharTables.h"
#include "records/ImageOps.h"
#include "hub/OpenSave.h"

namespace {

using namespace kesr;

// The demo slot with gaps: its opening moves records, the worst case of the demo folder.
const SaveImage& demoSave()
{
    static const SaveImage image = demo::makeDemoSave(demo::kSlotWithGaps);
    return image;
}

const SaveImage& openedDemoSave()
{
    static const SaveImage image = [] {
        SaveImage opened = demoSave();
        prepareOpenedImage(opened, CharTables());
        return opened;
    }();
    return image;
}

void copyImage(benchmark::State& state)
{
    const SaveImage& source = demoSave();
    for (auto _ : state) {
        SaveImage copy = source;
        benchmark::DoNotOptimize(copy.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * SaveImage::kSize));
}
BENCHMARK(copyImage);

void checksumPass(benchmark::State& state)
{
    const SaveImage& source = demoSave();
    for (auto _ : state)
        benchmark::DoNotOptimize(checksum(source));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * SaveImage::kSize));
}
BENCHMARK(checksumPass);

// The byte-at-a-time table the eight-byte form replaced, in the same run.
void checksumBytewisePass(benchmark::State& state)
{
    const SaveImage& source = demoSave();
    for (auto _ : state)
        benchmark::DoNotOptimize(checksumBytewise(source.bytes()));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * SaveImage::kSize));
}
BENCHMARK(checksumBytewisePass);

// prepareOpenedImage on a fresh copy each iteration; the copy is not timed.
void openPipeline(benchmark::State& state)
{
    const SaveImage& source = demoSave();
    const CharTables tables;
    SaveImage image = source;
    for (auto _ : state) {
        state.PauseTiming();
        image = source;
        state.ResumeTiming();
        prepareOpenedImage(image, tables);
        benchmark::DoNotOptimize(image.data());
    }
}
BENCHMARK(openPipeline);

// The same with the copy timed, for a check on the pause overhead.
void copyAndOpenPipeline(benchmark::State& state)
{
    const SaveImage& source = demoSave();
    const CharTables tables;
    for (auto _ : state) {
        SaveImage image = source;
        prepareOpenedImage(image, tables);
        benchmark::DoNotOptimize(image.data());
    }
}
BENCHMARK(copyAndOpenPipeline);

// The steps of the pipeline one by one, to see where its time goes.
void stepConvertNames(benchmark::State& state)
{
    const CharTables tables;
    SaveImage image = demoSave();
    for (auto _ : state) {
        convertNames(image, tables, ConvertDirection::ToDisplay);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(stepConvertNames);

void stepCompactStars(benchmark::State& state)
{
    SaveImage image = openedDemoSave();
    for (auto _ : state) {
        compactStars(image, true);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(stepCompactStars);

void stepCompactPlanets(benchmark::State& state)
{
    SaveImage image = openedDemoSave();
    for (auto _ : state) {
        compactPlanets(image, true);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(stepCompactPlanets);

// What a save does: compaction without force and a converted copy.
void savePath(benchmark::State& state)
{
    const CharTables tables;
    SaveImage image = openedDemoSave();
    for (auto _ : state) {
        SaveImage saved = imageForSaving(image, tables);
        benchmark::DoNotOptimize(saved.data());
    }
}
BENCHMARK(savePath);

} // namespace

BENCHMARK_MAIN();
