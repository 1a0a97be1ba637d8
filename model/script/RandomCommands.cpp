/*
 * Runs random commands against the registry: each step picks an operation or a field setter, draws
 * its arguments or value and a set of scripted answers, and runs it on a copy of the image. The
 * copy replaces the image only when the step neither throws ScriptError or UnansweredQuestion nor
 * leaves the image unchanged. The result lists the words or field of each step applied. Draws
 * follow the parameter bounds, but values for clamping fields reach beyond them and text values
 * may hold any byte.
 */
#include "script/RandomCommands.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>
#include <utility>

#include "core/Questions.h"

namespace kesr::script {

namespace {

// A whole number within min..max, every value reachable however wide the range.
std::int64_t drawIn(Random& random, std::int64_t min, std::int64_t max)
{
    // Unsigned subtraction gives the span even across the whole int64 range. Five next() results
    // packed 15 bits apart fill the 64 bits. When span is the largest uint64 value, limit + 1
    // would wrap to 0, so the raw bits are returned. min -5, max 3 gives -5 + bits % 9.
    if (max <= min)
        return min;
    const auto span = static_cast<std::uint64_t>(max) - static_cast<std::uint64_t>(min);
    std::uint64_t bits = 0;
    for (int i = 0; i < 5; ++i)
        bits = (bits << 15) | static_cast<std::uint64_t>(random.next());
    // Small values are the ones the rules look at: every other draw stays near the bottom.
    const std::uint64_t limit = random.below(2) == 0 && span > 64 ? 64 : span;
    if (limit == std::numeric_limits<std::uint64_t>::max())
        return static_cast<std::int64_t>(bits);
    return static_cast<std::int64_t>(static_cast<std::uint64_t>(min) + bits % (limit + 1));
}

bool coin(Random& random) { return random.below(2) == 1; }

const std::string& pick(Random& random, const std::vector<std::string>& words)
{
    return words[static_cast<std::size_t>(random.below(static_cast<int>(words.size())))];
}

Args drawArgs(const Operation& op, Random& random)
{
    Args args;
    for (const Param& p : op.params) {
        switch (p.kind) {
        case ParamKind::Integer:
            args.setInteger(p.name, drawIn(random, p.min, p.max));
            break;
        case ParamKind::Word:
            // An optional word is set half the time; a word parameter without words is never set.
            if (!p.words.empty() && (p.required || coin(random)))
                args.setWord(p.name, pick(random, p.words));
            break;
        case ParamKind::Flag:
            if (coin(random))
                args.setFlag(p.name);
            break;
        case ParamKind::Option:
            if (!coin(random))
                break;
            if (p.tagged)
                args.setWord(p.name, pick(random, p.words) + ':' + std::to_string(drawIn(random, p.min, p.max)));
            else if (p.words.empty())
                args.setInteger(p.name, drawIn(random, p.min, p.max));
            else
                args.setWord(p.name, pick(random, p.words));
            break;
        case ParamKind::List: {
            // A list gets below(8) items, plus one when it is required.
            const int n = random.below(8) + (p.required ? 1 : 0);
            for (int i = 0; i < n; ++i) {
                if (p.words.empty())
                    args.append(drawIn(random, p.min, p.max));
                else
                    args.appendWord(p.negatable && coin(random) ? "-" + pick(random, p.words) : pick(random, p.words));
            }
            break;
        }
        }
    }
    return args;
}

Value drawValue(const FieldAccess& f, Random& random)
{
    // Text values mix lowercase letters with arbitrary byte values, and their length is drawn from
    // below(min(max, 40) + 4).
    if (f.type != ValueType::Integer) {
        std::string text;
        const int n = random.below(static_cast<int>(std::min<std::int64_t>(f.max, 40)) + 4);
        for (int i = 0; i < n; ++i)
            text += static_cast<char>(coin(random) ? 'a' + random.below(26) : random.below(256));
        return text;
    }
    if (!f.clamps)
        return drawIn(random, f.min, f.max);
    // Clamping fields get values up to 100 past either bound, so their correction is exercised.
    return drawIn(random, f.min - 100, f.max + 100);
}

ScriptedAnswers drawAnswers(Random& random)
{
    ScriptedAnswers answers;
    const int n = random.below(7);
    for (int i = 0; i < n; ++i)
        answers.add(static_cast<Answer>(random.below(4)));
    return answers;
}

} // namespace

std::vector<std::string> runRandomCommands(const Registry& registry, SaveImage& image, Random& random, int steps)
{
    // Operations and field setters together form the rows, and each row is picked with the same
    // chance.
    std::vector<std::pair<const Table*, const FieldAccess*>> setters;
    for (const Table& t : registry.tables())
        for (const FieldAccess& f : t.fields)
            if (f.set)
                setters.emplace_back(&t, &f);
    const int operations = static_cast<int>(registry.operations().size());
    const int rows = operations + static_cast<int>(setters.size());
    std::vector<std::string> applied;
    if (rows == 0)
        return applied;

    for (int step = 0; step < steps; ++step) {
        const int row = random.below(rows);
        ScriptedAnswers answers = drawAnswers(random);
        // The step runs on a copy, so a failing or throwing step leaves the image as it was.
        SaveImage working = image;
        std::string what;
        try {
            PendingWork pending;
            Outcome outcome;
            {
                PendingScope scope(pending);
                if (row < operations) {
                    const Operation& op = registry.operations()[static_cast<std::size_t>(row)];
                    what = op.words;
                    op.run(working, drawArgs(op, random), answers);
                } else {
                    const auto& [table, field] = setters[static_cast<std::size_t>(row - operations)];
                    what = "set " + table->name + "." + field->name;
                    const int capacity = table->capacity(working);
                    // This continue ends the step inside the try, discarding the copy.
                    if (capacity <= 0)
                        continue;
                    const int record = random.below(capacity);
                    const int element = random.below(field->count);
                    const Value value = drawValue(*field, random);
                    // The record and value are drawn before the in-use check, so a step on an
                    // unused record is dropped after its draws.
                    if (!table->inUse(working, record))
                        continue;
                    field->set(working, record, element, value, answers);
                }
            }
            // Pending work finishes after the scope closes, with the same scripted answers.
            pending.finish(working, answers, outcome);
        } catch (const ScriptError&) {
            continue;
        } catch (const UnansweredQuestion&) {
            continue;
        }
        // Only steps that change the image are kept and listed.
        if (!(working == image)) {
            image = working;
            applied.push_back(what);
        }
    }
    return applied;
}

} // namespace kesr::script
