// Working out every star lane of a full galaxy (72 records, 20 of them black
// holes), next to one checksum pass over the image in the same run.
#include <benchmark/benchmark.h>

#include "records/ImageOps.h"
#include "records/ImageRecord.h"
#include "records/Record.h"
#include "map/Lanes.h"
#include "records/StarRecord.h"

namespace {

using namespace kesr;

const SaveImage& fullGalaxy()
{
    static const SaveImage image = [] {
        SaveImage galaxy;
        for (int i = 0; i < StarRecord::kLayout.capacity; ++i) {
            const RecordRef<StarRecord> star = record<StarRecord>(galaxy, i);
            StarRecord::makeNew(star);
            // A scattered grid over a factor-20 galaxy (1012 x 800).
            star.set(StarRecord::kX, static_cast<std::int16_t>((i * 137) % 1012));
            star.set(StarRecord::kY, static_cast<std::int16_t>((i * 251) % 800));
            if (i % 18 < 5) // 20 black holes
                star.set(StarRecord::kStarType, StarRecord::kBlackHole);
        }
        record<ImageRecord>(galaxy).set(ImageRecord::kStarCount, StarRecord::kLayout.capacity);
        return galaxy;
    }();
    return image;
}

void recomputeAllLanesFullGalaxy(benchmark::State& state)
{
    SaveImage image = fullGalaxy();
    for (auto _ : state) {
        galaxy::recomputeAllLanes(image);
        benchmark::DoNotOptimize(image.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(recomputeAllLanesFullGalaxy);

void checksumPassBesideLanes(benchmark::State& state)
{
    const SaveImage& image = fullGalaxy();
    for (auto _ : state)
        benchmark::DoNotOptimize(checksum(image));
}
BENCHMARK(checksumPassBesideLanes);

} // namespace
