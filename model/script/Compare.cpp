/*
 * Builds two views of save images through the registry's tables: dumpRecords lists each record in
 * use with its field values, and compareImages reports records that appear in only one image,
 * field values that differ, and runs of differing bytes outside every field. While compareImages
 * walks the tables it marks the bytes each field or one-sided record covers in a bitmap. It then
 * scans the unmarked bytes for runs, and where names the table record each run lies in.
 */
#include "script/Compare.h"

#include <algorithm>

namespace kesr::script {

std::string fieldName(const Table& table, int index, const FieldAccess& field, int element)
{
    std::string out = table.name + "[" + std::to_string(index) + "]." + field.name;
    if (element >= 0)
        out += "[" + std::to_string(element) + "]";
    return out;
}

std::vector<RecordDump> dumpRecords(
    const Registry& registry, const SaveImage& image, std::span<const std::string> tables)
{
    // Names are checked and deduplicated before any record is read, so an unknown name throws
    // before work starts. The output still follows registry order, not the order asked.
    std::vector<const Table*> chosen;
    for (const std::string& name : tables) {
        const Table* t = registry.table(name);
        if (!t)
            throw ScriptError("unknown table '" + name + "'");
        if (std::find(chosen.begin(), chosen.end(), t) == chosen.end())
            chosen.push_back(t);
    }
    std::vector<RecordDump> out;
    for (const Table& t : registry.tables()) {
        // An empty choice means every table.
        if (!chosen.empty() && std::find(chosen.begin(), chosen.end(), &t) == chosen.end())
            continue;
        const int capacity = t.capacity(image);
        for (int i = 0; i < capacity; ++i) {
            if (!t.inUse(image, i))
                continue;
            RecordDump record{&t, i, {}};
            for (const FieldAccess& f : t.fields) {
                FieldDump field{&f, {}};
                for (int e = 0; e < f.count; ++e)
                    field.values.push_back(f.get(image, i, e));
                record.fields.push_back(std::move(field));
            }
            out.push_back(std::move(record));
        }
    }
    return out;
}

namespace {

// The record of a table a byte lies in, as "player[3]+1444".
std::string where(const Registry& registry, const SaveImage& image, std::size_t offset)
{
    for (const Table& t : registry.tables()) {
        // Tables without a fixed record size are skipped, and the first table whose records hold
        // the offset wins: first 1000, size 200, offset 1650 gives index 3 and "+50" when the
        // capacity is above 3.
        if (t.recordSize == 0 || offset < t.first)
            continue;
        const std::size_t index = (offset - t.first) / t.recordSize;
        if (index < static_cast<std::size_t>(t.capacity(image)))
            return t.name + "[" + std::to_string(index) + "]+" + std::to_string((offset - t.first) % t.recordSize);
    }
    return "offset " + std::to_string(offset);
}

void cover(std::vector<bool>& covered, Region r)
{
    // A region reaching past the image is cut at its end, so the bitmap is never written out of
    // range.
    const std::size_t end = std::min(r.offset + r.length, covered.size());
    for (std::size_t i = r.offset; i < end; ++i)
        covered[i] = true;
}

} // namespace

Difference compareImages(const Registry& registry, const SaveImage& a, const SaveImage& b)
{
    Difference d;
    std::vector<bool> covered(SaveImage::kSize, false);
    for (const Table& t : registry.tables()) {
        // Two tables over the same records (player and diplomacy) tell a new record once.
        const auto& tables = registry.tables();
        // This relies on tables() being contiguous storage. Only the earliest table over the same
        // records reports an added or removed record, so it is told once.
        const bool sharedRecords = t.recordSize
            && std::any_of(tables.begin(), tables.begin() + (&t - tables.data()),
                [&](const Table& earlier) { return earlier.first == t.first && earlier.recordSize == t.recordSize; });
        // The larger capacity is used so a record beyond one image's capacity is still compared.
        const int capacity = std::max(t.capacity(a), t.capacity(b));
        for (int i = 0; i < capacity; ++i) {
            const bool inA = t.inUse(a, i);
            const bool inB = t.inUse(b, i);
            // A record in use on one side only is covered whole, so its bytes do not turn up again
            // as other bytes; its fields are not compared.
            if (inA != inB) {
                if (!sharedRecords)
                    d.records.push_back({&t, i, inB});
                if (t.recordSize)
                    cover(covered, recordRegion(t.first, t.recordSize, i));
                continue;
            }
            if (!inA)
                continue;
            for (const FieldAccess& f : t.fields) {
                for (int e = 0; e < f.count; ++e) {
                    // Fields are covered even when equal, so the byte scan below only finds bytes
                    // that no field covers.
                    cover(covered, f.place.of(i, e));
                    Value before = f.get(a, i, e);
                    Value after = f.get(b, i, e);
                    if (before != after)
                        d.fields.push_back({&t, i, &f, f.count > 1 ? e : -1, std::move(before), std::move(after)});
                }
            }
        }
    }
    const ConstByteSpan x = a.bytes();
    const ConstByteSpan y = b.bytes();
    // Each run is a maximal stretch of uncovered differing bytes: if bytes 10, 11 and 12 differ
    // and 13 is equal, one run at 10 of length 3 results, named by its place in image a.
    for (std::size_t i = 0; i < SaveImage::kSize;) {
        if (covered[i] || x[i] == y[i]) {
            ++i;
            continue;
        }
        std::size_t end = i + 1;
        while (end < SaveImage::kSize && !covered[end] && x[end] != y[end])
            ++end;
        d.otherBytes.push_back({i, end - i, where(registry, a, i)});
        i = end;
    }
    return d;
}

} // namespace kesr::script
