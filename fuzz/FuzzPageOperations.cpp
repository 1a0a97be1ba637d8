// Every operation and field setter of the script registry on a corrupt image. The end
// of the input picks the row and decodes its arguments (each within its declared range,
// as the script parser hands them over) and the answers to its questions; the rest,
// cut or zero-padded to 208000 bytes, is the image. AddressSanitizer watches every
// access; a row that declares the bytes it may change must leave all others alone.
// Where the check finds nothing wrong with the image, it finds nothing after the row
// either, nor after a seeded run of further page commands drawn from the same registry.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <fuzzer/FuzzedDataProvider.h>

#include "FuzzSupport.h"
#include "core/Random.h"
#include "hub/Check.h"
#include "hub/Commands.h"
#include "script/RandomCommands.h"
#include "script/Registry.h"

using namespace kesr;
using namespace kesr::script;

namespace {

struct Row {
    const Operation* op = nullptr;
    const Table* table = nullptr;
    const FieldAccess* field = nullptr;
};

std::vector<Row> rows(const Registry& registry)
{
    std::vector<Row> out;
    for (const Operation& op : registry.operations())
        out.push_back({&op, nullptr, nullptr});
    for (const Table& t : registry.tables())
        for (const FieldAccess& f : t.fields)
            if (f.set)
                out.push_back({nullptr, &t, &f});
    return out;
}

Args decodeArgs(const Operation& op, FuzzedDataProvider& in)
{
    Args args;
    for (const Param& p : op.params) {
        switch (p.kind) {
        case ParamKind::Integer:
            args.setInteger(p.name, in.ConsumeIntegralInRange<std::int64_t>(p.min, p.max));
            break;
        case ParamKind::Word:
            // An optional word may be left off.
            if (!p.words.empty() && (p.required || in.ConsumeBool()))
                args.setWord(p.name, p.words[in.ConsumeIntegralInRange<std::size_t>(0, p.words.size() - 1)]);
            break;
        case ParamKind::Flag:
            if (in.ConsumeBool())
                args.setFlag(p.name);
            break;
        case ParamKind::Option:
            if (!in.ConsumeBool())
                break;
            if (p.tagged)
                args.setWord(p.name,
                    p.words[in.ConsumeIntegralInRange<std::size_t>(0, p.words.size() - 1)] + ':'
                        + std::to_string(in.ConsumeIntegralInRange<std::int64_t>(p.min, p.max)));
            else if (p.words.empty())
                args.setInteger(p.name, in.ConsumeIntegralInRange<std::int64_t>(p.min, p.max));
            else
                args.setWord(p.name, p.words[in.ConsumeIntegralInRange<std::size_t>(0, p.words.size() - 1)]);
            break;
        case ParamKind::List: {
            const int n = in.ConsumeIntegralInRange<int>(p.required ? 1 : 0, 8);
            for (int i = 0; i < n; ++i) {
                if (p.words.empty()) {
                    args.append(in.ConsumeIntegralInRange<std::int64_t>(p.min, p.max));
                    continue;
                }
                const std::string& w = p.words[in.ConsumeIntegralInRange<std::size_t>(0, p.words.size() - 1)];
                args.appendWord(p.negatable && in.ConsumeBool() ? "-" + w : w);
            }
            break;
        }
        }
    }
    return args;
}

Value decodeValue(const FieldAccess& f, FuzzedDataProvider& in)
{
    if (f.type != ValueType::Integer) {
        std::string text;
        const int n = in.ConsumeIntegralInRange<int>(0, static_cast<int>(std::min<std::int64_t>(f.max, 64)) + 4);
        for (int i = 0; i < n; ++i)
            text += static_cast<char>(in.ConsumeIntegral<std::uint8_t>());
        return text;
    }
    if (!f.clamps)
        return in.ConsumeIntegralInRange<std::int64_t>(f.min, f.max);
    // A field that clamps takes any number the parser lets through.
    constexpr std::int64_t kCap = std::int64_t{1} << 48;
    return in.ConsumeIntegralInRange<std::int64_t>(-kCap, kCap);
}

ScriptedAnswers decodeAnswers(FuzzedDataProvider& in)
{
    ScriptedAnswers answers;
    const int n = in.ConsumeIntegralInRange<int>(0, 6);
    for (int i = 0; i < n; ++i)
        answers.add(static_cast<Answer>(in.ConsumeIntegralInRange<int>(0, 3)));
    return answers;
}

// Nothing outside `allowed` differs between the images.
bool onlyInside(const SaveImage& before, const SaveImage& after, std::vector<Region> allowed)
{
    // The gaps between the declared regions, compared with memcmp: the check runs on
    // every input and must cost little beside the code under test.
    std::sort(allowed.begin(), allowed.end(), [](const Region& a, const Region& b) { return a.offset < b.offset; });
    const std::uint8_t* was = before.bytes().data();
    const std::uint8_t* is = after.bytes().data();
    std::size_t from = 0;
    auto gapSame = [&](std::size_t to) {
        if (to <= from || std::memcmp(was + from, is + from, to - from) == 0)
            return true;
        const auto at = std::mismatch(was + from, was + to, is + from).first - was;
        std::fprintf(stderr, "byte %td changed outside the declared records\n", at);
        return false;
    };
    for (const Region& r : allowed) {
        const std::size_t start = std::min(r.offset, SaveImage::kSize);
        if (!gapSame(start))
            return false;
        from = std::max(from, std::min(r.offset + r.length, SaveImage::kSize));
    }
    return gapSame(SaveImage::kSize);
}

// Every reader of one record, as `get` and the filters call them.
void readAll(const SaveImage& image, const Table& t, int index)
{
    for (const FieldAccess& f : t.fields)
        for (int e = 0; e < f.count; ++e) {
            const Value v = f.get(image, index, e);
            fuzz::check(std::holds_alternative<std::int64_t>(v) == (f.type == ValueType::Integer),
                "a field reads a value of its type");
        }
}

// Fails with the check's first finding unless the image is sound.
void keptSound(const SaveImage& image, const char* what)
{
    if (imageIsSound(image))
        return;
    const CheckReport report = checkImage(image);
    if (!report.findings.empty())
        std::fprintf(stderr, "%s %d: %s\n", report.findings.front().table.c_str(), report.findings.front().index,
            report.findings.front().message.c_str());
    fuzz::check(false, what);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const Registry& registry = script::registry();
    static const std::vector<Row> all = rows(registry);
    if (all.empty())
        return 0;

    FuzzedDataProvider in(data, size);
    const Row& row = all[in.ConsumeIntegralInRange<std::size_t>(0, all.size() - 1)];
    Args args;
    int record = 0;
    int element = 0;
    Value value;
    if (row.op) {
        args = decodeArgs(*row.op, in);
    } else {
        record = in.ConsumeIntegralInRange<int>(0, 1023);
        element = in.ConsumeIntegralInRange<int>(0, row.field->count - 1);
        value = decodeValue(*row.field, in);
    }
    ScriptedAnswers answers = decodeAnswers(in);
    const std::uint32_t sequenceSeed = in.ConsumeIntegral<std::uint32_t>();
    const int sequenceSteps = in.ConsumeIntegralInRange<int>(0, 8);
    const Table& readTable = registry.tables()[in.ConsumeIntegralInRange<std::size_t>(0, registry.tables().size() - 1)];
    const int readIndex = in.ConsumeIntegralInRange<int>(0, 1023);

    // Everything above was taken from the end of the input: what is left is its
    // front. The images are kept between inputs: a fresh 208000-byte block per input
    // costs the sanitizer's allocator a mapping of its own.
    static SaveImage image;
    static SaveImage before;
    const std::size_t kept = std::min(in.remaining_bytes(), SaveImage::kSize);
    std::copy_n(data, kept, image.data());
    std::fill(image.data() + kept, image.data() + SaveImage::kSize, std::uint8_t{0});

    if (readTable.capacity(image) > 0) {
        const int i = readIndex % readTable.capacity(image);
        if (readTable.inUse(image, i))
            readAll(image, readTable, i);
    }

    before = image;
    std::vector<Region> allowed;
    bool declared = false;
    bool refused = false;
    try {
        if (row.op) {
            if (row.op->touches) {
                allowed = row.op->touches(image, args);
                declared = true;
            }
            row.op->run(image, args, answers);
        } else {
            // The runner sets only records in use, within the table.
            const int capacity = row.table->capacity(image);
            fuzz::check(capacity > 0, "a table holds records");
            record %= capacity;
            if (!row.table->inUse(image, record))
                return 0;
            if (row.field->touches) {
                allowed = row.field->touches(image, record);
                declared = true;
            }
            const SetResult r = row.field->set(image, record, element, value, answers);
            fuzz::check(std::holds_alternative<std::int64_t>(r.stored) == (row.field->type == ValueType::Integer),
                "a setter reports a value of its field's type");
        }
    } catch (const ScriptError&) {
        // refused by a rule: allowed, and the runner drops the working image
        refused = true;
    } catch (const UnansweredQuestion&) {
        // more questions than answers: the runner fails the script
        refused = true;
    }
    if (declared)
        fuzz::check(onlyInside(before, image, allowed), "a row changes only the records it declares");

    if (!imageIsSound(before))
        return 0;
    // A refused row leaves the image as a script would: the one before it.
    if (refused)
        image = before;
    keptSound(image, "a page command keeps a sound image sound");
    Random random;
    random.seed(sequenceSeed);
    script::runRandomCommands(registry, image, random, sequenceSteps);
    keptSound(image, "a run of page commands keeps a sound image sound");
    return 0;
}
